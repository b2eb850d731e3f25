/*
 * These tests check how a page is left: by back key, next button, finished game or direct request,
 * along with the music and the race dialog tied to a page. In the first fixture scene requests are
 * only recorded, so the page stays alive and can be questioned afterwards; the second removes that
 * handler and runs the real loading scene. The usual order is to set the ProbeMiniPage statics,
 * create the page, step 0.2 s until it is loaded and then act. Restart() separates the cases of a
 * loop.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/runtime/Debug.h"
#include "engine/runtime/Input.h"
#include "engine/runtime/Player.h"
#include "engine/runtime/Time.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIWidget.h"
#include "framework/progress/GameProgressData.h"
#include "framework/QDUtils.h"
#include "shell/loading/LoadingScene.h"
#include "shell/dialogs/SceneTipDialog.h"
#include "shell/page_test_support.h"

using engine::GameObject;
using engine::Input;
using engine::KeyCode;
using engine::Player;
using NORVA::GameProgressData;
using NORVA::LoadingScene;
using NORVA::PageNumber;
using NORVA::PBase;
using NORVA::PMiniGame;
using NORVA::QDUtils;
using namespace pagetest;

namespace {

using Steps = std::vector<std::string>;

class PageNavigationTest : public PageTest {
protected:
    // An inactive "NextSceneBtn" (a button) somewhere under "UI Root".
    GameObject* AddNextButton() {
        GameObject* holder = GameObject::Create("TopRight", mScene.root->GetTransform());
        engine::UIWidget* w = uitest::AddTouchWidget(holder, "NextSceneBtn", {300, 200}, 120, 120, 10);
        w->GetGameObject()->AddComponent<engine::UIButton>();
        // The page has to find the button by name even though it is inactive, since it stays
        // hidden until ShowNextButton.
        w->GetGameObject()->SetActive(false);
        return w->GetGameObject();
    }
    static void ClickNext(GameObject* button) {
        auto* ui = button->GetComponent<engine::UIButton>();
        // Running the delegates directly skips touch handling, so the click works on a hidden
        // button and regardless of the touch mask.
        engine::EventDelegate::Execute(ui->onClick);
    }
};

TEST_F(PageNavigationTest, BackKeyActsPerPage) {
    struct Case {
        PageNumber page;
        const char* request;  // "" for none
        bool confirmQuit;
    };
    // The numbered game pages go back to Main, while Main and the title video go back to MainPage.
    // MainPage has nowhere further to go and asks the platform to confirm quitting. The last two
    // pages ignore the key.
    const Case cases[] = {
        {PageNumber::TitleVideo, "MainPage", false},
        {PageNumber::Main, "MainPage", false},
        {PageNumber::MainPage, "", true},
        {PageNumber::P001, "Main", false},
        {PageNumber::P002, "Main", false},
        {PageNumber::P003, "Main", false},
        {PageNumber::P006, "Main", false},
        {PageNumber::P007, "Main", false},
        {PageNumber::SampleScene, "", false},
        {PageNumber::None, "", false},
    };
    for (const Case& c : cases) {
        Restart();
        ProbeMiniPage::s_page = c.page;
        MakePage<ProbeMiniPage>();
        StepSeconds(0.2f);
        Journal().clear();
        Input::TapKey(KeyCode::Escape);
        Player::Step(1.0f / 60);
        const std::string name = NORVA::PageNumberName(c.page);
        // An empty request string starts with the terminator, so it expects an empty list. "Main"
        // expects the single entry "Main via LoadingScene 0.5".
        EXPECT_EQ(Requests(), c.request[0] ? Steps{std::string(c.request) + " via LoadingScene 0.5"} : Steps{}) << name;
        EXPECT_EQ(mNative.Count(QDUtils::ACTION_VOID_CONFIRM_QUIT), c.confirmQuit ? 1 : 0) << name;
        // The back key only requests the change: no exit step.
        EXPECT_EQ(std::count(Journal().begin(), Journal().end(), "OnExit"), 0) << name;
    }
}

TEST_F(PageNavigationTest, BackKeyWaitsForTheReleaseAndForTheSceneChange) {
    ProbeMiniPage::s_page = PageNumber::P003;
    MakePage<ProbeMiniPage>();
    StepSeconds(0.2f);
    Input::PressKey(KeyCode::Escape);
    Player::Step(1.0f / 60);
    EXPECT_TRUE(Requests().empty());  // held, not released
    // The flag is set by hand to imitate a scene change while the key is released.
    LoadingScene::IsLoading = true;
    Input::ReleaseKey(KeyCode::Escape);
    Player::Step(1.0f / 60);
    EXPECT_TRUE(Requests().empty());  // during a change
    LoadingScene::IsLoading = false;
    // A new tap is needed because the release during the change is dropped and not remembered; the
    // single request below confirms it.
    Input::TapKey(KeyCode::Escape);
    Player::Step(1.0f / 60);
    EXPECT_EQ(Requests(), (Steps{"Main via LoadingScene 0.5"}));
}

TEST_F(PageNavigationTest, NextPageAndBackButton) {
    struct Case {
        PageNumber from, to;
    };
    // The game pages form a ring: P001, P002, P003, P006 and back to P001. Main enters it at P001,
    // and no row leads to P007.
    const Case cases[] = {{PageNumber::P001, PageNumber::P002},
                          {PageNumber::P002, PageNumber::P003},
                          {PageNumber::P003, PageNumber::P006},
                          {PageNumber::P006, PageNumber::P001},
                          {PageNumber::Main, PageNumber::P001}};
    for (const Case& c : cases) EXPECT_EQ(PMiniGame::NextPageOf(c.from), c.to) << NORVA::PageNumberName(c.from);

    ProbeMiniPage::s_page = PageNumber::P003;
    ProbeMiniPage* page = MakePage<ProbeMiniPage>();
    StepSeconds(0.2f);
    Journal().clear();
    page->OnClickNextBtn();
    // The first request was only recorded, so the same page can be asked to leave again, and each
    // request runs its own exit step.
    page->OnClickGoback();
    EXPECT_EQ(Journal(), (Steps{"goto P006", "OnExit", "goto MainPage", "OnExit"}));
}

TEST_F(PageNavigationTest, NextButtonIsBoundByName) {
    GameObject* button = AddNextButton();
    // The switch has to be on and the button in place before the page is created, or there is
    // nothing to bind.
    ProbeMiniPage::s_bindNextButton = true;
    ProbeMiniPage::s_page = PageNumber::P002;
    ProbeMiniPage* page = MakePage<ProbeMiniPage>();
    StepSeconds(0.2f);
    ASSERT_EQ(page->GetNextButton(), button);
    Journal().clear();
    ClickNext(button);
    EXPECT_EQ(Journal(), (Steps{"goto P003", "OnExit"}));

    // A page's own handler of that name replaces the base's.
    Restart();
    // The earlier button belonged to the scene before Restart, so a new one is added and the
    // pointer replaced.
    button = AddNextButton();
    ProbeMiniPage::s_bindNextButton = true;
    MakePage<OwnNextPage>();
    StepSeconds(0.2f);
    Journal().clear();
    ClickNext(button);
    EXPECT_EQ(Journal(), (Steps{"own OnClickNextBtn"}));

    // Without the button nothing is bound and nothing breaks.
    Restart();
    ProbeMiniPage::s_bindNextButton = true;
    page = MakePage<ProbeMiniPage>();
    StepSeconds(0.2f);
    EXPECT_EQ(page->GetNextButton(), nullptr);
    // This has no expectation of its own: it passes if the call gets through without a button.
    page->ShowNextButton();
}

TEST_F(PageNavigationTest, NextButtonShowsOnceAndOpensTheRace) {
    struct Case {
        const char* what;
        int raceNeed;  // saved before; -1: never saved
        int after;
        bool dialog;
    };
    const int self = static_cast<int>(PageNumber::P003);
    // Only a saved value equal to the current page changes anything: it becomes 1, which stands
    // for an open race, and the dialog appears. For example P003 saved on page P003 ends as 1 with
    // a dialog, while P006 saved on P003 stays P006 without one. With nothing saved, the value
    // reads as 5 and stays so.
    const Case cases[] = {
        {"none chosen yet", 0, 0, false},
        {"race open", 1, 1, false},
        {"this page", self, 1, true},
        {"another page", static_cast<int>(PageNumber::P006), static_cast<int>(PageNumber::P006), false},
        {"never saved (P002)", -1, 5, false},
    };
    for (const Case& c : cases) {
        Restart();
        // A raceNeed of -1 skips the save, so the page meets progress data that never had this
        // value. Saved values must be in place before ShowNextButton reads them.
        if (c.raceNeed >= 0) GameProgressData::Instance()->SetRaceNeedScene(c.raceNeed);
        GameObject* button = AddNextButton();
        ProbeMiniPage::s_bindNextButton = true;
        ProbeMiniPage::s_page = PageNumber::P003;
        ProbeMiniPage* page = MakePage<ProbeMiniPage>();
        StepSeconds(0.2f);

        page->ShowNextButton();
        EXPECT_TRUE(button->ActiveSelf()) << c.what;
        engine::Transform* fx = button->GetTransform()->Find("fangshe(Clone)");
        ASSERT_NE(fx, nullptr) << c.what;
        EXPECT_EQ(fx->GetLocalPosition(), engine::Vector3(0, 0, 60)) << c.what;
        EXPECT_EQ(GameProgressData::Instance()->GetRaceNeedScene(), c.after) << c.what;
        auto dialogs = GameObject::FindObjectsOfType<NORVA::SceneTipDialog>();
        ASSERT_EQ(dialogs.size(), c.dialog ? 1u : 0u) << c.what;
        if (c.dialog) {
            // The dialog offers P007, not P006, which the next button would open from P003.
            EXPECT_EQ(dialogs[0]->nextMiniGame, PageNumber::P007);
            EXPECT_EQ(dialogs[0]->curGame.Get(), page);
        }

        // Once per page: a second call does nothing, not even the race check.
        GameProgressData::Instance()->SetRaceNeedScene(self);
        page->ShowNextButton();
        EXPECT_EQ(GameProgressData::Instance()->GetRaceNeedScene(), self) << c.what;
        EXPECT_EQ(GameObject::FindObjectsOfType<NORVA::SceneTipDialog>().size(), c.dialog ? 1u : 0u) << c.what;
        // A single child means the effect was not attached a second time.
        EXPECT_EQ(button->GetTransform()->GetChildCount(), 1) << c.what;
    }
}

TEST_F(PageNavigationTest, CompleteGameLeavesAfterItsDelay) {
    struct Case {
        float delay;
        bool gift;
        bool atOnce;   // requested in the call
        bool atDelay;  // requested by delay + one frame
    };
    // Delays of 0 and 0.0005 leave within the call itself, and 0.5 waits for its timer. With a
    // gift the page does not leave by itself, whatever the delay.
    const Case cases[] = {
        {0.0005f, false, true, true}, {0.0f, false, true, true},     {0.5f, false, false, true},
        {0.5f, true, false, false},   {0.0005f, true, false, false},
    };
    for (const Case& c : cases) {
        Restart();
        ProbeMiniPage* page = MakePage<ProbeMiniPage>();
        StepSeconds(0.2f);
        Journal().clear();
        page->CompleteGame(c.delay, 10, 20, c.gift);
        const std::string what = std::to_string(c.delay) + (c.gift ? " gift" : "");
        EXPECT_EQ(!Requests().empty(), c.atOnce) << what;
        // Stops two frames short of the delay, then goes three further: for 0.5 s that is about
        // 0.467 s with no request yet, then about 0.517 s with the request made. For the two tiny
        // delays this argument is negative, but their outcome is already settled in the call.
        StepSeconds(c.delay - 2.0f / 60);
        EXPECT_EQ(!Requests().empty(), c.atOnce) << what;
        StepSeconds(3.0f / 60);
        EXPECT_EQ(Journal(), c.atDelay ? (Steps{"goto P001", "OnExit"}) : Steps{}) << what;
    }
}

TEST_F(PageNavigationTest, GotoSceneHidesTheBannerAndBlocksTouches) {
    ProbeBasePage* page = MakePage<ProbeBasePage>();
    StepSeconds(0.2f);
    ASSERT_FALSE(page->GetEventMaskObject()->ActiveSelf());
    // Called on the page base directly, so hiding the banner and raising the mask belong to
    // GotoScene and do not depend on the mini game page.
    page->GotoScene("P001", "LoadingScene");
    EXPECT_EQ(Requests(), (Steps{"P001 via LoadingScene 0.5"}));
    EXPECT_EQ(mNative.Count(QDUtils::_ACTION_VOID_HIDE_ADS), 1);
    EXPECT_TRUE(page->GetEventMaskObject()->ActiveSelf());
    EXPECT_EQ(page->QueryCurrentPage(), "MainPage");
}

TEST_F(PageNavigationTest, BackgroundMusicPerPage) {
    struct Case {
        PageNumber page;
        const char* key;
    };
    const Case cases[] = {
        {PageNumber::MainPage, "BGM:Homepage"}, {PageNumber::Main, "BGM:Homepage"}, {PageNumber::P001, "BGM:002"},
        {PageNumber::P002, "BGM:002"},          {PageNumber::P003, "BGM:002"},      {PageNumber::P006, "BGM:003"},
        {PageNumber::P007, "BGM:004"},          {PageNumber::TitleVideo, ""},       {PageNumber::SampleScene, ""}};
    // An empty key means the page has no music of its own.
    for (const Case& c : cases) EXPECT_EQ(PMiniGame::BackgroundMusicKeyOf(c.page), c.key);
    // A page without music leaves what plays.
    NORVA::QDSound2D::PlayBackgroundMusic("BGM_003", 1.0f);
    ProbeMiniPage::s_page = PageNumber::SampleScene;
    MakePage<ProbeMiniPage>();
    // One frame is enough, because a page starts its music in its start step.
    Player::Step(1.0f / 60);
    EXPECT_EQ(NORVA::QDSound2D::LastPlayingBgMusicName(), "BGM_003");
}

// The whole road through the real loading scene: the old page goes with the
// blank scene, the new one is created while the flag is set and is loaded
// within 0.1 s of the flag clearing.
class PageSceneChangeTest : public PageTest {
protected:
    void SetUp() override {
        PageTest::SetUp();
        // The build list is global to the scene manager, so it is saved before being replaced and
        // put back in TearDown.
        for (int i = 0; i < engine::SceneManager::SceneCountInBuildSettings(); ++i)
            mPrevBuild.push_back(engine::SceneManager::GetBuildSceneName(i));
        // Has to come after PageTest::SetUp: without a handler, requests go to the real loading
        // scene instead of being recorded.
        PBase::SetSceneChangeHandler(nullptr);
        // P006 is left out on purpose, so that a request for it can be refused.
        engine::SceneManager::SetBuildScenes({"LoadingScene", "LoadingBlankScene", "P002", "P003"});
        for (const char* name : {"P002", "P003"}) {
            const std::string scene = name;
            // The name is captured by value because the builder runs later, when the scene is
            // loaded, long after this loop has ended.
            engine::SceneManager::RegisterScene(scene, [scene] {
                uitest::BuildUIScene();
                // Set before AddComponent, since the page reads it while waking.
                ProbeMiniPage::s_page = scene == "P002" ? PageNumber::P002 : PageNumber::P003;
                GameObject::Create("PBase")->AddComponent<ProbeMiniPage>();
            });
        }
    }
    void TearDown() override {
        PageTest::TearDown();
        engine::SceneManager::SetBuildScenes(mPrevBuild);
    }
    // Scene names of the build list as they were before the test, in build order.
    std::vector<std::string> mPrevBuild;
};

TEST_F(PageSceneChangeTest, NextPageThroughTheLoadingScene) {
    // The load takes effect with the next frame, hence the step before the page is searched for.
    engine::SceneManager::LoadScene("P002");
    Player::Step(1.0f / 60);
    StepSeconds(0.2f);
    auto* first = GameObject::FindObjectOfType<ProbeMiniPage>();
    ASSERT_NE(first, nullptr);
    ASSERT_GE(first->loadedAt, 0.0);
    // The old page is destroyed during the change, which leaves the raw pointer dangling. The
    // reference turns null instead and can be tested safely afterwards.
    engine::Ref<ProbeMiniPage> firstRef(first);

    Journal().clear();
    first->OnClickNextBtn();
    EXPECT_TRUE(LoadingScene::IsLoading);
    first->OnClickGoback();  // ignored by the change under way
    double cleared = -1.0;
    ProbeMiniPage* second = nullptr;
    // The limit of 240 frames is 4 s of game time, so a change that never finishes ends in a
    // failed assertion and not in an endless loop.
    for (int frame = 0; frame < 240 && !second; ++frame) {
        Player::Step(1.0f / 60);
        if (cleared < 0.0 && !LoadingScene::IsLoading) cleared = engine::Time::TimeAsDouble();
        auto* p = GameObject::FindObjectOfType<ProbeMiniPage>();
        // The search can return the old page, nothing at all, or the new page before it is loaded.
        // All three are passed over.
        if (p && p != firstRef.Get() && p->loadedAt >= 0.0) second = p;
    }
    ASSERT_NE(second, nullptr);
    EXPECT_TRUE(firstRef.IsNull());
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name, "P003");
    EXPECT_EQ(PBase::Instance(), second);
    ASSERT_GE(cleared, 0.0);
    // The flag is sampled after each step, so a page loaded in that same frame has an equal time;
    // the small margin allows for it.
    EXPECT_GT(second->loadedAt, cleared - 1e-9);
    EXPECT_LE(second->loadedAt - cleared, 0.1 + 1.0 / 60 + 1e-6);
    // The old page left through its exit and destroy steps before the new page woke.
    const auto at = [&](const std::string& s) {
        return std::find(Journal().begin(), Journal().end(), s) - Journal().begin();
    };
    EXPECT_LT(at("OnExit"), at("SuperDestroy"));
    EXPECT_LT(at("SuperDestroy"), at("OnNotifyAddProxy instance=1 fps=60 mask=0"));
    EXPECT_LT(at("OnNotifyAddProxy instance=1 fps=60 mask=0"), at("OnLoaded mask=0"));
}

// A refused change (a scene not in the build list, or a second request while
// one is under way) keeps the page usable: touches on, the banner left as it
// was, one log line naming the refused scene.
TEST_F(PageSceneChangeTest, RefusedChangeKeepsThePageUsable) {
    engine::SceneManager::LoadScene("P002");
    Player::Step(1.0f / 60);
    StepSeconds(0.2f);
    auto* page = GameObject::FindObjectOfType<ProbeMiniPage>();
    ASSERT_NE(page, nullptr);
    ASSERT_FALSE(page->GetEventMaskObject()->ActiveSelf());

    // Earlier log lines are dropped so that the count below covers just the refused request.
    engine::Debug::ClearCapture();
    page->GotoScene("P006", "LoadingScene");
    EXPECT_FALSE(LoadingScene::IsLoading);
    // The refusal is decided before the mask is raised or the banner hidden, so there is nothing
    // to undo.
    EXPECT_FALSE(page->GetEventMaskObject()->ActiveSelf());
    EXPECT_EQ(mNative.Count(QDUtils::_ACTION_VOID_HIDE_ADS), 0);
    EXPECT_EQ(engine::Debug::CountContaining("'P006'"), 1);

    // The same page can still leave, and a request during that change is refused once.
    page->GotoScene("P003", "LoadingScene");
    EXPECT_TRUE(LoadingScene::IsLoading);
    EXPECT_TRUE(page->GetEventMaskObject()->ActiveSelf());
    EXPECT_EQ(mNative.Count(QDUtils::_ACTION_VOID_HIDE_ADS), 1);
    page->GotoScene("P002", "LoadingScene");
    EXPECT_EQ(engine::Debug::CountContaining(engine::LogLevel::Warning, "'P002'"), 1);
    // Still 1, from the accepted change: the refused request did not hide the banner again.
    EXPECT_EQ(mNative.Count(QDUtils::_ACTION_VOID_HIDE_ADS), 1);
    // Two seconds carry the accepted change to its end. The old page is destroyed on the way, so
    // its pointer must not be used from here on. Ending in P003 shows that the refused P002 did
    // not take over the target.
    StepSeconds(2.0f);
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name, "P003");
}

}  // namespace
