#pragma once
#include <string>

#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/render/AssetRef.h"
#include "engine/render/Texture.h"

namespace NORVA {

class QDScreenFade;

// The framework's fade-based scene show, one show at a time: a screen fade
// covers the screen, the scene is loaded (additively, replacing the current
// one, or through the loading scene "QDLoadingScene" when the old scene is
// to be released first), then the cover fades out and is released. The
// state lives in one shared object kept for the process.
class QDUtilsSceneShow {
public:
    static constexpr float kCameraDepth = 100.0f;

    static QDUtilsSceneShow& SharedInstance();

    // Black cover, no picture.
    void ShowScene(const std::string& sceneName, float time, float waitTime, bool releaseScene);
    // Cover in `loadingColor`, no picture.
    void ShowScene(const std::string& sceneName, const engine::Color& loadingColor, float time, float waitTime,
                   bool releaseScene);
    // White cover with the picture.
    void ShowScene(const std::string& sceneName, engine::AssetRef<engine::Texture> loadingTexture, float time,
                   float waitTime, bool releaseScene);
    // White cover with the picture at that resource path; nothing happens
    // when there is no such picture.
    void ShowScene(const std::string& sceneName, const std::string& loadingTexture, float time, float waitTime,
                   bool releaseScene);
    // Everything given. Nothing happens while a show is under way. The cover
    // takes time * 0.5, then waits `waitTime`.
    void ShowScene(const std::string& sceneName, float time, float waitTime, const engine::Color& loadingColor,
                   engine::AssetRef<engine::Texture> loadingTexture, float rotationZ, bool additive, bool releaseScene);

    // Ends a show: `fade` (or the show's own when null) uncovers, then is
    // released and the next show is allowed. Without either, nothing happens.
    void HideSceneLoading(QDScreenFade* fade);

    bool IsShowing() const;

    // The fade of the show under way, or none.
    engine::Ref<QDScreenFade> m_fade;
    std::string m_showSceneName;
    bool m_showSceneAdditive = false;
    bool m_showSceneReleaseSceneFirst = false;

private:
    QDUtilsSceneShow() = default;
    void OnCoverComplete(QDScreenFade* fade);
    void OnUncoverComplete(QDScreenFade* fade);
};

}  // namespace NORVA
