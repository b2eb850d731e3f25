/*
 * Supplies stateless geometry and touch helpers for free scrolling, apart from Extent, which
 * gathers piece positions one Add at a time.
 */
#include "shell/scroll/FreeScrollMath.h"

#include <algorithm>

#include "engine/core/Transform.h"
#include "engine/math/Plane.h"
#include "engine/math/Ray.h"
#include "engine/render/Camera.h"
#include "engine/ui/UICamera.h"

namespace NORVA {

using engine::Vector2;
using engine::Vector3;

void FreeScrollMath::Extent::Add(const Vector2& p) {
    // The first point replaces the zero defaults, so the origin is not counted as a piece: a lone
    // piece at (300, 0) gives offset (300, 0), not (150, 0).
    if (!any) {
        min = max = p;
        any = true;
        return;
    }
    min.x = std::min(min.x, p.x);
    min.y = std::min(min.y, p.y);
    max.x = std::max(max.x, p.x);
    max.y = std::max(max.y, p.y);
}

// With dt 0.02 and k 10, a gap of 50 gives a step of 10. The upper clamp keeps a long frame from
// overshooting the target.
Vector2 FreeScrollMath::SpringStep(const Vector2& gap, float dt, float k) {
    float f = dt * k;
    if (!(f > 0.0f)) f = 0.0f;  // also a NaN rate
    if (f > 1.0f) f = 1.0f;
    return gap * f;
}

Vector2 FreeScrollMath::RestrictInContainer(Vector2 pull, const Vector2& size, const Vector2& container) {
    const float halfW = container.x * 0.5f;
    const float left = pull.x - size.x * 0.5f;
    const float right = pull.x + size.x * 0.5f;
    if (pull.x < 0.0f) {
        // Container 100, size 200, pull -80: the edges are -180 and 20, the gaps 130 and 30, so
        // pull becomes -50 and the right edge meets the window's at 50.
        if (left < -halfW && right < halfW) pull.x += std::min(-halfW - left, halfW - right);
    } else if (left > -halfW && right > halfW) {
        pull.x -= std::min(left + halfW, right - halfW);
    }

    const float halfH = container.y * 0.5f;
    const float top = pull.y + size.y * 0.5f;
    const float bottom = pull.y - size.y * 0.5f;
    if (pull.y < 0.0f) {
        if (top < halfH && bottom < -halfH) pull.y += std::min(halfH - top, -halfH - bottom);
    } else if (top > halfH && bottom > -halfH) {
        pull.y -= std::min(top - halfH, bottom + halfH);
    }
    return pull;
}

Vector2 FreeScrollMath::HitLocalPosition(const engine::Transform* view, const Vector2& screenPos) {
    const engine::Camera* cam = engine::Camera::Main();
    if (!view || !cam) return Vector2(0.0f, 0.0f);
    const engine::Ray ray = cam->ScreenPointToRay(Vector3(screenPos.x, screenPos.y, 0.0f));
    const engine::Plane plane(view->Forward(), view->GetPosition());
    float enter = 0.0f;
    plane.Raycast(ray, enter);  // a miss reports a distance too; it is used as it is
    const Vector3 local = view->InverseTransformPoint(ray.GetPoint(enter));
    return Vector2(local.x, local.y);
}

void FreeScrollMath::DropTouchRecord(int heldId, int noTouch) {
    engine::UICamera::DropTouchFocus(heldId != noTouch, heldId);
}

}  // namespace NORVA
