/*
 * Runs the horse training from level choice to the Next button. Initialize connects two event
 * sources: the horse's bridge, which says when tapping may start and how a phase ended, and the
 * node manager, which grades the taps. The two popups then chain through SelectedLevel and
 * OnHelpFinish, whose parameters set the animator going. From there control circles: the bridge
 * enables the nodes, grades move the counts, and the counts write "Progress" back to the animator.
 * Hearts fill the bar alongside, and the bar alone decides when Next appears.
 */
#include "minigames/care/P006Scene.h"

#include <cstdlib>

#include "characters/HorseRole.h"
#include "engine/anim/Animator.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/core/Transform.h"
#include "engine/runtime/Debug.h"
#include "framework/Common.h"
#include "framework/QDUtils.h"
#include "framework/ads/TolvaneAdsManager.h"
#include "minigames/care/TouchGradeEffect.h"
#include "minigames/care/TrainingHelpDialog.h"
#include "minigames/care/TrainingLevelDialog.h"
#include "minigames/care/TrainingTemplate.h"
#include "shell/coins/FlyHeart.h"
#include "shell/coins/PlayerCoins.h"
#include "shell/widgets/LabelAdapter.h"

namespace NORVA {

using engine::GameObject;
using engine::Ref;
using engine::Vector3;

ENGINE_IMPLEMENT_TYPE(P006Scene)

void P006Scene::Reflect(engine::TypeBuilder<P006Scene>& b) {
    b.Method("OnClickNextBtn", &P006Scene::OnClickNextBtn);
    // DoSnapshot and OnNotifySnapshotClose schedule and cancel this method by its name, so the
    // text must match theirs.
    b.Method("OnTrainingSnapshotFinish", &P006Scene::OnTrainingSnapshotFinish);
    b.Method("OnHelpFinish", &P006Scene::OnHelpFinish);
    b.Method("SelectedLevel", &P006Scene::SelectedLevel);
}

P006Scene::~P006Scene() = default;

// ---- page steps ----------------------------------------------------------------------

void P006Scene::SuperAwake() {
    PMiniGame::SuperAwake();
    PlayerCoins::CreateCoinsLabel();
    Initialize();
}

void P006Scene::Initialize() {
    // Missing scene objects are logged and set-up carries on; later steps check their Refs and
    // skip what is absent.
    GameObject* uiRoot = GameObject::Find(kUIRootName);
    GameObject* art = GameObject::Find(kArtName);
    mUIRoot = uiRoot;
    if (!uiRoot || !art) engine::Debug::LogError("P006Scene: no \"" + kUIRootName + "\" or \"" + kArtName + "\"");

    if (TouchNodeManager* manager = QDUtils::FindComponent<TouchNodeManager>(uiRoot, kTouchNodeManagerName)) {
        mTouchNodeManager = manager;
        manager->onTouchNodeCallback.Add(this, &P006Scene::OnTouchNodeCallback);
        // The stage counts completed phases: it starts at 0 and goes up by one on each
        // eTrainingSuccess.
        manager->mStage = 0;
    } else {
        engine::Debug::LogError("P006Scene: no \"" + kTouchNodeManagerName + "\" under \"" + kUIRootName + "\"");
    }

    if (GameObject* horse = QDUtils::FindGameObjectByNameInAllChildren(art, kHorseName)) {
        if (P006HorseAnimator* bridge = horse->GetComponent<P006HorseAnimator>()) {
            mHorseAnimator = bridge;
            bridge->onAniCallBack.Add(this, &P006Scene::OnAniCallBack);
        } else {
            engine::Debug::LogError("P006Scene: the horse has no P006HorseAnimator");
        }
        // The role dresses the horse in its saved outfit as it is added.
        if (!horse->GetComponent<HorseRole>()) horse->AddComponent<HorseRole>();
    } else {
        engine::Debug::LogError("P006Scene: no \"" + kHorseName + "\" under \"" + kArtName + "\"");
    }

    mTouchRightCount = 0;
    mTouchWrongCount = 0;
    mParticleRoot = art;
    // Both halves of a double node may be held at once.
    OpenTheMultiTouch();
}

void P006Scene::SuperStart() {
    // Calls PBase directly, so a SuperStart in PMiniGame would not run for this page; the music
    // and the top right button are set up here.
    PBase::SuperStart();
    PlayBackgroundMusic();
    AutoInitRightTopButton();
}

void P006Scene::OnLoaded() {
    PMiniGame::OnLoaded();
    const Ref<P006Scene> self(this);
    // The popup's callback may come after the page is gone, so it holds a Ref and does nothing
    // then.
    TrainingLevelDialog::ShowDialog([self](int level) {
        if (P006Scene* page = self.Get()) page->SelectedLevel(level);
    });
}

void P006Scene::SuperDestroy() {}

void P006Scene::OnExit() { PMiniGame::OnExit(); }

// ---- level and help ----------------------------------------------------------------------

void P006Scene::LoadConfig(int level) {
    const TrainingTemplate* row = TrainingTemplate::Tem(TrainingTemplate::RowKey(level));
    // Without a row, the totals, the heart value and the manager's settings keep what they had.
    if (!row) {
        engine::Debug::LogError("P006Scene: no training level " + std::to_string(level));
        return;
    }
    if (TouchNodeManager* manager = mTouchNodeManager.Get()) {
        manager->spawnSingleProbability = row->SingleProbability;
        manager->spawnDoubleProbability = row->DoubleProbability;
        const std::string& range = row->TouchNodeIntervalRange;
        const size_t comma = range.find(',');
        // "1.5,3" gives the range 1.5 to 3. A text without a comma, such as "2", is used for both
        // ends. Text that strtof cannot read counts as 0.
        const std::string before = range.substr(0, comma);
        const std::string after = comma == std::string::npos ? before : range.substr(comma + 1);
        manager->spawnTouchNodeIntervalRange = {std::strtof(before.c_str(), nullptr),
                                                std::strtof(after.c_str(), nullptr)};
    }
    mPhasesRightTotal = row->PhasesRightTotal;
    mPhasesWrongTotal = row->PhasesWrongTotal;
    // Each of the three phases may fill a third of the bar, shared among its good taps: with a
    // right total of 5, a heart is worth about 0.067. A total of 0 gives 0 and avoids the
    // division.
    mEachProgressIntegral =
        row->PhasesRightTotal > 0 ? kThirdOfTheBar / static_cast<float>(row->PhasesRightTotal) : 0.0f;
}

void P006Scene::SelectedLevel(int level) {
    // Loaded before the help popup opens, so the totals are in place when its closing starts phase
    // 1.
    LoadConfig(level);
    Common::PlaySoundEffect(kSoundLevelChosen);
    const Ref<P006Scene> self(this);
    TrainingHelpDialog::ShowDialog([self] {
        if (P006Scene* page = self.Get()) page->OnHelpFinish();
    });
}

void P006Scene::OnHelpFinish() {
    // The phase number starts at 1 because the bridge adds one after each "aniHappy" and compares
    // it with kLastPhase, 3.
    SetHorseParam(P006HorseAnimator::kTrainingType, 1);
    SetHorseParam(P006HorseAnimator::kProgress, 1);
}

// Writes straight to the animator without asking which state is playing, unlike
// SetAnimatorByParam; without a bridge or an animator nothing happens.
void P006Scene::SetHorseParam(const std::string& name, int value) {
    P006HorseAnimator* bridge = mHorseAnimator.Get();
    if (engine::Animator* animator = bridge ? bridge->GetAnimator() : nullptr) animator->SetInteger(name, value);
}

void P006Scene::SetTouchNodeManagerEnable(bool enable) {
    if (TouchNodeManager* manager = mTouchNodeManager.Get()) manager->SetTouchNodeManagerEnable(enable);
}

// ---- the horse's phases ------------------------------------------------------------------

void P006Scene::OnAniCallBack(E_P006HorseAniType aniType) {
    switch (aniType) {
        case E_P006HorseAniType::eEnableTouchNodeManager: SetTouchNodeManagerEnable(true); break;
        case E_P006HorseAniType::eDisenableTouchNodeManager: SetTouchNodeManagerEnable(false); break;
        // Only the misses are cleared. With 3 of 5 good taps made, the repeated phase needs just 2
        // more, and the hearts already sent still add up to one third.
        case E_P006HorseAniType::eTrainingFailure: mTouchWrongCount = 0; break;
        case E_P006HorseAniType::eTrainingSuccess:
            mTouchRightCount = 0;
            mTouchWrongCount = 0;
            if (TouchNodeManager* manager = mTouchNodeManager.Get()) ++manager->mStage;
            break;
        // The last phase needs no step here: the counts stay as they are, and Next comes from the
        // heart bar.
        case E_P006HorseAniType::eFinish:
        case E_P006HorseAniType::eNone: break;
    }
}

// ---- tap reports -------------------------------------------------------------------------

void P006Scene::OnTouchNodeCallback(GameObject* touchNode, E_TouchGrade grade) {
    const Ref<P006Scene> self(this);
    // The effects must come first. On a phase's last good tap AnimatorDispose disables the
    // manager, and a heart created after that would be worth 0, leaving the phase short of its
    // third. The Ref covers a page destroyed while the effects run.
    UIEffectDispose(touchNode, grade);
    if (self.Get()) AnimatorDispose(grade);
}

void P006Scene::CreateGradeEffect(const std::string& textKey, const Vector3& position) {
    GameObject* effect = QDUtils::InstantiatePrefab(TouchGradeEffect::kTemplatePath, mUIRoot.Get(), true);
    if (!effect) return;
    // A prefab without a label is still placed, with whatever text it has.
    if (LabelAdapter* label = effect->GetComponentInChildren<LabelAdapter>(true)) label->Reset(textKey);
    effect->GetTransform()->SetPosition(position);
}

void P006Scene::UIEffectDispose(GameObject* touchNode, E_TouchGrade grade) {
    // Skips the visuals only; the caller still passes the grade on to be counted.
    if (grade == E_TouchGrade::eDestroy || !touchNode) return;
    const Vector3 position = touchNode->GetTransform()->GetPosition();
    if (grade == E_TouchGrade::eMiss) {
        CreateGradeEffect("TouchGrade_Miss", position);
        return;
    }
    CreateGradeEffect(grade == E_TouchGrade::ePerfect ? "TouchGrade_Perfect" : "TouchGrade_Good", position);
    if (engine::ParticleSystem* right =
            Common::ShowParticles(kRightParticles, mParticleRoot.Get(), kRightParticlesLife, false))
        right->GetTransform()->SetPosition(position);
    TouchNodeManager* manager = mTouchNodeManager.Get();
    // A good tap on a node left over after the manager was disabled still sends a heart, but one
    // worth 0, so a phase cannot add more than its third.
    const float value = manager && manager->GetTouchNodeManagerEnable() ? mEachProgressIntegral : 0.0f;
    const Ref<P006Scene> self(this);
    FlyHeart::CreateHeart(position, value, [self](float barValue) {
        if (P006Scene* page = self.Get()) page->OnHeartBarChanged(barValue);
    });
}

void P006Scene::OnHeartBarChanged(float value) {
    // Each heart reports the bar, so this runs many times; only the first report of a full bar,
    // with Next not yet showing, gets past these checks.
    if (value < 1.0f || mIsBarFullShown) return;
    GameObject* next = nextButton.Get();
    if (next && next->ActiveSelf()) return;
    // Once: without a Next button every later heart would replay them.
    mIsBarFullShown = true;
    Common::ShowParticles(kEndParticles, mParticleRoot.Get(), kEndParticlesLife, true);
    Common::PlaySoundEffect(kSoundBarFull);
    ShowNextButton();
}

void P006Scene::AnimatorDispose(E_TouchGrade grade) {
    if (grade == E_TouchGrade::ePerfect || grade == E_TouchGrade::eGood) {
        ++mTouchRightCount;
        // With a right total of 5, taps one to four write "Progress" 2 and the fifth writes 4,
        // which ends the phase.
        if (mTouchRightCount < mPhasesRightTotal) {
            SetHorseParam(P006HorseAnimator::kProgress, 2);
            Common::PlaySoundEffect(kSoundGoodTap);
        } else {
            // Disabled until the bridge reports the next waiting state, so no tap during the
            // animation earns bar value.
            SetTouchNodeManagerEnable(false);
            SetHorseParam(P006HorseAnimator::kProgress, 4);
            Common::PlaySoundEffect(kSoundPhaseCompleted);
        }
        return;
    }
    // Any grade other than perfect or good counts as wrong, eDestroy included.
    ++mTouchWrongCount;
    // With a wrong total of 3, the first two write "Progress" 5 and the third writes 3. The bridge
    // sets it back to 1 as the lose state begins, and the count is cleared when that state ends.
    if (mTouchWrongCount < mPhasesWrongTotal) {
        SetHorseParam(P006HorseAnimator::kProgress, 5);
        Common::PlaySoundEffect(kSoundMiss);
    } else {
        SetTouchNodeManagerEnable(false);
        SetHorseParam(P006HorseAnimator::kProgress, 3);
        Common::PlaySoundEffect(kSoundPhaseFailed);
    }
}

// ---- Next and photo ------------------------------------------------------------------------

void P006Scene::OnClickNextBtn() {
    // The ad call's result is not used: the move to the next scene is requested right after it.
    TolvaneAdsManager::showInterstitialAdTolvane();
    GotoScene(PageNumberName(PageNumber::P003), kLoadingSceneName);
    OnExit();
}

void P006Scene::DoSnapshot() {
    // Must run first, since captureTex, tested below, is the sign that the base took a picture.
    PMiniGame::DoSnapshot();
    // The page base keeps the capture only while the photo view shows it; a
    // view that did not open will never close, and nothing would thaw.
    CancelInvoke("OnTrainingSnapshotFinish");
    if (!captureTex) return;
    // A second photo within the 0.3 s restarts the wait, as the earlier call was cancelled above.
    Invoke("OnTrainingSnapshotFinish", kSnapshotFreezeDelay);
}

void P006Scene::OnTrainingSnapshotFinish() { SetTrainingFrozen(true); }

// Speed 0 holds the horse in its current state with its parameters kept, so training picks up
// where it stopped. Thawing sets the speed to 1 whatever it was before. The horse and the manager
// are handled separately, so one missing does not stop the other.
void P006Scene::SetTrainingFrozen(bool frozen) {
    P006HorseAnimator* bridge = mHorseAnimator.Get();
    if (engine::Animator* animator = bridge ? bridge->GetAnimator() : nullptr) animator->SetSpeed(frozen ? 0.0f : 1.0f);
    TouchNodeManager* manager = mTouchNodeManager.Get();
    if (!manager) return;
    if (frozen) manager->Pause();
    else manager->Resume();
}

void P006Scene::OnNotifySnapshotClose() {
    PMiniGame::OnNotifySnapshotClose();
    // A close within the freeze delay must not leave the freeze pending.
    CancelInvoke("OnTrainingSnapshotFinish");
    // Also runs when the freeze never took effect; the horse's speed is then simply set to 1
    // again.
    SetTrainingFrozen(false);
}

}  // namespace NORVA
