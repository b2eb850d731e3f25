#pragma once
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Script.h"
#include "engine/runtime/Routine.h"

namespace engine {
class Camera;
class UIWidget;
}  // namespace engine

namespace NORVA {

// The flash at the end of the dress-up: a full-screen image fades to black,
// the scene switches to the screenshot camera and panel, and the picture
// fades back in.
class ujoScreenshot : public engine::Script {
    ENGINE_TYPE(ujoScreenshot, engine::Script)
public:
    ujoScreenshot() = default;
    ujoScreenshot(const ujoScreenshot& other) = default;

    engine::Ref<engine::GameObject> taskCompleteParticles;
    engine::Ref<engine::Camera> maincamera;
    engine::Ref<engine::Camera> uicamera;
    engine::Ref<engine::Camera> Screenshotcamera;
    engine::Ref<engine::GameObject> screenShotPanel;
    static inline engine::Ref<ujoScreenshot> instance;
    engine::Ref<engine::UIWidget> whiteScreen;

    void takeSS();
    void FadeToBlack();
    void FadeFromBlack();
    void allCameraOff();
    void screenShotCameraOn();

protected:
    void Start() override;
    void Update() override;

private:
    engine::Routine Sequence();
    void CrossFade(float from, float to, float seconds);
    float mFadeFrom = 0.0f;
    float mFadeTo = 0.0f;
    float mFadeTime = 0.0f;
    float mFadeElapsed = 0.0f;
    bool mFading = false;
};

}  // namespace NORVA
