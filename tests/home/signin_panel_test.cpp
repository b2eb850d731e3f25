/*
 * Drives the daily gift panel from opening on a pinned date, through taps, reveals and a rewarded
 * video, to closing, and checks saved progress and visible buttons on the way. The fixture copies
 * the game's own prefab data into a test folder, builds a UI scene and fixes the clock; Open then
 * creates the panel and runs one frame for its set-up. Taps and clicks are raised directly on the
 * components, but reveals, flying coins and the automatic close need game time, so tests step the
 * player before checking. Boxes are mostly found by reward type, not by a fixed position.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "characters/HorseRole.h"
#include "components/drag/DragObject.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/Camera.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/runtime/Clock.h"
#include "engine/runtime/Debug.h"
#include "engine/runtime/Player.h"
#include "engine/runtime/Time.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UISprite.h"
#include "fixtures/AudioTestData.h"
#include "fixtures/ui_fixture.h"
#include "framework/progress/GameProgressData.h"
#include "framework/GameUtils.h"
#include "framework/native/INativeHost.h"
#include "framework/sound/QDSound2D.h"
#include "framework/QDUtils.h"
#include "framework/StringsTemplate.h"
#include "home/RewardsContainer.h"
#include "home/SignDaysContaiter.h"
#include "home/SignInManager.h"
#include "home/SignRewardsTemplate.h"
#include "home/SignTest.h"
#include "fixtures/EngineTest.h"

using engine::GameObject;
using NORVA::DragObject;
using NORVA::GameProgressData;
using NORVA::SignInManager;

namespace {

constexpr float kDt = 1.0f / 60.0f;

// Nine in the morning keeps the time well inside the day, so the date changes only when a test
// sets another one.
engine::DateTime Date(int y, int m, int d) {
    engine::DateTime t;
    t.year = y;
    t.month = m;
    t.day = d;
    t.hour = 9;
    return t;
}

// Answers "ready" to the rewarded-video query when asked to.
struct VideoHost : NORVA::INativeHost {
    bool ready = false;
    // The condition covers both the action and the flag, so any other action, or this one while
    // ready is false, gets an empty string.
    std::string CallAction_Retstr(int action, const std::string&) override {
        return action == NORVA::QDUtils::ACTION_RETSTR_ADCOLONY_IS_READY && ready ? "1" : "";
    }
};

class SignPanelTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::PlayerPrefs::OpenInMemory();
        // The real data files are used, so the warning checks in TearDown also test the shipped
        // prefabs.
        for (const char* file : {"Entities/Common/Prefab/SignIn.json", "Entities/Common/Prefab/SignTest.json",
                                 "Entities/Common/Prefab/CoinsPanel.json", "Entities/Common/Prefab/FlyCoins.json",
                                 "Entities/Common/Animation/Signhorse.json",
                                 "Entities/Common/Animation/RewardsBox.json", "Entities/Character/Prefab/horse.json"}) {
            std::ifstream in(std::filesystem::path(GAME_DATA_DIR) / "resources" / file, std::ios::binary);
            std::stringstream ss;
            ss << in.rdbuf();
            mData.Write(std::string("resources/") + file, ss.str());
        }
        NORVA::QDSound2D::audioClipPathPrefix = "Audio/";
        GameObject::Create("_NVLibraryHost_")->AddComponent<NORVA::QDSound2D>();
        mScene = uitest::BuildUIScene();
        // The anchors must exist before a panel is opened, since the tests expect panels to be
        // placed under Screen_Center.
        GameObject::Create("Screen_TopLeft", mScene.root->GetTransform())->SetLayer(uitest::kUILayer);
        GameObject::Create("Screen_Center", mScene.root->GetTransform())->SetLayer(uitest::kUILayer);
        NORVA::QDUtils::SetNativeHost(&mHost);
        // The shower is global, so the old one is kept for TearDown. With none set, a click on the
        // video button leaves it to the test to send the callbacks.
        mPrevShower = NORVA::GameUtils::GetRewardedVideoShower();
        NORVA::GameUtils::SetRewardedVideoShower(nullptr);
        // The expected records dated 2026/3/10 rest on this date.
        engine::Clock::SetFixed(Date(2026, 3, 10));
        engine::Debug::SetCapture(true);
        // Clearing last keeps warnings from the set-up above out of the counts taken in TearDown.
        engine::Debug::ClearCapture();
    }
    void TearDown() override {
        // The panel's own data must load without unknown types or fields.
        EXPECT_EQ(engine::Debug::CountContaining(engine::LogLevel::Warning, "unknown"), 0);
        EXPECT_EQ(engine::Debug::CountContaining(engine::LogLevel::Warning, "the model"), 0);
        NORVA::GameUtils::SetRewardedVideoShower(mPrevShower);
        // The host is a member of this fixture, so the global pointer to it must go before the
        // fixture does.
        NORVA::QDUtils::SetNativeHost(nullptr);
        engine::Clock::Reset();
        EngineTest::TearDown();
    }

    static GameProgressData* Progress() { return GameProgressData::Instance(); }
    static void StepSeconds(double seconds) {
        // The small tolerance in the loop keeps rounding from adding a frame: 1.1 s takes 66
        // frames of 1/60 s.
        const double end = engine::Time::TimeAsDouble() + seconds;
        while (engine::Time::TimeAsDouble() < end - 1e-6) engine::Player::Step(kDt);
    }

    // Opens the panel for today and runs its set-up frame.
    SignInManager* Open() {
        // Returns null when today is already signed; mPanel is then null too, and the helpers
        // below must not be used.
        SignInManager* m = SignInManager::CreateSignInUI([this] { ++mClosed; });
        if (m) engine::Player::Step(kDt);
        mPanel = m;
        return m;
    }
    NORVA::RewardsContainer* Container() const { return mPanel->mRewardsContainer.Get(); }
    DragObject* Box(int i) const { return Container()->FindBox(i)->GetComponent<DragObject>(); }
    // Goes from the box's tag to its reward key. A tag missing from the dictionary makes at()
    // throw instead of adding an empty entry.
    std::string KeyOf(int i) const { return Container()->IdKeyDic.at(Box(i)->Tag); }
    // The first box whose reward has this type.
    int BoxOfType(const std::string& type) const {
        for (int i = 0; i < 8; ++i)
            if (NORVA::SignRewardsTemplate::Tem(KeyOf(i))->Type == type) return i;
        // No box has this type. The coin test asserts on this value before it uses the index.
        return -1;
    }
    // A tap as the box's touch-and-drag component reports it.
    void Tap(int i) {
        // The event is raised without a touch on the collider, so a tap reaches the panel even
        // when the box's collider is off. That lets a test check the panel's own guard against
        // repeated taps.
        DragObject* d = Box(i);
        d->OnClick.Invoke(d);
    }
    void Click(const engine::Ref<engine::UIButton>& b) {
        // A failed ASSERT leaves only this helper, not the calling test. The delegates below run
        // whether or not the button is visible.
        ASSERT_NE(b.Get(), nullptr);
        engine::EventDelegate::Execute(b.Get()->onClick);
    }
    // A missing button counts as hidden. Only the button's own flag is read, so a hidden parent
    // does not change the answer.
    static bool Shown(const engine::Ref<engine::UIButton>& b) {
        return b.Get() && b.Get()->GetGameObject()->ActiveSelf();
    }
    GameObject* Part(int box, const std::string& name) const {
        return NORVA::QDUtils::FindGameObjectByNameInAllChildren(Container()->FindBox(box), name);
    }
    // The tests expect 0.4 on a box that is greyed out and 0.005, almost clear, on one that can be
    // opened again.
    float MaskAlpha(int box) const { return Part(box, "RewardMask")->GetComponent<engine::UISprite>()->GetAlpha(); }
    bool ColliderOn(int box) const { return Container()->FindBox(box)->GetComponent<engine::Collider>()->IsEnabled(); }
    std::string Notice() const { return mPanel->mNoticeLab.Get()->GetText(); }
    static std::string Text(const char* key) { return NORVA::StringsTemplate::GetText(key); }
    // Both callbacks carry the key SignIn, the same one the panel leaves in
    // s_lastWatchGetFreeLockKey when its video button is clicked. The extra choice is expected
    // once both have been sent.
    static void VideoCompletes() {
        NORVA::QDUtils::Native_Callback("1#$#SignIn#$#53");
        NORVA::QDUtils::Native_Callback("1#$#SignIn#$#55");
    }

    audiotest::AudioTestData mData;
    uitest::UIScene mScene;
    VideoHost mHost;
    std::function<void()> mPrevShower;
    // Not owned. A test that destroys the panel must call Open again before it uses a helper.
    SignInManager* mPanel = nullptr;
    // Counts close callbacks over all panels that Open creates in one test, so closing twice would
    // show up as 2.
    int mClosed = 0;
};

TEST_F(SignPanelTest, OpensOncePerDayAndSavesTodayAtOnce) {
    ASSERT_NE(Open(), nullptr);
    // The record is written on opening, before a box is touched, so leaving without a gift still
    // uses up the day.
    EXPECT_EQ(Progress()->GetSignInfo(), "2026/3/10_1");
    EXPECT_EQ(mPanel->GetGameObject()->GetTransform()->GetParent()->GetGameObject()->GetName(), "Screen_Center");
    EXPECT_EQ(Notice(), Text("ChoiceGift"));
    EXPECT_EQ(mPanel->mCanOpenCount, 1);
    EXPECT_FALSE(mPanel->noNeedWatchVideo);
    // While the one choice is unused, the panel offers no button to leave or to get more.
    EXPECT_FALSE(Shown(mPanel->closeBtn));
    EXPECT_FALSE(Shown(mPanel->finishBtn));
    EXPECT_FALSE(Shown(mPanel->allRewardsBtn));
    EXPECT_FALSE(Shown(mPanel->moreRewardsBtn));
    EXPECT_EQ(Container()->mTagList.size(), 8u);
    GameObject* horse = NORVA::QDUtils::FindGameObjectByNameInAllChildren(mPanel->GetGameObject(), "Signhorse");
    ASSERT_NE(horse, nullptr);
    EXPECT_NE(mPanel->mRandomIdleController.Get(), nullptr);
    EXPECT_NE(mPanel->OldAnimatorEntity.Get(), nullptr);
    EXPECT_NE(horse->GetComponent<NORVA::HorseRole>(), nullptr);
    // The horse idles every 10 s first, then every 10, 12 or 14 s.
    auto* idle = mPanel->mRandomIdleController.Get();
    EXPECT_TRUE(idle->GetIsEnable());
    EXPECT_FLOAT_EQ(idle->intervalTime, 10.0f);
    bool restarted = false;  // the count drops back when the idle plays and restarts
    // 1200 frames are 20 s, twice the first interval, so a missing restart ends the loop and fails
    // the check below.
    for (int frame = 0; frame < 1200 && !restarted; ++frame) {
        const float before = idle->GetCurrentTime();
        engine::Player::Step(kDt);
        restarted = idle->GetCurrentTime() < before;
    }
    EXPECT_TRUE(restarted);
    EXPECT_TRUE(idle->GetIsEnable());
    const float next = idle->intervalTime;
    // Exact comparison works here because these whole numbers have exact float values.
    EXPECT_TRUE(next == 10.0f || next == 12.0f || next == 14.0f) << next;

    // The strip on day 1: today's mark signed with its arrow, later days open.
    GameObject* strip = mPanel->mSignDaysContaiter.Get()->GetGameObject();
    auto find = [](GameObject* p, const char* n) { return NORVA::QDUtils::FindGameObjectByNameInAllChildren(p, n); };
    GameObject* day0 = find(strip, "day_0");
    // Signed marks hide their Signed_No part, while day 2 below, still ahead, shows the reverse.
    EXPECT_FALSE(find(day0, "Signed_No")->ActiveSelf());
    EXPECT_TRUE(find(day0, "arrow_No")->ActiveSelf());
    EXPECT_FALSE(find(day0, "signLogo")->ActiveSelf());
    EXPECT_EQ(find(day0, "dayLab")->GetComponent<engine::UILabel>()->GetText(), Text("SignDays_01"));
    GameObject* day2 = find(strip, "day_2");
    EXPECT_FALSE(find(day2, "Signed_Yes")->ActiveSelf());
    EXPECT_TRUE(find(day2, "Signed_No")->ActiveSelf());
    EXPECT_EQ(find(strip, "AllBoxLab")->GetComponent<engine::UILabel>()->GetText(), Text("SignOpenAllNotice"));

    // Same day again: the callback runs at once, nothing opens or is written.
    int immediate = 0;
    // Null tells the caller that no panel exists, yet the callback must still run, or a flow that
    // waits for the panel to close would stop here.
    EXPECT_EQ(SignInManager::CreateSignInUI([&] { ++immediate; }), nullptr);
    EXPECT_EQ(immediate, 1);
    EXPECT_EQ(Progress()->GetSignInfo(), "2026/3/10_1");
    EXPECT_EQ(SignInManager::CreateSignInUI(nullptr), nullptr);  // no callback: no crash
}

TEST_F(SignPanelTest, RecordIsReadAfreshPastMidnight) {
    // A record dated today blocks the panel whatever its count is.
    Progress()->SaveSignInfo("2026/3/10_3");
    int calls = 0;
    EXPECT_EQ(SignInManager::CreateSignInUI([&] { ++calls; }), nullptr);
    EXPECT_EQ(calls, 1);
    // The game stays open into the next day: the run goes on.
    engine::Clock::SetFixed(Date(2026, 3, 11));
    ASSERT_NE(Open(), nullptr);
    // The strip keeps the slot that was read on opening, 3, while the stored record has already
    // moved on to 4.
    EXPECT_EQ(NORVA::SignDaysContaiter::GetSignInfo().mSignTimes, 3);
    EXPECT_EQ(Progress()->GetSignInfo(), "2026/3/11_4");
}

TEST_F(SignPanelTest, TapRevealsAfterOnePointTwoSecondsAndGrantsCoins) {
    Open();
    const int box = BoxOfType("Coin");
    ASSERT_GE(box, 0);
    const auto* row = NORVA::SignRewardsTemplate::Tem(KeyOf(box));
    const int coinsBefore = Progress()->GetCoins();
    Tap(box);
    // The choice is spent at the tap, well before the reward is shown, so quick taps cannot open
    // more boxes than allowed.
    EXPECT_EQ(mPanel->mCanOpenCount, 0);
    EXPECT_TRUE(mPanel->IsPlayingAni());
    EXPECT_EQ(Notice(), Text("ComeBackTomorrow"));
    auto* boxAni = Part(box, "BoxAni")->GetComponent<engine::SkeletonAnimation>();
    ASSERT_NE(boxAni, nullptr);
    EXPECT_EQ(boxAni->GetAnimationName(), "aniOpen");
    // With no choice left, the other seven boxes go grey and stop taking touches.
    for (int i = 0; i < 8; ++i) {
        if (i == box) continue;
        EXPECT_FLOAT_EQ(MaskAlpha(i), 0.4f) << i;
        EXPECT_FALSE(ColliderOn(i)) << i;
    }
    // A second tap on the opened box changes nothing.
    Tap(box);
    // The first tap removed the box's tag, leaving seven; the second found nothing more to take.
    EXPECT_EQ(Container()->mTagList.size(), 7u);

    // The checks sit on both sides of the 1.2 s reveal: 1.1 s is just before it, and 0.15 s more
    // is just after.
    StepSeconds(1.1);
    EXPECT_EQ(mPanel->OpenedCount, 0);
    EXPECT_TRUE(Part(box, "BoxAni")->ActiveSelf());
    // The chosen box still reveals: neither Finish nor Close may show yet.
    EXPECT_FALSE(Shown(mPanel->finishBtn));
    EXPECT_FALSE(Shown(mPanel->closeBtn));
    StepSeconds(0.15);
    EXPECT_EQ(mPanel->OpenedCount, 1);
    EXPECT_FALSE(Part(box, "BoxAni")->ActiveSelf());
    auto* icon = Part(box, "RewardIcon_0")->GetComponent<engine::UISprite>();
    EXPECT_EQ(icon->GetSpriteName(), "Icon_Gold");
    EXPECT_FLOAT_EQ(icon->GetAlpha(), 1.0f);
    EXPECT_EQ(Part(box, "RewardLab")->GetComponent<engine::UILabel>()->GetText(),
              SignInManager::FormatNumber(row->Number));
    EXPECT_TRUE(mPanel->IsPlayingAni());  // the coins still fly
    // The coin total is checked only after the flight has ended. Close and Finish are expected by
    // then too, since a running animation holds them back.
    StepSeconds(3.0);
    EXPECT_EQ(Progress()->GetCoins(), coinsBefore + row->Number);
    EXPECT_FALSE(mPanel->IsPlayingAni());
    EXPECT_TRUE(Shown(mPanel->closeBtn));
    EXPECT_TRUE(Shown(mPanel->finishBtn));
    EXPECT_FALSE(Shown(mPanel->moreRewardsBtn));  // no video ready

    Click(mPanel->closeBtn);
    EXPECT_EQ(mClosed, 1);
    EXPECT_FALSE(mPanel->mSignScene.Get()->ActiveSelf());
}

TEST_F(SignPanelTest, FoodAndDressGrantsAndOwnedDressGivesCoins) {
    Open();
    const int food = BoxOfType("Food");
    const int dress = BoxOfType("Dress");
    const std::string foodKey = KeyOf(food), dressKey = KeyOf(dress);
    Tap(food);
    // The first tap used the only choice, so a second is added by hand, without going through a
    // video.
    mPanel->AddOpenCount();
    Tap(dress);
    // Both reveals run side by side, so 1.3 s covers them. Food and dress send no coins flying,
    // and the panel is therefore idle again at once.
    StepSeconds(1.3);
    EXPECT_EQ(Progress()->GetFood(foodKey), 1);
    EXPECT_TRUE(Progress()->IsPurchasedByCoin(dressKey));
    EXPECT_FALSE(mPanel->IsPlayingAni());
    // rfind from position 0 tests for a prefix. Keys that begin with Horse show their picture in
    // the second icon.
    const bool horse = dressKey.rfind("Horse", 0) == 0;
    EXPECT_EQ(Part(dress, horse ? "RewardIcon_1" : "RewardIcon_0")->GetComponent<engine::UISprite>()->GetAlpha(), 1.0f);

    // A new panel the next day; the same dress item, already owned, gives 100 coins.
    engine::Clock::SetFixed(Date(2026, 3, 11));
    // The date was moved first, because Open would return null on a day that is already signed.
    // Until Open runs, mPanel points to a destroyed object.
    engine::Object::DestroyImmediate(mPanel->GetGameObject());
    Open();
    const int box = BoxOfType("Dress");
    // Marking the item as bought before the tap makes the reveal pay coins in place of the dress.
    Progress()->PurchasedByCoin(KeyOf(box));
    const int coins = Progress()->GetCoins();
    Tap(box);
    StepSeconds(1.3);
    // Still busy after the reveal, unlike the plain dress above, because the coins are in flight.
    EXPECT_TRUE(mPanel->IsPlayingAni());
    StepSeconds(3.0);
    EXPECT_EQ(Progress()->GetCoins(), coins + 100);
    EXPECT_FALSE(mPanel->IsPlayingAni());
}

TEST_F(SignPanelTest, OneMoreThroughACompletedVideo) {
    Open();
    // The panel asks the host again as frames run, so each change of this flag needs a step before
    // the button follows.
    mHost.ready = true;
    const int first = BoxOfType("Food");
    Tap(first);
    engine::Player::Step(kDt);
    EXPECT_TRUE(Shown(mPanel->moreRewardsBtn));  // boxes greyed and a video ready
    mHost.ready = false;
    engine::Player::Step(kDt);
    EXPECT_FALSE(Shown(mPanel->moreRewardsBtn));
    mHost.ready = true;

    Click(mPanel->moreRewardsBtn);
    EXPECT_EQ(NORVA::QDUtils::s_lastWatchGetFreeLockKey, "SignIn");
    EXPECT_EQ(mPanel->mCanOpenCount, 0);  // nothing before the video has closed
    VideoCompletes();
    EXPECT_EQ(mPanel->mCanOpenCount, 1);
    // One video is the limit: the flag turns false, and the button stays hidden below although the
    // host still reports a video.
    EXPECT_FALSE(mPanel->canWatchVideo);
    EXPECT_EQ(Notice(), Text("ChoiceAnotherGift"));
    for (int i = 0; i < 8; ++i) {
        if (i == first) continue;
        // The new choice undoes the greying on the closed boxes. The opened one is skipped, since
        // it does not come back.
        EXPECT_FLOAT_EQ(MaskAlpha(i), 0.005f) << i;
        EXPECT_TRUE(ColliderOn(i)) << i;
    }
    engine::Player::Step(kDt);
    EXPECT_FALSE(Shown(mPanel->moreRewardsBtn));
    EXPECT_FALSE(Shown(mPanel->finishBtn));
    // Picks a box other than the opened one. Two of the eight tags are then gone, which leaves
    // six.
    Tap(first == 0 ? 1 : 0);
    EXPECT_EQ(mPanel->mCanOpenCount, 0);
    EXPECT_EQ(Container()->mTagList.size(), 6u);
}

TEST_F(SignPanelTest, FinishAfterTheRevealOpensTheRestWithoutRewards) {
    Open();
    const int food = BoxOfType("Food");
    const std::string foodKey = KeyOf(food);
    Tap(food);
    // Finish appears only after the 1.2 s reveal, so the test has to wait for it.
    StepSeconds(1.3);
    ASSERT_TRUE(Shown(mPanel->finishBtn));
    EXPECT_EQ(Progress()->GetFood(foodKey), 1);  // the chosen box kept its reward

    // The total is taken after the chosen box has paid out, so any later change would come from
    // boxes that must not pay.
    const int coins = Progress()->GetCoins();
    std::vector<std::string> keys;
    // Keys are copied while the panel is open, so the rewards can be looked up after it has
    // closed.
    for (int i = 0; i < 8; ++i) keys.push_back(KeyOf(i));
    Click(mPanel->finishBtn);
    EXPECT_FALSE(Shown(mPanel->moreRewardsBtn));
    engine::Player::Step(kDt);
    EXPECT_FALSE(Shown(mPanel->finishBtn));
    // Seven closed boxes, 0.5 s apart (one frame for the opened one), then 4 s.
    StepSeconds(7 * 0.5 + 1.5);
    EXPECT_EQ(mPanel->OpenedCount, 8);
    EXPECT_EQ(mClosed, 0);
    // The close is due at about 3.5 + 4 = 7.5 s, between the check at 5 s and this one at 8 s.
    StepSeconds(3.0);
    EXPECT_EQ(mClosed, 1);
    EXPECT_FALSE(mPanel->mSignScene.Get()->ActiveSelf());
    EXPECT_EQ(Progress()->GetCoins(), coins);
    for (int i = 0; i < 8; ++i) {
        // The chosen box did grant its food, so it is left out. Coin rows need no branch here, as
        // the unchanged total already covers them.
        if (i == food) continue;
        const auto* row = NORVA::SignRewardsTemplate::Tem(keys[static_cast<size_t>(i)]);
        if (row->Type == "Food") {
            EXPECT_EQ(Progress()->GetFood(row->key), 0) << row->key;
        } else if (row->Type == "Dress") {
            EXPECT_FALSE(Progress()->IsPurchasedByCoin(row->key)) << row->key;
        }
    }
    // Five more seconds show that the finished sequence does not call back a second time.
    StepSeconds(5.0);
    EXPECT_EQ(mClosed, 1);
}

TEST_F(SignPanelTest, FifthDayOpensEveryBoxWithRewards) {
    // Yesterday's count of 4 puts today in the last slot, and the record saved on opening wraps to
    // 0.
    Progress()->SaveSignInfo("2026/3/9_4");
    Open();
    EXPECT_EQ(Progress()->GetSignInfo(), "2026/3/10_0");
    EXPECT_TRUE(mPanel->noNeedWatchVideo);
    // All eight boxes may be opened on this day without a video, which is why the button for more
    // stays hidden and the one for all appears.
    EXPECT_EQ(mPanel->mCanOpenCount, 8);
    EXPECT_TRUE(Shown(mPanel->allRewardsBtn));
    EXPECT_FALSE(Shown(mPanel->finishBtn));
    EXPECT_FALSE(Shown(mPanel->moreRewardsBtn));
    for (int i = 0; i < 8; ++i) EXPECT_TRUE(ColliderOn(i));
    GameObject* strip = mPanel->mSignDaysContaiter.Get()->GetGameObject();
    // The strip has four marks for the days before the last one, and all of them must read as
    // signed.
    for (int i = 0; i < 4; ++i) {
        GameObject* day = NORVA::QDUtils::FindGameObjectByName(strip, "day_" + std::to_string(i));
        EXPECT_FALSE(NORVA::QDUtils::FindGameObjectByName(day, "Signed_No")->ActiveSelf()) << i;
        EXPECT_TRUE(NORVA::QDUtils::FindGameObjectByName(day, "Signed_Yes")->ActiveSelf()) << i;
    }

    std::vector<std::string> keys;
    for (int i = 0; i < 8; ++i) keys.push_back(KeyOf(i));
    int expectedCoins = Progress()->GetCoins();
    // Only coin rows are added, which holds while no dress item is owned yet, because an owned one
    // would pay coins as well.
    for (const std::string& key : keys) {
        const auto* row = NORVA::SignRewardsTemplate::Tem(key);
        if (row->Type == "Coin") expectedCoins += row->Number;
    }
    // One box is opened by hand first, so the button for all has to carry on with the remaining
    // seven and not pay this one twice.
    Tap(2);
    EXPECT_EQ(mPanel->mCanOpenCount, 7);
    EXPECT_EQ(Notice(), Text("ChoiceAnotherGift"));
    Click(mPanel->allRewardsBtn);
    EXPECT_FALSE(Shown(mPanel->allRewardsBtn));
    // This check comes at 5.5 s and the next at 8.5 s, on either side of the close at about 7.5 s.
    StepSeconds(7 * 0.5 + 2.0);
    EXPECT_EQ(mPanel->OpenedCount, 8);
    EXPECT_EQ(mPanel->mCanOpenCount, 0);
    EXPECT_EQ(mClosed, 0);
    StepSeconds(3.0);
    EXPECT_EQ(mClosed, 1);
    EXPECT_EQ(Progress()->GetCoins(), expectedCoins);
    for (const std::string& key : keys) {
        const auto* row = NORVA::SignRewardsTemplate::Tem(key);
        if (row->Type == "Food") {
            EXPECT_EQ(Progress()->GetFood(key), 1) << key;
        } else if (row->Type == "Dress") {
            EXPECT_TRUE(Progress()->IsPurchasedByCoin(key)) << key;
        }
    }
    // The next day starts a new run.
    engine::Clock::SetFixed(Date(2026, 3, 11));
    engine::Object::DestroyImmediate(mPanel->GetGameObject());
    Open();
    // The closing record 2026/3/10_0 is yesterday's by now, so its own count of 0 becomes the slot
    // and 1 is saved.
    EXPECT_EQ(NORVA::SignDaysContaiter::GetSignInfo().mSignTimes, 0);
    EXPECT_EQ(Progress()->GetSignInfo(), "2026/3/11_1");
}

TEST_F(SignPanelTest, UnreadableRecordOpensAsAFreshStart) {
    // The separators are wrong although the numbers would be fine: read leniently, this would be a
    // fifth day and open every box.
    Progress()->SaveSignInfo("2026-03-09:4");
    engine::Debug::ClearCapture();
    ASSERT_NE(Open(), nullptr);
    // Exactly one warning, so opening the panel reports the bad record once and not at each use.
    EXPECT_EQ(engine::Debug::CountContaining(engine::LogLevel::Warning, "1970/1/1_0"), 1);
    EXPECT_FALSE(mPanel->noNeedWatchVideo);
    // The bad text is replaced by a valid record on opening, so the next start reads normally.
    EXPECT_EQ(Progress()->GetSignInfo(), "2026/3/10_1");
}

TEST_F(SignPanelTest, DeveloperPanelRefusesInputsThatAreNotNumbers) {
    GameObject* host = GameObject::Create("Tester");
    auto* tester = host->AddComponent<NORVA::SignTest>();
    tester->InitTest();
    GameObject* panel = tester->GetPanel();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->GetName(), "SignTest");
    EXPECT_EQ(panel->GetTransform()->GetParent()->GetGameObject()->GetName(), "Screen_Center");
    // Writes straight into the label inside the input field, bypassing keyboard entry and whatever
    // it would filter.
    auto type = [&](const char* input, const std::string& text) {
        NORVA::QDUtils::FindGameObjectByNameInAllChildren(panel, input)
            ->GetComponentInChildren<engine::UILabel>(true)
            ->SetText(text);
    };
    auto press = [&](const char* name) {
        auto* b = NORVA::QDUtils::FindGameObjectByNameInAllChildren(panel, name)->GetComponent<engine::UIButton>();
        b->OnClick();
    };
    type("Coins", "2500");
    press("OkBtnCoins");
    EXPECT_EQ(Progress()->GetCoins(), 2500);
    // A parser that stops at the first bad character would accept 25 here; the total must stay at
    // 2500.
    type("Coins", "25x");
    press("OkBtnCoins");
    EXPECT_EQ(Progress()->GetCoins(), 2500);

    struct Case {
        const char* y;
        const char* m;
        const char* d;
        const char* t;
        const char* saved;  // null: refused
    };
    // The count may be 0 to 4 and the date must exist, so 5 and 30 February are refused while 29
    // February 2024 is saved. A trailing space, a minus sign or an empty field refuses the whole
    // entry.
    const Case cases[] = {
        {"2026", "3", "9", "4", "2026/3/9_4"}, {"2026", "3", "9", "5", nullptr},
        {"2026", "2", "30", "1", nullptr},     {"", "3", "9", "1", nullptr},
        {"20x6", "3", "9", "1", nullptr},      {"2026", "-3", "9", "1", nullptr},
        {"2026", "3", "9 ", "1", nullptr},     {"2024", "2", "29", "0", "2024/2/29_0"},
    };
    for (const Case& c : cases) {
        // Each case starts from the same old record, so a refusal shows as this text unchanged and
        // not as a leftover from an accepted case.
        Progress()->SaveSignInfo("1970/1/1_0");
        type("year", c.y);
        type("month", c.m);
        type("day", c.d);
        type("times", c.t);
        press("OkBtnSign");
        EXPECT_EQ(Progress()->GetSignInfo(), c.saved ? c.saved : "1970/1/1_0") << c.y << "/" << c.m << "/" << c.d;
    }

    // A panel already there is only remembered.
    auto* second = GameObject::Create("Tester2")->AddComponent<NORVA::SignTest>();
    second->InitTest();
    // The same pointer shows that the second tester made no panel of its own.
    EXPECT_EQ(second->GetPanel(), panel);
}

}  // namespace
