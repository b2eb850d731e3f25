/*
 * Pages built on two probe classes are taken from creation to destruction, and the step names they
 * write into the shared Journal() are compared with the expected order. Time moves only through
 * Player::Step and StepSeconds, so each check sees the state at a known frame. The static switches
 * of ProbeMiniPage and LoadingScene::IsLoading have to be set before MakePage, because the awake
 * steps have already run when it returns. Calls to the platform side are read back from mNative.
 */
#include <gtest/gtest.h>

#include "framework/Common.h"

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Player.h"
#include "engine/runtime/Time.h"
#include "engine/tween/TweenEngine.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UICamera.h"
#include "engine/ui/UIPanel.h"
#include "engine/ui/UIWidget.h"
#include "engine/physics/BoxCollider.h"
#include "framework/Common.h"
#include "framework/sound/QDSound2D.h"
#include "framework/QDUtils.h"
#include "shell/loading/LoadingScene.h"
#include "shell/pages/PageCommon.h"
#include "shell/page_test_support.h"

using engine::GameObject;
using engine::Player;
using engine::Time;
using NORVA::LoadingScene;
using NORVA::PageNumber;
using NORVA::PBase;
using namespace pagetest;

namespace {

using Steps = std::vector<std::string>;

class PageLifecycleTest : public PageTest {};

TEST_F(PageLifecycleTest, MiniGamePageRunsItsStepsInOrder) {
    ProbeMiniPage::s_addProxies = true;
    ProbeMiniPage* page = MakePage<ProbeMiniPage>();
    // No frame has been stepped yet, so this whole list is produced inside MakePage. The mask
    // value goes from 0 to 1 between the first two steps: proxies are added before touches are
    // blocked.
    EXPECT_EQ(Journal(), (Steps{"OnNotifyAddProxy instance=1 fps=60 mask=0", "SuperAwake mask=1 check=1 single=1",
                                "AutoInitSnapShot", "AutoInitSnapShotWatermark", "AutoInitTopAnchor",
                                "CreateGameMenu UI/Base/Prefabs/MiniGameGoback", "proxy:SuperAwake host=1"}));
    EXPECT_EQ(PBase::Instance(), page);
    // The legacy tween engine's driver object is set up and kept.
    GameObject* driver = engine::TweenEngine::Legacy().ManagerObject();
    ASSERT_NE(driver, nullptr);
    EXPECT_TRUE(driver->IsKeptAcrossLoads());
    EXPECT_FALSE(engine::TweenEngine::Legacy().AutoOverwrite());

    // Clearing between phases makes each comparison cover just the steps since the last one.
    Journal().clear();
    // One frame is enough for the start steps but too short for the loaded step, which comes about
    // 0.1 s after creation.
    Player::Step(1.0f / 60);
    EXPECT_EQ(Journal(), (Steps{"SuperStart", "proxy:SuperStart"}));
    EXPECT_EQ(mScene.root->GetTransform()->GetLocalPosition(), engine::Vector3(90, 90, 0));
    engine::Camera* uiCam = engine::UICamera::mainCamera();
    EXPECT_EQ(uiCam->GetNearClipPlane(), 0.0f);
    EXPECT_EQ(uiCam->GetFarClipPlane(), 10.0f);
    EXPECT_EQ(uiCam->GetTransform()->GetLocalPosition(), engine::Vector3(0, 0, -800));
    EXPECT_EQ(NORVA::QDSound2D::LastPlayingBgMusicName(), "BGM_002");

    Journal().clear();
    // 0.2 s covers the 0.1 s wait plus a frame of rounding.
    StepSeconds(0.2f);
    EXPECT_EQ(Journal(), (Steps{"OnLoaded mask=0", "proxy:Loaded"}));
    EXPECT_EQ(NORVA::Common::GetChartBoostCount(), 1);
    EXPECT_EQ(mNative.Count(NORVA::QDUtils::ACTION_VOID_UMENG), 1);
    EXPECT_EQ(mNative.calls.back(), std::make_pair(NORVA::QDUtils::ACTION_VOID_UMENG, std::string("choosegame,P001")));
    // Once only, and the repetition is gone.
    EXPECT_FALSE(page->IsInvoking("OnIsLoadingCheck"));
    Journal().clear();
    // The extra half second leaves room for several more 0.1 s checks, so a repeated loaded step
    // would show up here.
    StepSeconds(0.5f);
    EXPECT_TRUE(Journal().empty());

    // Leaving: the request first, then the exit step; the destroy step with the scene.
    page->OnClickNextBtn();
    EXPECT_EQ(Journal(), (Steps{"goto P002", "OnExit"}));
    EXPECT_TRUE(page->GetEventMaskObject()->ActiveSelf());
    EXPECT_EQ(mNative.Count(NORVA::QDUtils::_ACTION_VOID_HIDE_ADS), 1);

    Journal().clear();
    GameObject* tweened = GameObject::Create("Tweened");
    // Both tweens last 10 s, far longer than the two frames stepped below, so if they are inactive
    // afterwards it is the page's destruction that ended them. Completing the move would put x at
    // 5.
    engine::Tween running = engine::TweenEngine::Main().Move(tweened->GetTransform(), {5, 0, 0}, 10.0f);
    engine::Tween legacy = engine::TweenEngine::Legacy().Timer(10.0f);
    Player::Step(1.0f / 60);
    engine::Object::Destroy(page->GetGameObject());
    Player::Step(1.0f / 60);
    EXPECT_EQ(Journal(), (Steps{"SuperDestroy"}));
    EXPECT_FALSE(running.IsActive());
    EXPECT_FALSE(legacy.IsActive());
    EXPECT_LT(tweened->GetTransform()->GetPosition().x, 1.0f);  // killed, not completed
    EXPECT_EQ(PBase::Instance(), nullptr);
}

TEST_F(PageLifecycleTest, BasePageRunsItsStepsInOrder) {
    MakePage<ProbeBasePage>();
    Player::Step(1.0f / 60);
    StepSeconds(0.2f);
    // The journal is not cleared in this test, so the order across the awake, start and loaded
    // phases is checked too. Unlike the mini game page, this one creates no game menu.
    EXPECT_EQ(Journal(),
              (Steps{"OnNotifyAddProxy instance=1 fps=60 mask=0", "SuperAwake mask=1 check=1 single=1",
                     "AutoInitSnapShot", "AutoInitSnapShotWatermark", "AutoInitTopAnchor", "proxy:SuperAwake host=1",
                     "SuperStart", "proxy:SuperStart", "OnLoaded mask=0", "proxy:Loaded"}));
    // A page on the page base plays no music and counts no visit.
    EXPECT_EQ(NORVA::QDSound2D::LastPlayingBgMusicName(), "");
    EXPECT_EQ(NORVA::Common::GetChartBoostCount(), 0);
    EXPECT_EQ(mNative.Count(NORVA::QDUtils::ACTION_VOID_UMENG), 0);
}

TEST_F(PageLifecycleTest, HubAndTitlePageCountNoVisit) {
    for (PageNumber p : {PageNumber::Main, PageNumber::MainPage, PageNumber::P003}) {
        Restart();
        ProbeMiniPage::s_page = p;
        MakePage<ProbeMiniPage>();
        StepSeconds(0.2f);
        EXPECT_EQ(NORVA::Common::GetChartBoostCount(), p == PageNumber::P003 ? 1 : 0) << NORVA::PageNumberName(p);
        // The event is sent for the hub and title pages as well; only the visit counter leaves
        // them out.
        EXPECT_EQ(mNative.calls.back().second, "choosegame," + NORVA::PageNumberName(p));
    }
}

TEST_F(PageLifecycleTest, LoadedFollowsTheEndOfTheSceneChange) {
    struct Case {
        const char* what;
        float loadingFor;  // seconds the flag stays set after creation; 0: opened directly
    };
    // The loading check repeats every 0.1 s. Clearing the flag at 0.55 s falls between two checks,
    // so the next one near 0.6 s loads the page; 1.0 s falls close to a check. Either way the wait
    // after clearing is at most one interval plus a frame.
    for (const Case& c : {Case{"direct", 0.0f}, Case{"after 0.55 s", 0.55f}, Case{"after 1.0 s", 1.0f}}) {
        Restart();
        LoadingScene::IsLoading = c.loadingFor > 0.0f;
        // No frame passes between this reading and MakePage, so it is also the creation time of
        // the page.
        const double created = Time::TimeAsDouble();
        ProbeMiniPage* page = MakePage<ProbeMiniPage>();
        if (c.loadingFor > 0.0f) {
            StepSeconds(c.loadingFor);
            // loadedAt is negative until the loaded step has run.
            EXPECT_LT(page->loadedAt, 0.0) << c.what;
            EXPECT_TRUE(page->GetEventMaskObject()->ActiveSelf()) << c.what;
            LoadingScene::IsLoading = false;
        }
        const double cleared = Time::TimeAsDouble();
        StepSeconds(0.3f);
        ASSERT_GE(page->loadedAt, 0.0) << c.what;
        if (c.loadingFor == 0.0f) {
            // Timers fire on frame boundaries, hence the tolerance of one frame; 1e-6 absorbs
            // rounding.
            EXPECT_NEAR(page->loadedAt - created, 0.1, 1.0 / 60 + 1e-6) << c.what;
        } else {
            EXPECT_GT(page->loadedAt, cleared) << c.what;
            EXPECT_LE(page->loadedAt - cleared, 0.1 + 1.0 / 60 + 1e-6) << c.what;
        }
        EXPECT_FALSE(page->GetEventMaskObject()->ActiveSelf()) << c.what;
    }
}

TEST_F(PageLifecycleTest, TouchMaskBlocksTheUIUntilLoaded) {
    // The target sits at depth 5, well below the mask panel's 999, so an active mask takes the tap
    // first.
    engine::UIWidget* target = uitest::AddTouchWidget(mScene.root, "Target", {0, 0}, 200, 200, 5);
    auto* button = target->GetGameObject()->AddComponent<engine::UIButton>();
    int clicks = 0;
    engine::EventDelegate::Add(button->onClick, [&] { ++clicks; });

    LoadingScene::IsLoading = true;
    ProbeMiniPage* page = MakePage<ProbeMiniPage>();
    GameObject* mask = page->GetEventMaskObject();
    ASSERT_NE(mask, nullptr);
    EXPECT_EQ(mask->GetName(), "Event Mask");
    EXPECT_EQ(mask->GetTransform()->GetParent(), mScene.root->GetTransform());
    EXPECT_EQ(mask->GetComponent<engine::UIPanel>()->GetDepth(), 999);
    ASSERT_EQ(mask->GetTransform()->GetChildCount(), 1);
    auto* box = mask->GetTransform()->GetChild(0)->GetGameObject()->GetComponent<engine::BoxCollider>();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->GetSize(), engine::Vector3(9999, 9999, 0));

