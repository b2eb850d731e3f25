#pragma once
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Script.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"
#include "pipe/PipeGenerator.h"

namespace PipeGame {

// A pipe block of one width; places its obstacle at its spawn point.
class Pipe : public engine::Script {
    ENGINE_TYPE(Pipe, engine::Script)
public:
    PipeGenerator::PropType type = PipeGenerator::PropType::Small;
    engine::Ref<engine::Transform> spawnPoint;

    PipeGenerator::PropType Type() const { return type; }
    void GenerateObstacle();
    // What the block places when it wakes: its obstacle, if it has a spawn point.
    void Lay();
    // Gives its obstacle back to the generator and switches its entry
    // trigger (which the cutter switches off) on again, for the block's next use.
    void Clear();
    // Places 12 copies of the selected prop around the block on a circle of radius 1.
    void GenerateProps();
    static engine::Vector3 RandomCircle(const engine::Vector3& center, float radius, float angle);

protected:
    void Awake() override;

private:
    engine::Ref<engine::GameObject> mObstacle;
};

}  // namespace PipeGame
