#include <string>
#include <vector>

#include "home/SignInManager.h"
#include "hub_fixture.h"
#include "shell/dialogs/SceneTipDialog.h"

using namespace hubtest;
using NORVA::MainScene;
using NORVA::SignInManager;

namespace {

class HubTutorialTest : public HubTest {
protected:
    engine::GameObject* Finger() const {
        return NORVA::QDUtils::FindGameObjectByNameInAllChildren(engine::GameObject::Find(MainScene::kArtName),
                                                                 MainScene::kFingerName);
    }
    // Which of "001".."007" take taps.
    std::vector<bool> Tappable() const {
        std::vector<bool> out;
        for (int n = 1; n <= MainScene::kBuildingCount; ++n)
            out.push_back(ColliderOn(Building("00" + std::to_string(n))));
        return out;
    }
    static inline const std::vector<bool> kAll = {true, true, true, true, true, true, true};
    static inline const std::vector<bool> kOnly002 = {false, true, false, false, false, false, false};
};

// No sign-in due: the tutorial starts on load; only "002" takes taps, the
// finger shows and the gate's page is the horse dress-up.
TEST_F(HubTutorialTest, FirstRunLeavesOnlyTheHorseDressUpTappable) {
    ASSERT_TRUE(Progress()->IsFirstRunMainScene());
    ASSERT_NE(Load(), nullptr);
    EXPECT_FALSE(Progress()->IsFirstRunMainScene());
    EXPECT_TRUE(Progress()->IsFirstRunMiniGame());
    EXPECT_EQ(Tappable(), kOnly002);
    ASSERT_NE(Finger(), nullptr);
    EXPECT_TRUE(Finger()->ActiveSelf());
    EXPECT_EQ(Progress()->g_SaveRaceNeedScene, 5);

    TapBuilding("001");
    TapBuilding("004");
    ShowLeftEnd();
    TapBuilding("007");
    EXPECT_TRUE(mRequests.empty());
    EXPECT_EQ(NORVA::SceneTipDialog::GetInstance(), nullptr);
    mPage->mSceneScrollview->MoveToRight();
    RunSeconds(3.0);
    TapBuilding("002");
    EXPECT_EQ(mRequests, std::vector<std::string>{"P002 via LoadingScene"});
    EXPECT_EQ(Tappable(), kOnly002);  // "002" is tappable again after its bounce
}

// The tutorial repeats on every visit until the horse dress-up has cleared
// its flag; then the hub reacts normally and the finger stays hidden.
TEST_F(HubTutorialTest, AfterTheHorseDressUpTheHubReactsNormally) {
    ASSERT_NE(Load(), nullptr);
    EXPECT_EQ(Tappable(), kOnly002);
    engine::SceneManager::LoadScene("Main");
    RunSeconds(0.2);
    EXPECT_EQ(Tappable(), kOnly002);

    Progress()->DisenableFirstRunMiniGame();
    Progress()->g_SaveRaceNeedScene = 0;
    ASSERT_NE(Load(), nullptr);
    EXPECT_EQ(Tappable(), kAll);
    EXPECT_FALSE(Finger()->ActiveSelf());
    EXPECT_EQ(Progress()->g_SaveRaceNeedScene, 0);
    TapBuilding("001");
    EXPECT_EQ(mRequests, std::vector<std::string>{"P001 via LoadingScene"});
}

// A due sign-in opens its panel on load and holds the tutorial back until
// the panel closes.
TEST_F(HubTutorialTest, SignInOpensOnLoadAndTheTutorialWaitsForItsClose) {
    engine::PlayerPrefs::DeleteKey("SignInfo");
    MainScene* page = Load();
    ASSERT_NE(page, nullptr);
    SignInManager* panel = SignInManager::GetLive();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(page->GetSignInPanel(), panel);
    EXPECT_EQ(Progress()->GetSignInfo(), "2026/3/10_1");
    EXPECT_EQ(Tappable(), kAll);
    EXPECT_FALSE(Finger()->ActiveSelf());

    panel->CloseSignInBtn();
    EXPECT_EQ(Tappable(), kOnly002);
    EXPECT_TRUE(Finger()->ActiveSelf());
    EXPECT_EQ(Progress()->g_SaveRaceNeedScene, 5);
}

TEST_F(HubTutorialTest, SignedInTodayOpensNoPanel) {
    Progress()->DisenableFirstRunMiniGame();
    MainScene* page = Load();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(SignInManager::GetLive(), nullptr);
    EXPECT_EQ(page->GetSignInPanel(), nullptr);
    EXPECT_EQ(Progress()->GetSignInfo(), kSignedToday);
    EXPECT_EQ(Tappable(), kAll);
}

}  // namespace
