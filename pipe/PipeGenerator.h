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
    std::string GetObstacle(PropType type, float yPos);

protected:
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    void SelectSkin();
};

}  // namespace PipeGame
