#pragma once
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
// NVScrollviewDragItem) moves the pull point, a release throws it by the
// last drag step and keeps the content in the window. The older form of
// RVScrollview: no absolute limit on the pull point and only the vertical
// move-to-edge operations. Coordinates are the view's local x and y.
class NVScrollview : public FreeScrollviewBase {
    ENGINE_TYPE(NVScrollview, FreeScrollviewBase)
public:
    using EventScrolling = engine::Event<void(NVScrollview* sender, engine::Vector2 delta)>;

    NVScrollview() = default;
    ~NVScrollview() override = default;

    // ---- Settings ------------------------------------------------------------
    // Width and height of the visible window.
    engine::Vector2 ContainerSize{1.0f, 1.0f};
    // Spring rate while a touch holds the content.
    float Spring = 10.0f;
    // Spring rate while the content moves by itself.
    float AutoSpring = 3.0f;
    // Factor on the last drag step added to the pull point on release.
    float Inertia = 1.0f;
    // Factor on the finger's movement per axis; 0 locks that axis.
    engine::Vector2 DragScale{1.0f, 1.0f};

    // Raised once per frame with the spring step just applied.
    EventScrolling OnScrolling;

protected:
    engine::Vector2 GetContainerSize() const override { return ContainerSize; }
    float GetSpring() const override { return Spring; }
    float GetAutoSpring() const override { return AutoSpring; }
    float GetInertia() const override { return Inertia; }
    engine::Vector2 GetDragScale() const override { return DragScale; }
    void MeasureItems(const engine::GameObject& grid, FreeScrollMath::Extent& extent) const override;
    void RaiseScrolling(const engine::Vector2& step) override;
};

}  // namespace NORVA
