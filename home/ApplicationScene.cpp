/*
 * Drives the opening scene through application callbacks. The start callback prepares sound,
 * starts the logo tweens and schedules LoadFirstScene by name, which then switches scene. Going to
 * the background stores a time that the return to the foreground measures against, and a long
 * enough gap repeats the host calls that Init also makes through RefreshHostData.
 */
#include "home/ApplicationScene.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Debug.h"
#include "engine/scene/SceneManager.h"
#include "engine/tween/TweenEngine.h"
#include "framework/Common.h"
#include "framework/GameUtils.h"
#include "framework/sound/QDSound2D.h"
#include "framework/QDUtils.h"

namespace NORVA {

ENGINE_IMPLEMENT_TYPE(ApplicationScene)

void ApplicationScene::Reflect(engine::TypeBuilder<ApplicationScene>& b) {
    // OnApplicationStart passes this same string to Invoke, so the two must change together.
    b.Method("LoadFirstScene", &ApplicationScene::LoadFirstScene);
    b.Method("Init", &ApplicationScene::Init);
}

namespace {
constexpr int kActionGameInitDone = 14;
const char* const kMoreGameAppId = "86653394ubn";
const char* const kRatingMessage = "If you like this game please rate it to keep free updates coming. Thanks!";

// Seconds between two local calendar times.
long long SecondsBetween(const engine::DateTime& from, const engine::DateTime& to) {
    // Counting whole days keeps the difference right across midnight: from 23:59:30 to 00:01:10
    // the next day is 86400 + 70 - 86370 = 100 seconds.
    auto seconds = [](const engine::DateTime& t) {
        return t.DaysSinceEpoch() * 86400LL + t.hour * 3600LL + t.minute * 60LL + t.second;
    };
    return seconds(to) - seconds(from);
}
}  // namespace

// Starting from the current time gives the foreground callback a valid time to measure from even
// if no background callback came first.
ApplicationScene::ApplicationScene() : mEnterBackgroundTime(engine::Clock::Now()) {}

void ApplicationScene::OnApplicationStart() {
    GameUtils::SetCoinsAdsRemoved(true);
    if (engine::GameObject* fps = engine::GameObject::Find("FPS Counter")) engine::Object::DestroyImmediate(fps);
    // Set before the first effect is requested below.
    QDSound2D::audioClipPathPrefix = "Audio/";
    QDSound2D::PlayEffect("titlesound", false, 0.5f, 0.0f);
    ShowDadirezez("Dadirezez", 1.0f);
    // The negative height leaves this logo flipped upside down, like a mirror image of the first.
    ShowDadirezez("Dadirezez_1", -1.0f);
    Invoke("LoadFirstScene", SPLASH_WAIT_TIME);
    engine::Debug::Log("Zaphe");
    engine::Debug::Log(std::to_string(engine::Screen::Width()) + " " + std::to_string(engine::Screen::Height()));
}

void ApplicationScene::LoadFirstScene() { engine::SceneManager::LoadScene(MainPage_SCENE_NAME); }

void ApplicationScene::ShowDadirezez(const std::string& icon, float scaleY) {
    engine::GameObject* go = engine::GameObject::Find(icon);
    // A missing logo is only logged, so the rest of the start, including the scheduled scene load,
    // still goes ahead.
    if (!go) {
        engine::Debug::LogWarning("ShowDadirezez: no object " + icon);
        return;
    }
    // The delay and the growth take 0.6 each, so the logos settle at 1.2, well inside the 3-second
    // splash wait. OutBack overshoots the target scale a little before coming to rest.
    engine::TweenEngine::Main()
        .Scale(go->GetTransform(), engine::Vector3(1.0f, scaleY, 1.0f), 0.6f)
        .SetDelay(0.6f)
        .SetEase(engine::Ease::OutBack);
}

void ApplicationScene::RefreshHostData() {
    QDUtils::UpdateMoreGameData(kMoreGameAppId);
    QDUtils::CheckRatingOnStartup("", kRatingMessage, "", false);
}

void ApplicationScene::Init() {
    QDUtils::CallAction_Void(kActionGameInitDone, "");
    RefreshHostData();
}

void ApplicationScene::OnApplicationDidEnterBackground() {
    mEnterBackgroundTime = engine::Clock::Now();
    engine::Debug::Log("OnApplicationDidEnterBackground Done!");
}

void ApplicationScene::OnApplicationWillEnterForeground() {
    // The comparison is strict: exactly 90 seconds away does not refresh, 91 does.
    if (SecondsBetween(mEnterBackgroundTime, engine::Clock::Now()) > kRefreshAfterSeconds) RefreshHostData();
    engine::Debug::Log("OnApplicationWillEnterForeground Done!");
}

void ApplicationScene::OnMoreGameEvent(MoreGameEvent e) {
    switch (e) {
        // Show and Selected share one sound.
        case MoreGameEvent::Show:
        case MoreGameEvent::Selected: Common::PlaySoundEffectOneShot("Common:popup"); break;
        case MoreGameEvent::Close: Common::PlaySoundEffectOneShot("Common:close"); break;
    }
}

}  // namespace NORVA
