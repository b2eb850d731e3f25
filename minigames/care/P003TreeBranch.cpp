/*
 * Drops a picked twig: Fall arms the motion and stores its speeds, and Update then turns and
 * lowers the twig frame by frame until it is low enough to be destroyed.
 */
#include "minigames/care/P003TreeBranch.h"

#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/runtime/Time.h"

namespace NORVA {

ENGINE_IMPLEMENT_TYPE(P003TreeBranch)

void P003TreeBranch::Reflect(engine::TypeBuilder<P003TreeBranch>& b) {
    b.Field("IsLeftTreeBranch", &P003TreeBranch::IsLeftTreeBranch);
    b.Copy(&P003TreeBranch::FallEnable);
    b.Copy(&P003TreeBranch::rotateSpeed);
    b.Copy(&P003TreeBranch::moveSpeed);
}

void P003TreeBranch::Fall(float moveSpeedValue, float rotateSpeedValue) {
    if (auto* c = GetComponent<engine::Collider>()) c->SetEnabled(false);
    GetTransform()->SetParent(nullptr, true);
    FallEnable = true;
    moveSpeed = moveSpeedValue;
    rotateSpeed = rotateSpeedValue;
}

void P003TreeBranch::Update() {
    if (!FallEnable) return;
    const float dt = engine::Time::DeltaTime();
    engine::Transform* t = GetTransform();
    t->Rotate({-rotateSpeed * dt, 0.0f, 0.0f}, true);
    // Scaled by frame time: a moveSpeed of 2 over 0.02 s lowers the twig by 0.04, straight down
    // however far it has spun.
    t->Translate({0.0f, -moveSpeed * dt, 0.0f}, false);
    if (t->GetPosition().y < kDestroyBelowY) {
        FallEnable = false;
        engine::Object::Destroy(GetGameObject());
    }
}

}  // namespace NORVA
