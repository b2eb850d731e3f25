#pragma once
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Ref.h"
#include "engine/core/Script.h"
#include "engine/math/Vector3.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenTypes.h"
#include "framework/CallbackTypes.h"

namespace engine {
class GameObject;
class UISprite;
}  // namespace engine

namespace NORVA {

class HeartProgressBar;

// A heart that fades in (0.3 s), flies into the scene's heart gauge (0.8 s),
// fades out (0.3 s), destroys itself and then raises the gauge by its value.
// From its creation on, the heart's callback receives the gauge's shown value
// at the end of every change of the gauge in that scene, also after the heart
// itself is gone: the gauge's subscription holds the callback list and the
// gauge by handle, never the heart.
class FlyHeart : public engine::Script {
    ENGINE_TYPE(FlyHeart, engine::Script)
public:
    static inline const std::string kTemplatePath = "Entities/Common/Prefab/FlyHeart";
    static inline const std::string kArriveSound = "Particles:getheart";
    static constexpr float kFadeTime = 0.3f;
    static constexpr float kFlightTime = 0.8f;

    FlyHeart();
    ~FlyHeart() override;

    // Makes a heart under "UI Root" at the world point `origin` worth `value`
    // and starts it. Returns at once; the new component (null when the
    // template is missing).
    static FlyHeart* CreateHeart(const engine::Vector3& origin, float value, std::function<void(float)> callback);

    // Fade in, then the flight; after the flight, Hide.
    void Show();
    // Fade out, then the object goes and the gauge rises.
    void Hide();

    // Receives the gauge's shown value after each change of the gauge. Shared
    // with the gauge's subscription, which outlives the heart.
    std::shared_ptr<ED_Void_F> mOnHide;
    // What this heart adds to the gauge.
    float mValue = 0.0f;

    const engine::Vector3& GetDestPos() const { return mDestPos; }

protected:
    void Awake() override;

private:
    // Finds the gauge, subscribes to it and hides the heart; once.
    void SetUp();
    // Tweens the heart sprite's colour (or only waits, without a sprite).
    void FadeHeart(float alpha, engine::Ease ease, engine::TweenCallback done);
    void OnArrived();

    engine::Vector3 mDestPos;
    engine::Ref<HeartProgressBar> mHeartProgressBar;
    engine::Ref<engine::GameObject> mHeart;
    engine::Ref<engine::GameObject> mTrail;
    bool mSetUp = false;
};

}  // namespace NORVA
