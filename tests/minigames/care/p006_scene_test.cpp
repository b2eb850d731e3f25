// The training scene from its data: the level and help popups, the phases
// the horse's animator drives, the counting of taps, the hearts and Next,
// and the photo's freeze.
#include <algorithm>

#include "characters/HorseRole.h"
#include "engine/anim/Animator.h"
#include "framework/capture/Snapshot.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/Transform.h"
#include "engine/runtime/Debug.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/UICamera.h"
#include "engine/ui/UILabel.h"
#include "minigames/care/TouchGradeEffect.h"
#include "minigames/care/TrainingTemplate.h"
#include "shell/coins/FlyHeart.h"
#include "shell/coins/HeartProgressBar.h"
#include "shell/coins/PlayerCoins.h"
#include "shell/dialogs/NVSnapshot.h"
#include "tests/minigames/care/p006_test_support.h"

namespace p006test {
namespace {

using engine::AudioMixer;
using engine::GameObject;
using NORVA::P006HorseAnimator;
using NORVA::TrainingTemplate;

// The photo panel's close button, as its click reaches the panel.
void ClosePhoto() {
    // A failed ASSERT returns from this helper only, so the calling test carries on with the photo
    // still up.
    GameObject* panel = GameObject::Find("UI Root/Snapshot");
    ASSERT_NE(panel, nullptr);
    panel->GetComponent<NORVA::Snapshot>()->HandleButton("ButtonClose");
}

// Adds up each comparison as 0 or 1. The number of reports less this count is the number of
// misses, which the failed-phase test uses to know when to stop waiting.
int Goods(const std::vector<std::pair<std::string, Grade>>& reports) {
    int n = 0;
    for (const auto& r : reports) n += r.second == Grade::ePerfect || r.second == Grade::eGood;
    return n;
}

TEST(TrainingTemplateTest, ThreeRowsInOrder) {
    const auto& rows = TrainingTemplate::Dic();
    ASSERT_EQ(rows.Count(), 3u);
    // Place and key are two ways in: At() takes a row by its position, Tem() by its key, with null
    // for a key that has no row.
    EXPECT_EQ(rows.At(0).key, "Training_0");
    EXPECT_EQ(rows.At(2).key, "Training_2");
    EXPECT_EQ(TrainingTemplate::Tem("Training_1")->TouchNodeIntervalRange, "0.5,0.7");
    EXPECT_EQ(TrainingTemplate::Tem("Training_3"), nullptr);
}

TEST_F(TrainingSceneTest, SetUpTakesTheManagerTheHorseAndMultiTouch) {
    ASSERT_NE(LoadScene(), nullptr);
    ASSERT_NE(mPage->GetTouchNodeManager(), nullptr);
    ASSERT_NE(mPage->GetHorseAnimator(), nullptr);
    GameObject* horse = mPage->GetHorseAnimator()->GetGameObject();
    EXPECT_NE(horse->GetComponent<NORVA::HorseRole>(), nullptr);
    EXPECT_NE(NORVA::PlayerCoins::Instance(), nullptr);
    for (engine::UICamera* cam : GameObject::FindObjectsOfType<engine::UICamera>(true))
        EXPECT_TRUE(cam->GetAllowMultiTouch());
    EXPECT_FALSE(NextButton()->ActiveSelf());
    EXPECT_NE(GameObject::Find("Training_0"), nullptr) << "no level popup once loaded";
    // The manager's stage counts from 0, while the animator's kTrainingType counts from 1, so
    // phase one is stage 0 with training type 1.
    EXPECT_EQ(mPage->GetTouchNodeManager()->GetStage(), 0);
}

TEST_F(TrainingSceneTest, EachLevelLoadsItsRow) {
    ASSERT_NE(LoadScene(), nullptr);
    struct Case {
        int level, single, dbl;
        float min, max;
        int right, wrong;
        float heart;
    };
    // The heart's value is 1 / (3 phases x right taps per phase): 3 x 5 = 15, 3 x 7 = 21 and 3 x
    // 10 = 30. The single and double shares of each row add up to 100.
    for (const Case c : {Case{0, 70, 30, 0.7f, 1.0f, 5, 5, 1.0f / 15}, Case{1, 50, 50, 0.5f, 0.7f, 7, 4, 1.0f / 21},
                         Case{2, 30, 70, 0.3f, 0.5f, 10, 3, 1.0f / 30}}) {
        // The same page takes the three rows one after another, so each load has to replace every
        // value the row before it left behind.
        mPage->LoadConfig(c.level);
        NORVA::TouchNodeManager* m = mPage->GetTouchNodeManager();
        EXPECT_EQ(m->spawnSingleProbability, c.single) << c.level;
        EXPECT_EQ(m->spawnDoubleProbability, c.dbl) << c.level;
        EXPECT_FLOAT_EQ(m->spawnTouchNodeIntervalRange.x, c.min) << c.level;
        EXPECT_FLOAT_EQ(m->spawnTouchNodeIntervalRange.y, c.max) << c.level;
        EXPECT_EQ(mPage->GetPhasesRightTotal(), c.right) << c.level;
        EXPECT_EQ(mPage->GetPhasesWrongTotal(), c.wrong) << c.level;
        EXPECT_NEAR(mPage->GetEachProgressIntegral(), c.heart, 1e-6f) << c.level;
    }
}

TEST_F(TrainingSceneTest, CloseChoosesTheEasiestLevelAndTheHelpStartsPhaseOne) {
    // Sound starts are compared with a count taken beforehand, so starts from before this point
    // cannot disturb the result.
    const int chosen = AudioMixer::CountStarts("princess_034");
    ASSERT_NE(StartTraining("Close", "Close"), nullptr);
    // Five right taps belong to level 0 alone (the others need 7 and 10), so this shows which
    // level the close button chose.
    EXPECT_EQ(mPage->GetPhasesRightTotal(), 5);
    EXPECT_EQ(AudioMixer::CountStarts("princess_034"), chosen + 1);
    EXPECT_EQ(GameObject::Find("TrainingLevelDialog"), nullptr);
    EXPECT_EQ(GameObject::Find("TrainingHelpDialog"), nullptr);
    EXPECT_EQ(Param(P006HorseAnimator::kTrainingType), 1);
    // Progress stays at 2 while a phase takes taps and goes to 4 once the phase is complete; the
    // tests below read it in both places.
    EXPECT_EQ(Param(P006HorseAnimator::kProgress), 2);
    EXPECT_TRUE(mPage->GetTouchNodeManager()->GetTouchNodeManagerEnable());
}

// The bar gains the heart's value + 0.2 for every good tap: full at the 4th
// good tap at level 0 and at the 5th at levels 1 and 2; Next, its particles
// and its sound come once.
TEST_F(TrainingSceneTest, NextShowsOnceWhenTheBarIsFull) {
    struct Case {
        const char* button;
        int tapsToFull;
    };
    // Level 0: 1/15 + 0.2 = 0.267 a tap, so 0.8 after three and 1.07 after four. Level 1: 1/21 +
    // 0.2 = 0.248, so 0.99 after four, just short, and 1.24 after five. Level 2: 1/30 + 0.2 =
    // 0.233, so 0.93 after four and 1.17 after five.
    const Case cases[] = {{"Training_0", 4}, {"Training_1", 5}, {"Training_2", 5}};
    for (const Case& c : cases) {
        // Comparing addresses picks out the first row, for which the framework has already run
        // SetUp; it also runs the TearDown after the last row. The fixture's own members, such as
        // mReports, keep their contents from row to row.
        if (&c != cases) {  // a fresh engine and store for every level
            TearDown();
            SetUp();
        }
        OnlySingles();
        ASSERT_NE(StartTraining(c.button), nullptr) << c.button;
        const int full = AudioMixer::CountStarts("P006_004");
        // Six taps go past the full bar at every level, so that a second showing or a second sound
        // would be caught. At level 0 the fifth tap completes phase one and the sixth falls in
        // phase two.
        for (int tap = 1; tap <= 6; ++tap) {
            ASSERT_TRUE(TapNextIcon()) << c.button << " tap " << tap;
            StepSeconds(1.8f);  // the heart's flight and the bar's move
            EXPECT_EQ(NextButton()->ActiveSelf(), tap >= c.tapsToFull) << c.button << " tap " << tap;
        }
        EXPECT_EQ(AudioMixer::CountStarts("P006_004"), full + 1) << c.button;
        EXPECT_EQ(engine::Debug::CountContaining(engine::LogLevel::Warning, "Particles:end"), 0);
        ASSERT_FALSE(mReports.empty());
    }
}

// Each grade shows its text where the node was, and the text goes by itself.
TEST_F(TrainingSceneTest, GradeTextsShowAndGo) {
    OnlySingles();
    ASSERT_NE(StartTraining("Training_0"), nullptr);
    ASSERT_TRUE(TapNextIcon());
    auto effects = GameObject::FindObjectsOfType<NORVA::TouchGradeEffect>();
    ASSERT_EQ(effects.size(), 1u);
    auto* label = effects[0]->GetComponentInChildren<engine::UILabel>();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->GetText(), "Good");
    StepSeconds(1.0f);
    EXPECT_TRUE(GameObject::FindObjectsOfType<NORVA::TouchGradeEffect>().empty()) << "grade texts pile up";
    // A miss shows its own text.
    for (int i = 0; i < 60 * 6 && mReports.back().second != Grade::eMiss; ++i) Steps(1);
    // The loop above gives up after 6 s (360 frames), so this tells a real miss from a timeout. It
    // stops in the very frame of the miss, while the text is still up.
    ASSERT_EQ(mReports.back().second, Grade::eMiss);
    effects = GameObject::FindObjectsOfType<NORVA::TouchGradeEffect>();
    ASSERT_EQ(effects.size(), 1u);
    EXPECT_EQ(effects[0]->GetComponentInChildren<engine::UILabel>()->GetText(), "Miss");
}

TEST_F(TrainingSceneTest, WithoutNextTheFullBarPlaysItsSoundOnce) {
    OnlySingles();
    ASSERT_NE(StartTraining("Training_0"), nullptr);
    // Destroyed at once, not at the end of the frame, so the page is already without its button
    // when the first tap's heart arrives.
    engine::Object::DestroyImmediate(NextButton());
    const int full = AudioMixer::CountStarts("P006_004");
    for (int tap = 1; tap <= 6; ++tap) {
        ASSERT_TRUE(TapNextIcon());
        StepSeconds(1.8f);
    }
    EXPECT_EQ(AudioMixer::CountStarts("P006_004"), full + 1);
}

TEST_F(TrainingSceneTest, AFailedPhaseKeepsTheRightCount) {
    OnlySingles();
    ASSERT_NE(StartTraining("Training_0"), nullptr);
    for (int tap = 0; tap < 3; ++tap) {
        ASSERT_TRUE(TapNextIcon());
        StepSeconds(0.3f);
    }
    // Three of the five right taps that level 0 asks for, so the phase is still open and Progress
    // still at 2.
    EXPECT_EQ(mPage->GetTouchRightCount(), 3);
    EXPECT_EQ(Param(P006HorseAnimator::kProgress), 2);
    // Nothing tapped: every node a miss until the fifth fails the phase.
    for (int i = 0; i < 60 * 30 && Goods(mReports) + 5 > static_cast<int>(mReports.size()); ++i) Steps(1);
    // The loop runs while fewer than five reports are misses: with 3 good taps, 3 + 5 > 7 goes on
    // and 3 + 5 > 8 stops. Eight reports therefore mean five misses and not the 30 s limit.
    ASSERT_EQ(mReports.size(), 8u);
    EXPECT_EQ(mPage->GetTouchWrongCount(), 5);
    EXPECT_FALSE(mPage->GetTouchNodeManager()->GetTouchNodeManagerEnable());
    // The failure reaches the horse through its animator, which needs a frame or so to start the
    // change; HorseIn also accepts the state being entered.
    Steps(2);
    EXPECT_TRUE(HorseIn(P006HorseAnimator::kStandLose));
    StepSeconds(2.0f);  // the lose state, then the phase again
    EXPECT_TRUE(HorseIn(P006HorseAnimator::kStandStay));
    EXPECT_EQ(mPage->GetTouchWrongCount(), 0);
    // Only the wrong count starts afresh with the repeated phase. The three right taps stand, so
    // two more make up the five.
    EXPECT_EQ(mPage->GetTouchRightCount(), 3);
    const int completed = AudioMixer::CountStarts("princess_035");
    for (int tap = 0; tap < 2; ++tap) ASSERT_TRUE(TapNextIcon());
    EXPECT_EQ(Param(P006HorseAnimator::kProgress), 4);
    EXPECT_EQ(AudioMixer::CountStarts("princess_035"), completed + 1);
}

// The second half of a double node after its first half completed the
// phase still counts: a heart of 0, one past the total, "Progress" 4 and the
// phase's sound again.
TEST_F(TrainingSceneTest, ADoubleNodesSecondHalfAfterTheCompletedPhaseStillCounts) {
    OnlySingles();
    ASSERT_NE(StartTraining("Training_0"), nullptr);
    for (int tap = 0; tap < 3; ++tap) ASSERT_TRUE(TapNextIcon());
    mRandom.Clear();  // the 4th node is drawn already; from the 5th on every node is double
    // A drawn 0 gives a single node and a 99 a double one, being at the two ends of level 0's 70
    // to 30 split.
    for (int i = 0; i < 50; ++i) mRandom.PushInt(99);
    ASSERT_TRUE(TapNextIcon());
    // Taken before the fifth right tap, the one that completes the phase, so that its sound is the
    // single start counted below.
    const int completed = AudioMixer::CountStarts("princess_035");
    ASSERT_TRUE(TapNextIcon());
    ASSERT_EQ(mReports.back().first, "TouchIcon_0");
    EXPECT_EQ(mPage->GetTouchRightCount(), 5);
    EXPECT_EQ(Param(P006HorseAnimator::kProgress), 4);
    EXPECT_FALSE(mPage->GetTouchNodeManager()->GetTouchNodeManagerEnable());
    // The wait is kept far below level 0's shortest interval of 0.7 s, so the icon tapped can only
    // be the other half of the same node, not one of a new node.
    ASSERT_TRUE(TapNextIcon(0.1f));
    EXPECT_EQ(mReports.back().first, "TouchIcon_1");
    EXPECT_EQ(mPage->GetTouchRightCount(), 6);
    EXPECT_EQ(Param(P006HorseAnimator::kProgress), 4);
    // Asked for again; the sound's own exclusion keeps the one still playing.
    EXPECT_EQ(AudioMixer::CountStarts("princess_035"), completed + 1);
    // Just the hearts that still exist are found. Those of the first three taps are gone by now,
    // which leaves the fourth, the fifth and the one worth 0.
    std::vector<float> values;
    for (NORVA::FlyHeart* heart : GameObject::FindObjectsOfType<NORVA::FlyHeart>()) values.push_back(heart->mValue);
    EXPECT_EQ(std::count(values.begin(), values.end(), 0.0f), 1) << "the second half's heart is worth 0";
    EXPECT_EQ(std::count_if(values.begin(), values.end(), [](float v) { return v > 0.0f; }), 2)
        << "the 4th and 5th taps' hearts";
}

TEST_F(TrainingSceneTest, AfterTheThirdPhaseNothingStarts) {
    OnlySingles();
    ASSERT_NE(StartTraining("Training_0"), nullptr);
    const char* stays[] = {"aniStandStay", "aniHoofStay", "aniLoopStay"};
    for (int phase = 0; phase < 3; ++phase) {
        EXPECT_TRUE(HorseIn(stays[phase])) << phase;
        EXPECT_EQ(mPage->GetTouchNodeManager()->GetStage(), phase);
        // The wait is longer than the usual 3 s because the first node of a phase comes only after
        // the horse has changed its state and the interval has run.
        for (int tap = 0; tap < 5; ++tap) ASSERT_TRUE(TapNextIcon(6.0f)) << "phase " << phase << " tap " << tap;
        EXPECT_EQ(Param(P006HorseAnimator::kProgress), 4);
        StepSeconds(3.0f);  // "aniHappy", then the next phase
    }
    // One past the last phase: types 1 to 3 are the phases, and 4 leaves the horse with none to go
    // on to.
    EXPECT_EQ(Param(P006HorseAnimator::kTrainingType), 4);
    EXPECT_FALSE(mPage->GetTouchNodeManager()->GetTouchNodeManagerEnable());
    const size_t reports = mReports.size();
    StepSeconds(6.0f);
    // A node left alone reports a miss, so an unchanged count over 6 s also rules out a node that
    // came and went unseen.
    EXPECT_EQ(mReports.size(), reports);
    EXPECT_EQ(GameObject::Find("TouchIcon"), nullptr);
    EXPECT_FLOAT_EQ(mPage->GetHorseAnimator()->GetAnimator()->GetLayerWeight(1), 0.0f);
}

// Leaving with a node live and hearts in flight: nothing reaches the gone
// page, manager or nodes afterwards.
TEST_F(TrainingSceneTest, LeavingMidPhaseLeavesNothingBehind) {
    OnlySingles();
    ASSERT_NE(StartTraining("Training_0"), nullptr);
    ASSERT_TRUE(TapNextIcon());
    StepSeconds(1.0f);  // the next node is up, the heart still flies
    ASSERT_NE(GameObject::Find("TouchIcon"), nullptr);
    // Scenes are loaded by name, so the target has to be registered first. One empty object is
    // enough to replace the training scene.
    engine::SceneManager::RegisterSceneJson("Elsewhere", nlohmann::json::parse(R"({"objects": [{"name": "x"}]})"));
    engine::SceneManager::LoadScene("Elsewhere");
    StepSeconds(5.0f);
    // Looked up by type, since mPage still holds the address of the page that went with the scene
    // and must not be used from here on.
    EXPECT_EQ(GameObject::FindObjectOfType<NORVA::P006Scene>(), nullptr);
    EXPECT_EQ(GameObject::Find("TouchIcon"), nullptr);
}

TEST_F(TrainingSceneTest, NextRequestsAnInterstitialAndTheBath) {
    ASSERT_NE(LoadScene(), nullptr);
    // Called directly, as the button stays hidden until the bar is full. The fixture's handler
    // only records the request, so no other scene is loaded.
    mPage->OnClickNextBtn();
    ASSERT_EQ(mRequests.size(), 1u);
    EXPECT_EQ(mRequests[0], "P003 via LoadingScene");
}

// ---- photo ---------------------------------------------------------------------------------

TEST_F(TrainingSceneTest, APhotoFreezesTheHorseAndTheNodesUntilItCloses) {
    OnlySingles();
    ASSERT_NE(StartTraining("Training_0"), nullptr);
    // Level 0 waits 1.0 s at most before a node, so one is up by now and its halo is shrinking.
    StepSeconds(1.1f);
    auto* node = mPage->GetTouchNodeManager()->GetGameObject()->GetComponentInChildren<NORVA::SingleTouchNode>();
    ASSERT_NE(node, nullptr);
    engine::Animator* horse = mPage->GetHorseAnimator()->GetAnimator();
    mPage->DoSnapshot();
    // The freeze comes 0.3 s after the request: 0.25 s is just before it, and the further 0.1 s
    // below makes 0.35 s, just after.
    StepSeconds(0.25f);
    EXPECT_FLOAT_EQ(horse->GetSpeed(), 1.0f) << "frozen before the view shows";
    StepSeconds(0.1f);
    EXPECT_FLOAT_EQ(horse->GetSpeed(), 0.0f);
    const float halo = node->GetHalo()->GetLocalScale().x;
    StepSeconds(0.5f);
    EXPECT_FLOAT_EQ(node->GetHalo()->GetLocalScale().x, halo);
    ClosePhoto();
    // Read without a step in between: closing has to give the horse its speed back at once, not a
    // frame later.
    EXPECT_FLOAT_EQ(horse->GetSpeed(), 1.0f);
    StepSeconds(0.2f);
    // The halo shrinks as the node ages, so a smaller scale shows that the node goes on from where
    // it was held.
    EXPECT_LT(node->GetHalo()->GetLocalScale().x, halo);
}

TEST_F(TrainingSceneTest, APhotoClosedSoonOrNeverShownFreezesNothing) {
    ASSERT_NE(StartTraining("Training_0"), nullptr);
    engine::Animator* horse = mPage->GetHorseAnimator()->GetAnimator();
    mPage->DoSnapshot();
    // Closed at 0.1 s, before the freeze is due. The 0.5 s that follow run past the 0.3 s mark,
    // where a freeze not called off would take hold.
    StepSeconds(0.1f);
    ClosePhoto();
    StepSeconds(0.5f);
    EXPECT_FLOAT_EQ(horse->GetSpeed(), 1.0f) << "a close within 0.3 s left the freeze pending";

    // Without its view a photo is never closed: it must not freeze.
    engine::Object::DestroyImmediate(NORVA::NVSnapshot::Current()->GetGameObject());
    ASSERT_EQ(NORVA::NVSnapshot::Current(), nullptr);
    mPage->DoSnapshot();
    StepSeconds(0.5f);
    EXPECT_FLOAT_EQ(horse->GetSpeed(), 1.0f);
}

}  // namespace
}  // namespace p006test
