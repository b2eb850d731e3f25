#pragma once
#include <functional>

#include "engine/core/Ref.h"
#include "engine/core/Script.h"
#include "engine/math/Vector3.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"

namespace engine {
class GameObject;
class Transform;
class UISprite;
class UIWidget;
}  // namespace engine

namespace NORVA {

// The root of every modal dialog: finds the dialog's body ("content") and dim
// backdrop ("mask"), keeps the dialog hidden until shown, shows and hides it
// with one of three tween modes, and blocks input while a tween runs.
class PopupBoxBase : public engine::Script {
    ENGINE_TYPE(PopupBoxBase, engine::Script)
public:
    enum class PopupMode : int {
        ScaleOutback = 0,
        ScaleOutbackWithAlpha = 1,
        RotateMoveWithAlpha = 2,
    };

    // A callback run when a show or hide has ended; empty for none.
    using Callback = std::function<void()>;

    // Number of popup components alive (woken and not yet destroyed).
    static int PopupCount;

    PopupBoxBase() = default;
    ~PopupBoxBase() override;

    // Shows the dialog with `mode`; `onshowed` runs after OnShowedOver.
    void Show(Callback onshowed = {}, PopupMode mode = PopupMode::ScaleOutback);
    // Waits `delay` seconds (scaled time), then Show(onshowed, mode).
    void Show(float delay, Callback onshowed, PopupMode mode);
    // Hides with the mode of the last Show; `onhide` runs after OnHidedOver,
    // then the dialog's object is destroyed when autoDestroy is set.
    void Hide(Callback onhide = {}, bool autoDestroy = false);

    bool IsShowed() const { return mIsShowed; }
    PopupMode GetPopupMode() const { return mPopupMode; }
    float GetMaskAlpha() const { return mMaskAlpha; }
    engine::GameObject* GetContent() const;
    engine::UISprite* GetMask() const;
    engine::UIWidget* GetContentWidget() const;
    // The input-blocking widget made in the awake step.
    engine::UIWidget* GetEventMask() const;

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    virtual void SuperAwake();
    virtual void SuperStart();
    virtual void OnShowedOver();
    virtual void OnHidedOver();
    virtual void OnBeginShow();
    virtual void OnBeginHide();

    void FadeinMask(float duration);
    void FadeoutMask(float duration);

    engine::Ref<engine::UISprite> mMask;
    engine::Ref<engine::GameObject> mContent;
    engine::Ref<engine::UIWidget> mContentWidget;
    engine::Ref<engine::UIWidget> mEventMask;
    float mMaskAlpha = 0.45f;
    bool mIsShowed = false;
    PopupMode mPopupMode = PopupMode::ScaleOutback;

private:
    void SetEventMaskActive(bool on);
    void KillContentTweens();
    void KillAlphaTweens();
    // A timer standing in for the completing tween of a dialog without a body.
    void StandInCompletion(float duration, engine::TweenCallback done);
    void ScaleContent(engine::Transform* t, float to, engine::Ease ease, engine::TweenCallback done);
    void RotateMoveContent(engine::Transform* t, const engine::Vector3& to, float tilt, engine::TweenCallback done);
    void FadeContent(engine::UIWidget* cw, float alpha);

    bool mCounted = false;
    // The body's resting local position: the rotate-and-move mode slides
    // between it and 220 units below it, so repeated shows do not drift.
    engine::Vector3 mContentRest;
    engine::Tween mPending;
};

}  // namespace NORVA
