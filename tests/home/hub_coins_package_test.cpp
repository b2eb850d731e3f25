#include <string>

#include "components/motion/SplineMotion.h"
#include "hub_fixture.h"
#include "shell/coins/FlyCoins.h"

using namespace hubtest;
using NORVA::MainScene;
using NORVA::SplineMotion;

namespace {

class HubCoinsPackageTest : public HubTest {
protected:
    void SetUp() override {
        HubTest::SetUp();
        Progress()->DisenableFirstRunMiniGame();
    }
    SplineMotion* Motion() const { return mPage ? mPage->mCoinsPackageSplineMotion.Get() : nullptr; }
    engine::GameObject* Package() const { return Motion() ? Motion()->GetGameObject() : nullptr; }
    bool Armed() const { return mPage->IsInvoking("OnCoinsPackageStart"); }
    bool Flying() const { return Package()->ActiveSelf() && Motion()->isRun && ColliderOn(Package()); }
    // Plays until 60 s after the package was armed at `armedAt`, stopping just short or just past.
    void RunToStart(double armedAt, bool past) {
        RunSeconds(armedAt + 60.0 + (past ? 0.05 : -0.05) - engine::Time::TimeAsDouble());
    }
    static void VideoRewardedAndClosed() {
        NORVA::QDUtils::Native_Callback("1#$#x#$#53");
        NORVA::QDUtils::Native_Callback("1#$#x#$#55");
    }
    // Lets the package fly for a while, so that it is on screen.
    void FlyIntoView() {
        RunSeconds(3.5);
        ASSERT_TRUE(Flying());
    }
};

// Armed on load; the start 60 s later finds no video ready, and nothing is
// scheduled again in this visit.
TEST_F(HubCoinsPackageTest, NoVideoReadyEndsTheCycle) {
    ASSERT_NE(Load(), nullptr);
    const double armedAt = engine::Time::TimeAsDouble() - 0.1;  // the loaded step ran within Load()
    ASSERT_NE(Package(), nullptr);
    EXPECT_FALSE(Package()->ActiveSelf());
    EXPECT_TRUE(Armed());
    RunToStart(armedAt, false);
    EXPECT_TRUE(Armed());
    RunToStart(armedAt, true);
    EXPECT_FALSE(Armed());
    EXPECT_FALSE(Package()->ActiveSelf());
    mHost.ready = true;
    RunSeconds(130.0);
    EXPECT_FALSE(Package()->ActiveSelf());
    EXPECT_FALSE(Armed());
}

// With a video ready the package flies along the path drawn when it was
// armed; at the end of the path it is armed again.
TEST_F(HubCoinsPackageTest, FliesWhenAVideoIsReadyAndReArmsAtThePathEnd) {
    mHost.ready = true;
    mRandom.PushInt(2);  // the path pick on load
    ASSERT_NE(Load(), nullptr);
    EXPECT_EQ(mRandom.PendingInts(), 0u);
    ASSERT_EQ(mPage->mSplinePathList.size(), 3u);
    EXPECT_EQ(Motion()->spline.Get(), mPage->mSplinePathList[2].Get());
    const double armedAt = engine::Time::TimeAsDouble() - 0.1;
    RunToStart(armedAt, false);
    EXPECT_FALSE(Package()->ActiveSelf());
    RunToStart(armedAt, true);
    EXPECT_TRUE(Flying());
    EXPECT_FALSE(Armed());

    const double flight = Motion()->spline->GetLength() / Motion()->speed;
    RunSeconds(flight + 0.1);
    EXPECT_FALSE(Motion()->isRun);
    EXPECT_EQ(Motion()->mHaveRanLength, 0.0f);
    EXPECT_TRUE(Armed());
    RunSeconds(60.0);
    EXPECT_TRUE(Flying());
}

// A tap while no video is ready only hides the package and arms it again.
TEST_F(HubCoinsPackageTest, TapWithoutAReadyVideoHidesAndReArms) {
    mHost.ready = true;
    ASSERT_NE(Load(), nullptr);
    RunSeconds(60.0);
    FlyIntoView();
    mHost.ready = false;
    TapObject(Package());
    EXPECT_FALSE(Package()->ActiveSelf());
    EXPECT_FALSE(Motion()->isRun);
    EXPECT_TRUE(Armed());
    EXPECT_TRUE(NORVA::QDUtils::s_lastWatchGetFreeLockKey.empty());
    mHost.ready = true;
    RunSeconds(60.0);
    EXPECT_TRUE(Flying());
}

// A tap with a video ready plays it; its reward sends 5 to 30 coins 0.2 s
// later and arms the package again.
TEST_F(HubCoinsPackageTest, RewardedVideoGivesFiveToThirtyCoinsAndReArms) {
    struct Case {
        uint32_t raw;
        int coins;
    };
    for (const Case& c : {Case{0, 5}, Case{25, 30}, Case{26, 5}}) {
        SCOPED_TRACE(c.coins);
        TearDown();
        SetUp();
        mHost.ready = true;
        ASSERT_NE(Load(), nullptr);
        RunSeconds(60.0);
        FlyIntoView();
        TapObject(Package());
        EXPECT_FALSE(Package()->ActiveSelf());
        EXPECT_EQ(NORVA::QDUtils::s_lastWatchGetFreeLockKey, MainScene::kVideoKey);
        EXPECT_FALSE(Armed());  // waits for the reward
        EXPECT_EQ(mPage->mAddCoinsOrigin.z, engine::UICamera::mainCamera()->GetNearClipPlane());

        const int before = Progress()->GetCoins();
        VideoRewardedAndClosed();
        RunSeconds(0.1);
        EXPECT_EQ(engine::GameObject::FindObjectOfType<NORVA::FlyCoins>(), nullptr);
        mRandom.Clear();
        mRandom.PushInt(c.raw);
        RunSeconds(0.15);
        NORVA::FlyCoins* fly = engine::GameObject::FindObjectOfType<NORVA::FlyCoins>();
        ASSERT_NE(fly, nullptr);
        EXPECT_EQ(fly->GetValue(), c.coins);
        EXPECT_TRUE(Armed());
        RunSeconds(3.0);
        EXPECT_EQ(Progress()->GetCoins(), before + c.coins);
    }
}

// A video closed without its reward gives nothing, and the package does not
// come back in this visit.
TEST_F(HubCoinsPackageTest, UnrewardedVideoEndsTheCycle) {
    mHost.ready = true;
    ASSERT_NE(Load(), nullptr);
    RunSeconds(60.0);
    FlyIntoView();
    TapObject(Package());
    const int before = Progress()->GetCoins();
    NORVA::QDUtils::Native_Callback("1#$#x#$#55");
    RunSeconds(130.0);
    EXPECT_EQ(Progress()->GetCoins(), before);
    EXPECT_FALSE(Package()->ActiveSelf());
    EXPECT_FALSE(Armed());
}

// The page may go while the video plays: its reward then reaches nobody.
TEST_F(HubCoinsPackageTest, RewardAfterThePageIsGoneIsDropped) {
    mHost.ready = true;
    ASSERT_NE(Load(), nullptr);
    RunSeconds(60.0);
    FlyIntoView();
    TapObject(Package());
    const int before = Progress()->GetCoins();
    engine::SceneManager::RegisterScene("HubCoinsElsewhere", [] {});
    engine::SceneManager::LoadScene("HubCoinsElsewhere");
    RunSeconds(0.1);
    ASSERT_EQ(engine::GameObject::Find("PBase"), nullptr);
    VideoRewardedAndClosed();
    RunSeconds(3.0);
    EXPECT_EQ(Progress()->GetCoins(), before);
}

}  // namespace
