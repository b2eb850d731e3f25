#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "AdsFixture.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/platform/MobileAdsService.h"
#include "engine/runtime/Debug.h"
#include "engine/ui/UIAnchor.h"
#include "engine/ui/UISprite.h"
#include "framework/Common.h"
#include "framework/GameUtils.h"
#include "framework/QDUtils.h"
#include "fixtures/ui_fixture.h"

using engine::GameObject;
using engine::UIAnchor;
using NORVA::ChartboostLocation;
using NORVA::Common;
using NORVA::QDUtils;

namespace {

class AdsBannerTest : public adstest::AdsTest {
protected:
    int FullScreenRequests() const { return mHost.Count(QDUtils::ACTION_VOID_CHARTBOOST); }
};

// The full-screen counter shows at exactly three visits or when forced, and
// every show resets it. Steps: 'v' a visit; 'c' an unforced check; 'n' a
// check forcing the count; 's' a check forcing the show.
TEST_F(AdsBannerTest, FullScreenPacingCounter) {
    struct Case {
        std::string steps;
        std::string results;  // '1' / '0' per check, in order
        int counter;
    };
    const std::vector<Case> cases = {
        {"vvvc", "1", 0},      {"vvc", "0", 2},
        {"vvvcvvvc", "11", 0}, {"vvvvc", "0", 4},  // past three without a check: waits for a forced call
        {"vvvvcn", "01", 0},                       // the forced count shows and resets
        {"s", "1", 0},                             // forced show with no visit
        {"vvvvvvvc", "0", 7},                      // never exactly three again
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.steps);
        Common::ResetAdsState();
        mHost.calls.clear();
        std::string results;
        for (char s : c.steps) {
            if (s == 'v') {
                Common::ChartBoostAddCounter();
                continue;
            }
            const bool shown = Common::ChartBoostCheckCounterAndShow(s == 'n', s == 's', ChartboostLocation::Default);
            results += shown ? '1' : '0';
        }
        EXPECT_EQ(results, c.results);
        EXPECT_EQ(Common::GetChartBoostCount(), c.counter);
        EXPECT_EQ(FullScreenRequests(), static_cast<int>(std::count(c.results.begin(), c.results.end(), '1')));
    }
    // The direct request ignores the counter and sends the location's number.
    Common::ResetAdsState();
    mHost.calls.clear();
    Common::ChartBoostAddCounter();
    Common::ShowChartBoost(false, ChartboostLocation::LevelComplete);
    ASSERT_EQ(mHost.calls.size(), 1u);
    EXPECT_EQ(mHost.calls[0].second, "3");
    EXPECT_EQ(Common::GetChartBoostCount(), 1);
}

TEST_F(AdsBannerTest, BannerRequestUsesTheSettingsIdAndTheLastSide) {
    const std::string expectedTop = "5,-2,-1,0,0,mobileads-unit-4059817236605183/2640917385,0,0";
    EXPECT_EQ(Common::GetAdsLastPos(), Common::AdsPosition::Bottom);
    Common::ShowAds(Common::AdsPosition::Top);  // the bridge is not started: nothing is sent
    EXPECT_EQ(Common::GetAdsLastPos(), Common::AdsPosition::Top);
    EXPECT_EQ(mHost.Count(QDUtils::_ACTION_VOID_SHOW_ADS), 0);
    QDUtils::s_started = true;
    Common::ShowAds(Common::AdsPosition::Top);
    Common::ShowAdsLastPos();
    Common::ShowAds(Common::AdsPosition::Bottom);
    std::vector<std::string> sent;
    for (auto& call : mHost.calls)
        if (call.first == QDUtils::_ACTION_VOID_SHOW_ADS) sent.push_back(call.second);
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(sent[0], expectedTop);
    EXPECT_EQ(sent[1], expectedTop);
    EXPECT_EQ(sent[2], "5,-2,-2,0,0,mobileads-unit-4059817236605183/2640917385,0,0");
}

// The host answers nothing: not visible, (0, 0).
TEST_F(AdsBannerTest, WithoutHostAnswersThereIsNoBanner) {
    QDUtils::SetNativeHost(nullptr);
    EXPECT_FALSE(Common::IsAdsReallyVisible());
    EXPECT_EQ(Common::GetAdsRealSize(), engine::Vector2(0.0f, 0.0f));
    EXPECT_EQ(Common::GetAdsRealSizeNgui(), engine::Vector2(0.0f, 0.0f));
}

// Anchors slide 40 % of the way to the banner's height per step (to 0
// without a banner); the strip under the banner grows and shrinks with it.
class AdsAnchorTest : public AdsBannerTest {
protected:
    void SetUp() override {
        AdsBannerTest::SetUp();
        mScene = uitest::BuildUIScene();
        for (const char* side : {"Screen_Bottom", "Screen_BottomLeft", "Screen_BottomRight"}) {
            GameObject* go = GameObject::Create(side, mScene.root->GetTransform());
            auto* anchor = go->AddComponent<UIAnchor>();
            anchor->SetSide(UIAnchor::Side::Bottom);
        }
        Anchor("Screen_Bottom")->SetPixelOffset({5.0f, 100.0f});
        Anchor("Screen_BottomLeft")->SetEnabled(false);
    }
    UIAnchor* Anchor(const std::string& path) const {
        return mScene.root->GetTransform()->Find(path)->GetGameObject()->GetComponent<UIAnchor>();
    }
    void Banner(int heightPixels) {
        mHost.answers[QDUtils::_ACTION_RETSTR_ADS_REALLY_VISIBLE] = heightPixels > 0 ? "Y" : "N";
        mHost.answers[QDUtils::_ACTION_RETSTR_GET_ADS_REAL_SIZE] = "(320," + std::to_string(heightPixels) + ")";
    }
    static void Slide() {
        Common::SetUIAnchorOffsetByAds({"Screen_Bottom", "Screen_BottomRight", "Screen_BottomLeft"});
    }
    GameObject* Strip() const { return QDUtils::FindGameObjectByName(mScene.root, Common::kAdsMaskName); }

