#pragma once
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UILabel.h"
#include "minigames/race/CountdownAnimationReceiver.h"
#include "minigames/race/RaceManager.h"
#include "minigames/race/RaceTypes.h"
#include "shell/widgets/EnergyProgressBar.h"
#include "shell/pages/PMiniGame.h"

namespace NORVA {

class RunnerEntity;

// The horse race page. After loading a countdown plays, then the horses run
// while the energy gauge drains; coins count up in "CoinsCount", jump and
// high obstacles cost energy and power pickups give some. When the energy is
// gone the race stops and the accounts dialog credits the coins. The first
// visit runs as a tutorial: the gauge waits and the pause and camera buttons
// stay hidden until three prompts have been answered. The pause dialog and a
// photo freeze the race until they close.
//
// The gauge is kept draining only while the race wants it (running,
// normally, not paused, not finished), also after an energy change, whose
// animation would otherwise switch it on.
class P007Scene : public PMiniGame {
    ENGINE_TYPE(P007Scene, PMiniGame)
public:
    static inline const std::string kArtName = "Art";
    static inline const std::string kCoinsLabelName = "CoinsCount";
    static inline const std::string kEnergyBarName = "EnergyProgressBar";
    static inline const std::string kRaceManagerName = "RaceManager";
    static inline const std::string kCountdownName = "Countdown";
    static inline const std::string kPauseBtnName = "PauseBtn";
    static inline const std::string kCameraBtnName = "CameraBtn";
    static inline const std::string kSoundLoaded = "P007:002";
    static inline const std::string kSoundFinish = "P007:004";
    static constexpr float kObstacleEnergy = -10.0f;
    static constexpr float kPowerEnergy = 20.0f;
    static constexpr float kSnapshotFreezeDelay = 0.3f;

    P007Scene() = default;
    ~P007Scene() override;

    // ---- handlers ---------------------------------------------------------------------
    void OnCountdownFinish();
    void OnEnergyFinish();
    void OnRaceManagerCallback(E_RaceManagerEvent eventType);
    void OnChangeAttributes(RunnerEntity* runnerEntity, E_RunnerColliderEvent eventType, float value);
    void OnClickPause();
    void OnPauseDialogCallBack(int state);
    void OnRaceSnapshotFinish();

    // The photo step: the base's photo, then the race freezes 0.3 s later
    // (only when a photo is on show); closing the photo lets it go on.
    void DoSnapshot() override;
    void OnNotifySnapshotClose() override;

    // The accounts dialog is sending the player into a replay: the offer of
    // a replay stays used up for that race.
    void SetLeavingForReplay(bool leaving) { mLeavingForReplay = leaving; }

    // ---- state ----------------------------------------------------------------------------
    bool IsNewbieTutorial() const { return mIsNewbieTutorial; }
    bool IsEnergyFinish() const { return mIsEnergyFinish; }
    // The coins the label shows (0 for a label without a number).
    int GetCoinsCount() const;
    engine::UILabel* GetCoinsLabel() const { return mCoinsLabel.Get(); }
    EnergyProgressBar* GetEnergyProgressBar() const { return mEnergyProgressBar.Get(); }
    RaceManager* GetRaceManager() const { return mRaceManager.Get(); }
    CountdownAnimationReceiver* GetCountdownAnimationReceiver() const { return mCountdownAnimationReceiver.Get(); }
    // Whether the race wants the gauge draining now.
    bool IsDrainWanted() const { return mDrainWanted; }

protected:
    void SuperAwake() override;
    void SuperStart() override;
    void OnLoaded() override;
    void SuperDestroy() override;
    PageNumber GetPageNum() override { return PageNumber::P007; }
    void OnExit() override;
    void AutoInitLeftTopButton() override;

private:
    void Initialize();
    void SetDrain(bool enable);
    void OnEnergyChangeFinish();
    void SetCountdownSpeed(float speed);
    void PauseRace(RaceManager::PauseCause cause);
    void ResumeRace(RaceManager::PauseCause cause);
    void SetButtonsShown(bool shown);

    bool mIsNewbieTutorial = false;
    engine::Ref<engine::UILabel> mCoinsLabel;
    engine::Ref<EnergyProgressBar> mEnergyProgressBar;
    engine::Ref<RaceManager> mRaceManager;
    engine::Ref<CountdownAnimationReceiver> mCountdownAnimationReceiver;
    bool mIsEnergyFinish = false;
    engine::Ref<engine::UIButton> mPauseBtn;
    engine::Ref<engine::UIButton> mCameraBtn;
    engine::Ref<engine::GameObject> mUIRoot;
    engine::Ref<engine::GameObject> mArt;
    bool mDrainWanted = false;
    // Draining as it was when the current pause began.
    bool mDrainBeforePause = false;
    unsigned mPauseCauses = 0u;
    bool mLeavingForReplay = false;
};

}  // namespace NORVA
