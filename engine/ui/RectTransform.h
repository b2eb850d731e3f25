#pragma once
#include "engine/core/Component.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"

namespace engine {

class Canvas;

// The rectangle of a canvas object, placed in its parent's rectangle: the
// anchors are fractions of the parent's rectangle, the pivot a fraction of
// this one; the anchored position moves the pivot from its anchor point and
// the size delta adds to the anchors' span (equal anchors: it is the size).
// Positions and sizes are in canvas units (reference pixels); the object's
// local scale scales the rectangle about its pivot.
class RectTransform : public Component {
    ENGINE_TYPE(RectTransform, Component)
public:
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 anchoredPosition{0.0f, 0.0f};
    Vector2 sizeDelta{100.0f, 100.0f};

    // The rectangle in screen pixels (origin bottom-left); the screen's when
    // the object is a canvas root, empty when no canvas holds it.
    Rect GetScreenRect() const;
    // The rectangle's size in canvas units.
    Vector2 GetSize() const;
    // The canvas that holds this rectangle (the nearest one above or here), or null.
    Canvas* GetCanvas() const;
    // The nearest rectangle above this one, or null.
    RectTransform* GetParentRect() const;
};

}  // namespace engine
