#pragma once
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "pipe/SingletonPipe.h"

namespace PipeGame {

// Keeps `maxLength` pipe blocks alive above one another, places the finish
// pipe once it is due, and picks the obstacles and the selected skin's prop.
// Blocks and obstacles that leave the field are kept inactive and placed
// again, so a running field builds no new objects once it has enough.
class PipeGenerator : public SingletonPipe<PipeGenerator> {
    ENGINE_TYPE(PipeGenerator, SingletonPipe<PipeGenerator>)
public:
    enum class PropType { Small = 0, Medium = 1, Big = 2 };

    int maxLength = 3;
    int startLength = 3;
    std::string finishPipe;
    std::vector<std::string> pipePrefabs;
    std::vector<std::string> smallObstacles;
    std::vector<std::string> mediumObstacles;
    std::vector<std::string> bigObstacles;
    std::string selectedProp;
    int pipeLength = 10;
    float lastYPos = 0.0f;
    bool spawnFinish = false;
    bool finishSpawned = false;
    engine::Vector3 lastSpawnPoint = engine::Vector3::Zero();
    std::vector<engine::Ref<engine::GameObject>> listOfGeneratedPipes;

    const std::string& Prop() const { return selectedProp; }
    void GenerateBlock();
    void SpawnFinish() { spawnFinish = true; }
    // The template path of an obstacle for a block of that width at that
    // height, or empty for none.
    const std::string& GetObstacle(PropType type, float yPos);

    // A copy of the template at `path` at a world position (unrotated) under
    // `parent`: a kept one that left the field, made ready as a new copy
    // would be, or else a new copy. Null when the template cannot be built.
    engine::GameObject* Take(const std::string& path, engine::Transform* parent, const engine::Vector3& position);
    // Takes back an object that Take gave: it gives back what it holds and
    // goes inactive at once, under this object, until it is taken again. An
    // object Take did not give is destroyed.
    void Keep(engine::GameObject* object);
    // Keeps the blocks freed during the frame; runs once the frame is over,
    // when their destruction would have taken effect.
    void KeepLeaving();

protected:
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    struct Kept {
        int kind = 0;  // index of its template path in mKinds
        engine::Ref<engine::GameObject> object;
    };

    void SelectSkin();
    int KindOf(const std::string& path);

    std::vector<std::string> mKinds;
    std::vector<Kept> mOut;    // given by Take, on the field
    std::vector<Kept> mReady;  // kept, inactive
    std::vector<engine::Ref<engine::GameObject>> mLeaving;
};

}  // namespace PipeGame
