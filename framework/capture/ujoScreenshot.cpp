/*
 * Runs a timed change from the normal cameras to the screenshot camera behind a black overlay.
 * takeSS starts the Sequence coroutine, which waits, switches objects and cameras, and asks for
 * fades. A fade request only fills the mFade fields through CrossFade; Update then moves the
 * overlay's alpha a little each frame.
 */
#include "framework/capture/ujoScreenshot.h"

#include <algorithm>

#include "engine/render/Camera.h"
#include "engine/runtime/Time.h"
#include "engine/scene/JsonRef.h"
#include "engine/ui/UIWidget.h"

namespace NORVA {

ENGINE_IMPLEMENT_TYPE(ujoScreenshot)

void ujoScreenshot::Reflect(engine::TypeBuilder<ujoScreenshot>& b) {
    b.Field("taskCompleteParticles", &ujoScreenshot::taskCompleteParticles);
    b.Field("maincamera", &ujoScreenshot::maincamera);
    b.Field("uicamera", &ujoScreenshot::uicamera);
    b.Field("Screenshotcamera", &ujoScreenshot::Screenshotcamera);
    b.Field("screenShotPanel", &ujoScreenshot::screenShotPanel);
    b.Field("whiteScreen", &ujoScreenshot::whiteScreen);
    b.Method("takeSS", &ujoScreenshot::takeSS);
    b.Method("FadeToBlack", &ujoScreenshot::FadeToBlack);
    b.Method("FadeFromBlack", &ujoScreenshot::FadeFromBlack);
    b.Method("allCameraOff", &ujoScreenshot::allCameraOff);
    b.Method("screenShotCameraOn", &ujoScreenshot::screenShotCameraOn);
}

void ujoScreenshot::Start() { instance = this; }

void ujoScreenshot::takeSS() { StartCoroutine(Sequence()); }

engine::Routine ujoScreenshot::Sequence() {
    co_await engine::WaitForSeconds{1.0f};
    if (engine::UIWidget* w = whiteScreen.Get()) w->GetGameObject()->SetActive(true);
    FadeToBlack();
    // The wait covers half of the one-second fade, so the cameras change at an alpha near 0.5;
    // FadeFromBlack then starts again from 1.
    co_await engine::WaitForSeconds{0.5f};
    allCameraOff();
    screenShotCameraOn();
    if (engine::GameObject* p = screenShotPanel.Get()) p->SetActive(true);
    if (engine::GameObject* p = taskCompleteParticles.Get()) p->SetActive(false);
    FadeFromBlack();
    if (engine::UIWidget* w = whiteScreen.Get()) w->GetGameObject()->SetActive(false);
    co_await engine::WaitForSeconds{2.0f};
    FadeToBlack();
}

// There is one set of fade fields, so a new call replaces a fade still running. Without an overlay
// nothing changes.
void ujoScreenshot::CrossFade(float from, float to, float seconds) {
    engine::UIWidget* w = whiteScreen.Get();
    if (!w) return;
    w->SetColor(engine::Color(0.0f, 0.0f, 0.0f, from));
    mFadeFrom = from;
    mFadeTo = to;
    mFadeTime = seconds;
    mFadeElapsed = 0.0f;
    mFading = true;
}

void ujoScreenshot::FadeToBlack() { CrossFade(0.0f, 1.0f, 1.0f); }

void ujoScreenshot::FadeFromBlack() { CrossFade(1.0f, 0.0f, 2.0f); }

void ujoScreenshot::Update() {
    if (!mFading) return;
    engine::UIWidget* w = whiteScreen.Get();
    if (!w) {
        mFading = false;
        return;
    }
    mFadeElapsed += engine::Time::DeltaTime();
    // A duration of zero jumps straight to the end. For FadeFromBlack, 0.5 of 2 seconds gives t =
    // 0.25 and an alpha of 1 + (0 - 1) * 0.25 = 0.75.
    const float t = mFadeTime > 0.0f ? std::clamp(mFadeElapsed / mFadeTime, 0.0f, 1.0f) : 1.0f;
    w->SetAlpha(mFadeFrom + (mFadeTo - mFadeFrom) * t);
    if (t >= 1.0f) mFading = false;
}

// Nothing in this class enables these two cameras again.
void ujoScreenshot::allCameraOff() {
    if (engine::Camera* c = maincamera.Get()) c->SetEnabled(false);
    if (engine::Camera* c = uicamera.Get()) c->SetEnabled(false);
}

void ujoScreenshot::screenShotCameraOn() {
    if (engine::Camera* c = Screenshotcamera.Get()) c->SetEnabled(true);
}

}  // namespace NORVA
