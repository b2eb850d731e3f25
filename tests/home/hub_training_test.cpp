// The training scene is reached from the hub: its building "006", and the race
// gate's scene tip when the gate waits for page 7.
#include <string>

#include "engine/scene/InputScript.h"
#include "engine/scene/SceneManager.h"
#include "hub_fixture.h"
#include "shell/dialogs/SceneTipDialog.h"

using namespace hubtest;

namespace {

class HubTrainingTest : public HubTest {
protected:
    void SetUp() override {
        HubTest::SetUp();
        Progress()->DisenableFirstRunMiniGame();
        // The game's own build list and a real scene change.
        ASSERT_TRUE(engine::SceneManager::SetBuildFile(DataCopy::Path() / "build.json"));
        NORVA::PBase::SetSceneChangeHandler({});
    }
    static std::string Active() { return engine::SceneManager::GetActiveScene().name; }
};

TEST_F(HubTrainingTest, BuildingOpensTheTraining) {
    EXPECT_EQ(engine::SceneManager::GetBuildIndex("P006"), 7);
    EXPECT_EQ(engine::SceneManager::GetBuildIndex("P007"), 8);
    ASSERT_NE(Load(), nullptr);
    ShowLeftEnd();
    TapBuilding("006");
    RunSeconds(3.0);
    EXPECT_EQ(Active(), "P006");
}

TEST_F(HubTrainingTest, TheRaceGatesTipForPageSevenLeadsToTheTraining) {
    Progress()->SetRaceNeedScene(static_cast<int>(NORVA::PageNumber::P006));
    ASSERT_NE(Load(), nullptr);
    ShowLeftEnd();
    TapBuilding("007");
    NORVA::SceneTipDialog* tip = NORVA::SceneTipDialog::GetInstance();
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(tip->nextMiniGame, NORVA::PageNumber::P006);
    RunSeconds(1.0);
    engine::GameObject* yes = engine::GameObject::Find("YesBtn");
    ASSERT_NE(yes, nullptr);
    uitest::Tap(0, engine::InputScript::ScreenPositionOf(yes));  // through the UI camera
    RunSeconds(3.0);
    EXPECT_EQ(Active(), "P006");
}

}  // namespace
