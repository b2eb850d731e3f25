#pragma once
#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Collider.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"
#include "engine/ui/IUIEventHandler.h"

namespace engine {
class GameObject;
struct MouseOrTouch;
}  // namespace engine

namespace NORVA {

// The touch-and-drag component: makes its object pressable, draggable,
// clickable and able to go back to where it was picked up.
//
// It follows one touch of the UI event camera at a time (a second finger is
// ignored). On press it saves the local transform, raises the UI depth of the
// object and its widgets, and plays a short press effect; while dragged the
// object follows the finger; on release it tweens back to the saved
// transform and the depth drops again when that tween ends.
//
// Two modes, tested afresh whenever the mode matters:
// - UI mode (a UIRoot at or above the parent): moves are in the parent's
//   local space, in UI units (screen pixels times the root's pixel-size
//   adjustment).
// - 3D mode (no UIRoot above): moves are in world space along drag planes,
//   colliders named, or on the layer named, "DragObjectCollider", hit by a
//   ray from the main camera through the finger.
//
// Every step raises an event; the last listener's answer counts and no
// listener means "not handled". A handled OnTouchBegin skips the press
// effect, a handled OnTouchEnd skips the return, a handled OnMoving skips the
// built-in move; the other results are not used. The reactions are virtual
// steps (OnNotify...) so that a subclass can change them.
class DragObject : public engine::Behaviour, public engine::IUIEventHandler {
    ENGINE_TYPE(DragObject, engine::Behaviour)
public:
    using EventTouchBegin = engine::Event<bool(DragObject* sender)>;
    using EventTouchEnd = engine::Event<bool(DragObject* sender)>;
    using EventMoveBegin = engine::Event<bool(DragObject* sender)>;
    using EventMoveEnd = engine::Event<bool(DragObject* sender)>;
    using EventMoving = engine::Event<bool(DragObject* sender, engine::Vector2 delta)>;
    using EventGoBack = engine::Event<bool(DragObject* sender)>;
    using EventClick = engine::Event<bool(DragObject* sender)>;

private:
    // The events live in a block of their own that a running event keeps
    // alive: a listener may destroy this object at once, and the event must
    // still be able to finish its call.
    struct Events {
        EventTouchBegin touchBegin;
        EventTouchEnd touchEnd;
        EventMoveBegin moveBegin;
        EventMoveEnd moveEnd;
        EventMoving moving;
        EventGoBack goBack;
        EventClick click;
    };
    std::shared_ptr<Events> mEvents = std::make_shared<Events>();

public:
    // The tracked touch id when no touch is tracked.
    static constexpr int kNoTouch = std::numeric_limits<int>::min();
    // Name and layer name of the drag planes of 3D mode.
    static constexpr const char* kDragPlaneName = "DragObjectCollider";
    // Length of one smooth-move step.
    static constexpr float kSmoothMoveDuration = 0.15f;

    DragObject() = default;
    ~DragObject() override = default;

    // ---- Settings (defaults as in the editor) -----------------------------
    // Relative local-position change of the press effect.
    engine::Vector3 TouchEffectPositionBy{0.0f, 0.0f, 0.0f};
    // Relative local-scale change of the press effect.
    engine::Vector3 TouchEffectScaleBy{0.1f, 0.1f, 0.0f};
    // Relative local-rotation change of the press effect, Euler degrees.
    engine::Vector3 TouchEffectRotationBy{0.0f, 0.0f, 0.0f};
    // The press effect takes half of it; the return and RemoveSelf all of it.
    float EffectDuration = 0.3f;
    // Depth rise of the object's widgets while held; 0: no depth changes.
    int32_t TouchIncreaseZorder = 1;
    // False: the object never moves by dragging (events are still raised).
    bool CanDragMove = true;
    // True: no press effect.
    bool NoTouchEffect = false;
    // Ease of the press effect only.
    engine::Ease TouchEffectEaseType = engine::Ease::Linear;
    // Free for the owner; never read here.
    int32_t Tag = 0;
    // True: dragging moves a target point that the object follows by short tweens.
    bool IsSmoothMove = false;
    // Free for the owner; never read here.
    engine::Ref<engine::GameObject> TagGo;

    // ---- Events (Add / Remove on each) ----------------------------------------
    EventTouchBegin& OnTouchBegin = mEvents->touchBegin;
    EventTouchEnd& OnTouchEnd = mEvents->touchEnd;
    EventMoveBegin& OnMoveBegin = mEvents->moveBegin;
    EventMoveEnd& OnMoveEnd = mEvents->moveEnd;
    EventMoving& OnMoving = mEvents->moving;
    EventGoBack& OnGoBack = mEvents->goBack;
    EventClick& OnClick = mEvents->click;

