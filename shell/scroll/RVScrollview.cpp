/*
 * Plugs its own drag item, scrolling event and settings into the shared scroll logic, and adds an
 * absolute bound on the pull point and horizontal moves to an edge. The base calls LimitPullPoint
 * after each drag step and after the window bound.
 */
#include "shell/scroll/RVScrollview.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/JsonMath.h"
#include "engine/core/Transform.h"
#include "shell/scroll/RVScrollviewDragItem.h"

namespace NORVA {

using engine::Vector2;
using engine::Vector3;

ENGINE_IMPLEMENT_TYPE(RVScrollview)

// Refresh, RemoveEventFocus, MoveToTop and MoveToBottom are listed by the base.
void RVScrollview::Reflect(engine::TypeBuilder<RVScrollview>& b) {
    b.Field("containerSize", &RVScrollview::containerSize);
    b.Field("limitSize", &RVScrollview::limitSize);
    b.Field("spring", &RVScrollview::spring);
    b.Field("autoSpring", &RVScrollview::autoSpring);
    b.Field("inertia", &RVScrollview::inertia);
    b.Field("dragScale", &RVScrollview::dragScale);
    b.Method("MoveToLeft", &RVScrollview::MoveToLeft);
    b.Method("MoveToRight", &RVScrollview::MoveToRight);
}

void RVScrollview::MeasureItems(const engine::GameObject& grid, FreeScrollMath::Extent& extent) const {
    for (const RVScrollviewDragItem* item : grid.GetComponentsInChildren<RVScrollviewDragItem>(false)) {
        // Relative to the item's direct parent, so items belong directly below the sub-grid.
        const Vector3 p = item->GetTransform()->GetLocalPosition();
        extent.Add(Vector2(p.x, p.y));
    }
}

void RVScrollview::RaiseScrolling(const Vector2& step) {
    if (!onScrolling.Empty()) onScrolling.Invoke(this, step);
}

void RVScrollview::LimitPullPoint() {
    // A negative limit from data counts by its size.
    const float hx = std::fabs(limitSize.x) * 0.5f;
    // The absolute value also keeps the lower bound below the upper, which std::clamp requires. A
    // limit of -200 gives a half of 100, so a pull point of 130 becomes 100.
    const float hy = std::fabs(limitSize.y) * 0.5f;
    mPullPoint.x = std::clamp(mPullPoint.x, -hx, hx);
    mPullPoint.y = std::clamp(mPullPoint.y, -hy, hy);
}

void RVScrollview::MoveToLeft() {
    // Window width 100 and content width 300 give -50 + 150 = 100, so the content's left end lies
    // at 100 - 150 = -50, the window's left edge.
    if (!mIsEmpty) mPullPoint.x = -containerSize.x * 0.5f + mSubGridSize.x * 0.5f;
}

void RVScrollview::MoveToRight() {
    if (!mIsEmpty) mPullPoint.x = containerSize.x * 0.5f - mSubGridSize.x * 0.5f;
}

}  // namespace NORVA
