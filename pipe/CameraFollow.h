#pragma once
#include "engine/core/Ref.h"
#include "engine/core/Script.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"

namespace PipeGame {

// Keeps its object at its first offset from the target after every frame,
// and stops where it is once the game is over.
class CameraFollow : public engine::Script {
    ENGINE_TYPE(CameraFollow, engine::Script)
public:
    engine::Ref<engine::Transform> target;
    engine::Vector3 offset = engine::Vector3::Zero();

protected:
    void Awake() override;
    void LateUpdate() override;
};

}  // namespace PipeGame
