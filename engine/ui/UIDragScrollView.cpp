/*
 * Passes press and drag events from a widget on to a scroll view, so that touching the content
 * scrolls it. Both handlers look up their target when the event arrives and drop the event if this
 * component is inactive or the view is disabled.
 */
#include "engine/ui/UIDragScrollView.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/scene/JsonRef.h"
#include "engine/ui/UIScrollView.h"

namespace engine {

ENGINE_IMPLEMENT_TYPE(UIDragScrollView)

void UIDragScrollView::Reflect(TypeBuilder<UIDragScrollView>& b) {
    b.Field("scrollView", &UIDragScrollView::mScrollView, [](UIDragScrollView& d, const nlohmann::json& j) {
        if (j.is_object()) d.mScrollView = j.get<Ref<UIScrollView>>();
    });
}

UIScrollView* UIDragScrollView::GetScrollView() const {
    if (UIScrollView* sv = mScrollView.Get()) return sv;
    const Transform* t = GetTransform();
    for (; t; t = t->GetParent())
        if (UIScrollView* sv = t->GetGameObject()->GetComponent<UIScrollView>()) {
            // Remembers the view found, so later events skip the walk up the parents for as long
            // as the reference resolves.
            mScrollView = sv;
            return sv;
        }
    return nullptr;
}

void UIDragScrollView::OnPress(bool pressed) {
    if (!IsActiveAndEnabled()) return;
    UIScrollView* sv = GetScrollView();
    if (sv && sv->IsEnabled()) sv->Press(pressed);
}

void UIDragScrollView::OnDrag(Vector2) {
    if (!IsActiveAndEnabled()) return;
    UIScrollView* sv = GetScrollView();
    if (sv && sv->IsEnabled()) sv->Drag();
}

}  // namespace engine
