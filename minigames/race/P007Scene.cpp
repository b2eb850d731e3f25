/*
 * Wires up the race page and steers one race from the countdown to the accounts dialog. Initialize
 * finds the widgets under the UI root and the race manager under the art root and subscribes to
 * their events; after loading, the end of the countdown starts the runners. Runner events change
 * the energy gauge and the coin label, and an empty gauge ends the race. Draining is switched
 * through SetDrain, which remembers the wish so that it can be restored after an energy change.
 * Pauses are kept as a set of causes, and gauge and countdown go on only when the last cause is
 * gone.
 */
#include "minigames/race/P007Scene.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include "engine/anim/Animator.h"
#include "engine/runtime/Debug.h"
#include "engine/ui/EventDelegate.h"
#include "framework/Common.h"
#include "framework/progress/GameProgressData.h"
#include "framework/QDUtils.h"
#include "framework/ads/TolvaneAdsManager.h"
#include "minigames/race/RaceAccountsDialog.h"
#include "minigames/race/RunnerEntity.h"
#include "shell/dialogs/PauseDialog.h"

namespace NORVA {

using engine::Debug;
using engine::GameObject;
using PauseCause = RaceManager::PauseCause;

ENGINE_IMPLEMENT_TYPE(P007Scene)

void P007Scene::Reflect(engine::TypeBuilder<P007Scene>& b) {
    // The button binding and the delayed Invoke further down name methods by string, so a renamed
    // method needs its string changed there as well.
    b.Method("OnClickPause", &P007Scene::OnClickPause);
    b.Method("OnCountdownFinish", &P007Scene::OnCountdownFinish);
    b.Method("OnEnergyFinish", &P007Scene::OnEnergyFinish);
    b.Method("OnRaceSnapshotFinish", &P007Scene::OnRaceSnapshotFinish);
    b.Method("OnPauseDialogCallBack", &P007Scene::OnPauseDialogCallBack);
}

P007Scene::~P007Scene() = default;

// ---- page steps ------------------------------------------------------------------------

void P007Scene::SuperAwake() {
    PMiniGame::SuperAwake();
    Initialize();
}

void P007Scene::AutoInitLeftTopButton() {
    GameObject* uiRoot = GameObject::Find(kUIRootName);
    // Looks a button up under the UI root and adds a method of this page, by name, as its click
    // handler. A missing button is only warned about and comes back as null.
    auto bind = [this, uiRoot](const std::string& name, const std::string& method) -> engine::UIButton* {
        engine::UIButton* button = QDUtils::FindComponent<engine::UIButton>(uiRoot, name);
        if (button) engine::EventDelegate::Add(button->onClick, this, method);
        else Debug::LogWarning("P007Scene: no button \"" + name + "\" under \"" + kUIRootName + "\"");
        return button;
    };
    mPauseBtn = bind(kPauseBtnName, "OnClickPause");
    mCameraBtn = bind(kCameraBtnName, "OnClickTakePhoto");
}

void P007Scene::Initialize() {
    // 1. The scene roots and the coin count.
    mUIRoot = GameObject::Find(kUIRootName);
    mArt = GameObject::Find(kArtName);
    GameObject* uiRoot = mUIRoot.Get();
    if (!uiRoot) Debug::LogError("P007Scene: no \"" + kUIRootName + "\"");
    if (!mArt.Get()) Debug::LogError("P007Scene: no \"" + kArtName + "\"");
    mCoinsLabel = QDUtils::FindComponent<engine::UILabel>(uiRoot, kCoinsLabelName);
    // The label's text is the coin counter itself: GetCoinsCount parses it back, so it has to
    // start as a plain number.
    if (engine::UILabel* label = mCoinsLabel.Get()) label->SetText("0");
    else Debug::LogError("P007Scene: no label \"" + kCoinsLabelName + "\"");

    // 2. The energy gauge, not draining yet.
    mEnergyProgressBar = QDUtils::FindComponent<EnergyProgressBar>(uiRoot, kEnergyBarName);
    if (EnergyProgressBar* bar = mEnergyProgressBar.Get()) {
        bar->energyFinish.Add(this, &P007Scene::OnEnergyFinish);
        bar->changeFinish.Add(this, &P007Scene::OnEnergyChangeFinish);
    } else {
        Debug::LogError("P007Scene: no \"" + kEnergyBarName + "\"; the race never ends by itself");
    }
    // Has to follow the lookup above, since SetDrain reaches the bar through that reference.
    SetDrain(false);

    // 3.
    mIsNewbieTutorial = GameProgressData::Instance()->GetRaceNewbieTutorial();

    // 4. The race.
    GameObject* managerObject = QDUtils::FindGameObjectByName(mArt.Get(), kRaceManagerName);
    mRaceManager = managerObject ? managerObject->GetComponent<RaceManager>() : nullptr;
    if (RaceManager* race = mRaceManager.Get()) {
        race->Ready(mIsNewbieTutorial);
        race->onRaceManagerCallback.Add(this, &P007Scene::OnRaceManagerCallback);
        // 5. The player's runner reports coins, power-ups and obstacles.
        if (RunnerEntity* player = race->GetPlayerRunner())
            player->onChangeAttributes.Add(this, &P007Scene::OnChangeAttributes);
    } else {
        Debug::LogError("P007Scene: no RaceManager on \"" + kArtName + "/" + kRaceManagerName + "\"");
    }

    // 6. The countdown, inactive until loaded.
    mCountdownAnimationReceiver = QDUtils::FindComponent<CountdownAnimationReceiver>(uiRoot, kCountdownName);
    if (CountdownAnimationReceiver* countdown = mCountdownAnimationReceiver.Get()) {
        countdown->onCountdownFinish.Add(this, &P007Scene::OnCountdownFinish);
        countdown->GetGameObject()->SetActive(false);
    } else {
        Debug::LogError("P007Scene: no \"" + kCountdownName + "\"; the race starts when loaded");
    }

    // 7.
    mIsEnergyFinish = false;
    // A fallback for buttons that AutoInitLeftTopButton has not stored; it finds them for showing
    // and hiding but binds no click.
    if (!mPauseBtn.Get()) mPauseBtn = QDUtils::FindComponent<engine::UIButton>(uiRoot, kPauseBtnName);
    if (!mCameraBtn.Get()) mCameraBtn = QDUtils::FindComponent<engine::UIButton>(uiRoot, kCameraBtnName);
    if (mIsNewbieTutorial) SetButtonsShown(false);
}

void P007Scene::SuperStart() {
    PMiniGame::SuperStart();  // the page base's start and the race music
}

void P007Scene::OnLoaded() {
    PMiniGame::OnLoaded();
    GameProgressData::Instance()->SetRaceNeedScene(0);
    Common::PlaySoundEffect(kSoundLoaded);
    if (CountdownAnimationReceiver* countdown = mCountdownAnimationReceiver.Get())
        countdown->GetGameObject()->SetActive(true);
    else OnCountdownFinish();
}

void P007Scene::OnExit() { PMiniGame::OnExit(); }

void P007Scene::SuperDestroy() {
    PMiniGame::SuperDestroy();
    GameProgressData* progress = GameProgressData::Instance();
    // Cleared when the page is torn down, whether or not the tutorial was completed.
    progress->SetRaceNewbieTutorial(false);
    // Leaving by any way but a replay goes back to the hub: the next race
    // from there may offer its replay again.
    if (!mLeavingForReplay) progress->g_NeedGetFreePlayRace = true;
}

// ---- start, tutorial and end -------------------------------------------------------------------

void P007Scene::OnCountdownFinish() {
    if (CountdownAnimationReceiver* countdown = mCountdownAnimationReceiver.Get())
        countdown->GetGameObject()->SetActive(false);
    if (RaceManager* race = mRaceManager.Get()) race->StartGo();
    // In the tutorial the gauge stays still here; OnRaceManagerCallback starts it when the
    // tutorial is finished.
    if (!mIsNewbieTutorial) SetDrain(true);
}

void P007Scene::OnRaceManagerCallback(E_RaceManagerEvent eventType) {
    if (eventType != E_RaceManagerEvent::eNewbieTutorialFinish) return;
    mIsNewbieTutorial = false;
    SetDrain(true);
    SetButtonsShown(true);
}

// Obstacles cost 10 energy and a power pickup gives 20, whatever value the event carries; only a
// coin event uses the value.
void P007Scene::OnChangeAttributes(RunnerEntity* /*runnerEntity*/, E_RunnerColliderEvent eventType, float value) {
    EnergyProgressBar* bar = mEnergyProgressBar.Get();
    switch (eventType) {
        case E_RunnerColliderEvent::eJumpObstacle:
        case E_RunnerColliderEvent::eHighObstacle:
            if (bar) bar->ChangeEnergy(kObstacleEnergy);
            break;
        case E_RunnerColliderEvent::ePower:
            if (bar) bar->ChangeEnergy(kPowerEnergy);
            break;
        case E_RunnerColliderEvent::eCoin: {
            // The total is handed to the accounts dialog in the same call that sets this flag, so
            // later coins must not change the label.
            if (mIsEnergyFinish) break;
            engine::UILabel* label = mCoinsLabel.Get();
            if (!label) break;
            // Truncated towards zero; a value that is no number adds nothing.
            constexpr double kMax = std::numeric_limits<int>::max();
            const double coin = std::isfinite(value) ? std::trunc(static_cast<double>(value)) : 0.0;
            // Summed as double, so the addition cannot overflow an int before the clamp: 120 coins
            // and a value of 10.7 give 130, and a sum beyond the int range stops at its limit.
            const double sum = std::clamp(static_cast<double>(GetCoinsCount()) + coin, -kMax, kMax);
            label->SetText(std::to_string(static_cast<int>(sum)));
            break;
        }
        default: break;
    }
}

int P007Scene::GetCoinsCount() const {
    const engine::UILabel* label = mCoinsLabel.Get();
    if (!label) return 0;
    const std::string& text = label->GetText();
    int value = 0;
    // The whole text has to be one number: "120" gives 120, while "12a", an empty text or a number
    // too large for int gives 0.
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size()) return 0;
    return value;
}

