/*
 * Works out one child's cell on request instead of moving the children.
 * RectTransform::GetScreenRect asks for it and uses the cell in place of the child's own
 * placement. The child's index among its laid-out siblings gives column and row, so hiding or
 * reordering a sibling shifts the later ones.
 */
#include "engine/ui/GridLayoutGroup.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/JsonMath.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"

namespace engine {

ENGINE_IMPLEMENT_TYPE(GridLayoutGroup)

void GridLayoutGroup::Reflect(TypeBuilder<GridLayoutGroup>& b) {
    b.Field("cellSize", &GridLayoutGroup::cellSize);
    b.Field("spacing", &GridLayoutGroup::spacing);
    b.Field("padding", &GridLayoutGroup::padding);
    b.Field("constraintCount", &GridLayoutGroup::constraintCount);
}

bool GridLayoutGroup::CellOf(const RectTransform& child, const Rect& groupRect, float scale, Rect& cell) const {
    if (!IsActiveAndEnabled() || child.GetTransform()->GetParent() != GetTransform()) return false;
    int index = 0;
    bool found = false;
    for (Transform* t : GetTransform()->Children()) {
        if (t == child.GetTransform()) {
            found = true;
            break;
        }
        // Inactive siblings and those without a RectTransform take no cell.
        if (t->GetGameObject()->ActiveSelf() && t->GetGameObject()->GetComponent<RectTransform>()) ++index;
    }
    if (!found) return false;
    const float w = cellSize.x * scale, h = cellSize.y * scale;
    const float sx = spacing.x * scale, sy = spacing.y * scale;
    int columns = constraintCount;
    if (columns <= 0) {
        // The last column needs no spacing after it, so one is added to the room: width 430, cells
        // of 100 and spacing 10 give 440 / 110 = 4 columns.
        const float room = groupRect.width - padding.x * scale + sx;
        columns = w + sx > 0.0f ? std::max(1, static_cast<int>(std::floor(room / (w + sx)))) : 1;
    }
    const int col = index % columns, row = index / columns;
    const float x = groupRect.XMin() + padding.x * scale + static_cast<float>(col) * (w + sx);
    // Y grows upwards, so rows are counted down from the top edge, and the cell's origin is its
    // lower edge.
    const float top = groupRect.YMax() - padding.y * scale - static_cast<float>(row) * (h + sy);
    cell = Rect(x, top - h, w, h);
    return true;
}

}  // namespace engine
