/*
 * Turns anchors, pivot, position and size into a screen rectangle. GetScreenRect climbs
 * recursively through the parent rectangles up to a root canvas, which supplies the screen's, and
 * computes the result afresh on each call. Canvas units become pixels through the canvas's scale
 * factor, and GetSize divides by it again.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/GameObject.h"
#include "engine/core/JsonMath.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GridLayoutGroup.h"

namespace engine {

ENGINE_IMPLEMENT_TYPE(RectTransform)

void RectTransform::Reflect(TypeBuilder<RectTransform>& b) {
    b.Field("anchorMin", &RectTransform::anchorMin);
    b.Field("anchorMax", &RectTransform::anchorMax);
    b.Field("pivot", &RectTransform::pivot);
    b.Field("anchoredPosition", &RectTransform::anchoredPosition);
    b.Field("sizeDelta", &RectTransform::sizeDelta);
}

RectTransform* RectTransform::GetParentRect() const {
    for (Transform* t = GetTransform()->GetParent(); t; t = t->GetParent())
        if (auto* r = t->GetGameObject()->GetComponent<RectTransform>()) return r;
    return nullptr;
}

Canvas* RectTransform::GetCanvas() const {
    for (Transform* t = GetTransform(); t; t = t->GetParent())
        if (auto* c = t->GetGameObject()->GetComponent<Canvas>()) return c;
    return nullptr;
}

Rect RectTransform::GetScreenRect() const {
    // Ends the recursion: the object's own anchors and size are ignored on a root canvas. A nested
    // canvas is placed like any other rectangle.
    if (auto* own = GetGameObject()->GetComponent<Canvas>(); own && own->IsRoot()) return own->GetScreenRect();
    const RectTransform* parent = GetParentRect();
    if (!parent) {
        Canvas* canvas = GetCanvas();
        if (!canvas) return {};
    }
    const Rect pr = parent ? parent->GetScreenRect() : Rect{};
    const Canvas* canvas = GetCanvas();
    const float scale = canvas ? canvas->GetScaleFactor() : 1.0f;
    if (parent)
        if (auto* grid = parent->GetGameObject()->GetComponent<GridLayoutGroup>()) {
            Rect cell;
            // A cell replaces the whole placement, local scale included; a false result falls
            // through to the anchors.
            if (grid->CellOf(*this, pr, scale, cell)) return cell;
        }
    // The span is already in pixels, as a share of the parent's, so only sizeDelta and
    // anchoredPosition take the canvas scale.
    const Vector2 span{(anchorMax.x - anchorMin.x) * pr.width, (anchorMax.y - anchorMin.y) * pr.height};
    const Vector3 ls = GetTransform()->GetLocalScale();
    const Vector2 size{(span.x + sizeDelta.x * scale) * ls.x, (span.y + sizeDelta.y * scale) * ls.y};
    // This is the pivot's place on the screen. With a parent from 0 to 800, anchors and pivot 0.5,
    // position 10, size 100 and scale 2, it is 400 + 20 = 420, and the rectangle runs from 320 to
    // 520.
    const Vector2 at{pr.x + anchorMin.x * pr.width + span.x * pivot.x + anchoredPosition.x * scale,
                     pr.y + anchorMin.y * pr.height + span.y * pivot.y + anchoredPosition.y * scale};
    return Rect(at.x - pivot.x * size.x, at.y - pivot.y * size.y, size.x, size.y);
}

Vector2 RectTransform::GetSize() const {
    const Canvas* canvas = GetCanvas();
    const float scale = canvas ? canvas->GetScaleFactor() : 1.0f;
    const Rect r = GetScreenRect();
    // A scale of zero cannot be divided by, so the size then stays in pixels.
    return scale > 0.0f ? Vector2(r.width / scale, r.height / scale) : Vector2(r.width, r.height);
}

}  // namespace engine