    // ---- The saved transform that the return goes back to ---------------------
    engine::Vector3 GetStartPos() const { return mStartPos; }
    void SetStartPos(const engine::Vector3& p) { mStartPos = p; }
    engine::Quaternion GetStartRotation() const { return mStartRotation; }
    void SetStartRotation(const engine::Quaternion& q) { mStartRotation = q; }
    engine::Vector3 GetStartScale() const { return mStartScale; }
    void SetStartScale(const engine::Vector3& s) { mStartScale = s; }
    void SaveCurrentTransform();
    void SetStartTransform(const engine::Vector3& startPos, const engine::Quaternion& startRotation,
                           const engine::Vector3& startScale);

    // ---- Operations -----------------------------------------------------------
    // GoBack(EffectDuration, 0, isRemoveEf).
    void GoBack(bool isRemoveEf = true);
    // Tweens the local transform back to the saved one (an earlier return
    // first jumps to its end); with isRemoveEf also releases the touch.
    // A saved rotation of all zeros (never set) counts as the identity.
    void GoBack(float duration, float delay, bool isRemoveEf = true);
    // Ends the event camera's handling of the touch and forgets the tracked
    // touch; returns the id that was tracked (kNoTouch if none).
    int RemoveEventFocus();
    // Releases the touch, disables the component, moves by `offset` while
    // fading out and destroys the object, all over EffectDuration.
    void RemoveSelf(const engine::Vector3& offset);
    void RemoveSelf();
    // Takes over the event camera's current touch (or the touch `touchID`)
    // as if the finger had pressed this object.
    void OccupyEventFocus();
    void OccupyEventFocus(int touchID);
    // Raises (true) or lowers the UI depth of `go` and every descendant
    // widget by TouchIncreaseZorder.
    void IncreaseZorder(engine::GameObject* go, bool isPositive);
    // True at rest, false while a return tween runs.
    bool IsGoback() const { return mIsGobackEnd; }
    // Sets the smooth-move target to the point under the touch (UI mode).
    void RunToTouchPos();
    void SetRealPos(const engine::Vector3& pos) { mRealPosition = pos; }
    engine::Vector3 GetRealPos() const { return mRealPosition; }
    // The first ray-cast hit under the touch (main camera in 3D mode, the UI
    // camera in UI mode), or (0, 0, 0).
    engine::Vector3 CalcHitPosInWorld();

    // The tracked touch id, kNoTouch when none.
    int GetTouchID() const { return mTouchID; }
    // Whether a UIRoot is found at or above the parent.
    bool IsUIMode() const;

    // ---- Event camera notifications -------------------------------------------
    void OnPress(bool pressed) override;
    void OnDragStart() override;
    void OnDrag(engine::Vector2 delta) override;
    void OnDragEnd() override;

protected:
    void Awake() override;

    // Reactions, in this order for subclasses.
    virtual void SuperAwake() {}
    virtual void OnNotityPress(bool isPressed);
    virtual void OnNotifyDragStart();
    virtual void OnNotifyDrag(engine::Vector2 delta, bool is2D = true);
    virtual void OnNotifyDragEnd();
    virtual void OnNotifyClick();
    virtual void OnNotifyGoBack();

    // Ratio of object to finger movement on the drag plane (3D mode); also
    // takes the plane point under the touch as the last one. 0 without a plane.
    float CalcGameObjectScaleFactorIn3D();
    // The press effect.
    void DoTouchToolEffect();
    // The nearest drag-plane point under the touch (3D mode).
    engine::Vector3 CalculateTouchPointInWorld(bool& isHit);
    // The return tween's completion.
    void OnToolGoback();

private:
    // Raises an event; the event block outlives the call even when a
    // listener destroys this component.
    template <typename E, typename... A>
    bool Raise(E Events::*event, A... args) {
        const std::shared_ptr<Events> keep = mEvents;
        return ((*keep).*event).Invoke(this, args...);
    }
    // Completes, then kills, every tween of the transform. False when that
    // destroyed this component (a completion's listener may).
    bool CompleteAndKillTweens();
    // The record of the touch being processed, else that of the tracked touch.
    const engine::MouseOrTouch* TouchRecord() const;
    void OccupyTouch(int touchID);

    engine::Vector3 mStartPos{0.0f, 0.0f, 0.0f};
    engine::Quaternion mStartRotation{0.0f, 0.0f, 0.0f, 0.0f};
    engine::Vector3 mStartScale{1.0f, 1.0f, 1.0f};
    int mTouchID = kNoTouch;
    bool mIsGobackEnd = true;
    engine::Vector3 mDrag3DObjectLastPosInWorld{0.0f, 0.0f, 0.0f};
    float mScaleFactor = 0.0f;
    engine::Vector3 mRealPosition{0.0f, 0.0f, 0.0f};

    engine::Tween mSmoothTween;
    std::vector<engine::RaycastHit> mHits;  // reused ray-cast buffer
};

}  // namespace NORVA
