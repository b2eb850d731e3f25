/*
 * Links a touchable piece of content to the scroll view above it: Start finds the view once, and
 * the press and drag handlers pass on to it.
 */
#include "shell/scroll/NVScrollviewDragItem.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/scene/JsonRef.h"
#include "shell/scroll/NVScrollview.h"

namespace NORVA {

ENGINE_IMPLEMENT_TYPE(NVScrollviewDragItem)

void NVScrollviewDragItem::Reflect(engine::TypeBuilder<NVScrollviewDragItem>& b) {
    b.Field("ScrollView", &NVScrollviewDragItem::ScrollView);
}

NVScrollview* NVScrollviewDragItem::FindScrollView(const engine::GameObject* go) {
    if (!go) return nullptr;
    // Walks upwards, so the nearest of several nested views wins.
    for (const engine::Transform* t = go->GetTransform()->GetParent(); t; t = t->GetParent())
        if (NVScrollview* view = t->GetGameObject()->GetComponent<NVScrollview>()) return view;
    return nullptr;
}

// Overwrites a value set earlier through the reflected field.
void NVScrollviewDragItem::Start() { ScrollView = FindScrollView(GetGameObject()); }

void NVScrollviewDragItem::OnPress(bool pressed) {
    if (NVScrollview* view = ScrollView.Get()) view->Press(pressed);
}

// The delta is unused because the view works out the movement from the touch's position itself.
void NVScrollviewDragItem::OnDrag(engine::Vector2 /*delta*/) {
    if (NVScrollview* view = ScrollView.Get()) view->Drag();
}

}  // namespace NORVA
