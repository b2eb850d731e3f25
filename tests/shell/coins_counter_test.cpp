/*
 * Checks the coin counter in the corner of the screen: its text format, how it is created, how it
 * counts towards a new balance and when its button offers a video. Most tests set the balance
 * first, create the counter, run one frame for its set-up and then compare the label at chosen
 * times. A change of balance starts a count, so the label trails the real amount for a while. The
 * counter exists once per scene, and a test that needs a fresh one destroys the old one and runs a
 * frame.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <locale>
#include <string>

#include "engine/scene/Resources.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UILabel.h"
#include "framework/NativeRecorder.h"
#include "framework/QDUtils.h"
#include "shell/coins/PlayerCoins.h"
#include "shell/coins_test_support.h"

using engine::GameObject;
using NORVA::PlayerCoins;
using namespace coinstest;

namespace {

// The digits must be grouped with commas even where the global locale would use dots, spaces or
// another grouping.
TEST(CoinsFormat, CappedAndGroupedWhateverTheLocale) {
    struct Case {
        int value;
        const char* text;
    };
    // The cap works only upwards: 100000 is shown as 99,999 but -100000 in full. INT_MIN is
    // included because its positive value does not fit an int, so turning the sign before
    // formatting would overflow.
    const Case cases[] = {{0, "0"},          {7, "7"},          {999, "999"},          {1000, "1,000"},
                          {12345, "12,345"}, {99999, "99,999"}, {100000, "99,999"},    {INT_MAX, "99,999"},
                          {-5, "-5"},        {-1234, "-1,234"}, {-100000, "-100,000"}, {INT_MIN, "-2,147,483,648"}};
    // The call returns the locale that was in force, which is put back at the end because the
    // setting is global.
    const std::locale previous = std::locale::global(std::locale::classic());
    for (const char* name : {"C", "de_DE.UTF-8", "fr_FR.UTF-8", "en_IN.UTF-8"}) {
        try {
            std::locale::global(std::locale(name));
        } catch (const std::exception&) {
            continue;  // not installed on this machine
        }
        for (const Case& c : cases) EXPECT_EQ(PlayerCoins::FormatCoins(c.value), c.text) << c.value << " " << name;
    }
    std::locale::global(previous);
}

class CoinsCounterTest : public CoinsTest {
protected:
    PlayerCoins* MakeCounter() {
        PlayerCoins* coins = PlayerCoins::CreateCoinsLabel();
        engine::Player::Step(kDt);  // its set-up before the first frame
        return coins;
    }
    static std::string Label(PlayerCoins* c) { return c->GetCoinsLabel()->GetText(); }
    // Reads the number back from the label by removing the commas, since stoi would stop at the
    // first one and turn "1,000" into 1.
    static int Shown(PlayerCoins* c) {
        std::string t = Label(c);
        t.erase(std::remove(t.begin(), t.end(), ','), t.end());
        return std::stoi(t);
    }
};

TEST_F(CoinsCounterTest, MadeOnceUnderTheCorner) {
    PlayerCoins* coins = PlayerCoins::CreateCoinsLabel();
    ASSERT_NE(coins, nullptr);
    EXPECT_EQ(coins->GetTransform()->GetParent(), mTopLeft->GetTransform());
    EXPECT_EQ(coins->GetTransform()->GetLocalPosition(), engine::Vector3(580, -70, 0));
    EXPECT_EQ(coins->GetGameObject()->GetLayer(), uitest::kUILayer);
    ASSERT_NE(coins->coinsIconTF.Get(), nullptr);  // usable in the frame it was made
    EXPECT_EQ(coins->coinsIconTF->GetName(), "coinsIcon");
    // A second request returns the existing counter instead of stacking another on top.
    EXPECT_EQ(PlayerCoins::CreateCoinsLabel(), coins);
    EXPECT_EQ(PlayerCoins::Instance(), coins);

    // Gone with its scene: Instance finds one placed in the scene, else makes one.
    engine::Object::Destroy(coins->GetGameObject());
    // Destruction is completed by a frame. Only then does Instance have to look for another
    // counter.
    engine::Player::Step(kDt);
    GameObject* placed =
        engine::Resources::InstantiateTemplate("Entities/Common/Prefab/CoinsPanel", mTopLeft->GetTransform());
    PlayerCoins* inScene = placed->AddComponent<PlayerCoins>();
    EXPECT_EQ(PlayerCoins::Instance(), inScene);
    // A Ref turns null when its object is destroyed, which a plain pointer could not show.
    const engine::Ref<PlayerCoins> inSceneRef(inScene);
    engine::Object::Destroy(placed);
    engine::Player::Step(kDt);
    ASSERT_TRUE(inSceneRef.IsNull());
    PlayerCoins* made = PlayerCoins::Instance();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetTransform()->GetParent(), mTopLeft->GetTransform());
}

TEST_F(CoinsCounterTest, SpendingCountsDownAndASecondChangeRestartsFromTheTarget) {
    SetCoins(1000);
    PlayerCoins* coins = MakeCounter();
    EXPECT_EQ(Label(coins), "1,000");
    EXPECT_EQ(coins->GetLastCoinsCount(), 1000);

    NORVA::GameProgressData::Instance()->ChangeCoins(-100);
    // Halfway through the count the label must lie strictly between 1000 and 900. By 1.55 seconds
    // it must have arrived.
    StepSeconds(0.75);
    EXPECT_GT(Shown(coins), 900);
    EXPECT_LT(Shown(coins), 1000);
    StepSeconds(0.8);
    EXPECT_EQ(Label(coins), "900");

    // During a count: the label jumps to the count's target and counts on from there.
    NORVA::GameProgressData::Instance()->ChangeCoins(+600);  // 1,500
    StepSeconds(0.5);
    // The count from 900 to 1,500 is still under way here, which is the state the next change has
    // to interrupt.
    const int mid = Shown(coins);
    EXPECT_GT(mid, 900);
    NORVA::GameProgressData::Instance()->ChangeCoins(-1000);  // 500
    engine::Player::Step(kDt);
    // Without the jump, the label would go down from its middle value. The margin of 100 below
    // 1,500 allows for the part already counted in this frame.
    EXPECT_GE(Shown(coins), 1400);  // jumped to 1,500 and starts down
    StepSeconds(0.7);
    EXPECT_LT(Shown(coins), 1500);
    EXPECT_GT(Shown(coins), 500);
    StepSeconds(0.9);
    EXPECT_EQ(Label(coins), "500");
}

TEST_F(CoinsCounterTest, DisplayCap) {
    SetCoins(100000);
    PlayerCoins* coins = MakeCounter();
    EXPECT_EQ(Label(coins), "99,999");
    StepSeconds(2.0);
    EXPECT_EQ(Label(coins), "99,999");
    // The label opened at the capped amount, so there was no distance to cover.
    EXPECT_EQ(coins->GetTempCoins(), 0);  // no count ran

    SetCoins(5);
    StepSeconds(2.0);
    EXPECT_EQ(Label(coins), "5");
    SetCoins(99999);
    StepSeconds(0.75);
    EXPECT_GT(Shown(coins), 5);
    EXPECT_LT(Shown(coins), 99999);
    StepSeconds(1.0);
    EXPECT_EQ(Label(coins), "99,999");
    SetCoins(250000);  // beyond the cap: counts to the cap and stops there
    StepSeconds(2.0);
    EXPECT_EQ(Label(coins), "99,999");
}

TEST_F(CoinsCounterTest, AddCoinsButtonOffersAVideoOnlyWhenAllowed) {
    apptest::NativeRecorder host;
    NORVA::QDUtils::SetNativeHost(&host);
    struct Case {
        bool removed;
        bool ready;
        bool shown;
        int videoRequests;
    };
    // The first case hides the button although a video is ready. The second shows it, but a click
    // asks for nothing because no video is ready. Only the third leads to a request.
    for (const Case& c : {Case{true, true, false, 0}, Case{false, false, true, 0}, Case{false, true, true, 1}}) {
        NORVA::GameUtils::s_IsCoinsAdsRemoved = c.removed;
        // Emptied for each case, so that requests made earlier are not counted again.
        host.calls.clear();
        host.answers[NORVA::QDUtils::ACTION_RETSTR_ADCOLONY_IS_READY] = c.ready ? "1" : "0";
        PlayerCoins* coins = MakeCounter();
        engine::UIButton* add = coins->GetAddCoinsButton();
        ASSERT_NE(add, nullptr);
        EXPECT_EQ(add->GetGameObject()->ActiveSelf(), c.shown);
        // Called directly, even when the button is hidden, so the handler itself has to refuse and
        // cannot rely on being invisible.
        add->OnClick();
        EXPECT_EQ(host.Count(NORVA::QDUtils::ACTION_VOID_ADCOLONY_PLAY_VIDEO), c.videoRequests) << c.removed << c.ready;
        engine::Object::Destroy(coins->GetGameObject());
        // Lets the destroyed counter go, or the next case would be handed the same one with its
        // old button state.
        engine::Player::Step(kDt);
    }
    // The reward needs no counter.
    SetCoins(40);
    PlayerCoins::OnGetFreeRewardVideoCallBack();
    // The free video is worth 100 coins: 40 + 100.
    EXPECT_EQ(Coins(), 140);
    // The recorder is a local variable, so it must be detached before it goes out of scope.
    NORVA::QDUtils::SetNativeHost(nullptr);
}

}  // namespace