    Player::Step(1.0f / 60);
    // The screen position is computed once and reused, so the taps differ only in whether the mask
    // is up.
    const engine::Vector2 at = uitest::ScreenOf(mScene, target->GetGameObject());
    uitest::Tap(0, at);
    EXPECT_EQ(clicks, 0);

    LoadingScene::IsLoading = false;
    StepSeconds(0.2f);
    uitest::Tap(0, at);
    EXPECT_EQ(clicks, 1);

    // The shared switch works through the live page; without one it does nothing.
    NORVA::Common::SetSceneTouchEnable(false);
    EXPECT_TRUE(mask->ActiveSelf());
    uitest::Tap(0, at);
    EXPECT_EQ(clicks, 1);
    NORVA::Common::SetSceneTouchEnable(true);
    EXPECT_FALSE(mask->ActiveSelf());
    engine::Object::Destroy(page->GetGameObject());
    Player::Step(1.0f / 60);
    // The mask is parented to the UI root and not to the page, so it can still be read after the
    // page is gone. With no live page the call must leave it inactive.
    NORVA::Common::SetSceneTouchEnable(false);
    EXPECT_FALSE(mask->ActiveSelf());
}

TEST_F(PageLifecycleTest, WithoutUIRootTheLifeCycleStillRuns) {
    // Immediate destruction is needed here: the root has to be gone before the page wakes and
    // looks for a parent for its mask.
    engine::Object::DestroyImmediate(mScene.root);
    ProbeMiniPage* page = MakePage<ProbeMiniPage>();
    ASSERT_NE(page->GetEventMaskObject(), nullptr);
    EXPECT_EQ(page->GetEventMaskObject()->GetTransform()->GetParent(), nullptr);
    StepSeconds(0.2f);
    EXPECT_GE(page->loadedAt, 0.0);
    EXPECT_FALSE(page->GetEventMaskObject()->ActiveSelf());
}

