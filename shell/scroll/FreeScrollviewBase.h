#pragma once
#include <limits>

#include "engine/core/Ref.h"
#include "engine/core/Script.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "shell/scroll/FreeScrollMath.h"

namespace engine {
class GameObject;
}

namespace NORVA {

// The common part of the free scroll views (RVScrollview and NVScrollview):
// the sub-grid "lsv__Grid" holding the hand-placed items, the spring that
// pulls the content's centre towards the pull point every frame, the hold,
// drag and throw of a touch and the vertical move-to-edge operations. A view
// supplies its settings, measures its own kind of drag item, raises its own
// scrolling event and may bound the pull point further. Coordinates are the
// view's local x and y.
class FreeScrollviewBase : public engine::Script {
    ENGINE_TYPE(FreeScrollviewBase, engine::Script)
public:
    // The holding touch id when no touch holds the content.
    static constexpr int kNoTouch = std::numeric_limits<int>::min();
    static constexpr const char* kSubGridName = "lsv__Grid";

    FreeScrollviewBase() = default;
    ~FreeScrollviewBase() override = default;

    // ---- Operations -------------------------------------------------------------
    // Finds or makes the sub-grid and measures the content again; the content
    // then springs back to its rest position.
    void Refresh();
    // A touch goes down on an item (true) or comes up (false).
    void Press(bool pressed);
    // The holding touch has moved.
    void Drag();
    // Ends the hold without a throw (the spring rate stays that of the hold).
    void RemoveEventFocus();
    // Pull points that bring the content's top or bottom end to the window's
    // edge. An empty view keeps its pull point.
    void MoveToTop();
    void MoveToBottom();

    // ---- State ------------------------------------------------------------------
    engine::GameObject* GetSubGrid() const { return mSubGrid.Get(); }
    engine::Vector2 GetSubGridSize() const { return mSubGridSize; }
    engine::Vector2 GetSubGridOffset() const { return mSubGridOffset; }
    engine::Vector2 GetPullPoint() const { return mPullPoint; }
    int GetTouchId() const { return mTouchId; }
    engine::Vector2 GetLastMoveDir() const { return mLastMoveDir; }
    bool IsAutoScroll() const { return mIsAutoScroll; }
    // Whether the last measure found no item.
    bool IsEmpty() const { return mIsEmpty; }

protected:
    void Awake() override;
    void Update() override;

    // ---- What a view supplies ---------------------------------------------------
    // Width and height of the visible window.
    virtual engine::Vector2 GetContainerSize() const = 0;
    // Spring rate while a touch holds the content.
    virtual float GetSpring() const = 0;
    // Spring rate while the content moves by itself.
    virtual float GetAutoSpring() const = 0;
    // Factor on the last drag step added to the pull point on release.
    virtual float GetInertia() const = 0;
    // Factor on the finger's movement per axis; 0 locks that axis.
    virtual engine::Vector2 GetDragScale() const = 0;
    // Adds the local positions of the view's drag items below `grid`.
    virtual void MeasureItems(const engine::GameObject& grid, FreeScrollMath::Extent& extent) const = 0;
    // Raises the view's scrolling event with the spring step just applied.
    virtual void RaiseScrolling(const engine::Vector2& step) = 0;
    // A further bound on the pull point, applied after each drag step and
    // after keeping the content in the window; none by default.
    virtual void LimitPullPoint() {}

    void FixedGrid();
    void ResetSubGridSize();
    void RestrictPullPointInContainerRect();
    // A point of the view's local space in world space.
    engine::Vector3 L2W(const engine::Vector3& point) const;
    engine::Vector2 CalcHitLocalPosition(const engine::Vector2& screenPos) const;

    engine::Vector2 mSubGridSize{0.0f, 0.0f};
    engine::Vector2 mPullPoint{0.0f, 0.0f};
    bool mIsEmpty = true;

private:
    engine::Ref<engine::GameObject> mSubGrid;
    engine::Vector2 mSubGridOffset{0.0f, 0.0f};
    int mTouchId = kNoTouch;
    engine::Vector2 mLastPos{0.0f, 0.0f};
    engine::Vector2 mLastMoveDir{0.0f, 0.0f};
    bool mIsAutoScroll = true;
};

}  // namespace NORVA
