#pragma once
#include <string>

#include "engine/core/Ref.h"
#include "shell/pages/PBase.h"

namespace engine {
class GameObject;
}

namespace NORVA {

// The page base of the map hub and the mini-game scenes: background music per
// page, the top-left game menu, the "next" button with its race link, and the
// next, back and complete navigation. Leaving handlers request the scene
// change first and then call OnExit.
class PMiniGame : public PBase {
    ENGINE_TYPE(PMiniGame, PBase)
public:
    static inline const std::string kGameMenuPrefab = "UI/Base/Prefabs/MiniGameGoback";
    static inline const std::string kNextButtonName = "NextSceneBtn";
    static inline const std::string kNextButtonParticles = "Particles/communal/fangshe";
    static constexpr float kMinCompleteDelay = 0.001f;

    ~PMiniGame() override;

    // Leaves for P001 after `delay` seconds (at once below 0.001 s), unless
    // needShowGift holds the page. The reward amounts are not used.
    virtual void CompleteGame(float delay, int expRewards, int gemRewards, bool needShowGift);
    // Shows the next button once per page, with its particles; when this page
    // is the saved race-need scene the race opens and the scene tip for the
    // race is shown.
    void ShowNextButton();

    // The next page after `page`: one up, except that P007 wraps to P001.
    static PageNumber NextPageOf(PageNumber page);
    // The music key of a page, or empty for pages that keep what plays.
    static std::string BackgroundMusicKeyOf(PageNumber page);

    engine::GameObject* GetNextButton() const { return nextButton.Get(); }

protected:
    PMiniGame() = default;

    void SuperAwake() override;
    void SuperStart() override;
    void OnLoaded() override;
    void SuperDestroy() override;
    void AutoInitSnapShot() override;
    void OnNotifySnapshotClose() override;

    // ---- in slot order after ClickGoHome ------------------------------------
    // Stops every playing sound effect.
    virtual void OnExit();
    virtual void OnExcCompleteGame();
    virtual void AutoInitLeftTopButton();
    // Bound by name to the next button.
    virtual void OnClickNextBtn();
    // Bound by name to the game menu's back button.
    virtual void OnClickGoback();

    // Finds "NextSceneBtn" anywhere under "UI Root", keeps it and appends a
    // call of this page's "OnClickNextBtn" to its button's click list.
    void AutoInitRightTopButton();
    void PlayBackgroundMusic();
    void PlayEnterVoice();

    bool mIsNeedShowGemGift = false;
    engine::Ref<engine::GameObject> nextButton;
};

}  // namespace NORVA
