/*
 * Shows a scene behind a screen fade, one show at a time. The short ShowScene overloads fill in
 * defaults and end in the full one, which stores the request and starts the cover. When the cover
 * is complete, OnCoverComplete loads the scene and HideSceneLoading starts the uncovering, whose
 * end releases the fade. m_fade marks the show as busy from the moment the cover exists until
 * OnUncoverComplete clears it.
 */
#include "shell/loading/QDUtilsSceneShow.h"

#include "engine/core/GameObject.h"
#include "engine/render/Texture2D.h"
#include "engine/runtime/Debug.h"
#include "engine/scene/SceneManager.h"
#include "framework/QDScreenFade.h"
#include "shell/loading/QDLoadingScene.h"

namespace NORVA {

QDUtilsSceneShow& QDUtilsSceneShow::SharedInstance() {
    // Made on first use and kept for the process (never freed).
    static QDUtilsSceneShow* s_shared = new QDUtilsSceneShow();
    return *s_shared;
}

bool QDUtilsSceneShow::IsShowing() const { return m_fade.Get() != nullptr; }

void QDUtilsSceneShow::ShowScene(const std::string& sceneName, float time, float waitTime, bool releaseScene) {
    ShowScene(sceneName, time, waitTime, engine::Color::Black(), nullptr, 0.0f, false, releaseScene);
}

void QDUtilsSceneShow::ShowScene(const std::string& sceneName, const engine::Color& loadingColor, float time,
                                 float waitTime, bool releaseScene) {
    ShowScene(sceneName, time, waitTime, loadingColor, nullptr, 0.0f, false, releaseScene);
}

void QDUtilsSceneShow::ShowScene(const std::string& sceneName, engine::AssetRef<engine::Texture> loadingTexture,
                                 float time, float waitTime, bool releaseScene) {
    ShowScene(sceneName, time, waitTime, engine::Color::White(), std::move(loadingTexture), 0.0f, false, releaseScene);
}

void QDUtilsSceneShow::ShowScene(const std::string& sceneName, const std::string& loadingTexture, float time,
                                 float waitTime, bool releaseScene) {
    std::shared_ptr<engine::Texture2D> texture = engine::Texture2D::Load(loadingTexture);
    if (!texture) return;
    ShowScene(sceneName, time, waitTime, engine::Color::White(), engine::AssetRef<engine::Texture>(texture), 0.0f,
              false, releaseScene);
}

void QDUtilsSceneShow::ShowScene(const std::string& sceneName, float time, float waitTime,
                                 const engine::Color& loadingColor, engine::AssetRef<engine::Texture> loadingTexture,
                                 float rotationZ, bool additive, bool releaseScene) {
    // A request made during a show is dropped, not queued, so the stored scene name and flags stay
    // those of the running show.
    if (m_fade.Get()) return;
    m_showSceneName = sceneName;
    m_showSceneAdditive = additive;
    m_showSceneReleaseSceneFirst = releaseScene;
    // The request fields are set before this call because OnCoverComplete reads them. With a time
    // of 1 the cover takes 0.5 seconds and then holds for waitTime.
    QDScreenFade* fade = QDScreenFade::ShowScreenFade(
        QDScreenFade::FadeMode::FadeIn, loadingColor, std::move(loadingTexture), rotationZ, time * 0.5f, waitTime,
        [this](QDScreenFade* f) { OnCoverComplete(f); }, kCameraDepth);
    if (!fade) {
        // No cover can be made (the fade template is missing; already logged):
        // the scene is still shown, only without the cover.
        engine::Debug::LogError("QDUtils: showing scene '" + sceneName + "' without a cover");
        OnCoverComplete(nullptr);
        return;
    }
    m_fade = fade;
    // The cover has to outlive the Single load that removes the scene it was made in.
    engine::Object::DontDestroyOnLoad(fade->GetGameObject());
}

void QDUtilsSceneShow::OnCoverComplete(QDScreenFade* fade) {
    // Additive wins over releasing first: with both flags set the current scene stays loaded.
    if (m_showSceneAdditive) {
        engine::SceneManager::LoadScene(m_showSceneName, engine::LoadSceneMode::Additive);
        HideSceneLoading(fade);
    } else if (m_showSceneReleaseSceneFirst) {
        // The name must be set before the load, since the loading scene's Start reads it. That
        // Start also calls HideSceneLoading with null, so this branch does not uncover here.
        QDLoadingScene::ToSceneName = m_showSceneName;
        engine::SceneManager::LoadScene(QDLoadingScene::kSceneName, engine::LoadSceneMode::Single);
    } else {
        engine::SceneManager::LoadScene(m_showSceneName, engine::LoadSceneMode::Single);
        HideSceneLoading(fade);
    }
}

void QDUtilsSceneShow::HideSceneLoading(QDScreenFade* fade) {
    // Null falls back to the running show's fade, which is how a caller without the pointer can
    // end it. A show made without a cover has neither and stops here.
    QDScreenFade* f = fade ? fade : m_fade.Get();
    if (!f) return;
    f->ShowScreenFade(QDScreenFade::FadeMode::FadeOut, [this](QDScreenFade* done) { OnUncoverComplete(done); });
}

void QDUtilsSceneShow::OnUncoverComplete(QDScreenFade* fade) {
    if (fade) fade->Release();
    // Clearing the reference is what lets the next ShowScene through.
    m_fade = nullptr;
}

}  // namespace NORVA
