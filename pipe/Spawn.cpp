/*
 * Builds template copies that wake already in place, and normalises vectors without dividing by
 * zero.
 */
#include "pipe/Spawn.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/scene/Resources.h"

namespace PipeGame {

engine::GameObject* SpawnTemplate(const std::string& path, engine::Transform* parent, const engine::Vector3& position,
                                  const engine::Quaternion& rotation) {
    if (path.empty()) return nullptr;
    // Built under an inactive holder, placed, then moved to its parent, where it wakes.
    engine::GameObject* holder = engine::GameObject::Create("Spawn", parent);
    // Must precede the build, since components under an inactive object do not wake yet.
    holder->SetActive(false);
    engine::GameObject* go = engine::Resources::InstantiateTemplate(path, holder->GetTransform());
    if (go) {
        go->GetTransform()->SetPositionAndRotation(position, rotation);
        // Moves the copy out before the holder is destroyed, which would take it along; true keeps
        // its world pose.
        go->GetTransform()->SetParent(parent, true);
    }
    engine::Object::DestroyImmediate(holder);
    return go;
}

engine::Vector3 SafeNormalized(const engine::Vector3& v) {
    const float m = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    // The negated test also catches a NaN length, which fails every comparison. As a normal case,
    // (3, 4, 0) has length 5 and gives (0.6, 0.8, 0).
    if (!(m > 1e-6f) || !std::isfinite(m)) return engine::Vector3::Zero();
    return engine::Vector3(v.x / m, v.y / m, v.z / m);
}

}  // namespace PipeGame
