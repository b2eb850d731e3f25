// Coins, energy and the end of the race: the coin label, what costs and
// gives energy, the accounts dialog's credit, count-up, display cap and
// replay offer, and a resume after the end.
#include <cmath>

#include "tests/minigames/race/scene_test_support.h"

namespace racescenetest {
namespace {

using NORVA::E_RunnerColliderEvent;
using NORVA::RaceAccountsDialog;

class RaceAccountsTest : public RaceSceneTest {
protected:
    // The player's horse stands, so the track adds no coins or hits of its own.
    static void StandStill() { Player()->GetSplineMotion()->isRun = false; }
    static std::string LabelText(const std::string& name) {
        engine::GameObject* go = Find(name);
        return go ? go->GetComponent<engine::UILabel>()->GetText() : std::string("<missing>");
    }
    static void SetRaceCoins(int coins) { Page()->GetCoinsLabel()->SetText(std::to_string(coins)); }
};

TEST_F(RaceAccountsTest, CoinsCountInTheLabelUntilTheEnergyRunsOut) {
    OpenAndStart();
    StandStill();
    SetRaceCoins(0);
    for (int i = 0; i < 10; ++i) Coin(10.0f);
    EXPECT_EQ(Page()->GetCoinsLabel()->GetText(), "100");
    Coin(7.9f);  // truncated towards zero
    Coin(NAN);   // not a number: adds nothing
    EXPECT_EQ(Page()->GetCoinsLabel()->GetText(), "107");

    RunOutOfEnergy();
    ASSERT_TRUE(Page()->IsEnergyFinish());
    Coin(10.0f);
    EXPECT_EQ(Page()->GetCoinsLabel()->GetText(), "107");
    ASSERT_NE(Dialog(), nullptr);
    EXPECT_EQ(Dialog()->coinCount, 107);
}

TEST_F(RaceAccountsTest, WhatCostsAndGivesEnergy) {
    struct Case {
        const char* name;
        E_RunnerColliderEvent event;
        float startEnergy;
        float change;
    } const cases[] = {
        {"jump obstacle", E_RunnerColliderEvent::eJumpObstacle, 100.0f, -10.0f},
        {"high obstacle", E_RunnerColliderEvent::eHighObstacle, 100.0f, -10.0f},
        {"surface obstacle", E_RunnerColliderEvent::eSurfaceObstacle, 100.0f, 0.0f},
        {"power at full", E_RunnerColliderEvent::ePower, 100.0f, 0.0f},
        {"power", E_RunnerColliderEvent::ePower, 50.0f, 20.0f},
        {"power near full", E_RunnerColliderEvent::ePower, 95.0f, 5.0f},
    };
    OpenAndStart();
    StandStill();
    for (const Case& c : cases) {
        Gauge()->SetCurEnergyValue(c.startEnergy);
        const float before = Gauge()->GetCurEnergyValue();
        Report(c.event);
        Seconds(0.5f);
        // Draining goes on (1 a second) except while the bar animates.
        EXPECT_NEAR(Gauge()->GetCurEnergyValue(), before + c.change, 0.6f) << c.name;
        EXPECT_TRUE(Gauge()->IsReducing()) << c.name;
    }
}

TEST_F(RaceAccountsTest, BalanceFormatting) {
    struct Case {
        long long balance;
        const char* shown;
    } const cases[] = {
        {0, "0"},          {999, "999"},       {1000, "1,000"},        {99990, "99,990"},
        {99999, "99,999"}, {100000, "99,999"}, {2147483647, "99,999"}, {-1234, "-1,234"},
    };
    for (const Case& c : cases) EXPECT_EQ(RaceAccountsDialog::FormatBalance(c.balance), c.shown) << c.balance;
    EXPECT_EQ(RaceAccountsDialog::FormatN0(1234567), "1,234,567");
    EXPECT_EQ(RaceAccountsDialog::FormatN0(-9223372036854775807LL - 1), "-9,223,372,036,854,775,808");
}

TEST_F(RaceAccountsTest, CreditAtOnceCountUpAndDisplayCap) {
    OpenAndStart();
    StandStill();
    Progress()->SaveCoins(99990);
    SetRaceCoins(50);
    RunOutOfEnergy();
    ASSERT_NE(Dialog(), nullptr);
    // Credited in full as the dialog starts; the count-up waits 1 s.
    EXPECT_EQ(Progress()->GetCoins(), 100040);
    EXPECT_EQ(LabelText("CoinCountLabel"), "50");
    EXPECT_EQ(LabelText("PlayerCoinCountLabel"), "99,990");
    EXPECT_FALSE(Find("ReturnBtn")->ActiveSelf());
    EXPECT_FALSE(Find("PlayBtn")->ActiveSelf());

    Seconds(1.0f + 0.75f);  // half way through the count
    const int remaining = std::stoi(LabelText("CoinCountLabel"));
    EXPECT_GT(remaining, 0);
    EXPECT_LT(remaining, 50);

    Seconds(1.0f);
    EXPECT_EQ(LabelText("CoinCountLabel"), "0");
    EXPECT_EQ(LabelText("PlayerCoinCountLabel"), "99,999");
    EXPECT_EQ(Progress()->GetCoins(), 100040);
    // No video ready: only the way back, in the middle.
    EXPECT_FALSE(Find("PlayBtn")->ActiveSelf());
    ASSERT_TRUE(Find("ReturnBtn")->ActiveSelf());
    EXPECT_EQ(Find("ReturnBtn")->GetTransform()->GetLocalPosition(), engine::Vector3(1, -338, 0));

    Click("ReturnBtn");
    EXPECT_EQ(mSceneRequests, std::vector<std::string>{"Main"});
}

TEST_F(RaceAccountsTest, LeavingThroughThePauseDialogCreditsNothing) {
    OpenAndStart();
    StandStill();
    Progress()->SaveCoins(500);
    SetRaceCoins(40);
    Click("PauseBtn");
    Seconds(1.0f);
    Click("MainScene");
    EXPECT_EQ(mSceneRequests, std::vector<std::string>{"Main"});
    LeaveScene();
    EXPECT_EQ(Progress()->GetCoins(), 500);
}

// The pause and camera buttons stay reachable under the accounts dialog: a
// resume after the end must neither restart the race nor end it again.
TEST_F(RaceAccountsTest, ResumeAfterTheEndCreditsOnce) {
    OpenAndStart();
    StandStill();
    Progress()->SaveCoins(1000);
    SetRaceCoins(30);
    RunOutOfEnergy();
    ASSERT_EQ(DialogCount(), 1);
    EXPECT_EQ(Progress()->GetCoins(), 1030);

    Click("PauseBtn");
    Seconds(1.0f);
    Click("Resume");
    Seconds(1.0f);
    // A power pickup arriving late moves the bar but starts no draining.
    Report(E_RunnerColliderEvent::ePower);
    Page()->DoSnapshot();
    Seconds(0.5f);
    Page()->OnNotifySnapshotClose();
    Seconds(5.0f);

    EXPECT_FALSE(PlayerRunning());
    EXPECT_FALSE(Controller()->IsControllerEnable());
    EXPECT_FALSE(Gauge()->IsReducing());
    EXPECT_EQ(DialogCount(), 1);
    EXPECT_EQ(Progress()->GetCoins(), 1030);
}

TEST_F(RaceAccountsTest, ReplayOfferedOncePerTripFromTheHub) {
    mHost.videoReady = true;
    auto raceToTheEnd = [this] {
        OpenAndStart();
        StandStill();
        FinishAndCount();
        ASSERT_NE(Dialog(), nullptr);
        ASSERT_TRUE(Dialog()->IsCountFinished());
    };

    // First race of the trip: the replay is offered.
    raceToTheEnd();
    ASSERT_TRUE(Find("PlayBtn")->ActiveSelf());
    Click("PlayBtn");
    EXPECT_FALSE(Progress()->g_NeedGetFreePlayRace);
    EXPECT_TRUE(mSceneRequests.empty());
    // The video reports its reward and closes: the race starts again.
    NORVA::QDUtils::OnGetFreeRewardVideoCallback.Invoke("RaceAccountsDialog", 1);
    NORVA::QDUtils::OnGetFreeRewardVideoClose.Invoke("RaceAccountsDialog", 1);
    Seconds(0.3f);
    EXPECT_EQ(mSceneRequests, std::vector<std::string>{"P007"});

    // The replay offers only the way back.
    raceToTheEnd();
    EXPECT_FALSE(Find("PlayBtn")->ActiveSelf());
    EXPECT_TRUE(Find("ReturnBtn")->ActiveSelf());

    // Back at the hub (here through the pause dialog), the next race offers it again.
    Click("PauseBtn");
    Seconds(1.0f);
    Click("MainScene");
    LeaveScene();
    EXPECT_TRUE(Progress()->g_NeedGetFreePlayRace);
    raceToTheEnd();
    EXPECT_TRUE(Find("PlayBtn")->ActiveSelf());
}

TEST_F(RaceAccountsTest, AVideoClosedWithoutRewardKeepsTheDialog) {
    mHost.videoReady = true;
    OpenAndStart();
    StandStill();
    FinishAndCount();
    Click("PlayBtn");
    NORVA::QDUtils::OnGetFreeRewardVideoClose.Invoke("RaceAccountsDialog", 0);
    Seconds(0.5f);
    EXPECT_TRUE(mSceneRequests.empty());
    EXPECT_NE(Dialog(), nullptr);
    EXPECT_FALSE(Progress()->g_NeedGetFreePlayRace);
}

}  // namespace
}  // namespace racescenetest