void P007Scene::OnEnergyFinish() {
    // Once per race: a second end would show a second dialog and credit twice.
    if (mIsEnergyFinish) return;
    // Set before Finish, so that coins reported while the race is being stopped no longer alter
    // the count read below.
    mIsEnergyFinish = true;
    SetDrain(false);
    if (RaceManager* race = mRaceManager.Get()) race->Finish();
    RaceAccountsDialog::ShowDialog(this, GetCoinsCount());
    Common::PlaySoundEffect(kSoundFinish);
    TolvaneAdsManager::showInterstitialAdTolvane();
    if (QDUtils::IsAdsVisible()) QDUtils::HideAds();
}

// ---- pause and photo ------------------------------------------------------------------------------

void P007Scene::OnClickPause() {
    TolvaneAdsManager::showInterstitialAdTolvane();
    PauseRace(PauseCause::Dialog);
    // The dialog may answer after the page is gone, so the callback holds a Ref and checks it
    // instead of using a raw pointer.
    const engine::Ref<P007Scene> self(this);
    PauseDialog* dialog = PauseDialog::ShowDialog(this, [self](int state) {
        if (P007Scene* page = self.Get()) page->OnPauseDialogCallBack(state);
    });
    // Without a dialog nothing would ever resume the race.
    if (!dialog) ResumeRace(PauseCause::Dialog);
}

