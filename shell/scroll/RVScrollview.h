#pragma once
#include <limits>

#include "engine/core/Event.h"
#include "engine/math/Vector2.h"
#include "shell/scroll/FreeScrollviewBase.h"

namespace engine {
class GameObject;
}

namespace NORVA {

// A free scroll view: the player drags a set of hand-placed items (children
// of the sub-grid "lsv__Grid") across a fixed window centred on the view's
// origin and throws them. A spring pulls the content's centre towards the
// pull point every frame; a touch on an item (through its
// RVScrollviewDragItem) moves the pull point, a release throws it by the
// last drag step and keeps the content in the window, and the pull point
// never leaves plus or minus half of limitSize. Coordinates are the view's
// local x and y.
class RVScrollview : public FreeScrollviewBase {
    ENGINE_TYPE(RVScrollview, FreeScrollviewBase)
public:
    using EventScrolling = engine::Event<void(RVScrollview* sender, engine::Vector2 delta)>;

    RVScrollview() = default;
    ~RVScrollview() override = default;

    // ---- Settings ------------------------------------------------------------
    // Width and height of the visible window.
    engine::Vector2 containerSize{1.0f, 1.0f};
    // The pull point stays within plus or minus half of it on each axis.
    engine::Vector2 limitSize{std::numeric_limits<float>::max(), std::numeric_limits<float>::max()};
    // Spring rate while a touch holds the content.
    float spring = 10.0f;
    // Spring rate while the content moves by itself.
    float autoSpring = 3.0f;
    // Factor on the last drag step added to the pull point on release.
    float inertia = 1.0f;
    // Factor on the finger's movement per axis; 0 locks that axis.
    engine::Vector2 dragScale{1.0f, 1.0f};

    // Raised once per frame with the spring step just applied.
    EventScrolling onScrolling;

    // ---- Operations -------------------------------------------------------------
    // Pull points that bring the content's left or right end to the window's
    // edge (top and bottom come from the base). An empty view keeps its pull
    // point.
    void MoveToLeft();
    void MoveToRight();

protected:
    engine::Vector2 GetContainerSize() const override { return containerSize; }
    float GetSpring() const override { return spring; }
    float GetAutoSpring() const override { return autoSpring; }
    float GetInertia() const override { return inertia; }
    engine::Vector2 GetDragScale() const override { return dragScale; }
    void MeasureItems(const engine::GameObject& grid, FreeScrollMath::Extent& extent) const override;
    void RaiseScrolling(const engine::Vector2& step) override;
    void LimitPullPoint() override;
};

}  // namespace NORVA
