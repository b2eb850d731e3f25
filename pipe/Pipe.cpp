/*
 * Asks the generator for an obstacle to suit the block's type and remembers the copy it gets, so
 * that Clear can hand it back. A new block runs Lay from Awake; for a reused one the generator
 * calls Lay itself.
 */
#include "pipe/Pipe.h"

#include <cmath>

#include "engine/math/Mathf.h"
#include "engine/physics/Collider.h"
#include "engine/scene/JsonRef.h"
#include "pipe/Spawn.h"

namespace PipeGame {

ENGINE_IMPLEMENT_TYPE(Pipe)

void Pipe::Reflect(engine::TypeBuilder<Pipe>& b) {
    b.Field("Type", &Pipe::type);  // "type" names the component in data
    b.Field("spawnPoint", &Pipe::spawnPoint);
}

void Pipe::Awake() { Lay(); }

void Pipe::Lay() {
    if (spawnPoint.Get()) GenerateObstacle();
}

void Pipe::GenerateObstacle() {
    engine::Transform* point = spawnPoint.Get();
    PipeGenerator* gen = PipeGenerator::Instance();
    if (!point || !gen) return;
    // The spawn point's local height decides whether there is an obstacle; its world position
    // below decides where it stands.
    const std::string& obstacle = gen->GetObstacle(type, point->GetLocalPosition().y);
    if (obstacle.empty()) return;
    if (engine::GameObject* go = gen->Take(obstacle, GetTransform(), point->GetPosition()))
        mObstacle = engine::Ref<engine::GameObject>(go);
}

void Pipe::Clear() {
    engine::GameObject* obstacle = mObstacle.Get();
    mObstacle.Reset();
    if (PipeGenerator* gen = PipeGenerator::Instance(); gen && obstacle) gen->Keep(obstacle);
    if (auto* entry = GetComponent<engine::Collider>()) entry->SetEnabled(true);
}

void Pipe::GenerateProps() {
    PipeGenerator* gen = PipeGenerator::Instance();
    if (!gen) return;
    const engine::Vector3 centre = GetTransform()->GetPosition();
    for (int a = 0; a < 360; a += 30)
        SpawnTemplate(gen->Prop(), GetTransform(), RandomCircle(centre, 1.0f, static_cast<float>(a)));
}

// The angle is in degrees, measured from +y towards +x: 0 gives (0, radius) and 90 gives (radius,
// 0). The result is fixed by the arguments, with no chance in it.
engine::Vector3 Pipe::RandomCircle(const engine::Vector3& center, float radius, float angle) {
    const float r = angle * engine::Mathf::Deg2Rad;
    return center + engine::Vector3(std::sin(r) * radius, std::cos(r) * radius, 0.0f);
}

}  // namespace PipeGame
