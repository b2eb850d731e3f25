#include <string>
#include <vector>

#include "engine/anim/SkeletonAnimation.h"
#include "engine/audio/AudioMixer.h"
#include "engine/runtime/Input.h"
#include "hub_fixture.h"

using namespace hubtest;
using NORVA::MainScene;

namespace {

class HubBuildingsTest : public HubTest {
protected:
    void SetUp() override {
        HubTest::SetUp();
        Progress()->DisenableFirstRunMiniGame();
    }
};

TEST_F(HubBuildingsTest, EachBuildingOpensItsSceneAfterTheBounce) {
    for (const char* name : {"001", "002", "003", "004", "005", "006"}) {
        SCOPED_TRACE(name);
        TearDown();
        SetUp();
        ASSERT_NE(Load(), nullptr);
        if (std::string(name) >= "005") ShowLeftEnd();
        TapBuilding(name);
        EXPECT_EQ(mRequests, std::vector<std::string>{std::string("P") + name + " via LoadingScene"});
    }
}

// The tap locks the building for its 0.8 s bounce (scale x - 0.5 and back in
// 0.15 s each, then a 0.5 s pause), so a second tap inside it is not received.
TEST_F(HubBuildingsTest, SecondTapDuringTheBounceIsIgnored) {
    ASSERT_NE(Load(), nullptr);
    engine::GameObject* building = Building("003");
    ASSERT_NE(building, nullptr);
    auto* skeleton = building->GetComponent<engine::SkeletonAnimation>();
    EXPECT_EQ(skeleton->GetAnimationName(), MainScene::kIdleAnimation);
    const float x = building->GetTransform()->GetLocalScale().x;
    const double start = engine::Time::TimeAsDouble();

    TapObject(building);
    EXPECT_FALSE(ColliderOn(building));
    EXPECT_EQ(skeleton->GetAnimationName(), MainScene::kClickAnimation);
    EXPECT_TRUE(skeleton->GetLoop());
    EXPECT_EQ(engine::AudioMixer::CountStarts("Particles_choice"), 1);
    RunSeconds(0.15 - (engine::Time::TimeAsDouble() - start));
    EXPECT_NEAR(building->GetTransform()->GetLocalScale().x, x - 0.5f, 0.05f);
    EXPECT_NEAR(building->GetTransform()->GetLocalScale().y, x - 0.5f, 0.05f);

    TapObject(building);  // inside the bounce: the collider is off
    EXPECT_EQ(engine::AudioMixer::CountStarts("Particles_choice"), 1);
    RunSeconds(0.6);
    EXPECT_FALSE(ColliderOn(building));
    EXPECT_TRUE(mRequests.empty());
    RunSeconds(0.2);
    EXPECT_EQ(mRequests, std::vector<std::string>{"P003 via LoadingScene"});
    EXPECT_TRUE(ColliderOn(building));
    EXPECT_FLOAT_EQ(building->GetTransform()->GetLocalScale().x, x);
    RunSeconds(2.0);
    EXPECT_EQ(mRequests.size(), 1u);
}

// A building whose scene is not in the build list is refused once in the log
// and leaves the hub usable: the next building still opens its scene.
TEST_F(HubBuildingsTest, RefusedBuildingLeavesTheHubUsable) {
    NORVA::PBase::SetSceneChangeHandler({});
    engine::SceneManager::SetBuildScenes({"Main", "LoadingScene", "LoadingBlankScene", "P002"});
    ASSERT_NE(Load(), nullptr);
    engine::Debug::ClearCapture();
    TapBuilding("003");
    EXPECT_EQ(engine::Debug::CountContaining("'P003'"), 1);
    EXPECT_FALSE(mPage->GetEventMaskObject()->ActiveSelf());
    TapBuilding("002");
    RunSeconds(3.0);
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name, "P002");
}

TEST_F(HubBuildingsTest, BackKeyLeadsToTheTitlePage) {
    ASSERT_NE(Load(), nullptr);
    engine::Input::TapKey(engine::KeyCode::Escape);
    RunSeconds(0.1);
    EXPECT_EQ(mRequests, std::vector<std::string>{"MainPage via LoadingScene"});
}

}  // namespace
