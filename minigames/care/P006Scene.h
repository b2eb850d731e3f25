#pragma once
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "minigames/care/P006HorseAnimator.h"
#include "minigames/care/TouchNodeManager.h"
#include "shell/pages/PMiniGame.h"

namespace NORVA {

// The horse training page. The player picks a level in a popup ("Close"
// picks the easiest), reads the help popup, and the horse's animator then
// runs three phases. During a phase tap nodes come up one at a time: good
// taps count towards the phase's right total and send hearts into the bar,
// misses towards its wrong total. A full right count completes the phase
// ("aniHappy", then the next phase), a full wrong count fails it (the lose
// animation, then the same phase again with the right count kept). A full
// heart bar shows Next, which requests an interstitial and leaves for the
// bath "P003". While the photo view is open the horse and the live nodes
// are frozen.
class P006Scene : public PMiniGame {
    ENGINE_TYPE(P006Scene, PMiniGame)
public:
    using E_TouchGrade = TouchNodeManager::E_TouchGrade;
    using E_P006HorseAniType = P006HorseAnimator::E_P006HorseAniType;

    static inline const std::string kArtName = "Art";
    static inline const std::string kTouchNodeManagerName = "TouchNodeManager";
    static inline const std::string kHorseName = "Horse";
    static inline const std::string kRightParticles = "Particles/p006/right";
    static inline const std::string kEndParticles = "Particles/p006/end";
    static inline const std::string kSoundLevelChosen = "P006:001";
    static inline const std::string kSoundPhaseCompleted = "P006:002";
    static inline const std::string kSoundPhaseFailed = "P006:003";
    static inline const std::string kSoundBarFull = "P006:004";
    static inline const std::string kSoundGoodTap = "P006:005";
    static inline const std::string kSoundMiss = "P006:006";
    static constexpr float kRightParticlesLife = 0.5f;
    static constexpr float kEndParticlesLife = 5.0f;
    static constexpr float kThirdOfTheBar = 0.33333334f;
    static constexpr float kSnapshotFreezeDelay = 0.3f;

    P006Scene() = default;
    ~P006Scene() override;

    void Initialize();
    // Reads row "Training_" + level into the page and the node manager.
    void LoadConfig(int level);
    // The level popup's choice: the level's data, its sound, the help popup.
    void SelectedLevel(int level);
    // The help popup closed: phase 1 starts.
    void OnHelpFinish();
    void OnAniCallBack(E_P006HorseAniType aniType);
    // A grade from the node manager: its effects, then its counting.
    void OnTouchNodeCallback(engine::GameObject* touchNode, E_TouchGrade grade);
    // The photo view is open: the horse and the live nodes freeze.
    void OnTrainingSnapshotFinish();
    void OnClickNextBtn() override;
    void DoSnapshot() override;
    void OnNotifySnapshotClose() override;

    // ---- what the page holds -------------------------------------------------------
    TouchNodeManager* GetTouchNodeManager() const { return mTouchNodeManager.Get(); }
    P006HorseAnimator* GetHorseAnimator() const { return mHorseAnimator.Get(); }
    int GetTouchRightCount() const { return mTouchRightCount; }
    int GetTouchWrongCount() const { return mTouchWrongCount; }
    int GetPhasesRightTotal() const { return mPhasesRightTotal; }
    int GetPhasesWrongTotal() const { return mPhasesWrongTotal; }
    float GetEachProgressIntegral() const { return mEachProgressIntegral; }

protected:
    void SuperAwake() override;
    void SuperStart() override;
    void OnLoaded() override;
    void SuperDestroy() override;
    PageNumber GetPageNum() override { return PageNumber::P006; }
    void OnExit() override;

private:
    void UIEffectDispose(engine::GameObject* touchNode, E_TouchGrade grade);
    void AnimatorDispose(E_TouchGrade grade);
    // The grade text at the node's place.
    void CreateGradeEffect(const std::string& textKey, const engine::Vector3& position);
    // A heart's view of the bar after each of its changes.
    void OnHeartBarChanged(float value);
    void SetHorseParam(const std::string& name, int value);
    void SetTouchNodeManagerEnable(bool enable);
    // The photo's freeze: the horse's animator at speed 0 and the live nodes paused, or back.
    void SetTrainingFrozen(bool frozen);

    engine::Ref<TouchNodeManager> mTouchNodeManager;
    int mPhasesRightTotal = 0;
    int mPhasesWrongTotal = 0;
    int mTouchRightCount = 0;
    int mTouchWrongCount = 0;
    float mEachProgressIntegral = 0.0f;
    engine::Ref<P006HorseAnimator> mHorseAnimator;
    engine::Ref<engine::GameObject> mParticleRoot;
    engine::Ref<engine::GameObject> mUIRoot;
    // The full-bar particles and sound have played (once, with or without a Next button).
    bool mIsBarFullShown = false;
};

}  // namespace NORVA
