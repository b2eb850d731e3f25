#pragma once
#include <string>

#include "engine/runtime/Clock.h"
#include "framework/QDApplication.h"

namespace NORVA {

// The game's application object in the first scene: plays the opening sting,
// grows the two logos and loads the title page 3 seconds after the start;
// after more than 90 seconds in the background it asks the native host to
// refresh its more-games data and to run its rating check.
class ApplicationScene : public QDApplication {
    ENGINE_TYPE(ApplicationScene, QDApplication)
public:
    static inline const std::string MainPage_SCENE_NAME = "MainPage";
    static inline const std::string TitleVideo_SCENE_NAME = "TitleVideo";
    static constexpr float SPLASH_WAIT_TIME = 3.0f;
    // Seconds in the background after which coming back refreshes the host's data.
    static constexpr long long kRefreshAfterSeconds = 90;

    ApplicationScene();

    void OnApplicationStart() override;
    void OnApplicationWillEnterForeground() override;
    void OnApplicationDidEnterBackground() override;
    void OnMoreGameEvent(MoreGameEvent e) override;

    void LoadFirstScene();
    void ShowDadirezez(const std::string& icon, float scaleY);
    void Init();

    // When the application last went to the background (local clock).
    engine::DateTime mEnterBackgroundTime;

private:
    void RefreshHostData();
};

}  // namespace NORVA
