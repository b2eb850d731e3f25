/*
 * Turns the event camera's press, drag and release calls into one tracked touch that lifts, moves
 * and returns an object. The On... entry points filter by touch id, enabled state and a running
 * return, then hand over to the OnNotify... steps, which raise the events and do the built-in
 * reaction. mTouchID says which finger owns the object, and mIsGobackEnd is false while a return
 * tween runs, which blocks dragging. A press saves the pose that GoBack later tweens to. Listeners
 * and tween completions may destroy the component, so code that goes on to use members after them
 * first checks a Ref to itself.
 */
#include "components/drag/DragObject.h"

#include <algorithm>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/JsonMath.h"
#include "engine/core/Transform.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/scene/JsonRef.h"
#include "engine/scene/Layers.h"
#include "engine/tween/TweenEngine.h"
#include "engine/ui/UIBoxColliderHelper.h"
#include "engine/ui/UICamera.h"
#include "engine/ui/UIRoot.h"
#include "engine/ui/UIWidget.h"
#include "framework/QDNGUITools.h"
#include "framework/QDUtils.h"

namespace NORVA {

using engine::Camera;
using engine::GameObject;
using engine::MouseOrTouch;
using engine::Quaternion;
using engine::Ref;
using engine::Transform;
using engine::TweenEngine;
using engine::UICamera;
using engine::Vector2;
using engine::Vector3;

namespace {

// The ease names in the order of engine::Ease, for data files.
const char* const kEaseNames[] = {
    "Unset",      "Linear",    "InSine",     "OutSine",    "InOutSine",    "InQuad",     "OutQuad",   "InOutQuad",
    "InCubic",    "OutCubic",  "InOutCubic", "InQuart",    "OutQuart",     "InOutQuart", "InQuint",   "OutQuint",
    "InOutQuint", "InExpo",    "OutExpo",    "InOutExpo",  "InCirc",       "OutCirc",    "InOutCirc", "InBack",
    "OutBack",    "InOutBack", "InElastic",  "OutElastic", "InOutElastic", "InBounce",   "OutBounce", "InOutBounce",
};
// ReadEase uses a name's index as its enum value, so an ease added at the end of only one of the
// two lists must stop the build. This checks the length, not the order.
static_assert(sizeof(kEaseNames) / sizeof(kEaseNames[0]) == static_cast<size_t>(engine::Ease::InOutBounce) + 1);

// Takes a name or an index: "OutQuad" and 6 give the same ease. An unknown name, a number outside
// 0 to 31 or another JSON type leaves `out` as it was, so the default survives bad data.
void ReadEase(const nlohmann::json& j, engine::Ease& out) {
    constexpr size_t n = sizeof(kEaseNames) / sizeof(kEaseNames[0]);
    if (j.is_string()) {
        const std::string& s = j.get_ref<const std::string&>();
        for (size_t i = 0; i < n; ++i)
            if (s == kEaseNames[i]) {
                out = static_cast<engine::Ease>(i);
                return;
            }
    } else if (j.is_number_integer()) {
        const long long v = j.get<long long>();
        if (v >= 0 && v < static_cast<long long>(n)) out = static_cast<engine::Ease>(v);
    }
}

// Walks the whole subtree, passing through nodes without a widget, since their children may have
// one. The same shift for all of them keeps the widgets' order among themselves.
void ShiftDepths(Transform* t, int delta) {
    if (!t) return;
    if (engine::UIWidget* w = t->GetGameObject()->GetComponent<engine::UIWidget>()) w->SetDepth(w->GetDepth() + delta);
    for (int i = 0; i < t->GetChildCount(); ++i) ShiftDepths(t->GetChild(i), delta);
}

Vector3 ScreenPoint(const MouseOrTouch& rec) { return {rec.pos.x, rec.pos.y, 0.0f}; }

}  // namespace

ENGINE_IMPLEMENT_TYPE(DragObject)

void DragObject::Reflect(engine::TypeBuilder<DragObject>& b) {
    b.Field("TouchEffectPositionBy", &DragObject::TouchEffectPositionBy);
    b.Field("TouchEffectScaleBy", &DragObject::TouchEffectScaleBy);
    b.Field("TouchEffectRotationBy", &DragObject::TouchEffectRotationBy);
    b.Field("EffectDuration", &DragObject::EffectDuration);
    b.Field("TouchIncreaseZorder", &DragObject::TouchIncreaseZorder);
    b.Field("CanDragMove", &DragObject::CanDragMove);
    b.Field("NoTouchEffect", &DragObject::NoTouchEffect);
    // Needs its own reader because data may hold the ease as text or as a number.
    b.Field("TouchEffectEaseType", &DragObject::TouchEffectEaseType,
            [](DragObject& d, const nlohmann::json& j) { ReadEase(j, d.TouchEffectEaseType); });
    b.Field("Tag", &DragObject::Tag);
    b.Field("IsSmoothMove", &DragObject::IsSmoothMove);
    b.Field("TagGo", &DragObject::TagGo);

    b.Method("SaveCurrentTransform", &DragObject::SaveCurrentTransform);
    b.Method("RemoveEventFocus", &DragObject::RemoveEventFocus);
    b.Method("RemoveSelf", static_cast<void (DragObject::*)()>(&DragObject::RemoveSelf));
    b.Method("OccupyEventFocus", static_cast<void (DragObject::*)()>(&DragObject::OccupyEventFocus));
    b.Method("RunToTouchPos", &DragObject::RunToTouchPos);
    b.Copy(&DragObject::mStartPos);
    b.Copy(&DragObject::mStartRotation);
    b.Copy(&DragObject::mStartScale);
    b.Copy(&DragObject::mRealPosition);
}

// ---- Creation -----------------------------------------------------------------

void DragObject::Awake() {
    mIsGobackEnd = true;
    mTouchID = kNoTouch;
    mStartPos = Vector3::Zero();
    // All zeros marks "never saved"; GoBack tests for it and uses the identity instead.
    mStartRotation = Quaternion(0.0f, 0.0f, 0.0f, 0.0f);
    mStartScale = Vector3::One();

    GameObject* go = GetGameObject();
    // A collider the object already has is kept, whatever its kind; one is added only where none
    // is found, to fit the mode.
    if (go && !go->GetComponent<engine::Collider>()) {
        if (IsUIMode()) {
            engine::UIBoxColliderHelper::AddWidgetCollider(go);
        } else if (auto* mesh = go->AddComponent<engine::MeshCollider>()) {
            mesh->SetTrigger(true);
        }
    }
    SuperAwake();
}

bool DragObject::IsUIMode() const {
    const Transform* t = GetTransform();
    const Transform* parent = t ? t->GetParent() : nullptr;
    // The search starts at the parent, so a UIRoot on this object itself does not count, and an
    // object without a parent is in 3D mode.
    return parent && engine::UIRoot::FindRoot(parent->GetGameObject()) != nullptr;
}

// ---- Saved transform ------------------------------------------------------------

void DragObject::SaveCurrentTransform() {
    const Transform* t = GetTransform();
    if (!t) return;
    mStartPos = t->GetLocalPosition();
    mStartRotation = t->GetLocalRotation();
    mStartScale = t->GetLocalScale();
}

void DragObject::SetStartTransform(const Vector3& startPos, const Quaternion& startRotation,
                                   const Vector3& startScale) {
    mStartPos = startPos;
    mStartRotation = startRotation;
    mStartScale = startScale;
}

// ---- Event camera notifications ---------------------------------------------------

void DragObject::OnPress(bool pressed) {
    // Checked before the touch id, so a disabled object lets go of its touch even when the call is
    // a release.
    if (!IsEnabled()) {
        RemoveEventFocus();
        return;
    }
    const int current = UICamera::currentTouchID;
    // Only a free object accepts a press. While one finger holds it, a second finger's press
    // matches neither branch and changes nothing.
    if (mTouchID == kNoTouch && pressed) {
        mTouchID = current;
        // Must come before the save, or a half-played effect or return would become the new start
        // pose. It also settles the depth: pressing again during a return completes that return,
        // which lowers the depth from 6 to 5, and the raise below brings it back to 6.
        if (!CompleteAndKillTweens()) return;
        SaveCurrentTransform();
        IncreaseZorder(GetGameObject(), true);
        OnNotityPress(true);
        return;
    }
    if (mTouchID == current && !pressed) {
        // Both the release and the click run listeners that may destroy the component, hence a
        // check after each before members are touched again.
        const Ref<DragObject> self(this);
        OnNotityPress(false);
        if (!self.Get()) return;
        // Comes after the release reaction, so touchEnd listeners run before click listeners.
        OnNotifyClick();
        if (!self.Get()) return;
        mTouchID = kNoTouch;
    }
    // Any other press or release (another finger) is not ours.
}

void DragObject::OnDragStart() {
    if (mTouchID != UICamera::currentTouchID) return;
    if (!IsEnabled()) {
        RemoveEventFocus();
        return;
    }
    // A drag cannot begin during a return, as the drag and the return tween would both set the
    // position.
    if (!mIsGobackEnd) return;
    // Jumps a running press effect to its end, so the drag starts from the full effect pose and no
    // tween works against the moves.
    if (!CompleteAndKillTweens()) return;
    OnNotifyDragStart();
}

void DragObject::OnDrag(Vector2 delta) {
    if (mTouchID != UICamera::currentTouchID) return;
    // A return started in mid-drag, by a listener for example, ends the drag here by giving up the
    // touch.
    if (!IsEnabled() || !mIsGobackEnd) {
        RemoveEventFocus();
        return;
    }
    const bool ui = IsUIMode();
    float adjustment = 1.0f;
    if (ui) {
        // Turns screen pixels into UI units: with an adjustment of 1.5, a delta of 10 pixels moves
        // the object 15 units. IsUIMode has already shown that the parent exists.
        adjustment = engine::UIRoot::GetPixelSizeAdjustment(GetTransform()->GetParent()->GetGameObject());
    } else if (const Camera* uiCam = UICamera::mainCamera()) {
        // In 3D mode the scaled delta only reaches the listeners; the built-in move works from the
        // ray under the finger.
        adjustment = engine::UIRoot::GetPixelSizeAdjustment(uiCam->GetGameObject());
    }
    OnNotifyDrag(delta * adjustment, ui);
}

void DragObject::OnDragEnd() {
    if (mTouchID != UICamera::currentTouchID) return;
    if (IsEnabled() && mIsGobackEnd) OnNotifyDragEnd();
    else RemoveEventFocus();
}

// ---- Reactions ---------------------------------------------------------------------

void DragObject::OnNotityPress(bool isPressed) {
    const Ref<DragObject> self(this);
    if (isPressed) {
        // Besides the factor, this stores the plane point under the finger, from which the next
        // drag step is measured.
        if (CanDragMove && !IsUIMode()) mScaleFactor = CalcGameObjectScaleFactorIn3D();
        const bool handled = Raise(&Events::touchBegin);
        if (!self.Get()) return;
        if (!handled && !NoTouchEffect) DoTouchToolEffect();
        return;
    }
    if (Raise(&Events::touchEnd)) return;  // the listener keeps the object where it was dropped
    if (!self.Get()) return;
    TweenEngine& tweens = TweenEngine::Main();
    Transform* t = GetTransform();
    if (!IsSmoothMove) tweens.Complete(t);  // a running press effect jumps to its end
    if (!self.Get()) return;
    tweens.Kill(t);  // a running smooth move stops where it is
    // The tweens are already stopped, so GoBack finds nothing to complete and the return starts
    // from where the object is now.
    GoBack(EffectDuration, 0.0f, true);
}

void DragObject::OnNotifyDragStart() {
    const Ref<DragObject> self(this);
    const bool ui = IsUIMode();
    // Taken again although the press did so: the first step then counts from where the finger is
    // now, leaving out what it moved before the drag began.
    if (!ui && CanDragMove) mScaleFactor = CalcGameObjectScaleFactorIn3D();
    Raise(&Events::moveBegin);
    if (!self.Get()) return;
    if (IsSmoothMove) {
        const Transform* t = GetTransform();
        // Read after the listeners, so a position they set is included. The space matches the
        // later tween: local in UI mode, world in 3D mode.
        mRealPosition = ui ? t->GetLocalPosition() : t->GetPosition();
    }
}

void DragObject::OnNotifyDrag(Vector2 delta, bool is2D) {
    const Ref<DragObject> self(this);
    const bool handled = Raise(&Events::moving, delta);
    // The component is checked first, because CanDragMove is a member and may be gone after the
    // event.
    if (!self.Get() || handled || !CanDragMove) return;
    Transform* t = GetTransform();
    TweenEngine& tweens = TweenEngine::Main();
    if (is2D) {
        const Vector3 step(delta.x, delta.y, 0.0f);
        if (!IsSmoothMove) {
            t->SetLocalPosition(t->GetLocalPosition() + step);
            return;
        }
        // Steps add up on the target, not on the lagging object. With the object at 3 on its way
        // to 10, a step of 5 gives 15; adding to the object's own position would give 8 and lose
        // part of the drag.
        mRealPosition += step;
        // The previous step's tween still heads for the old target, so it goes before a new one
        // starts.
        mSmoothTween.Kill();
        mSmoothTween = tweens.Move(t, mRealPosition, kSmoothMoveDuration, true);
        return;
    }
    bool isHit = false;
    const Vector3 point = CalculateTouchPointInWorld(isHit);
    if (!isHit) return;  // no plane under the finger: skip this step
    // With a factor of 0.5, a finger point that moves 4 along the plane moves the object 2. After
    // steps with no hit the stored point is still the old one, so the next hit makes up the whole
    // gap.
    const Vector3 step = (point - mDrag3DObjectLastPosInWorld) * mScaleFactor;
    mDrag3DObjectLastPosInWorld = point;
    if (!IsSmoothMove) {
        t->SetPosition(t->GetPosition() + step);
        return;
    }
    mRealPosition += step;
    mSmoothTween.Kill();
    mSmoothTween = tweens.Move(t, mRealPosition, kSmoothMoveDuration, false);
}

void DragObject::OnNotifyDragEnd() { Raise(&Events::moveEnd); }

void DragObject::OnNotifyClick() {
    const MouseOrTouch* rec = TouchRecord();
    if (!rec) return;
    const Camera* cam = IsUIMode() ? UICamera::mainCamera() : Camera::Main();
    // A release counts as a click only if its screen point still hits the object, tested with the
    // camera of the current mode.
    if (QDUtils::IsScreenPointHitGameObject(ScreenPoint(*rec), GetGameObject(), cam, true)) Raise(&Events::click);
}

void DragObject::OnNotifyGoBack() { Raise(&Events::goBack); }

// ---- Press effect, depth, return ----------------------------------------------------

void DragObject::DoTouchToolEffect() {
    Transform* t = GetTransform();
    if (!t) return;
    TweenEngine& tweens = TweenEngine::Main();
    // The default duration of 0.3 gives an effect of 0.15 s. Nothing here plays it backwards: the
    // object keeps the effect pose until a return restores the saved one.
    const float d = EffectDuration * 0.5f;
    engine::Sequence s = tweens.NewSequence();
    // All three start at time 0 and so run together. They are linear themselves, so that the ease
    // set on the sequence alone shapes the motion.
    s.Insert(0.0f, tweens.MoveBy(t, TouchEffectPositionBy, d, true).SetEase(engine::Ease::Linear));
    s.Insert(0.0f, tweens.RotateBy(t, TouchEffectRotationBy, d, engine::RotateMode::FullAngle, true)
                       .SetEase(engine::Ease::Linear));
    s.Insert(0.0f, tweens.Scale(t, TouchEffectScaleBy, d).SetRelative(true).SetEase(engine::Ease::Linear));
    // The target ties the sequence to the transform, the key by which the other methods complete
    // or kill running tweens.
    s.SetEase(TouchEffectEaseType).SetTarget(t);
}

void DragObject::IncreaseZorder(GameObject* go, bool isPositive) {
    if (TouchIncreaseZorder == 0 || !go) return;
    // The lowering subtracts the current setting, so TouchIncreaseZorder has to stay the same
    // between a press and the end of its return, or the depths do not get back to their old
    // values.
    ShiftDepths(go->GetTransform(), isPositive ? TouchIncreaseZorder : -TouchIncreaseZorder);
}

void DragObject::GoBack(bool isRemoveEf) { GoBack(EffectDuration, 0.0f, isRemoveEf); }

void DragObject::GoBack(float duration, float delay, bool isRemoveEf) {
    Transform* t = GetTransform();
    if (!t) return;
    // The targets are taken before earlier tweens complete (their listeners
    // may save a new transform, which the next return uses).
    const Vector3 pos = mStartPos;
    // A never-saved rotation is all zeros, which is no rotation at all.
    const Quaternion rot = mStartRotation.IsZero() ? Quaternion::Identity() : mStartRotation.Normalized();
    const Vector3 scale = mStartScale;
    if (!CompleteAndKillTweens()) return;

    // The completion holds a Ref and not a bare `this`, because the component may be destroyed
    // before the tween ends.
    const Ref<DragObject> self(this);
    TweenEngine::Main()
        .MoveRotateScale(t, pos, rot.EulerAngles(), scale, duration, true)
        .SetDelay(delay)
        .OnComplete([self] {
            if (DragObject* d = self.Get()) d->OnToolGoback();
        });
    // Set only after the earlier tweens are completed: completing an earlier return runs
    // OnToolGoback, which sets the flag to true and would undo an earlier assignment.
    mIsGobackEnd = false;
    if (isRemoveEf) RemoveEventFocus();
}

void DragObject::OnToolGoback() {
    // Depth and flag are settled before the event, so a listener finds the object at rest and may
    // start another return or destroy it; nothing runs after the event here.
    if (GameObject* go = GetGameObject()) IncreaseZorder(go, false);
    mIsGobackEnd = true;
    OnNotifyGoBack();
}

bool DragObject::CompleteAndKillTweens() {
    const Ref<DragObject> self(this);
    Transform* t = GetTransform();
    if (!t) return true;
    TweenEngine& tweens = TweenEngine::Main();
    // Completing runs listeners, so the component is checked before the kill as well as after it.
    // Callers must stop at once on false.
    tweens.Complete(t);
    if (!self.Get()) return false;
    tweens.Kill(t);  // also what the completions started
    return self.Get() != nullptr;
}

// ---- Touch focus ------------------------------------------------------------------

const MouseOrTouch* DragObject::TouchRecord() const {
    // The touch being processed comes first. This lets a click be judged after the return has
    // already cleared mTouchID.
    if (UICamera::currentTouch) return UICamera::currentTouch;
    if (mTouchID != kNoTouch) return UICamera::GetTouch(mTouchID);
    return nullptr;
}

int DragObject::RemoveEventFocus() {
    UICamera::DropTouchFocus(mTouchID != kNoTouch, mTouchID);
    const int id = mTouchID;
    mTouchID = kNoTouch;
    return id;
}

void DragObject::OccupyEventFocus() {
    // Outside the handling of a touch there is nothing to take over, and the call does nothing.
    if (!UICamera::currentTouch) return;
    OccupyTouch(UICamera::currentTouchID);
}

void DragObject::OccupyEventFocus(int touchID) {
    // The touch is made the current one for this call only: the shared
    // current-touch state must not outlive the record it points to.
    const int previousID = UICamera::currentTouchID;
    MouseOrTouch* previous = UICamera::currentTouch;
    MouseOrTouch* rec = UICamera::GetTouch(touchID);
    if (rec) {
        // OnPress takes its finger from the shared id and TouchRecord reads the shared record, so
        // both must point to this touch before the press is played.
        UICamera::currentTouchID = touchID;
        UICamera::currentTouch = rec;
        OccupyTouch(touchID);
    }
    UICamera::currentTouchID = previousID;
    UICamera::currentTouch = previous;
}

void DragObject::OccupyTouch(int touchID) {
    const Ref<DragObject> self(this);
    // Goes through the normal press, so saving the pose, raising the depth and raising touchBegin
    // happen as for a real finger.
    OnPress(true);
    if (!self.Get()) return;
    // Looked up again: the press's listeners may have changed the touches.
    MouseOrTouch* rec = UICamera::GetTouch(touchID);
    if (!rec) return;
    GameObject* go = GetGameObject();
    // Wipes the movement made before the takeover, so the record reads as a finger that has just
    // pressed and not yet dragged.
    rec->totalDelta = Vector2::Zero();
    rec->delta = Vector2::Zero();
    rec->dragStarted = false;
    rec->touchBegan = false;
    rec->pressStarted = true;
    // From here on the record names this object as its target in place of whatever the finger
    // first pressed.
    rec->pressed = go;
    rec->dragged = go;
    rec->current = go;
    rec->last = go;
}

void DragObject::RemoveSelf() { RemoveSelf(Vector3::Zero()); }

void DragObject::RemoveSelf(const Vector3& offset) {
    RemoveEventFocus();
    // Disabled before the fade starts, so a press during the fade is turned away by OnPress.
    SetEnabled(false);
    GameObject* go = GetGameObject();
    Transform* t = GetTransform();
    if (!go || !t) return;
    // The move, the fade and the delay of the destruction share EffectDuration, so the object goes
    // when it has arrived and faded.
    TweenEngine::Main().Move(t, t->GetLocalPosition() + offset, EffectDuration, true).SetEase(engine::Ease::Linear);
    QDNGUITools::FadeOutChildren(go, EffectDuration, false, true);
    engine::Object::Destroy(go, EffectDuration);
}

// ---- Positions under the touch ---------------------------------------------------------

void DragObject::RunToTouchPos() {
    const MouseOrTouch* rec = TouchRecord();
    const Camera* cam = UICamera::mainCamera();
    const Transform* t = GetTransform();
    if (!rec || !cam || !t) return;
    Vector3 world = cam->ScreenToWorldPoint(ScreenPoint(*rec));
    // The point is put on the world plane z = 0 before it is converted, so its depth does not come
    // from the camera.
    world.z = 0.0f;
    const Transform* parent = t->GetParent();
    // Stored in the parent's space, as UI-mode smooth moves are local. Only the target changes
    // here; the object sets off with the next smooth drag step.
    mRealPosition = parent ? parent->InverseTransformPoint(world) : world;
}

Vector3 DragObject::CalcHitPosInWorld() {
    const MouseOrTouch* rec = TouchRecord();
    const Camera* cam = IsUIMode() ? UICamera::mainCamera() : Camera::Main();
    if (!rec || !cam) return Vector3::Zero();
    engine::RaycastHit hit;
    if (engine::Physics::Raycast(cam->ScreenPointToRay(ScreenPoint(*rec)), hit)) return hit.point;
    return Vector3::Zero();
}

Vector3 DragObject::CalculateTouchPointInWorld(bool& isHit) {
    isHit = false;
    const MouseOrTouch* rec = TouchRecord();
    const Camera* cam = Camera::Main();
    if (!rec || !cam) return Vector3::Zero();
    // Collects the hits along the ray and not just the first, because the dragged object or others
    // may lie in front of the plane.
    engine::Physics::RaycastNonAlloc(cam->ScreenPointToRay(ScreenPoint(*rec)), mHits);
    static const std::string s_planeName = kDragPlaneName;
    // A negative result means there is no such layer; the test below then goes by name alone.
    const int planeLayer = engine::Layers::NameToLayer(s_planeName);
    const GameObject* self = GetGameObject();
    const Vector3 camPos = cam->GetTransform()->GetPosition();
    Vector3 best = Vector3::Zero();
    float bestSqr = 0.0f;
    for (const engine::RaycastHit& h : mHits) {
        const GameObject* go = h.GetGameObject();
        // The object itself is left out, so it cannot serve as its own drag plane even if it
        // carries the plane's name or layer.
        if (!go || go == self) continue;
        if (go->GetName() != s_planeName && (planeLayer < 0 || go->GetLayer() != planeLayer)) continue;
        // Squared lengths order the same way as lengths and need no root. Comparing them finds the
        // nearest plane whatever order the hits come in.
        const float sqr = (h.point - camPos).SqrMagnitude();
        if (!isHit || sqr < bestSqr) {
            best = h.point;
            bestSqr = sqr;
            isHit = true;
        }
    }
    return best;
}

float DragObject::CalcGameObjectScaleFactorIn3D() {
    bool isHit = false;
    mDrag3DObjectLastPosInWorld = CalculateTouchPointInWorld(isHit);
    const Camera* cam = Camera::Main();
    const Transform* t = GetTransform();
    // A factor of 0 makes every step zero: the object stays put, even if a plane comes under the
    // finger later, until a press or drag start takes the factor again.
    if (!isHit || !cam || !t) return 0.0f;
    const Vector3 camPos = cam->GetTransform()->GetPosition();
    const float planeDistance = (camPos - mDrag3DObjectLastPosInWorld).Magnitude();
    const float objectDistance = (t->GetPosition() - camPos).Magnitude();
    // A plane through the camera leaves nothing to scale by; the limit is 1.
    if (!(planeDistance > 1e-6f)) return 1.0f;
    // An object nearer than the plane must move less to stay under the finger: 10 away with the
    // plane at 20 gives 0.5. At 30 the ratio would be 1.5 and is held at 1.
    return std::min(1.0f, objectDistance / planeDistance);
}

}  // namespace NORVA
