/*
 * Drives the intro page through its animation receiver and its Skip handler, without playing the
 * real animations. SetUp builds the objects first and the page last; the tests then step frames
 * until the page has loaded, call the receiver's methods as the story would, and read the bubbles,
 * the spring bone and the recorded scene requests. The handler only records, so the intro stays
 * alive after a request and a second one can be observed.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "components/drag/DragObject.h"
#include "components/spring/SpringSkeleton.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Player.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIWidget.h"
#include "fixtures/ui_fixture.h"
#include "framework/sound/QDSound2D.h"
#include "home/RootAnimationReceiver.h"
#include "home/TitleVideo.h"
#include "fixtures/EngineTest.h"

using engine::GameObject;
using namespace NORVA;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// The intro scene built in code: the bubbles, Skip and the touch layer under
// "UI Root"; the three character roots under "Art" with the prince's receiver;
// the princess with a spring skeleton.
class IntroTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::PlayerPrefs::OpenInMemory();
        engine::Application::SetDataFolder(GAME_DATA_DIR);
        PBase::SetSceneChangeHandler([this](const std::string& scene, const std::string& loading, float) {
            mRequests.push_back(scene + " via " + loading);
        });
        GameObject::Create("_NVLibraryHost_")->AddComponent<QDSound2D>();
        mScene = uitest::BuildUIScene();
        uitest::AddTouchWidget(mScene.root, "SkipBtn", {500, 300}, 100, 60, 10)
            ->GetGameObject()
            ->AddComponent<engine::UIButton>();
        uitest::AddTouchWidget(mScene.root, "ControlLayer", {0, 0}, 1334, 750, 1)
            ->GetGameObject()
            ->AddComponent<DragObject>();
        for (int i = 0; i < TitleVideo::kTalkCount; ++i) {
            // Bubble n is named "talk_n" and stored at index n, so mBubbles[3] is the one that
            // ShowTalkDialog(3) opens. They start hidden so that opening one is visible to the
            // test.
            GameObject* bubble = GameObject::Create("talk_" + std::to_string(i), mScene.root->GetTransform());
            bubble->SetActive(false);
            mBubbles.push_back(bubble);
        }
        GameObject* art = GameObject::Create("Art");
        GameObject* prince = GameObject::Create("PrinceRoot", art->GetTransform());
        prince->AddComponent<engine::Animator>();
        GameObject::Create("PrincessRoot", art->GetTransform())->AddComponent<engine::Animator>();
        GameObject::Create("HorseRoot", art->GetTransform())->AddComponent<engine::Animator>();
        GameObject* princess = GameObject::Create("princess", art->GetTransform()->Find("PrincessRoot"));
        // This is a second animator, below the one on "PrincessRoot". The receiver gets this one,
        // whose object has the springs beneath it.
        auto* princessAnimator = princess->AddComponent<engine::Animator>();
        mSprings = GameObject::Create("Hair", princess->GetTransform())->AddComponent<SpringSkeleton>();
        // One default bone is enough for SpringsOn() to read; with none, its at(0) would throw.
        mSprings->MutableSpringBones().emplace_back();
        mReceiver = prince->AddComponent<RootAnimationReceiver>();
        mReceiver->princessAnimator = engine::Ref<engine::Animator>(princessAnimator);
        // Added after the objects it works with, among them the receiver that the page is expected
        // to hold once loaded.
        mPage = GameObject::Create("PBase")->AddComponent<TitleVideo>();
    }
    void TearDown() override {
        // The handler captures this fixture and must not outlive it.
        PBase::SetSceneChangeHandler({});
        EngineTest::TearDown();
        engine::PlayerPrefs::Close();
    }
    static void RunSeconds(float seconds) {
        // Counts frames instead of watching the clock. Adding 0.5 rounds to the nearest frame, so
        // 0.2 s gives 12 even if the division lands just under it.
        const int frames = static_cast<int>(seconds / kFrame + 0.5f);
        for (int i = 0; i < frames; ++i) engine::Player::Step(kFrame);
    }
    bool SpringsOn() const { return mSprings->SpringBones().at(0).IsEnable; }
    uitest::UIScene mScene;
    std::vector<GameObject*> mBubbles;
    std::vector<std::string> mRequests;
    SpringSkeleton* mSprings = nullptr;
    RootAnimationReceiver* mReceiver = nullptr;
    TitleVideo* mPage = nullptr;
};

TEST_F(IntroTest, SpringsOffAtStartAndOnFromOneAndAHalfSecondsAfterLoad) {
    RunSeconds(0.2f);
    ASSERT_TRUE(mPage->IsPageLoaded());
    EXPECT_FALSE(SpringsOn());
    EXPECT_EQ(mPage->mPrinceAnimationReceiver.Get(), mReceiver);
    // 1.4 s have now been played in total, so the 1.5 s delay cannot be over even if the page
    // loaded on the first frame.
    RunSeconds(1.2f);
    EXPECT_FALSE(SpringsOn());
    // The total is now 1.7 s. The page had loaded by 0.2 s, so at least 1.5 s have passed since
    // then.
    RunSeconds(0.3f);
    EXPECT_TRUE(SpringsOn());
}

TEST_F(IntroTest, StoryEventsOpenAndCloseBubblesAndTapsChangeNothing) {
    RunSeconds(0.2f);
    mReceiver->ShowTalkDialog(3);
    EXPECT_TRUE(mBubbles[3]->ActiveSelf());
    EXPECT_TRUE(mPage->mCanTouchLayer);
    EXPECT_EQ(mPage->mTalkIndex, 3);
    // A tap on the layer is turned down even while the touch flag is set; only the story's own
    // hide event closes the bubble.
    EXPECT_FALSE(mPage->OnControlLayer(nullptr));
    EXPECT_TRUE(mBubbles[3]->ActiveSelf());
    mReceiver->HideTalkDialog(3);
    EXPECT_FALSE(mBubbles[3]->ActiveSelf());
    EXPECT_FALSE(mPage->mCanTouchLayer);
    // Indexes outside the eight bubbles and values that are not booleans are refused.
    mReceiver->ShowTalkDialog(8);
    mReceiver->HideTalkDialog(-1);
    EXPECT_FALSE(mPage->mCanTouchLayer);
    // The springs are still off this early, so the change shows that the text was accepted, and in
    // upper case.
    mReceiver->SetPrincessSpringSkeleton("TRUE");
    EXPECT_TRUE(SpringsOn());
    // Sent while the springs are on, so a refused value can be told from one read as false, which
    // would switch them off.
    mReceiver->SetPrincessSpringSkeleton("yes");
    EXPECT_TRUE(SpringsOn());
}

TEST_F(IntroTest, SkipAndStoryEndBothLeaveForTheHub) {
    RunSeconds(0.2f);
    mPage->OnClickSkip();
    // The size is asserted before indexing, as an empty list has no first element.
    ASSERT_EQ(mRequests.size(), 1u);
    EXPECT_EQ(mRequests[0], "Main via LoadingScene");
    mReceiver->GotoNextScene();
    // The page does not hold back a second request: the story's end adds its own after Skip.
    EXPECT_EQ(mRequests.size(), 2u);
    EXPECT_EQ(mRequests[1], "Main via LoadingScene");
}

TEST_F(IntroTest, StoryEndWithoutPageDoesNothing) {
    GameObject* lone = GameObject::Create("Lone");
    auto* receiver = lone->AddComponent<RootAnimationReceiver>();
    // The page goes before any frame is stepped, leaving the receiver nothing to forward to. mPage
    // must not be used after this.
    GameObject::DestroyImmediate(mPage->GetGameObject());
    RunSeconds(0.1f);
    receiver->GotoNextScene();
    EXPECT_TRUE(mRequests.empty());
}

}  // namespace
