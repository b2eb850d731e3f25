#pragma once
#include <cstdint>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Script.h"
#include "engine/math/Bounds.h"
#include "engine/math/Plane.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/ui/UIProgressBar.h"

namespace engine {

class UIPanel;

enum class UIScrollMovement { Horizontal, Vertical, Unrestricted, Custom };
enum class UIDragEffect { None, Momentum, MomentumAndSpring };

// A clipping panel whose content (the widgets below it) the player drags.
// It sits on the panel's object; widgets below it forward their press and
// drag notifications with UIDragScrollView. Moving the content moves the
// object and shifts the panel's clip offset back, so the window stays put.
//
// Press(true) by a touch starts holding (other touches are ignored until it
// is released); Drag() moves the content with that touch along the allowed
// axes and builds momentum; Press(false) releases: with restrictWithinPanel
// the content is brought back within the window (springing with
// MomentumAndSpring, at once otherwise) and the momentum carries on,
// decaying, in LateUpdate. Content larger than the window has to cover it;
// smaller content has to stay inside it.
class UIScrollView : public Script {
    ENGINE_TYPE(UIScrollView, Script)
public:
    using Movement = UIScrollMovement;
    using DragEffect = UIDragEffect;

    UIScrollView() = default;

    Event<void()> onDragStarted;    // the first drag step of a hold
    Event<void()> onDragFinished;   // release after a drag
    Event<void()> onPressEnded;     // every release
    Event<void()> onStoppedMoving;  // momentum spent or spring arrived

    UIScrollMovement GetMovement() const { return mMovement; }
    void SetMovement(UIScrollMovement m) { mMovement = m; }
    Vector2 GetCustomMovement() const { return mCustomMovement; }
    void SetCustomMovement(const Vector2& m) { mCustomMovement = m; }
    UIDragEffect GetDragEffect() const { return mDragEffect; }
    void SetDragEffect(UIDragEffect e) { mDragEffect = e; }
    float GetMomentumAmount() const { return mMomentumAmount; }
    void SetMomentumAmount(float a) { mMomentumAmount = a; }
    bool GetRestrictWithinPanel() const { return mRestrictWithinPanel; }
    void SetRestrictWithinPanel(bool on) { mRestrictWithinPanel = on; }
    bool GetDisableDragIfFits() const { return mDisableDragIfFits; }
    void SetDisableDragIfFits(bool on) { mDisableDragIfFits = on; }
    bool GetSmoothDragStart() const { return mSmoothDragStart; }
    void SetSmoothDragStart(bool on) { mSmoothDragStart = on; }
    UIProgressBar* GetHorizontalScrollBar() const { return mHorizontalBar.Get(); }
    void SetHorizontalScrollBar(UIProgressBar* bar) { mHorizontalBar = bar; }
    UIProgressBar* GetVerticalScrollBar() const { return mVerticalBar.Get(); }
    void SetVerticalScrollBar(UIProgressBar* bar) { mVerticalBar = bar; }

    // The panel on this object (added on wake when missing).
    UIPanel* panel() const;
    // Bounds of the content in this object's local space (cached for the frame).
    const Bounds& bounds();
    void InvalidateBounds() { mBoundsValid = false; }

    bool canMoveHorizontally() const;
    bool canMoveVertically() const;
    // Whether the content is larger than the window on that axis.
    bool shouldMoveHorizontally();
    bool shouldMoveVertically();

    // Momentum in world units (spent over the coming frames).
    Vector3 currentMomentum() const { return mMomentum; }
    void SetCurrentMomentum(const Vector3& m) { mMomentum = m; }
    bool IsPressed() const { return mPressed; }
    bool IsDragging() const { return mPressed && mDragStarted; }

    // Fed by UIDragScrollView (or by the owner) for UICamera::currentTouchID.
    void Press(bool pressed);
    void Drag();

    // Moves the content by a vector in local space / in world space.
    void MoveRelative(const Vector3& relative);
    void MoveAbsolute(const Vector3& absolute);
    // Brings the content within the window on the given axes; returns
    // whether it had to move. Not instant with MomentumAndSpring: springs.
    bool RestrictWithinBounds(bool instant, bool horizontal = true, bool vertical = true);
    void DisableSpring();

    // Places the content by fractions: x 0 its left end at the window's left
    // edge, 1 its right end at the right edge; y 0 its top at the top, 1 its
    // bottom at the bottom. Only the movable axes change.
    void SetDragAmount(float x, float y, bool updateScrollbars = false);
    Vector2 GetDragAmount();
    // Back to the start (drag amount 0, 0), no momentum, no spring.
    void ResetPosition();
    // Re-measures the content; takes the drag amount from the scroll bars
    // when there are any, else brings the content within bounds at once.
    void UpdatePosition();
    // Shows the drag amount on the scroll bars.
    void UpdateScrollbars();

protected:
    void Awake() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    bool TouchPoint(Vector3& worldPoint) const;
    void Release();
    void StoppedMoving();

    UIScrollMovement mMovement = UIScrollMovement::Horizontal;
    Vector2 mCustomMovement{1.0f, 0.0f};
    UIDragEffect mDragEffect = UIDragEffect::MomentumAndSpring;
    float mMomentumAmount = 35.0f;
    bool mRestrictWithinPanel = true;
    bool mDisableDragIfFits = false;
    bool mSmoothDragStart = true;
    Ref<UIProgressBar> mHorizontalBar;
    Ref<UIProgressBar> mVerticalBar;

    mutable Ref<UIPanel> mPanel;
    bool mPressed = false;
    bool mDragStarted = false;
    int mTouchId = 0;
    Vector3 mLastPos;
    Vector3 mMomentum;
    bool mMoving = false;
    bool mIgnoreBars = false;
    Bounds mBounds;
    bool mBoundsValid = false;
    uint64_t mBoundsFrame = 0;
};

}  // namespace engine
