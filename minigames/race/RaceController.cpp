/*
 * Recognises swipes on a touch layer and reports them as directions through onControllerEvent.
 * Init creates the layer under the UI root and subscribes to its touch events. A touch stores its
 * start position and time, and its moves are measured against that start until a direction is
 * recognised, so one touch gives at most one event. In the tutorial only the direction currently
 * asked for counts.
 */
#include "minigames/race/RaceController.h"

#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/runtime/Debug.h"
#include "engine/runtime/Time.h"
#include "engine/ui/UICamera.h"
#include "framework/QDUtils.h"

namespace NORVA {

using engine::GameObject;

ENGINE_IMPLEMENT_TYPE(RaceController)

void RaceController::Reflect(engine::TypeBuilder<RaceController>& b) {
    b.Field("controlValidDistance", &RaceController::controlValidDistance);
    b.Method("SetControllerEnable", &RaceController::SetControllerEnable);
}

void RaceController::Init(bool isNewbieTutorial) {
    // The old layer goes whole: its collider would still catch touches.
    if (DragObject* old = mControlLayer.Get()) engine::Object::Destroy(old->GetGameObject());
    // Reset at once, so that a creation that fails below leaves no reference to the old layer.
    mControlLayer.Reset();
    mIsNewbieTutorial = isNewbieTutorial;

    GameObject* uiRoot = GameObject::Find("UI Root");
    if (!uiRoot) {
        engine::Debug::LogError("RaceController: no \"UI Root\"; the race has no swipe control");
        return;
    }
    GameObject* layer = QDUtils::InstantiatePrefab(kControlLayerTemplate, uiRoot, true);
    if (!layer) {
        engine::Debug::LogError(std::string("RaceController: cannot create ") + kControlLayerTemplate);
        return;
    }
    layer->SetName(kControlLayerName);
    DragObject* drag = layer->GetComponent<DragObject>();
    if (!drag) {
        engine::Debug::LogError(std::string("RaceController: ") + kControlLayerTemplate + " has no DragObject");
        return;
    }
    mControlLayer = drag;
    drag->OnTouchBegin.Add(this, &RaceController::OnControlLayerTouchBegin);
    drag->OnMoving.Add(this, &RaceController::OnControlLayerMoving);
    drag->OnTouchEnd.Add(this, &RaceController::OnControlLayerTouchEnd);
    // Applies the stored switch to the new collider, since it may have been set before this layer
    // existed.
    SetControllerEnable(mIsControllerEnable);
}

void RaceController::SetControllerEnable(bool isEnable) {
    mIsControllerEnable = isEnable;
    DragObject* drag = mControlLayer.Get();
    if (!drag) return;
    // The disabled box keeps new touches from reaching the layer; a touch that is already held is
    // stopped by the flag in OnControlLayerMoving.
    if (auto* box = drag->GetGameObject()->GetComponent<engine::BoxCollider>()) box->SetEnabled(isEnable);
}

bool RaceController::OnControlLayerTouchBegin(DragObject* /*sender*/) {
    const engine::MouseOrTouch* touch = engine::UICamera::currentTouch;
    const engine::Vector2 pos = touch ? touch->pos : engine::Vector2{};
    mTouchBeginPos = engine::Vector3(pos.x, pos.y, 0.0f);
    mTouchBeginTime = engine::Time::GetTime();
    mTouchHeld = true;
    return false;
}

bool RaceController::OnControlLayerMoving(DragObject* sender, engine::Vector2 /*delta*/) {
    if (!mTouchHeld || !mIsControllerEnable) return false;
    // Timed from the start of the touch: a drag that takes too long gives no event, however far it
    // goes, until a new touch begins.
    if (!(engine::Time::GetTime() - mTouchBeginTime < kSwipeTimeLimit)) return false;
    const engine::MouseOrTouch* touch = engine::UICamera::currentTouch;
    if (!touch) return false;
    // Offsets are taken from the touch start and not from the last move, so many small moves add
    // up to one swipe.
    const float offsetX = touch->pos.x - mTouchBeginPos.x;
    const float offsetY = touch->pos.y - mTouchBeginPos.y;
    const E_ControllerType type = Recognise(offsetX, offsetY);
    if (type == E_ControllerType::eNone) return false;

    // Cleared before the event goes out, so further moves of the same touch cannot report a second
    // swipe.
    mTouchHeld = false;
    if (sender) sender->RemoveEventFocus();
    onControllerEvent.Invoke(type);
    return false;
}

// Swipes are recognised while the finger moves, so the release has nothing left to decide.
bool RaceController::OnControlLayerTouchEnd(DragObject* /*sender*/) { return false; }

bool RaceController::SolverJump(float /*offset_x*/, float offset_y) const {
    // Only the upward part counts, and its threshold is scaled by kJumpFactor, apart from the
    // sideways one.
    return offset_y > kJumpFactor * controlValidDistance;
}

// The comparison is strict: with a controlValidDistance of 50, an offset of 50 is not yet a swipe
// and 51 is.
bool RaceController::SolverRight(float offset_x, float /*offset_y*/) const { return offset_x > controlValidDistance; }

bool RaceController::SolverLeft(float offset_x, float /*offset_y*/) const { return offset_x < -controlValidDistance; }

E_ControllerType RaceController::Recognise(float offset_x, float offset_y) const {
    if (mIsNewbieTutorial) {
        // Only the prompted direction is tested, so a swipe another way gives nothing, and with
        // eNone no swipe counts at all.
        switch (mNewbieTutorialDirection) {
            case E_ControllerType::eUp:
                return SolverJump(offset_x, offset_y) ? E_ControllerType::eUp : E_ControllerType::eNone;
            case E_ControllerType::eRight:
                return SolverRight(offset_x, offset_y) ? E_ControllerType::eRight : E_ControllerType::eNone;
            case E_ControllerType::eLeft:
                return SolverLeft(offset_x, offset_y) ? E_ControllerType::eLeft : E_ControllerType::eNone;
            case E_ControllerType::eNone: return E_ControllerType::eNone;
        }
        return E_ControllerType::eNone;
    }
    // The jump is tested first, so a diagonal swipe that passes both thresholds counts as a jump
    // and not as a turn.
    if (SolverJump(offset_x, offset_y)) return E_ControllerType::eUp;
    if (SolverRight(offset_x, offset_y)) return E_ControllerType::eRight;
    if (SolverLeft(offset_x, offset_y)) return E_ControllerType::eLeft;
    return E_ControllerType::eNone;
}

void RaceController::OnDestroy() {
    // The layer hangs under the UI root and can still exist when this controller goes, so the
    // handlers that point here are removed.
    if (DragObject* drag = mControlLayer.Get()) {
        drag->OnTouchBegin.Remove(this, &RaceController::OnControlLayerTouchBegin);
        drag->OnMoving.Remove(this, &RaceController::OnControlLayerMoving);
        drag->OnTouchEnd.Remove(this, &RaceController::OnControlLayerTouchEnd);
    }
}

}  // namespace NORVA
