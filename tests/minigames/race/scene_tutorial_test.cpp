// The first race: buttons hidden and the gauge still until three prompts
// have been answered with the asked swipe; the tutorial and race-gate flags.
#include <cmath>

#include "tests/minigames/race/scene_test_support.h"

namespace racescenetest {
namespace {

using NORVA::E_ControllerType;

class RaceTutorialTest : public RaceSceneTest {
protected:
    static engine::GameObject* Arrow(const std::string& name) {
        return NORVA::QDUtils::FindGameObjectByName(Race()->newbieTutorialUIRoot.Get(), name);
    }
    static int ActiveArrows() {
        int n = 0;
        for (const char* name : {"right", "left", "up"}) n += Arrow(name)->ActiveSelf() ? 1 : 0;
        return n;
    }
    static void Prompt(E_ControllerType direction) { Player()->onIntelligentTip.Invoke(Player(), direction); }
    static bool ButtonsShown() { return Find("PauseBtn")->ActiveSelf() && Find("CameraBtn")->ActiveSelf(); }
};

TEST_F(RaceTutorialTest, ThreePromptsThenTheNormalRace) {
    OpenScene(true);
    // The prompts are raised by hand here, not by obstacles the track lays.
    Player()->SetIntelligentModuleEnable(false);
    Seconds(3.2f);
    ASSERT_TRUE(Page()->IsNewbieTutorial());
    EXPECT_FALSE(ButtonsShown());
    EXPECT_TRUE(PlayerRunning());

    // No prompt yet: swipes do nothing; the gauge does not drain (the
    // horse may hit obstacles of the track, which cost 10 each).
    Swipe({60, 0});
    EXPECT_EQ(Player()->GetCurSplinePathIndex(), 1);
    Seconds(2.0f);
    EXPECT_FALSE(Gauge()->IsReducing());
    EXPECT_NEAR(std::fmod(Gauge()->GetCurEnergyValue() + 0.001f, 10.0f), 0.0f, 0.01f);

    // An obstacle costs energy, and its animation does not start the draining.
    const float energy = Gauge()->GetCurEnergyValue();
    Report(NORVA::E_RunnerColliderEvent::eJumpObstacle);
    Seconds(0.3f);
    EXPECT_NEAR(Gauge()->GetCurEnergyValue(), energy - 10.0f, 0.01f);
    EXPECT_FALSE(Gauge()->IsReducing());

    // A prompt stops the horse and shows its arrow; only its direction counts.
    Prompt(E_ControllerType::eRight);
    EXPECT_FALSE(PlayerRunning());
    EXPECT_TRUE(Arrow("right")->ActiveSelf());
    EXPECT_EQ(ActiveArrows(), 1);
    Swipe({-60, 0});
    Swipe({0, 80});
    EXPECT_EQ(Player()->GetCurSplinePathIndex(), 1);
    EXPECT_FALSE(PlayerRunning());
    Swipe({60, 0});
    EXPECT_EQ(Player()->GetCurSplinePathIndex(), 2);
    EXPECT_TRUE(PlayerRunning());
    EXPECT_EQ(ActiveArrows(), 0);
    EXPECT_FALSE(Controller()->IsControllerEnable());
    EXPECT_EQ(Race()->GetNewbieTutorialCount(), 1);

    Seconds(0.6f);
    Prompt(E_ControllerType::eUp);
    EXPECT_TRUE(Arrow("up")->ActiveSelf());
    Swipe({0, 80});
    EXPECT_TRUE(PlayerRunning());
    EXPECT_EQ(Race()->GetNewbieTutorialCount(), 2);
    EXPECT_TRUE(Page()->IsNewbieTutorial());
    EXPECT_FALSE(ButtonsShown());

    Prompt(E_ControllerType::eLeft);
    Swipe({-60, 0});
    EXPECT_EQ(Player()->GetCurSplinePathIndex(), 1);
    EXPECT_EQ(Race()->GetNewbieTutorialCount(), 3);

    // The third answer ends the tutorial.
    EXPECT_FALSE(Page()->IsNewbieTutorial());
    EXPECT_FALSE(Race()->isNewbieTutorial());
    EXPECT_FALSE(Player()->isNewbieTutorial());
    EXPECT_FALSE(Player()->GetIntelligentModule()->GetGameObject()->ActiveSelf());
    EXPECT_TRUE(ButtonsShown());
    EXPECT_TRUE(Controller()->IsControllerEnable());
    EXPECT_TRUE(Gauge()->IsReducing());
    const float before = Gauge()->GetCurEnergyValue();
    Seconds(1.0f);
    EXPECT_NEAR(Gauge()->GetCurEnergyValue(), before - 1.0f, 0.05f);
    Seconds(0.6f);
    Swipe({60, 0});
    EXPECT_EQ(Player()->GetCurSplinePathIndex(), 2);
}

TEST_F(RaceTutorialTest, NoArrowForNoDirection) {
    OpenAndStart(true);
    Race()->ShowNewbieTutorialArrow(E_ControllerType::eNone);
    EXPECT_EQ(ActiveArrows(), 0);
    Race()->HideNewbieTutorialArrow();  // none active: nothing happens
    EXPECT_EQ(ActiveArrows(), 0);
}

TEST_F(RaceTutorialTest, LeavingTheFirstRaceEarlyEndsTheTutorial) {
    OpenScene(true);
    ASSERT_TRUE(Page()->IsNewbieTutorial());
    LeaveScene();
    EXPECT_FALSE(Progress()->GetRaceNewbieTutorial());
}

TEST_F(RaceTutorialTest, ReturningVisitHasButtonsAndDrains) {
    OpenAndStart(false);
    EXPECT_TRUE(ButtonsShown());
    EXPECT_TRUE(Gauge()->IsReducing());
    EXPECT_FALSE(Player()->GetIntelligentModule()->GetGameObject()->ActiveSelf());
}

TEST_F(RaceTutorialTest, TheRaceGateIsClearedOnLoad) {
    Progress()->SetRaceNeedScene(5);
    OpenScene();
    EXPECT_EQ(Progress()->GetRaceNeedScene(), 0);
}

}  // namespace
}  // namespace racescenetest
