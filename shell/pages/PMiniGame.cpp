/*
 * Runs a mini-game page from set-up to exit. The awake step builds the photo panel, its watermark,
 * the banner anchor and the game menu; the start step then picks the music from the page number.
 * The next button, the menu's back button and CompleteGame lead out of the page, and the scene
 * change is requested before OnExit silences the sound effects. ShowNextButton does nothing until
 * AutoInitRightTopButton has found the button, so that call has to come first.
 */
#include "shell/pages/PMiniGame.h"

#include "engine/anim/ParticleSystem.h"
#include "engine/core/GameObject.h"
#include "engine/ui/UIButton.h"
#include "framework/Common.h"
#include "framework/progress/GameProgressData.h"
#include "framework/sound/QDSound2D.h"
#include "framework/QDUtils.h"
#include "framework/sound/SoundTemplate.h"
#include "shell/dialogs/SceneTipDialog.h"

namespace NORVA {

using engine::GameObject;

ENGINE_IMPLEMENT_TYPE(PMiniGame)

void PMiniGame::Reflect(engine::TypeBuilder<PMiniGame>& b) {
    // These names must match the strings handed to Invoke and EventDelegate::Add, which reach the
    // handlers by name.
    b.Method("OnClickNextBtn", &PMiniGame::OnClickNextBtn);
    b.Method("OnClickGoback", &PMiniGame::OnClickGoback);
    b.Method("OnExcCompleteGame", &PMiniGame::OnExcCompleteGame);
    b.Method("ShowNextButton", &PMiniGame::ShowNextButton);
    b.Copy(&PMiniGame::mIsNeedShowGemGift);
}

PMiniGame::~PMiniGame() = default;

// ---- steps ----------------------------------------------------------------------

void PMiniGame::SuperAwake() {
    // The base's three steps, run here rather than through PBase::SuperAwake.
    AutoInitSnapShot();
    AutoInitSnapShotWatermark();
    AutoInitTopAnchor();
    AutoInitLeftTopButton();
}

void PMiniGame::SuperStart() {
    PBase::SuperStart();
    PlayBackgroundMusic();
}

void PMiniGame::OnLoaded() {
    PBase::OnLoaded();
    const PageNumber page = GetPageNum();
    // MainPage and Main are left out of the counter, while the event below is sent for every page.
    if (page != PageNumber::MainPage && page != PageNumber::Main) Common::ChartBoostAddCounter();
    QDUtils::UmengEvent("choosegame", {PageNumberName(page)});
}

void PMiniGame::SuperDestroy() {}

void PMiniGame::AutoInitSnapShot() { PBase::AutoInitSnapShot(); }

void PMiniGame::OnNotifySnapshotClose() { PBase::OnNotifySnapshotClose(); }

void PMiniGame::OnExit() { QDSound2D::StopAllEffect(); }

void PMiniGame::AutoInitLeftTopButton() { CreateGameMenu(kGameMenuPrefab); }

// ---- navigation ------------------------------------------------------------------

PageNumber PMiniGame::NextPageOf(PageNumber page) {
    // P003 (6) leads to P006 (7); from P006 the sum is P007 (8), which is swapped for P001, so the
    // next button does not open P007.
    const PageNumber next = static_cast<PageNumber>(static_cast<int>(page) + 1);
    return next == PageNumber::P007 ? PageNumber::P001 : next;
}

void PMiniGame::OnClickNextBtn() {
    GotoScene(PageNumberName(NextPageOf(GetPageNum())), kLoadingSceneName);
    OnExit();
}

void PMiniGame::OnClickGoback() {
    GotoScene(PageNumberName(PageNumber::MainPage), kLoadingSceneName);
    OnExit();
}

void PMiniGame::CompleteGame(float delay, int /*expRewards*/, int /*gemRewards*/, bool needShowGift) {
    // Stored first because OnExcCompleteGame reads it when it runs, which may be after the delay.
    // With a delay of 0 the handler runs before this call returns.
    mIsNeedShowGemGift = needShowGift;
    if (delay >= kMinCompleteDelay) Invoke("OnExcCompleteGame", delay);
    else OnExcCompleteGame();
}

void PMiniGame::OnExcCompleteGame() {
    if (mIsNeedShowGemGift) return;
    GotoScene(PageNumberName(PageNumber::P001), kLoadingSceneName);
    OnExit();
}

// ---- next button -----------------------------------------------------------------

void PMiniGame::AutoInitRightTopButton() {
    nextButton = QDUtils::FindGameObjectByNameInAllChildren(GameObject::Find(kUIRootName), kNextButtonName);
    GameObject* button = nextButton.Get();
    if (!button) return;
    if (auto* ui = button->GetComponent<engine::UIButton>())
        engine::EventDelegate::Add(ui->onClick, this, "OnClickNextBtn");
}

void PMiniGame::ShowNextButton() {
    GameObject* button = nextButton.Get();
    // A button that is already active ends the call, so a repeat neither adds particles again nor
    // reaches the race check below.
    if (!button || button->ActiveSelf()) return;
    button->SetActive(true);
    if (engine::ParticleSystem* fx = Common::ShowParticles(kNextButtonParticles, button, -1.0f, false))
        fx->GetTransform()->SetLocalPosition({0.0f, 0.0f, 60.0f});

    GameProgressData* progress = GameProgressData::Instance();
    const int raceNeed = progress->GetRaceNeedScene();
    if (raceNeed == 1) return;
    if (raceNeed == static_cast<int>(GetPageNum())) {
        // On P003 a saved 6 matches; writing 1 makes later calls return at the check above, so the
        // tip is not shown again.
        progress->SetRaceNeedScene(1);
        SceneTipDialog::ShowDialog(this, PageNumber::P007);
    }
}

// ---- sound ------------------------------------------------------------------------

std::string PMiniGame::BackgroundMusicKeyOf(PageNumber page) {
    switch (page) {
        case PageNumber::MainPage:
        case PageNumber::Main: return "BGM:Homepage";
        case PageNumber::P001:
        case PageNumber::P002:
        case PageNumber::P003: return "BGM:002";
        case PageNumber::P006: return "BGM:003";
        case PageNumber::P007: return "BGM:004";
        // Pages such as TitleVideo get an empty key, which makes PlayBackgroundMusic return
        // without touching the current track.
        default: return {};
    }
}

void PMiniGame::PlayBackgroundMusic() {
    const std::string key = BackgroundMusicKeyOf(GetPageNum());
    if (key.empty()) return;
    // The row gives the clip; its own volume is not used.
    if (const SoundTemplate* row = SoundTemplate::Tem(key)) QDSound2D::PlayBackgroundMusic(row->Name, 1.0f);
}

void PMiniGame::PlayEnterVoice() {
    // MainPage has no enter voice, although it shares its music with Main.
    const PageNumber page = GetPageNum();
    if (page == PageNumber::Main || page == PageNumber::P001 || page == PageNumber::P002 || page == PageNumber::P003)
        Common::PlaySoundEffect("Enter:" + PageNumberName(page));
}

}  // namespace NORVA