void P007Scene::OnPauseDialogCallBack(int state) {
    // Any other state leaves the Dialog cause set, so the race stays frozen.
    if (state != PauseDialog::kResumed) return;
    ResumeRace(PauseCause::Dialog);
}

void P007Scene::DoSnapshot() {
    PMiniGame::DoSnapshot();
    // Only a photo on show will be closed, and only its close resumes.
    if (!captureTex) return;
    // Replaces a freeze that is still pending: two photos in quick succession freeze once, 0.3 s
    // after the second.
    CancelInvoke("OnRaceSnapshotFinish");
    Invoke("OnRaceSnapshotFinish", kSnapshotFreezeDelay);
}

void P007Scene::OnRaceSnapshotFinish() { PauseRace(PauseCause::Photo); }

void P007Scene::OnNotifySnapshotClose() {
    PMiniGame::OnNotifySnapshotClose();
    // A photo closed within the freeze delay must not freeze the race later.
    CancelInvoke("OnRaceSnapshotFinish");
    ResumeRace(PauseCause::Photo);
}

// Adds one cause to the set and passes it on to the race manager; gauge and countdown are stopped
// by the first cause only. The enum values are used as bits, so each cause needs a non-zero bit of
// its own. If a photo and the dialog both hold the race, closing one of them leaves the other's
// bit set.
void P007Scene::PauseRace(PauseCause cause) {
    const unsigned bit = static_cast<unsigned>(cause);
    const bool first = mPauseCauses == 0u;
    mPauseCauses |= bit;
    if (RaceManager* race = mRaceManager.Get()) race->Pause(cause);
    if (!first) return;
    // Saved before SetDrain overwrites the wish, and only by the first pause: a second one would
    // save the stopped state, and the gauge would stay still after the resume.
    mDrainBeforePause = mDrainWanted;
    SetDrain(false);
    SetCountdownSpeed(0.0f);
}

