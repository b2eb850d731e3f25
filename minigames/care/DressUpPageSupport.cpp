/*
 * Adds a trigger box and a drag component to a model; the box, 2.3 high around 1.2, spans local
 * heights 0.05 to 2.35.
 */
#include "minigames/care/DressUpPageSupport.h"

#include "engine/physics/BoxCollider.h"

namespace NORVA {

DragObject* AddTurnByDragTouch(engine::GameObject* go) {
    auto* box = go->AddComponent<engine::BoxCollider>();
    box->SetTrigger(true);
    box->SetSize({1.0f, 2.3f, 1.0f});
    box->SetCenter({0.0f, 1.2f, 0.0f});
    auto* drag = go->AddComponent<DragObject>();
    drag->CanDragMove = false;
    drag->NoTouchEffect = true;
    return drag;
}

}  // namespace NORVA
