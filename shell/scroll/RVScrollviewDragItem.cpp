/*
 * Links a touchable piece of content to the scroll view above it: Start finds the view once, and
 * the press and drag handlers pass on to it.
 */
#include "shell/scroll/RVScrollviewDragItem.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/scene/JsonRef.h"
#include "shell/scroll/RVScrollview.h"

namespace NORVA {

ENGINE_IMPLEMENT_TYPE(RVScrollviewDragItem)

void RVScrollviewDragItem::Reflect(engine::TypeBuilder<RVScrollviewDragItem>& b) {
    b.Field("scrollView", &RVScrollviewDragItem::scrollView);
}

RVScrollview* RVScrollviewDragItem::FindScrollView(const engine::GameObject* go) {
    if (!go) return nullptr;
    // Walks upwards, so the nearest of several nested views wins.
    for (const engine::Transform* t = go->GetTransform()->GetParent(); t; t = t->GetParent())
        if (RVScrollview* view = t->GetGameObject()->GetComponent<RVScrollview>()) return view;
    return nullptr;
}

// Overwrites a value set earlier through the reflected field.
void RVScrollviewDragItem::Start() { scrollView = FindScrollView(GetGameObject()); }

void RVScrollviewDragItem::OnPress(bool pressed) {
    if (RVScrollview* view = scrollView.Get()) view->Press(pressed);
}

// The delta is unused because the view works out the movement from the touch's position itself.
void RVScrollviewDragItem::OnDrag(engine::Vector2 /*delta*/) {
    if (RVScrollview* view = scrollView.Get()) view->Drag();
}

}  // namespace NORVA
