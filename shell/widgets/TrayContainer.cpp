/*
 * Runs a tray of draggable tools that slides in and out through a KeepSideWidget added in Awake.
 * Awake also finds the child roots, turns the tools into drag objects with their colliders off,
 * and hides the finger. MoveIn switches the colliders on when its slide ends, and MoveOut switches
 * them off before its slide begins. Drag events pass from each tool through the tray's handlers to
 * the tray's own events, and the finger hint runs as a separate looping sequence.
 */
#include "shell/widgets/TrayContainer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/runtime/Debug.h"
#include "engine/scene/JsonRef.h"
#include "engine/tween/TweenEngine.h"
#include "engine/ui/UICamera.h"
#include "framework/QDUtils.h"
#include "shell/widgets/KeepSideWidget.h"

namespace NORVA {

using engine::GameObject;
using engine::Vector3;

ENGINE_IMPLEMENT_TYPE(TrayContainer)

void TrayContainer::Reflect(engine::TypeBuilder<TrayContainer>& b) {
    b.Field("mTargetFingerPosObj", &TrayContainer::mTargetFingerPosObj);
    b.Field("mIsFinish", &TrayContainer::mIsFinish);
    b.Method("SetColliderEnable", &TrayContainer::SetColliderEnable);
}

void TrayContainer::Awake() {
    GameObject* go = GetGameObject();
    mControlRoot = QDUtils::FindGameObjectByName(go, kControlRootName);
    mBgRoot = QDUtils::FindGameObjectByName(go, kBgRootName);
    mIsFinish = false;

    KeepSideWidget* side = go->AddComponent<KeepSideWidget>();
    mSideWidget = side;
    // Attaches the tray to its corner in the hidden place, and stores the side that the later
    // slides work from.
    side->PlaceToSide(KeepSideWidget::Side::BottomRight, false);

    mControlItems.clear();
    if (GameObject* root = mControlRoot.Get()) {
        engine::Transform* t = root->GetTransform();
        std::vector<GameObject*> tools;
        // The children are collected first, so the set-up below does not depend on the child list
        // staying unchanged.
        for (int i = 0; i < t->GetChildCount(); ++i) tools.push_back(t->GetChild(i)->GetGameObject());
        for (GameObject* tool : tools) {
            mControlItems.emplace_back(tool);
            DragObject* drag = tool->GetComponent<DragObject>();
            if (!drag) drag = tool->AddComponent<DragObject>();
            // The tools start untouchable, as the tray starts hidden; the end of MoveIn enables
            // them.
            if (auto* collider = tool->GetComponent<engine::Collider>()) collider->SetEnabled(false);
            drag->IsSmoothMove = true;
            drag->NoTouchEffect = true;
            // The tray listens to each tool and passes the events on, so a listener can subscribe
            // to the tray alone.
            drag->OnTouchBegin.Add(this, &TrayContainer::OnTrayContainerTouchBegin);
            drag->OnTouchEnd.Add(this, &TrayContainer::OnTrayContainerTouchEnd);
            drag->OnMoving.Add(this, &TrayContainer::OnTrayContainerMoving);
            drag->OnGoBack.Add(this, &TrayContainer::OnTrayContainerGoback);
        }
    } else {
        engine::Debug::LogError("TrayContainer: no child " + kControlRootName);
    }

    // If the root or the finger is missing, the reference stays null and SetFingerTipEnable does
    // nothing.
    GameObject* finger = mBgRoot.Get() ? QDUtils::FindGameObjectByName(mBgRoot.Get(), kFingerName) : nullptr;
    mFingerTip = finger;
    if (finger) {
        finger->SetActive(false);
        mFingerOriginPos = finger->GetTransform()->GetPosition();
    }
}

void TrayContainer::SetColliderEnable(bool isEnable) {
    GameObject* root = mControlRoot.Get();
    if (!root) return;
    engine::Transform* t = root->GetTransform();
    // Walks the root's present children and not mControlItems, so a tool that has been moved to
    // another parent keeps its collider state. Children without a DragObject are passed over.
    for (int i = 0; i < t->GetChildCount(); ++i) {
        GameObject* tool = t->GetChild(i)->GetGameObject();
        if (!tool->GetComponent<DragObject>()) continue;
        if (auto* collider = tool->GetComponent<engine::Collider>()) collider->SetEnabled(isEnable);
    }
}

void TrayContainer::MoveIn(std::function<void()> callback, float delay) {
    KeepSideWidget* side = mSideWidget.Get();
    // Without the side widget there is no slide, and the callback is not called.
    if (!side) return;
    const engine::Ref<TrayContainer> self(this);
    side->MoveIn(
        kSlideTime, engine::Ease::InOutBack,
        [self, callback](KeepSideWidget*) {
            TrayContainer* tray = self.Get();
            if (!tray) return;
            // Done before the callback, so that code can already use the tools or switch them off
            // again.
            tray->SetColliderEnable(true);
            if (callback) callback();
        },
        delay);
}

void TrayContainer::MoveOut(std::function<void()> callback, float delay) {
    // Takes effect at the call and not after the delay, so the tools cannot be grabbed while the
    // tray waits or slides.
    SetColliderEnable(false);
    KeepSideWidget* side = mSideWidget.Get();
    if (!side) return;
    side->MoveOut(
        kSlideTime, engine::Ease::InOutBack,
        [callback](KeepSideWidget*) {
            if (callback) callback();
        },
        delay);
}

Vector3 TrayContainer::FingerTargetPosition() const {
    const GameObject* target = mTargetFingerPosObj.Get();
    engine::Camera* sceneCamera = engine::Camera::Main();
    engine::Camera* uiCamera = engine::UICamera::mainCamera();
    if (!target || !sceneCamera || !uiCamera) {
        engine::Debug::LogError("TrayContainer: the finger hint needs a target and both cameras");
        // Falls back to the finger's own resting place, so the caller still gets a usable
        // position.
        return mFingerOriginPos;
    }
    const Vector3 screen = sceneCamera->WorldToScreenPoint(target->GetTransform()->GetPosition());
    Vector3 world = uiCamera->ScreenToWorldPoint(screen);
    // Keeps the finger's depth; only x and y follow the target.
    world.z = mFingerOriginPos.z;
    return world;
}

void TrayContainer::SetFingerTipEnable(bool isEnable, float intervaltime) {
    GameObject* finger = mFingerTip.Get();
    if (!finger) return;
    finger->SetActive(false);
    engine::TweenEngine& tweens = engine::TweenEngine::Main();
    engine::Transform* ft = finger->GetTransform();
    if (!isEnable) {
        // The sequence has to stop before the position is restored, or its next step would move
        // the finger again.
        tweens.Kill(finger);
        ft->SetPosition(mFingerOriginPos);
        return;
    }
    mFingerOriginPos = ft->GetPosition();
    // Worked out once per call: a target that moves later is not followed until the hint is
    // enabled again.
    const Vector3 target = FingerTargetPosition();
    tweens.Kill(finger);

    const engine::Ref<TrayContainer> self(this);
    // The sequence can outlast the finger or the tray, so its callbacks hold references and check
    // them on each run.
    const engine::Ref<GameObject> fingerRef(finger);
    auto show = [fingerRef] {
        if (GameObject* f = fingerRef.Get()) f->SetActive(true);
    };
    auto hideAndReturn = [self, fingerRef] {
        GameObject* f = fingerRef.Get();
        TrayContainer* tray = self.Get();
        if (!f || !tray) return;
        f->SetActive(false);
        f->GetTransform()->SetPosition(tray->mFingerOriginPos);
    };
    engine::Sequence seq = tweens.NewSequence();
    // Registers the sequence under the finger, which is how Kill(finger) finds it.
    seq.SetTarget(finger);
    seq.AppendInterval(intervaltime);
    seq.AppendCallback([show, self, fingerRef] {
        show();
        GameObject* f = fingerRef.Get();
        // Reads the resting place again after the wait, since the tray may have slid during it;
        // hideAndReturn then brings the finger back to where it now belongs.
        if (TrayContainer* tray = self.Get(); tray && f) tray->mFingerOriginPos = f->GetTransform()->GetPosition();
    });
    for (int pass = 0; pass < 3; ++pass) {
        // The first pass is already shown by the callback above; later passes follow a
        // hideAndReturn and need the finger switched on again.
        if (pass > 0) seq.AppendCallback(show);
        seq.Append(tweens.Move(ft, target, kFingerMoveTime));
        seq.SetEase(engine::Ease::InOutSine);
        seq.AppendCallback(hideAndReturn);
        seq.AppendInterval(kFingerPause);
    }
    // Repeats until the finger's tweens are killed. One round lasts intervaltime + 3 * (2.5 + 0.3)
    // seconds, so 10.4 for an interval of 2.
    seq.SetLoops(-1);
}

// This relay and the three below pass on the tool's DragObject as sender, and hand the result of
// the tray's event back to it.
bool TrayContainer::OnTrayContainerTouchBegin(DragObject* sender) { return OnTouchBegin.Invoke(sender); }

bool TrayContainer::OnTrayContainerTouchEnd(DragObject* sender) { return OnTouchEnd.Invoke(sender); }

bool TrayContainer::OnTrayContainerMoving(DragObject* sender, engine::Vector2 delta) {
    return OnMoving.Invoke(sender, delta);
}

bool TrayContainer::OnTrayContainerGoback(DragObject* sender) { return OnGoBack.Invoke(sender); }

}  // namespace NORVA
