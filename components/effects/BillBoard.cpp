/*
 * Aims at a point one camera-forward vector ahead of the object itself, so the camera's direction
 * matters but its position does not.
 */
#include "components/effects/BillBoard.h"

#include "engine/core/Transform.h"
#include "engine/render/Camera.h"

namespace NORVA {

ENGINE_IMPLEMENT_TYPE_EMPTY(BillBoard)

void BillBoard::OnUpdate() {
    engine::Camera* cam = engine::Camera::Main();
    if (!cam) return;
    engine::Transform* t = GetTransform();
    t->LookAt(t->GetPosition() + cam->GetTransform()->Forward(), engine::Vector3::Up());
}

}  // namespace NORVA
