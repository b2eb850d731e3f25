#pragma once
#include <limits>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Script.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {
class GameObject;
}

namespace NORVA {

// A free scroll view: the player drags a set of hand-placed pieces (children
// of the sub-grid "lsv__Grid") across a fixed window centred on the view's
// origin and throws them. A spring pulls the content's centre towards the
// pull point every frame; a touch on a piece (through its
// RVScrollviewDragItem) moves the pull point, a release throws it by the
// last drag step and keeps the content in the window, and the pull point
// never leaves plus or minus half of limitSize. Coordinates are the view's
// local x and y.
class RVScrollview : public engine::Script {
    ENGINE_TYPE(RVScrollview, engine::Script)
public:
    using EventScrolling = engine::Event<void(RVScrollview* sender, engine::Vector2 delta)>;

    // The holding touch id when no touch holds the content.
    static constexpr int kNoTouch = std::numeric_limits<int>::min();
    static constexpr const char* kSubGridName = "lsv__Grid";

    RVScrollview() = default;
    // A copy takes the settings only; it finds its own sub-grid on creation.
    RVScrollview(const RVScrollview& other);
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
    // Finds or makes the sub-grid and measures the content again; the content
    // then springs back to its rest position.
    void Refresh();
    // A touch goes down on a piece (true) or comes up (false).
    void Press(bool pressed);
    // The holding touch has moved.
    void Drag();
    // Ends the hold without a throw (the spring rate stays that of the hold).
    void RemoveEventFocus();
    // Pull points that bring the content's left, right, top or bottom end to
    // the window's edge. An empty view keeps its pull point.
    void MoveToLeft();
    void MoveToRight();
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
    // Whether the last measure found no piece.
    bool IsEmpty() const { return mIsEmpty; }

protected:
    void Awake() override;
    void Update() override;

    void FixedGrid();
    void ResetSubGridSize();
    void LimitPullPoint();
    void RestrictPullPointInContainerRect();
    // A point of the view's local space in world space.
    engine::Vector3 L2W(const engine::Vector3& point) const;
    engine::Vector2 CalcHitLocalPosition(const engine::Vector2& screenPos) const;

private:
    engine::Ref<engine::GameObject> mSubGrid;
    engine::Vector2 mSubGridSize{0.0f, 0.0f};
    engine::Vector2 mSubGridOffset{0.0f, 0.0f};
    engine::Vector2 mPullPoint{0.0f, 0.0f};
    int mTouchId = kNoTouch;
    engine::Vector2 mLastPos{0.0f, 0.0f};
    engine::Vector2 mLastMoveDir{0.0f, 0.0f};
    bool mIsAutoScroll = true;
    bool mIsEmpty = true;
};

}  // namespace NORVA
