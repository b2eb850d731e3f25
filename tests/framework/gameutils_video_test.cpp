/*
 * Follows a rewarded video from the request, through the native replies, to the caller's callback.
 * A request stores its key, calls the installed shower and subscribes to the reward and close
 * events of QDUtils. A reward followed by a close runs the callback once, and the close removes
 * the subscriptions. The replies are made by passing text straight to QDUtils::Native_Callback.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/runtime/Player.h"
#include "framework/GameUtils.h"
#include "framework/QDUtils.h"
#include "fixtures/EngineTest.h"

using NORVA::GameUtils;
using NORVA::QDUtils;

namespace {

class GameUtilsVideoTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The shower is global, so the installed one is taken out for the test and put back in
        // TearDown.
        mInstalledShower = GameUtils::GetRewardedVideoShower();
        GameUtils::SetRewardedVideoShower(nullptr);
    }
    void TearDown() override {
        GameUtils::SetRewardedVideoShower(mInstalledShower);
        EngineTest::TearDown();
    }
    // The last field is the action: 53 reports the reward and 55 the close.
    static void Reward() { QDUtils::Native_Callback("1#$#x#$#53"); }
    static void Close() { QDUtils::Native_Callback("1#$#x#$#55"); }

    std::function<void()> mInstalledShower;
};

TEST_F(GameUtilsVideoTest, CallbackRunsOnceOnlyAfterAReward) {
    int shown = 0;
    GameUtils::SetRewardedVideoShower([&] { ++shown; });
    int calls = 0;
    GameUtils::PlayGetFreeRewardVideo("AddCoins", [&] { ++calls; });
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(QDUtils::s_lastWatchGetFreeLockKey, "AddCoins");
    Reward();
    Close();
    EXPECT_EQ(calls, 1);
    Close();  // a second close does nothing
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(QDUtils::OnGetFreeRewardVideoCallback.Empty());
    EXPECT_TRUE(QDUtils::OnGetFreeRewardVideoClose.Empty());

    GameUtils::PlayGetFreeRewardVideo("SignIn", [&] { ++calls; });
    Close();  // closed without a reward
    EXPECT_EQ(calls, 1);
    Reward();  // too late: the bridge is idle again
    Close();
    EXPECT_EQ(calls, 1);
}

TEST_F(GameUtilsVideoTest, SecondPlayReplacesTheCallbackAndCloseUnsubscribesAll) {
    int first = 0, second = 0;
    GameUtils::PlayGetFreeRewardVideo("a", [&] { ++first; });
    // The second request comes before any reply, so the one reward and close that follow belong to
    // it alone.
    GameUtils::PlayGetFreeRewardVideo("b", [&] { ++second; });
    Reward();
    Close();
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    EXPECT_TRUE(QDUtils::OnGetFreeRewardVideoCallback.Empty());
    EXPECT_TRUE(QDUtils::OnGetFreeRewardVideoClose.Empty());
}

TEST_F(GameUtilsVideoTest, CallbackMayStartTheNextVideo) {
    int chained = 0;
    // The callback starts b while a reply for a is still being handled. Cleaning up after a must
    // not drop the subscriptions of b, or chained would stay 0.
    GameUtils::PlayGetFreeRewardVideo("a", [&] { GameUtils::PlayGetFreeRewardVideo("b", [&] { ++chained; }); });
    Reward();
    Close();
    EXPECT_EQ(QDUtils::s_lastWatchGetFreeLockKey, "b");
    Reward();
    Close();
    EXPECT_EQ(chained, 1);
}

TEST_F(GameUtilsVideoTest, SwitchesAndReadiness) {
    EXPECT_TRUE(GameUtils::IsCoinsAdsRemoved());
    GameUtils::SetCoinsAdsRemoved(false);
    EXPECT_FALSE(GameUtils::IsCoinsAdsRemoved());
    EXPECT_FALSE(GameUtils::IsGetFreeRewardVideoReady());  // the empty host answers nothing
    // The switch is static state, so the reset has to bring back its default, true.
    engine::Player::ResetAll();
    EXPECT_TRUE(GameUtils::IsCoinsAdsRemoved());
}

}  // namespace
