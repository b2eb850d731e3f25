// The race as set up: lanes, scenery, the countdown and the backdrop.
#include "tests/minigames/race/scene_test_support.h"

namespace racescenetest {
namespace {

using RaceSetupTest = RaceSceneTest;

// Checks the scene twice: right after loading, when everything waits, and again once the countdown
// has run out. The play count is set before OpenScene because the backdrop is already chosen when
// loading ends.
TEST_F(RaceSetupTest, LanesSceneryAndCountdown) {
    Progress()->g_P007PlayCount = 0;  // the first ordinary race of a run is on snow
    OpenScene();
    NORVA::RunnerEntityManager* runners = Race()->runnerEntityManager.Get();
    ASSERT_EQ(runners->GetRunnerCount(), 3);
    // One spacing of 3.7 to either side of the middle, in the order of the runners' indices.
    const float lanes[] = {-3.7f, 0.0f, 3.7f};
    for (int i = 0; i < 3; ++i) {
        NORVA::RunnerEntity* r = runners->GetRunnerEntityByIndex(i);
        EXPECT_NEAR(r->GetSplineMotion()->positionOffset.x, lanes[i], 1e-4f) << i;
        EXPECT_FLOAT_EQ(r->GetRunnerSpace(), 3.7f);
        EXPECT_NE(r->GetSplineMotion()->spline.Get(), nullptr) << i;
    }
    // The player rides the middle runner, so a lane is free to turn to on both sides.
    EXPECT_EQ(Player(), runners->GetRunnerEntityByIndex(1));
    EXPECT_EQ(Player()->GetCurSplinePathIndex(), 1);

    engine::GameObject* manager = Race()->GetGameObject();
    EXPECT_TRUE(NORVA::QDUtils::FindGameObjectByNameInAllChildren(manager, "Snowfield")->ActiveSelf());
    EXPECT_FALSE(NORVA::QDUtils::FindGameObjectByNameInAllChildren(manager, "Grassland")->ActiveSelf());

    // Counting down: the horses stand, no swipes, no draining.
    EXPECT_TRUE(Countdown()->ActiveSelf());
    EXPECT_FALSE(PlayerRunning());
    EXPECT_FALSE(Controller()->IsControllerEnable());
    EXPECT_FALSE(Gauge()->IsReducing());
    EXPECT_EQ(Page()->GetCoinsLabel()->GetText(), "0");
    // Long enough for the countdown to finish; horses, swipes and energy drain must all have
    // started by then.
    Seconds(3.2f);
    EXPECT_FALSE(Countdown()->ActiveSelf());
    EXPECT_TRUE(PlayerRunning());
    EXPECT_TRUE(Controller()->IsControllerEnable());
    EXPECT_TRUE(Gauge()->IsReducing());
}

// The backdrop follows the camera along z only, so its x and y must keep their starting values.
TEST_F(RaceSetupTest, TheDistantViewKeepsItsDistanceToTheCamera) {
    OpenScene();
    engine::Transform* view = engine::GameObject::Find("DistantView")->GetTransform();
    engine::Transform* camera = Race()->smoothCamera->GetTransform();
    const float distance = view->GetPosition().z - camera->GetPosition().z;
    const engine::Vector3 start = view->GetPosition();
    // 3.2 s for the countdown and 2 s of running.
    Seconds(3.2f + 2.0f);
    // If the camera stood still, the distance would hold trivially and the next check would prove
    // nothing.
    ASSERT_GT(camera->GetPosition().z, 10.0f) << "the camera did not follow the horse";
    EXPECT_NEAR(view->GetPosition().z - camera->GetPosition().z, distance, 1e-3f);
    EXPECT_FLOAT_EQ(view->GetPosition().x, start.x);
    EXPECT_FLOAT_EQ(view->GetPosition().y, start.y);
}

}  // namespace
}  // namespace racescenetest