    uitest::UIScene mScene;
};

TEST_F(AdsAnchorTest, AnchorsSlideBackWithoutBanner) {
    const std::vector<float> expected = {60.0f, 36.0f, 21.6f, 12.96f};
    for (float y : expected) {
        Slide();
        EXPECT_NEAR(Anchor("Screen_Bottom")->GetPixelOffset().y, y, 1e-3f);
    }
    EXPECT_FLOAT_EQ(Anchor("Screen_Bottom")->GetPixelOffset().x, 5.0f);
    // Already at the target: not touched (a disabled anchor stays disabled).
    EXPECT_FALSE(Anchor("Screen_BottomLeft")->IsEnabled());
    EXPECT_FLOAT_EQ(Anchor("Screen_BottomLeft")->GetPixelOffset().y, 0.0f);
    EXPECT_EQ(Strip(), nullptr);
}

TEST_F(AdsAnchorTest, BottomBannerPushesAnchorsAndGrowsTheStrip) {
    Banner(90);
    Anchor("Screen_Bottom")->SetPixelOffset({0.0f, 0.0f});
    const std::vector<float> anchorY = {36.0f, 57.6f, 70.56f};
    const std::vector<int> stripH = {36, 57, 70};
    for (size_t i = 0; i < anchorY.size(); ++i) {
        Slide();
        EXPECT_NEAR(Anchor("Screen_Bottom")->GetPixelOffset().y, anchorY[i], 1e-3f);
        EXPECT_NEAR(Anchor("Screen_BottomLeft")->GetPixelOffset().y, anchorY[i], 1e-3f);
        ASSERT_NE(Strip(), nullptr);
        EXPECT_EQ(Strip()->GetComponent<engine::UISprite>()->GetHeight(), stripH[i]);
    }
    EXPECT_TRUE(Anchor("Screen_BottomLeft")->IsEnabled());
    GameObject* strip = Strip();
    auto* sprite = strip->GetComponent<engine::UISprite>();
    EXPECT_EQ(sprite->GetWidth(), Common::kAdsMaskWidth);
    EXPECT_EQ(sprite->GetPivot(), engine::UIPivot::Bottom);
    EXPECT_EQ(strip->GetComponent<UIAnchor>()->GetSide(), UIAnchor::Side::Bottom);
    EXPECT_FLOAT_EQ(strip->GetTransform()->GetLocalPosition().z, -400.0f);
    EXPECT_TRUE(strip->ActiveSelf());
    int strips = 0;
    for (engine::Transform* child : mScene.root->GetTransform()->Children())
        strips += child->GetGameObject()->GetName() == Common::kAdsMaskName;
    EXPECT_EQ(strips, 1);

    // The banner goes away: the strip shrinks but stays, the anchors slide back.
    Banner(0);
    Slide();
    EXPECT_EQ(sprite->GetHeight(), 42);  // 70 * 0.6 truncated
    EXPECT_NEAR(Anchor("Screen_Bottom")->GetPixelOffset().y, 70.56f * 0.6f, 1e-3f);
    EXPECT_EQ(Strip(), strip);
}

TEST_F(AdsAnchorTest, TopBannerPullsAnchorsDown) {
    QDUtils::s_started = true;
    Common::ShowAds(Common::AdsPosition::Top);
    Banner(50);
    Anchor("Screen_Bottom")->SetPixelOffset({0.0f, 0.0f});
    Slide();
    EXPECT_NEAR(Anchor("Screen_Bottom")->GetPixelOffset().y, -20.0f, 1e-3f);
    ASSERT_NE(Strip(), nullptr);
    EXPECT_EQ(Strip()->GetComponent<engine::UISprite>()->GetPivot(), engine::UIPivot::Top);
    EXPECT_EQ(Strip()->GetComponent<UIAnchor>()->GetSide(), UIAnchor::Side::Top);
}

// The get-free video: the reward is reported by reply 53, the close by 55;
// the callback runs once, only after a reward, and the video itself goes
// through the advertising facade.
TEST_F(AdsBannerTest, GetFreeVideoRunsCallbackOnlyAfterReward) {
    struct Case {
        const char* name;
        std::vector<std::string> replies;
        int calls;
    };
    const std::vector<Case> cases = {
        {"reward then close", {"3#$#x#$#53", "3#$#x#$#55"}, 1},
        {"start, reward, close, close", {"0#$##$#54", "0#$##$#53", "0#$##$#55", "0#$##$#55"}, 1},
        {"close without reward", {"0#$##$#55"}, 0},
        {"reward after the close", {"0#$##$#55", "0#$##$#53", "0#$##$#55"}, 0},
        {"no answer", {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Player::ResetAll();
        engine::PlayerPrefs::OpenInMemory();
        engine::Application::SetDataFolder(GAME_DATA_DIR);
        NORVA::GameUtils::ResetStatics();
        QDUtils::SetNativeHost(&mHost);
        AddAdCalls();
        AddFacade();
        Step();
        int calls = 0;
        NORVA::GameUtils::PlayGetFreeRewardVideo("AddCoins", [&] { ++calls; });
        EXPECT_EQ(engine::MobileAdsService::ShowCount(engine::MobileAdsService::AdKind::Rewarded), 1);
        EXPECT_EQ(QDUtils::s_lastWatchGetFreeLockKey, "AddCoins");
        for (const std::string& reply : c.replies) QDUtils::Native_Callback(reply);
        EXPECT_EQ(calls, c.calls);
    }
}

}  // namespace
