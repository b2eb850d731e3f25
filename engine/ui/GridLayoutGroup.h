#pragma once
#include "engine/core/Component.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"

namespace engine {

class RectTransform;

// Lays the active child rectangles of its object out in a grid of cells,
// row by row from the top-left corner (after the padding): `constraintCount`
// columns, or as many as fit the width when it is 0. A laid-out child's
// anchors, position and size are those of its cell.
class GridLayoutGroup : public Behaviour {
    ENGINE_TYPE(GridLayoutGroup, Behaviour)
public:
    Vector2 cellSize{100.0f, 100.0f};
    Vector2 spacing{0.0f, 0.0f};
    Vector2 padding{0.0f, 0.0f};  // left, top
    int constraintCount = 0;

    // The cell of `child` in pixels inside the group's pixel rectangle, when
    // the group lays it out.
    bool CellOf(const RectTransform& child, const Rect& groupRect, float scale, Rect& cell) const;
};

}  // namespace engine