TEST_F(PageLifecycleTest, MultiTouchStartsOffAndCanBeOpened) {
    // Switched on first, so that the page turning it off is visible.
    mScene.uiCamera->SetAllowMultiTouch(true);
    ProbeMiniPage* page = MakePage<ProbeMiniPage>();
    EXPECT_FALSE(mScene.uiCamera->GetAllowMultiTouch());
    page->OpenMultiTouch();
    EXPECT_TRUE(mScene.uiCamera->GetAllowMultiTouch());
}

TEST_F(PageLifecycleTest, ProxiesAreKeptByName) {
    ProbeMiniPage::s_addProxies = true;  // adds "Probe" twice
    MakePage<ProbeMiniPage>();
    StepSeconds(0.2f);
    int proxies = 0;
    for (ProbeProxy* p : GameObject::FindObjectsOfType<ProbeProxy>()) {
        ++proxies;
        EXPECT_EQ(p->GetName(), "_Probe_Proxy");
        EXPECT_EQ(p->GetTransform()->GetParent()->GetGameObject()->GetName(), "PBase");
    }
    EXPECT_EQ(proxies, 1);
    int notes = 0;
    // rfind with position 0 matches only at the start of the string, and each match adds 1.
    for (const std::string& s : Journal()) notes += s.rfind("proxy:", 0) == 0;
    EXPECT_EQ(notes, 3);  // awake, start, loaded: once each

    // The mini page stays alive beside this one, which lets the last check show that clearing one
    // page's proxies spares the other's.
    ProbeBasePage* base = MakePage<ProbeBasePage>();  // adds "Probe" once
    ProbeProxy* second = base->AddProxy<ProbeProxy>("Other");
    ASSERT_NE(second, nullptr);
    // A name already in use returns the existing proxy instead of creating a second.
    EXPECT_EQ(base->AddProxy<ProbeProxy>("Other"), second);
    EXPECT_EQ(second->GetHost(), base);
    // Removing an unknown name has to be harmless.
    base->RemoveProxy("Missing");
    base->RemoveProxy("Other");
    EXPECT_EQ(base->FindProxy("Other"), nullptr);
    EXPECT_NE(base->FindProxy("Probe"), nullptr);
    base->ClearProxies();
    // The frame lets the destroyed proxy objects disappear before they are counted.
    Player::Step(1.0f / 60);
    EXPECT_EQ(base->FindProxy("Probe"), nullptr);
    EXPECT_EQ(GameObject::FindObjectsOfType<ProbeProxy>().size(), 1u);  // the mini page's
}

}  // namespace
