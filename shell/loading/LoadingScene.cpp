#include "shell/loading/LoadingScene.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/runtime/Debug.h"
#include "engine/runtime/Player.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/UISprite.h"
#include "framework/Common.h"
#include "framework/QDApplication.h"
#include "framework/QDUtils.h"
#include "framework/StringsTemplate.h"
#include "shell/loading/LoadingFade.h"
#include "shell/loading/LoadingFade01.h"

namespace NORVA {
namespace {

bool ReadFadeType(const nlohmann::json& j, LoadingScene::FadeType& out) {
    if (j.is_number_integer()) {
        const int v = j.get<int>();
        if (v != 0 && v != 1) return false;
        out = static_cast<LoadingScene::FadeType>(v);
        return true;
    }
    if (!j.is_string()) return false;
    const std::string s = j.get<std::string>();
    if (s == "Camera_Fade") out = LoadingScene::FadeType::Camera_Fade;
    else if (s == "Fade_01") out = LoadingScene::FadeType::Fade_01;
    else return false;
    return true;
}

}  // namespace

ENGINE_IMPLEMENT_TYPE(LoadingScene)

void LoadingScene::Reflect(engine::TypeBuilder<LoadingScene>& b) {
    b.Field("LoadingFadeType", &LoadingScene::LoadingFadeType, [](LoadingScene& s, const nlohmann::json& j) {
        if (!ReadFadeType(j, s.LoadingFadeType))
            engine::Debug::LogWarning("LoadingScene: unknown fade type " + engine::JsonExcerpt(j));
    });
}

void LoadingScene::InstallReset() {
    static bool s_installed = false;
    if (s_installed) return;
    s_installed = true;
    engine::Player::AddResetHandler(ResetStatics);
}

void LoadingScene::ResetStatics() {
    IsLoading = false;
    FadeDuration = 0.0f;
    sCurScene = "FirstScene";
    sNextScene.clear();
    s_fromScene.clear();
    s_claimedSerial = s_requestSerial;
}

bool LoadingScene::IsKnownScene(const std::string& sceneName) {
    return engine::SceneManager::GetBuildIndex(sceneName) >= 0;
}

bool LoadingScene::GotoScene(const std::string& toSceneKey, const std::string& loadingSceneName, float fade_time) {
    InstallReset();
    if (IsLoading) {
        engine::Debug::LogWarning("LoadingScene: cannot change to scene '" + toSceneKey + "': the change to '" +
                                  sNextScene + "' is still under way");
        return false;
    }
    // Refused before anything changes: an unknown target would otherwise
    // leave the game on the blank scene with the flag set.
    if (!IsKnownScene(toSceneKey)) {
        engine::Debug::LogError("LoadingScene: cannot change to scene '" + toSceneKey +
                                "': it is not in the build list; staying on the current scene");
        return false;
    }
    if (!IsKnownScene(loadingSceneName)) {
        engine::Debug::LogError("LoadingScene: cannot change to scene '" + toSceneKey + "': the loading scene '" +
                                loadingSceneName + "' is not in the build list; staying on the current scene");
        return false;
    }

    if (engine::Transform* holder = QDApplication::LibraryGameObject()) holder->SetParent(nullptr);

    FadeDuration = fade_time;
    sNextScene = toSceneKey;
    IsLoading = true;
    s_fromScene = engine::SceneManager::GetActiveScene().name;
    const unsigned serial = ++s_requestSerial;

    engine::AsyncOperationPtr op =
        engine::SceneManager::LoadSceneAsync(loadingSceneName, engine::LoadSceneMode::Additive);
    // The loading component claims the request while the scene wakes; if the
    // load built none (unreadable data, no component, an inactive one), the
    // flag is released here instead of staying set for good.
    op->OnCompleted([serial, loadingSceneName](engine::AsyncOperation&) {
        if (!IsLoading || s_requestSerial != serial || s_claimedSerial == serial) return;
        engine::Debug::LogError("LoadingScene: the loading scene '" + loadingSceneName +
                                "' did not start the change to '" + sNextScene + "'; staying on the current scene");
        IsLoading = false;
    });
    return true;
}

LoadingFade* LoadingScene::GetLoadingFade() const { return mLoadingFade.Get(); }

void LoadingScene::Awake() {
    InstallReset();
    if (IsLoading && s_claimedSerial != s_requestSerial) {
        s_claimedSerial = s_requestSerial;
        mSerial = s_requestSerial;
    }
    if (LoadingFadeType != FadeType::Camera_Fade) mLoadingFade = LoadingFade01::Create(GetGameObject());
    if (engine::GameObject* logo = QDUtils::FindGameObjectByNameInAllChildren(GetGameObject(), kLogoObjectName))
        if (auto* sprite = logo->GetComponent<engine::UISprite>())
            sprite->SetSpriteName(StringsTemplate::GetText(kLogoTextKey));
}

void LoadingScene::Start() {
    if (mSerial == 0 || mSerial != s_requestSerial || !IsLoading) {
        engine::Debug::LogWarning("LoadingScene: loaded without a scene change request; nothing to do");
        return;
    }
    engine::Object::DontDestroyOnLoad(GetGameObject());
    StartCoroutine(ChangeSequence());
}

void LoadingScene::OnDestroy() {
    // Removed before its sequence ended (by a reset or another loader): the
    // change is over, so the lock goes too.
    if (mRunning && mSerial == s_requestSerial && IsLoading) {
        engine::Debug::LogError("LoadingScene: the loading scene was removed before the change to '" + sNextScene +
                                "' finished");
        IsLoading = false;
    }
    mRunning = false;
}

bool LoadingScene::ShouldDisplayVideoAds() {
    return sNextScene == "Main" && sCurScene != "FirstScene" && sCurScene != "TitleVideo" && sCurScene != "MainPage";
}

void LoadingScene::RequestFullScreenAd() {
    // Forced: shown whatever the visit counter says (and the counter restarts).
    Common::ChartBoostCheckCounterAndShow(true, false, ChartboostLocation::Default);
}

engine::Routine LoadingScene::ChangeSequence() {
    mRunning = true;
    if (ShouldDisplayVideoAds()) RequestFullScreenAd();

    co_await engine::SceneManager::LoadSceneAsync(kBlankSceneName, engine::LoadSceneMode::Single);
    co_await engine::WaitForSeconds{kBlankSceneWait};

    engine::Debug::LogError(kNextSceneLogPrefix + sNextScene);
    const int before = engine::SceneManager::GetActiveScene().handle;
    co_await engine::SceneManager::LoadSceneAsync(sNextScene, engine::LoadSceneMode::Single);

    if (engine::SceneManager::GetActiveScene().handle == before) {
        // The target is listed but did not load (its data could not be read).
        // From the blank scene, go back where the change started; if the old
        // page is still there (the blank scene failed too), stay on it.
        const bool onBlank = engine::SceneManager::GetActiveScene().name == kBlankSceneName;
        const bool canReturn = !s_fromScene.empty() && s_fromScene != sNextScene && IsKnownScene(s_fromScene);
        engine::Debug::LogError("LoadingScene: the scene '" + sNextScene + "' did not load; " +
                                (onBlank && canReturn ? "returning to '" + s_fromScene + "'"
                                                      : std::string("staying on the current scene")));
        if (onBlank && canReturn)
            co_await engine::SceneManager::LoadSceneAsync(s_fromScene, engine::LoadSceneMode::Single);
        Finish();
        co_return;
    }

    Finish();
    sCurScene = sNextScene;
}

void LoadingScene::Finish() {
    IsLoading = false;
    mRunning = false;
    // Last use of this component: it goes with its object now.
    engine::Object::DestroyImmediate(GetGameObject());
}

ENGINE_ON_LINK(LoadingScene) { LoadingScene::InstallReset(); }

}  // namespace NORVA
