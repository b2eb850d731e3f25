/*
 * Runs the life of a modal popup. The awake step finds the body and backdrop, hides the object and
 * builds an input blocker; Show and Hide then tween the body, its alpha and the backdrop side by
 * side. One body tween, or a timer in its place, carries the completion, which calls OnShowedOver
 * or OnHidedOver before the caller's callback. The blocker is on from the begin hook until that
 * completion. Hide picks its tweens by the mode the last Show stored, and both share helpers that
 * kill the running body tweens before starting new ones.
 */
#include "shell/dialogs/PopupBoxBase.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/runtime/Debug.h"
#include "engine/tween/TweenEngine.h"
#include "engine/ui/UIFactory.h"
#include "engine/ui/UISprite.h"
#include "engine/ui/UITweens.h"
#include "engine/ui/UIWidget.h"
#include "framework/Common.h"
#include "framework/QDUtils.h"

namespace NORVA {
namespace {
using engine::Ease;
using engine::TweenEngine;
using engine::Vector3;

constexpr float kShowScaleFrom = 0.3f;
// The scale tween decides when a show or hide is over. The 0.5 s alpha fade and the 0.3 s mask
// fade-out end before it, while the 1.0 s mask fade-in is still running when OnShowedOver is
// called.
constexpr float kScaleTime = 0.6f;
constexpr float kAlphaTime = 0.5f;
constexpr float kMaskInTime = 1.0f;
constexpr float kMaskOutTime = 0.3f;
constexpr float kDropDistance = 220.0f;
constexpr float kTiltDegrees = -5.0f;
// Delay plus turn make 0.6 s, equal to the slide's kScaleTime, so the end of the turn is also the
// end of the slide. Changing one of the three without the others would run the completion too
// early or too late.
constexpr float kTurnTime = 0.3f;
constexpr float kTurnDelay = 0.3f;
}  // namespace

int PopupBoxBase::PopupCount = 0;

ENGINE_IMPLEMENT_TYPE(PopupBoxBase)

void PopupBoxBase::Reflect(engine::TypeBuilder<PopupBoxBase>& b) {
    b.Field("mMaskAlpha", &PopupBoxBase::mMaskAlpha);
    b.Copy(&PopupBoxBase::mPopupMode);
}

PopupBoxBase::~PopupBoxBase() = default;

engine::GameObject* PopupBoxBase::GetContent() const { return mContent.Get(); }
engine::UISprite* PopupBoxBase::GetMask() const { return mMask.Get(); }
engine::UIWidget* PopupBoxBase::GetContentWidget() const { return mContentWidget.Get(); }
engine::UIWidget* PopupBoxBase::GetEventMask() const { return mEventMask.Get(); }

void PopupBoxBase::Awake() {
    // The flag ties each decrement in OnDestroy to an increment made here, so the shared count
    // stays balanced.
    if (!mCounted) {
        mCounted = true;
        ++PopupCount;
    }
    SuperAwake();
}

void PopupBoxBase::Start() { SuperStart(); }

void PopupBoxBase::OnDestroy() {
    if (mCounted) {
        mCounted = false;
        --PopupCount;
    }
    if (mPending) mPending.Kill();
}

void PopupBoxBase::SuperAwake() {
    engine::GameObject* go = GetGameObject();
    engine::GameObject* content = QDUtils::FindGameObjectByName(go, "content");
    mContent = content;
    if (!content) engine::Debug::LogError("Need a content in the gameobject!");
    mContentWidget = content ? content->GetComponent<engine::UIWidget>() : nullptr;
    // Read before any tween has moved the body; a later reading could pick up a position from the
    // middle of a slide.
    if (content) mContentRest = content->GetTransform()->GetLocalPosition();

    engine::GameObject* mask = QDUtils::FindGameObjectByName(go, "mask");
    mMask = mask ? mask->GetComponent<engine::UISprite>() : nullptr;
    if (!mMask) engine::Debug::LogError("Need a mask in the gameobject!");

    go->SetActive(false);

    engine::UIWidget* blocker = engine::UIFactory::AddWidget<engine::UIWidget>(go, 999);
    engine::GameObject* blockerGo = blocker->GetGameObject();
    blockerGo->SetName("PopupMenu Event Mask");
    engine::BoxCollider* box = blockerGo->AddComponent<engine::BoxCollider>();
    box->SetSize(Vector3(9999.0f, 9999.0f, 0.0f));
    // The blocker's own flag stays on while the dialog is inactive; OnShowedOver turns it off at
    // the end of the first show.
    blockerGo->SetActive(true);
    mEventMask = blocker;
}

void PopupBoxBase::SuperStart() {}

void PopupBoxBase::OnBeginShow() {
    Common::PlaySoundEffect("Common:popup");
    // The blocker goes on before the object is activated, so the buttons are covered from the
    // moment the dialog appears.
    SetEventMaskActive(true);
    GetGameObject()->SetActive(true);
}

void PopupBoxBase::OnShowedOver() {
    SetEventMaskActive(false);
    mIsShowed = true;
}

void PopupBoxBase::OnBeginHide() {
    Common::PlaySoundEffect("Common:close");
    SetEventMaskActive(true);
}

void PopupBoxBase::OnHidedOver() {
    GetGameObject()->SetActive(false);
    SetEventMaskActive(false);
    mIsShowed = false;
}

void PopupBoxBase::SetEventMaskActive(bool on) {
    if (engine::UIWidget* w = mEventMask.Get()) w->GetGameObject()->SetActive(on);
}

// Covers what moves, turns or scales the body. Alpha tweens are aimed at the widget instead of the
// transform, so they need KillAlphaTweens.
void PopupBoxBase::KillContentTweens() {
    if (engine::GameObject* c = mContent.Get()) TweenEngine::Main().Kill(c->GetTransform());
    // The stand-in completion of a dialog without a body counts as a content tween.
    if (mPending) mPending.Kill();
}

void PopupBoxBase::KillAlphaTweens() {
    if (engine::UIWidget* w = mContentWidget.Get()) TweenEngine::Main().Kill(w);
}

void PopupBoxBase::FadeinMask(float duration) {
    engine::UISprite* mask = mMask.Get();
    if (!mask) return;
    TweenEngine::Main().Kill(mask);
    mask->SetAlpha(0.0f);
    engine::UITweens::Alpha(mask, mMaskAlpha, duration).SetEase(Ease::InOutSine);
}

// Fades from whatever alpha the backdrop has now, unlike FadeinMask, which restarts from 0. A hide
// halfway through a fade-in therefore darkens no further and does not jump.
void PopupBoxBase::FadeoutMask(float duration) {
    engine::UISprite* mask = mMask.Get();
    if (!mask) return;
    TweenEngine::Main().Kill(mask);
    engine::UITweens::Alpha(mask, 0.0f, duration).SetEase(Ease::Linear);
}

void PopupBoxBase::Show(Callback onshowed, PopupMode mode) {
    mPopupMode = mode;
    OnBeginShow();

    // The completion can come due after the dialog is destroyed. The Ref then yields null, and
    // neither the hook nor the caller's callback runs.
    engine::Ref<PopupBoxBase> self(this);
    engine::TweenCallback done = [self, onshowed = std::move(onshowed)]() {
        PopupBoxBase* p = self.Get();
        if (!p) return;
        p->OnShowedOver();
        if (onshowed) onshowed();
    };

    engine::GameObject* content = mContent.Get();
    engine::Transform* t = content ? content->GetTransform() : nullptr;
    const bool withAlpha = mode != PopupMode::ScaleOutback;
    engine::UIWidget* cw = mContentWidget.Get();
    // A missing widget is only logged: the body still scales or slides, without the fade, and the
    // completion still arrives.
    if (withAlpha && !cw) engine::Debug::LogError("Need ContentWidget!!!!");

    switch (mode) {
        case PopupMode::ScaleOutback:
        case PopupMode::ScaleOutbackWithAlpha:
            // The start pose is set before the tweens are made, since they run from the current
            // values to the given end.
            if (withAlpha && cw) cw->SetAlpha(0.0f);
            if (t) t->SetLocalScale(Vector3(kShowScaleFrom, kShowScaleFrom, kShowScaleFrom));
            ScaleContent(t, 1.0f, Ease::OutBack, done);
            if (withAlpha) FadeContent(cw, 1.0f);
            break;
        case PopupMode::RotateMoveWithAlpha:
            if (cw) cw->SetAlpha(0.0f);
            if (t) {
                t->SetLocalEulerAngles(Vector3(0.0f, 0.0f, kTiltDegrees));
                // With a resting y of 100 the body starts at -120, tilted by -5 degrees, and
                // slides up to 100 while the last 0.3 s turn it upright.
                t->SetLocalPosition(mContentRest - Vector3(0.0f, kDropDistance, 0.0f));
            }
            RotateMoveContent(t, mContentRest, 0.0f, done);
            FadeContent(cw, 1.0f);
            break;
    }
    FadeinMask(kMaskInTime);
}

void PopupBoxBase::Show(float delay, Callback onshowed, PopupMode mode) {
    engine::Ref<PopupBoxBase> self(this);
    // Nothing is shown, blocked or stored until the timer fires. The lambda is mutable so that it
    // can move the callback out, which it does once.
    TweenEngine::Main().Timer(delay).SetTarget(this).OnComplete([self, onshowed = std::move(onshowed), mode]() mutable {
        if (PopupBoxBase* p = self.Get()) p->Show(std::move(onshowed), mode);
    });
}

void PopupBoxBase::Hide(Callback onhide, bool autoDestroy) {
    OnBeginHide();

    engine::Ref<PopupBoxBase> self(this);
    // The order matters: the dialog is already inactive and marked as not shown when the callback
    // runs, and destruction comes last so that the callback can still use the dialog.
    engine::TweenCallback done = [self, onhide = std::move(onhide), autoDestroy]() {
        PopupBoxBase* p = self.Get();
        if (!p) return;
        p->OnHidedOver();
        if (onhide) onhide();
        // The callback may have destroyed the dialog already.
        if (autoDestroy && (p = self.Get()) != nullptr) engine::Object::Destroy(p->GetGameObject());
    };

    engine::GameObject* content = mContent.Get();
    engine::Transform* t = content ? content->GetTransform() : nullptr;
    const bool withAlpha = mPopupMode != PopupMode::ScaleOutback;
    engine::UIWidget* cw = mContentWidget.Get();
    if (withAlpha && !cw) engine::Debug::LogError("Need ContentWidget!!!!");

    // No start pose is set here, so a hide that interrupts a show turns back from wherever the
    // body is.
    switch (mPopupMode) {
        case PopupMode::ScaleOutback:
        case PopupMode::ScaleOutbackWithAlpha:
            // The body shrinks to 0.3, not to zero; what is left of it disappears when OnHidedOver
            // deactivates the object.
            ScaleContent(t, kShowScaleFrom, Ease::InBack, done);
            if (withAlpha) FadeContent(cw, 0.0f);
            break;
        case PopupMode::RotateMoveWithAlpha:
            RotateMoveContent(t, mContentRest - Vector3(0.0f, kDropDistance, 0.0f), kTiltDegrees, done);
            FadeContent(cw, 0.0f);
            break;
    }
    FadeoutMask(kMaskOutTime);
}

// The content's scale tween of a show or hide; `done` runs at its end (or
// after the same time when there is no content).
void PopupBoxBase::ScaleContent(engine::Transform* t, float to, Ease ease, engine::TweenCallback done) {
    KillContentTweens();
    if (t) TweenEngine::Main().Scale(t, to, kScaleTime).SetEase(ease).OnComplete(std::move(done));
    else StandInCompletion(kScaleTime, std::move(done));
}

// The content's move and turn of a show or hide; `done` runs when the turn ends.
void PopupBoxBase::RotateMoveContent(engine::Transform* t, const Vector3& to, float tilt, engine::TweenCallback done) {
    // Move and turn drive the same transform, so the kill comes once, before both; a kill between
    // them would stop the move. Only the turn carries the completion, which keeps it from running
    // twice.
    KillContentTweens();
    if (!t) {
        StandInCompletion(kTurnDelay + kTurnTime, std::move(done));
        return;
    }
    TweenEngine::Main().Move(t, to, kScaleTime, true).SetEase(Ease::InOutSine);
    TweenEngine::Main()
        .Rotate(t, Vector3(0.0f, 0.0f, tilt), kTurnTime, engine::RotateMode::Shortest, true)
        .SetDelay(kTurnDelay)
        .SetEase(Ease::InOutSine)
        .OnComplete(std::move(done));
}

void PopupBoxBase::FadeContent(engine::UIWidget* cw, float alpha) {
    if (!cw) return;
    KillAlphaTweens();
    engine::UITweens::Alpha(cw, alpha, kAlphaTime).SetEase(Ease::Linear);
}

// Overwrites mPending without stopping an earlier timer, so callers must run KillContentTweens
// first, as both do.
void PopupBoxBase::StandInCompletion(float duration, engine::TweenCallback done) {
    mPending = TweenEngine::Main().Timer(duration).SetTarget(this).OnComplete(std::move(done));
}

}  // namespace NORVA
