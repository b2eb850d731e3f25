#pragma once
#include <string>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace PipeGame {

// Places a copy of the template at a resource path at a world position and
// rotation under `parent` (a root when null). Its components wake only once
// it stands there, so what they place by world position lands in the right
// spot. Null (logged by the loader) when the template cannot be built.
engine::GameObject* SpawnTemplate(const std::string& path, engine::Transform* parent, const engine::Vector3& position,
                                  const engine::Quaternion& rotation = engine::Quaternion::Identity());

// The unit vector along v, or zero for a zero (or non-finite) vector.
engine::Vector3 SafeNormalized(const engine::Vector3& v);

}  // namespace PipeGame
