/*
 * Fits a box collider to a widget's local rectangle or, without a widget, to the bounds of the
 * widgets below. The other entry points find or create the collider and hand it to the overload
 * that measures.
 */
#include "engine/ui/UIBoxColliderHelper.h"

#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/ui/UIMath.h"
#include "engine/ui/UIWidget.h"

namespace engine {

BoxCollider* UIBoxColliderHelper::AddWidgetCollider(GameObject* go, bool considerInactive) {
    if (!go) return nullptr;
    BoxCollider* box = go->GetComponent<BoxCollider>();
    if (!box) {
        box = go->AddComponent<BoxCollider>();
        if (!box) return nullptr;
        // Only a new collider is made a trigger; an existing one keeps its setting.
        box->SetTrigger(true);
    }
    UpdateWidgetCollider(box, considerInactive);
    if (UIWidget* w = go->GetComponent<UIWidget>()) w->SetAutoResizeBoxCollider(true);
    return box;
}

void UIBoxColliderHelper::UpdateWidgetCollider(GameObject* go, bool considerInactive) {
    if (!go) return;
    if (BoxCollider* box = go->GetComponent<BoxCollider>()) UpdateWidgetCollider(box, considerInactive);
}

void UIBoxColliderHelper::UpdateWidgetCollider(BoxCollider* box, bool considerInactive) {
    if (!box || !box->GetGameObject()) return;
    GameObject* go = box->GetGameObject();
    if (const UIWidget* w = go->GetComponent<UIWidget>()) {
        const auto c = w->localCorners();
        // Corners 0 and 2 are opposite: (-50, 0) and (50, 40) give centre (0, 20) and size 100 by
        // 40. considerInactive plays no part here.
        box->SetCenter((c[0] + c[2]) * 0.5f);
        box->SetSize(Vector3(c[2].x - c[0].x, c[2].y - c[0].y, 0.0f));
        return;
    }
    const Bounds b = UIMath::CalculateRelativeWidgetBounds(go->GetTransform(), go->GetTransform(), considerInactive);
    box->SetCenter(Vector3(b.center.x, b.center.y, 0.0f));
    box->SetSize(Vector3(b.Size().x, b.Size().y, 0.0f));
}

}  // namespace engine
