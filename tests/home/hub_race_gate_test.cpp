#include <set>
#include <string>
#include <vector>

#include "engine/anim/SkeletonAnimation.h"
#include "hub_fixture.h"
#include "shell/dialogs/SceneTipDialog.h"

using namespace hubtest;
using NORVA::MainScene;
using NORVA::PageNumber;
using NORVA::SceneTipDialog;

namespace {

class HubRaceGateTest : public HubTest {
protected:
    void SetUp() override {
        HubTest::SetUp();
        Progress()->DisenableFirstRunMiniGame();  // no tutorial: every building reacts
    }
    // The page of the scene tip now showing, or None.
    static PageNumber TipPage() {
        SceneTipDialog* tip = SceneTipDialog::GetInstance();
        return tip ? tip->nextMiniGame : PageNumber::None;
    }
};

TEST_F(HubRaceGateTest, CandidatesLeaveOutThePageDrawnLastInThisRun) {
    struct Case {
        int saved;
        std::vector<int> candidates;
    };
    const Case cases[] = {{0, {4, 5, 6, 7, 9}}, {5, {4, 6, 7, 9}}, {9, {4, 5, 6, 7}}, {3, {4, 5, 6, 7, 9}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.saved);
        TearDown();
        SetUp();
        Progress()->g_SaveRaceNeedScene = c.saved;
        MainScene* page = Load();
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(page->mRandomSceneList, c.candidates);
    }
}

// "RaceNeedScene" 0: a page is drawn from all candidates but the last, saved
// at once and kept for this run; the tip names it and the gate idles again.
TEST_F(HubRaceGateTest, DrawNeverYieldsTheLastCandidate) {
    struct Case {
        int saved;     // g_SaveRaceNeedScene before the visit
        uint32_t raw;  // the scripted integer draw
        int expected;  // the page drawn
    };
    const Case cases[] = {
        {5, 0, 4}, {5, 1, 6}, {5, 2, 7}, {5, 3, 4},             // 4, 6, 7 and never 9
        {0, 0, 4}, {0, 1, 5}, {0, 2, 6}, {0, 3, 7}, {0, 4, 4},  // 4 to 7 and never 9
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.saved) + " / " + std::to_string(c.raw));
        TearDown();
        SetUp();
        Progress()->SetRaceNeedScene(0);
        Progress()->g_SaveRaceNeedScene = c.saved;
        ASSERT_NE(Load(), nullptr);
        ShowLeftEnd();
        TapObject(Building("007"));
        RunSeconds(0.5);  // the draw comes at the end of the bounce
        mRandom.Clear();
        mRandom.PushInt(c.raw);
        RunSeconds(0.5);
        EXPECT_EQ(mRandom.PendingInts(), 0u);
        EXPECT_EQ(Progress()->GetRaceNeedScene(), c.expected);
        EXPECT_EQ(engine::PlayerPrefs::GetInt("RaceNeedScene", -1), c.expected);
        EXPECT_EQ(Progress()->g_SaveRaceNeedScene, c.expected);
        EXPECT_EQ(TipPage(), static_cast<PageNumber>(c.expected));
        EXPECT_EQ(Building("007")->GetComponent<engine::SkeletonAnimation>()->GetAnimationName(),
                  MainScene::kIdleAnimation);
        EXPECT_TRUE(mRequests.empty());
    }
}

TEST_F(HubRaceGateTest, GateByItsStoredValue) {
    struct Case {
        int stored;  // -1: never saved (default 5)
        PageNumber tip;
        std::vector<std::string> requests;
    };
    const Case cases[] = {
        {-1, PageNumber::P002, {}},
        {6, PageNumber::P003, {}},
        {1, PageNumber::None, {"P007 via LoadingScene"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        TearDown();
        SetUp();
        if (c.stored >= 0) Progress()->SetRaceNeedScene(c.stored);
        ASSERT_NE(Load(), nullptr);
        ShowLeftEnd();
        mRandom.Clear();
        TapObject(Building("007"));
        RunSeconds(0.7);  // still bouncing: nothing yet
        EXPECT_TRUE(mRequests.empty());
        EXPECT_EQ(TipPage(), PageNumber::None);
        RunSeconds(0.3);
        EXPECT_EQ(TipPage(), c.tip);
        EXPECT_EQ(mRequests, c.requests);
        // No draw happened: the gate keeps its value.
        EXPECT_EQ(Progress()->GetRaceNeedScene(), c.stored >= 0 ? c.stored : 5);
    }
}

}  // namespace
