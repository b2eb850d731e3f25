#pragma once
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "shell/pages/PBase.h"

namespace engine {
class SkeletonAnimation;
class UIButton;
class UISprite;
}  // namespace engine

namespace NORVA {

// The title page: the princess and her horse in their saved outfits under the
// animated title, Play (princess dress-up), the intro, the sound switch and
// the native host's buttons; after an odd number of completed dress-ups the
// unlock panel shows for 2 seconds.
//
// Scene expected (names exact): below "UI Root" the buttons "ForParents",
// "Sound", "Info", "MoreGame", "Play" and "TitleVideo", each with a button
// and a sprite; below "Art" the figures "princess" and "Horse". Anything
// missing is logged and skipped.
class MainPage : public PBase {
    ENGINE_TYPE(MainPage, PBase)
public:
    static constexpr float kUnlockPanelSeconds = 2.0f;
    static inline const std::string kSoundOnSprite = "but_mic_o";
    static inline const std::string kSoundOffSprite = "but_mic_c";
    static inline const std::string kTitleFolder = "Spine/MainPage/";
    static inline const std::string kUnlockCountKey = "countvalue";
    static inline const std::string kForParentsAppId = "86653394ubn";

    MainPage() = default;

    // Button handlers (bound by name).
    void OnClickForparents();
    void OnClickSound();
    void OnClickInfo();
    void OnClickMoreGame();
    void OnClickPlay();
    void OnClickTitleVideo();

    void InitHudEvents();
    // The "Sound" button shows the muted or the unmuted sprite.
    void ResetSoundDisplay();
    // Dresses the two figures, switches their springs off, builds the title.
    void InitCharacter();
    // Hides the unlock panel (scheduled by name).
    void close();
    // For the scene data: while true, Play does nothing.
    void NotPlayAble(bool state);
    // For the scene data: loads "LoadingBlankScene" directly.
    void scenee();

    engine::Ref<engine::GameObject> unlockpanel;
    engine::Ref<engine::UISprite> mSoundSpr;
    engine::Ref<engine::UIButton> mSoundBtn;
    engine::Ref<engine::SkeletonAnimation> mHomepageSkeleton;
    bool notPlay = false;
    bool mIsPlayVideo = false;

protected:
    void SuperAwake() override;
    void SuperStart() override;
    void OnLoaded() override;
    void SuperDestroy() override;
    PageNumber GetPageNum() override { return PageNumber::MainPage; }

private:
    static engine::GameObject* FindUnderUIRoot(const std::string& name);
    static engine::GameObject* FindUnderArt(const std::string& name);
    // Binds the button `name` to `method`; with a non-empty sprite also sets
    // its normal sprite and its sprite's name. Returns the button's object.
    engine::GameObject* BindButton(const std::string& name, const std::string& method, const std::string& sprite = "");
};

}  // namespace NORVA
