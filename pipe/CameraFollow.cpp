/*
 * Awake measures the offset between the two objects as the scene placed them, and LateUpdate adds
 * it to the target's position, leaving rotation alone. Without a target the script switches itself
 * off.
 */
#include "pipe/CameraFollow.h"

#include "engine/core/JsonMath.h"
#include "engine/runtime/Debug.h"
#include "engine/scene/JsonRef.h"
#include "pipe/GameManagerPipe.h"

namespace PipeGame {

ENGINE_IMPLEMENT_TYPE(CameraFollow)

void CameraFollow::Reflect(engine::TypeBuilder<CameraFollow>& b) { b.Field("target", &CameraFollow::target); }

void CameraFollow::Awake() {
    engine::Transform* t = target.Get();
    if (!t) {
        engine::Debug::LogError("[CameraFollow] Target not assigned!");
        SetEnabled(false);
        return;
    }
    offset = GetTransform()->GetPosition() - t->GetPosition();
}

// With no manager the camera goes on following; once the target is gone it stays put.
void CameraFollow::LateUpdate() {
    GameManagerPipe* gm = GameManagerPipe::Instance();
    if (gm && gm->gameState == GameManagerPipe::GameState::GameOver) return;
    if (engine::Transform* t = target.Get()) GetTransform()->SetPosition(t->GetPosition() + offset);
}

}  // namespace PipeGame
