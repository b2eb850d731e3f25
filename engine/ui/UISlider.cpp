/*
 * Turns a touch on a progress bar into its value. OnPress and OnDrag both go through
 * FollowCurrentTouch, which picks a camera and hands the touch's position to SetValueFromScreen;
 * that casts a ray onto the bar's plane and sets the fraction along the fill direction.
 */
#include "engine/ui/UISlider.h"

#include "engine/core/Transform.h"
#include "engine/math/Plane.h"
#include "engine/render/Camera.h"
#include "engine/ui/UICamera.h"
#include "engine/ui/UIWidget.h"

namespace engine {

ENGINE_IMPLEMENT_TYPE_EMPTY(UISlider)

void UISlider::SetValueFromScreen(const Vector2& screenPos, const Camera* cam) {
    const UIWidget* bar = mBackground.Get() ? mBackground.Get() : mForeground.Get();
    if (!cam || !bar || !bar->GetTransform()) return;
    const Transform* bt = bar->GetTransform();
    const Ray ray = cam->ScreenPointToRay(Vector3(screenPos.x, screenPos.y, 0.0f));
    const Plane plane(bt->GetRotation() * Vector3::Back(), bt->GetPosition());
    float enter = 0.0f;
    if (!plane.Raycast(ray, enter) && enter == 0.0f) return;
    const Vector3 local = bt->InverseTransformPoint(ray.GetPoint(enter));
    // The bar's full rectangle in its own local space.
    Vector2 size = bar == mBackground.Get() ? bar->localSize() : FullSize();
    const Vector2 po = bar->pivotOffset();
    // The pivot sits at the local origin, so the left edge is at -pivot * width. For a 200 wide
    // bar with pivot 0.5 that is -100, and a point at x = 50 gives 0.75 from the left or 0.25 from
    // the right.
    const float x0 = -po.x * size.x, y0 = -po.y * size.y;
    float f = 0.0f;
    switch (mFillDirection) {
        case UIFillAxis::LeftToRight: f = size.x > 0.0f ? (local.x - x0) / size.x : 0.0f; break;
        case UIFillAxis::RightToLeft: f = size.x > 0.0f ? 1.0f - (local.x - x0) / size.x : 0.0f; break;
        case UIFillAxis::BottomToTop: f = size.y > 0.0f ? (local.y - y0) / size.y : 0.0f; break;
        case UIFillAxis::TopToBottom: f = size.y > 0.0f ? 1.0f - (local.y - y0) / size.y : 0.0f; break;
    }
    SetValue(f);
}

void UISlider::FollowCurrentTouch() {
    if (!IsEnabled() || !UICamera::currentTouch) return;
    const Camera* cam = UICamera::currentCamera.Get();
    if (!cam) cam = UICamera::mainCamera();
    SetValueFromScreen(UICamera::currentTouch->pos, cam);
}

void UISlider::OnPress(bool pressed) {
    // Releasing leaves the last value in place.
    if (pressed) FollowCurrentTouch();
}

void UISlider::OnDrag(Vector2) { FollowCurrentTouch(); }

}  // namespace engine
