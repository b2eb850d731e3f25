/*
 * Plugs one kind of drag item and one scrolling event into the shared scroll logic. The base calls
 * MeasureItems when it measures the content and RaiseScrolling after each spring step.
 */
#include "shell/scroll/NVScrollview.h"

#include "engine/core/GameObject.h"
#include "engine/core/JsonMath.h"
#include "engine/core/Transform.h"
#include "shell/scroll/NVScrollviewDragItem.h"

namespace NORVA {

using engine::Vector2;
using engine::Vector3;

ENGINE_IMPLEMENT_TYPE(NVScrollview)

// Refresh, RemoveEventFocus, MoveToTop and MoveToBottom are listed by the base.
void NVScrollview::Reflect(engine::TypeBuilder<NVScrollview>& b) {
    b.Field("ContainerSize", &NVScrollview::ContainerSize);
    b.Field("Spring", &NVScrollview::Spring);
    b.Field("AutoSpring", &NVScrollview::AutoSpring);
    b.Field("Inertia", &NVScrollview::Inertia);
    b.Field("DragScale", &NVScrollview::DragScale);
}

void NVScrollview::MeasureItems(const engine::GameObject& grid, FreeScrollMath::Extent& extent) const {
    for (const NVScrollviewDragItem* item : grid.GetComponentsInChildren<NVScrollviewDragItem>(false)) {
        // The position is relative to the item's own parent, so it is a sub-grid coordinate only
        // for items directly below the grid. The item's size is not added.
        const Vector3 p = item->GetTransform()->GetLocalPosition();
        extent.Add(Vector2(p.x, p.y));
    }
}

void NVScrollview::RaiseScrolling(const Vector2& step) {
    if (!OnScrolling.Empty()) OnScrolling.Invoke(this, step);
}

}  // namespace NORVA