void P007Scene::ResumeRace(PauseCause cause) {
    const unsigned bit = static_cast<unsigned>(cause);
    // A cause that is not set is ignored, for example when a photo is closed before its freeze has
    // begun.
    if ((mPauseCauses & bit) == 0u) return;
    mPauseCauses &= ~bit;
    if (RaceManager* race = mRaceManager.Get()) race->Resume(cause);
    if (mPauseCauses != 0u) return;
    SetCountdownSpeed(1.0f);
    // Once the race has ended the gauge stays off, even if it was draining when the pause began.
    if (!mIsEnergyFinish) SetDrain(mDrainBeforePause);
}

// ---- helpers ----------------------------------------------------------------------------------------

void P007Scene::SetDrain(bool enable) {
    // The wish is stored even without a bar, since IsDrainWanted and the pause code read it from
    // here.
    mDrainWanted = enable;
    if (EnergyProgressBar* bar = mEnergyProgressBar.Get()) bar->SetReduceProgressEnable(enable);
}

void P007Scene::OnEnergyChangeFinish() {
    EnergyProgressBar* bar = mEnergyProgressBar.Get();
    // An energy change can leave the bar in the wrong state, for example draining after an
    // obstacle was hit in the tutorial; this sets it back to the stored wish.
    if (bar && bar->IsReducing() != mDrainWanted) bar->SetReduceProgressEnable(mDrainWanted);
}

// Speed 0 holds the countdown at its current point and 1 lets it play on, so a pause during the
// countdown also delays the start of the race.
void P007Scene::SetCountdownSpeed(float speed) {
    CountdownAnimationReceiver* countdown = mCountdownAnimationReceiver.Get();
    if (!countdown) return;
    if (auto* animator = countdown->GetGameObject()->GetComponent<engine::Animator>()) animator->SetSpeed(speed);
}

void P007Scene::SetButtonsShown(bool shown) {
    if (engine::UIButton* b = mPauseBtn.Get()) b->GetGameObject()->SetActive(shown);
    if (engine::UIButton* b = mCameraBtn.Get()) b->GetGameObject()->SetActive(shown);
}

}  // namespace NORVA
