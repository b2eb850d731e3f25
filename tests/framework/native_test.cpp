/*
 * Tests QDUtils as the bridge to the platform: replies come in as text through Native_Callback and
 * become events, volume changes or calls on game objects, and requests go out as a code with a
 * parameter text. A reply has three fields separated by #$#: an integer tag, a text and an integer
 * action. The fixture installs a NativeRecorder as the host, which records requests and returns
 * prepared answers, and writes each event it hears into mHeard. A reply without a built-in
 * reaction goes to the callback stored by the last request.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "AppTestTypes.h"
#include "NativeRecorder.h"
#include "engine/audio/AudioListener.h"
#include "engine/core/GameObject.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/runtime/Debug.h"
#include "engine/runtime/Player.h"
#include "framework/sound/QDSound2D.h"
#include "framework/QDUtils.h"
#include "fixtures/EngineTest.h"

using engine::GameObject;
using NORVA::QDApplication;
using NORVA::QDUtils;

namespace {

// Listens to every bridge event and writes what it heard as one line each.
class NativeTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Preferences are kept in memory, so tests neither read nor change stored settings.
        engine::PlayerPrefs::OpenInMemory();
        QDUtils::SetNativeHost(&mHost);
        // Makes a listener for each video event that writes its label, the key and the number,
        // such as reward:dress_7:5.
        auto video = [this](const char* what) {
            return [this, what](const std::string& key, int rewarded) {
                mHeard.push_back(std::string(what) + ":" + key + ":" + std::to_string(rewarded));
            };
        };
        QDUtils::OnGetFreeRewardVideoStart.Add(video("start"));
        QDUtils::OnGetFreeRewardVideoCallback.Add(video("reward"));
        QDUtils::OnGetFreeRewardVideoClose.Add(video("close"));
        QDUtils::OnChartboostParentControlCallback.Add([this] { mHeard.push_back("parent"); });
        QDUtils::OnMoreGameButtonClickedCallback.Add([this] { mHeard.push_back("moreButton"); });
        QDUtils::OnMoreGameDialogClickedCallback.Add([this] { mHeard.push_back("moreDialog"); });
        QDUtils::OnRateClickedCallback.Add([this] { mHeard.push_back("rate"); });
        // The number is the tag of the reply, so -3#$#x#$#91 is written as offerwall:-3.
        QDUtils::OnOfferwallCallback.Add(
            [this](int credits) { mHeard.push_back("offerwall:" + std::to_string(credits)); });
    }

    // Keeps each request in calls as a pair of code and text, and looks up replies to queries by
    // code in answers.
    apptest::NativeRecorder mHost;
    // One line for each event heard, in the order raised.
    std::vector<std::string> mHeard;
};

TEST_F(NativeTest, RepliesAreParsedAndDispatched) {
    // Stores the key that the video events pass on. The replies below do not carry it, so dress_7
    // in the expected lines comes from this call.
    QDUtils::PlayGetFreeRewardVideo("dress_7");
    struct Case {
        std::string reply;
        std::vector<std::string> heard;
        int errors;
    };
    // For example, 5#$#anything#$#53 is tag 5 with action 53, giving reward:dress_7:5, and the
    // middle text plays no part. A wrong number of fields is dropped quietly, while three fields
    // with an unreadable integer log one error; 99999999999 counts as unreadable because it is
    // above INT_MAX.
    const std::vector<Case> cases = {
        {"5#$#anything#$#53", {"reward:dress_7:5"}, 0},
        {"0#$##$#54", {"start:dress_7:0"}, 0},
        {"1#$##$#55", {"close:dress_7:1"}, 0},
        {"1#$##$#91", {"offerwall:1"}, 0},
        {"-3#$#x#$#91", {"offerwall:-3"}, 0},
        {"0#$#x#$#74", {"moreButton"}, 0},
        {"0#$#x#$#81", {"parent"}, 0},
        {"0#$#x#$#84", {"moreDialog"}, 0},
        {"0#$#x#$#87", {"rate"}, 0},
        {"0#$#x#$#16", {}, 0},
        {"5#$#53", {}, 0},                // two fields
        {"5#$#x#$#53#$#1", {}, 0},        // four fields
        {"", {}, 0},                      // no message
        {"#$##$#", {}, 1},                // three empty fields
        {"a5#$#x#$#53", {}, 1},           // tag not an integer
        {"5#$#x#$#53a", {}, 1},           // action not an integer
        {" 5#$#x#$#53", {}, 1},           // blanks are not part of a decimal integer
        {"99999999999#$#x#$#53", {}, 1},  // beyond the integer range
        {"5#$#x#$#77", {}, 0},            // no built-in reaction, no stored callback
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reply);
        mHeard.clear();
        engine::Debug::ClearCapture();
        QDUtils::Native_Callback(c.reply);
        EXPECT_EQ(mHeard, c.heard);
        EXPECT_EQ(engine::Debug::CountContaining(engine::LogLevel::Error, ""), c.errors);
    }
}

TEST_F(NativeTest, UnhandledReplyGoesToTheStoredRequestCallback) {
    std::vector<std::string> answers;
    // The request is recorded under code 3 with its text. Replies that carry 3 as their action
    // later reach the lambda with their own tag and text.
    QDUtils::CallAction_Void_Callback(
        QDUtils::ACTION_VOID_CALLBACK_DIALOG_YESNO, 9, "Quit?",
        [&](int tag, const std::string& value) { answers.push_back(std::to_string(tag) + ":" + value); });
    ASSERT_EQ(mHost.calls.size(), 1u);
    EXPECT_EQ(mHost.calls[0], std::make_pair(3, std::string("Quit?")));

    QDUtils::Native_Callback("9#$#Y#$#3");
    QDUtils::Native_Callback("9#$#N#$#3");   // the slot stays set
    QDUtils::Native_Callback("4#$#x#$#91");  // handled: not passed on
    EXPECT_EQ(answers, (std::vector<std::string>{"9:Y", "9:N"}));
    EXPECT_EQ(mHeard, (std::vector<std::string>{"offerwall:4"}));
}

TEST_F(NativeTest, VideoRepliesSetTheListenerVolumeUnlessMuted) {
    struct Case {
        bool muted;
        std::string reply;
        float before, after;
    };
    // Actions 54 and 94 set the volume to 0, and 55 and 95 bring it back to 1. While the sound is
    // muted it has to stay at 0, or the end of a video would undo the mute.
    const Case cases[] = {
        {false, "0#$##$#54", 1.0f, 0.0f}, {false, "0#$##$#55", 0.0f, 1.0f}, {true, "0#$##$#55", 0.0f, 0.0f},
        {false, "0#$##$#94", 1.0f, 0.0f}, {false, "0#$##$#95", 0.0f, 1.0f}, {true, "0#$##$#95", 0.0f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reply + (c.muted ? " muted" : ""));
        NORVA::QDSound2D::SetMute(c.muted);
        // The starting volume is the opposite of the expected one, so a reply that did nothing
        // would be noticed; in the muted rows it must not move.
        engine::AudioListener::SetVolume(c.before);
        QDUtils::Native_Callback(c.reply);
        EXPECT_FLOAT_EQ(engine::AudioListener::GetVolume(), c.after);
    }
    // The mute switch is static, so it is turned off again for the tests that follow.
    NORVA::QDSound2D::SetMute(false);
    // The close event is raised muted or not.
    EXPECT_EQ(std::count(mHeard.begin(), mHeard.end(), "close::0"), 2);
}

TEST_F(NativeTest, MoreGameRepliesReachTheApplication) {
    QDUtils::Native_Callback("0#$#x#$#68");  // no application yet: nothing
    // The reply sent before this point is dropped and not kept for later, so the application hears
    // three events and not four.
    apptest::CountingApp* app = apptest::MakeApp();
    QDUtils::Native_Callback("0#$#x#$#68");
    QDUtils::Native_Callback("0#$#x#$#69");
    QDUtils::Native_Callback("0#$#x#$#70");
    using E = QDApplication::MoreGameEvent;
    EXPECT_EQ(app->moreGame, (std::vector<E>{E::Show, E::Close, E::Selected}));
}

TEST_F(NativeTest, NotificationReplyBroadcastsRegisteredMethodsOnly) {
    // The receivers sit on a root, on its child and on an inactive object, to show that the
    // broadcast goes down the hierarchy and skips what is inactive.
    GameObject* a = GameObject::Create("A");
    auto* ra = a->AddComponent<apptest::NoticeReceiver>();
    GameObject* child = GameObject::Create("Child", a->GetTransform());
    auto* rc = child->AddComponent<apptest::NoticeReceiver>();
    GameObject* off = GameObject::Create("Off");
    auto* roff = off->AddComponent<apptest::NoticeReceiver>();
    off->SetActive(false);

    struct Case {
        std::string reply;
        std::vector<std::string> heard;
    };
    // The text field is split at its first comma into a method name and an argument, so
    // OnNotice,a,b calls OnNotice with a,b. Without a comma nothing is called, and a name that is
    // not registered, such as Hidden, is ignored without an error.
    const Case cases[] = {
        {"0#$#OnNotice,now#$#56", {"now"}}, {"0#$#OnNotice,a,b#$#56", {"a,b"}},  // everything after the first comma
        {"0#$#OnNotice,#$#56", {""}},       {"0#$#OnNotice#$#56", {}},           // no comma
        {"0#$#Hidden,now#$#56", {}},                                             // not callable by name
        {"0#$#Destroy,now#$#56", {}},       {"0#$#,now#$#56", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reply);
        ra->received.clear();
        rc->received.clear();
        engine::Debug::ClearCapture();
        QDUtils::Native_Callback(c.reply);
        EXPECT_EQ(ra->received, c.heard);
        EXPECT_EQ(rc->received, c.heard);
        EXPECT_TRUE(roff->received.empty());
        EXPECT_EQ(engine::Debug::CountContaining(engine::LogLevel::Error, ""), 0);
    }
    EXPECT_NE(a, nullptr);  // nothing was destroyed
    // A destroy might take effect only during a step, so one is run before A is looked up again.
    engine::Player::Step(1.0f / 60.0f);
    EXPECT_EQ(GameObject::Find("A"), a);
}

TEST_F(NativeTest, HolderReceivesRepliesByName) {
    apptest::MakeApp();
    QDUtils::PlayGetFreeRewardVideo("k");
    // Replies can be addressed to an object by name, so once an application exists there must be
    // one with this name that accepts Native_Callback as a message.
    GameObject* holder = GameObject::Find(QDApplication::kLibraryHostName);
    ASSERT_NE(holder, nullptr);
    holder->SendMessage("Native_Callback", std::string("2#$#x#$#53"));
    EXPECT_EQ(mHeard, (std::vector<std::string>{"reward:k:2"}));
}

TEST_F(NativeTest, RequestsCarryTheirCodesAndParameterTexts) {
    struct Case {
        const char* what;
        std::function<void()> call;
        int code;
        std::string param;
    };
    // Mail, share and parent texts join their parts with a bar, while rating, advert and event
    // texts use commas. The order can differ from that of the arguments: SharePhoto with p.png,
    // desc and fb sends fb|p.png|desc. Flags are sent as 1 or 0 and enum values as numbers, so
    // LevelComplete becomes 3.
    const std::vector<Case> cases = {
        {"OpenURL", [] { QDUtils::OpenURL("http://x"); }, 1, "http://x"},
        {"SendEMail1", [] { QDUtils::SendEMail("a|b"); }, 2, "a|b"},
        {"SendEMail4", [] { QDUtils::SendEMail("to", "sub", "body", "att"); }, 2, "to|sub|body|att"},
        {"SharePhoto", [] { QDUtils::SharePhoto("p.png", "desc", "fb"); }, 8, "fb|p.png|desc"},
        {"GetThisAppVerName", [] { QDUtils::GetThisAppVerName(); }, 18, ""},
        {"HideAds", [] { QDUtils::HideAds(); }, 13, ""},
        {"IsAdsVisible", [] { QDUtils::IsAdsVisible(); }, 36, ""},
        {"IsAdsReallyVisible", [] { QDUtils::IsAdsReallyVisible(); }, 57, ""},
        {"GetAdsRealSize", [] { QDUtils::GetAdsRealSize(QDUtils::ADSIZE_IAB_MRECT); }, 102, "2"},
        {"ShowChartboost", [] { QDUtils::ShowChartboost(NORVA::ChartboostLocation::LevelComplete); }, 31, "3"},
        {"IsMoreGameEnabled", [] { QDUtils::IsMoreGameEnabled(); }, 79, ""},
        {"CheckRating", [] { QDUtils::CheckRatingOnStartup("T", "M", "U", true); }, 22, "T,M,U,1"},
        {"PromptRating", [] { QDUtils::PromptForRating("T", "M", "U", false); }, 23, "T,M,U,0"},
        {"LeaderBoard", [] { QDUtils::GameCenterShowLeaderBoard(); }, 59, ""},
        {"IsVideoReady", [] { QDUtils::IsGetFreeRewardVideoReady(true); }, 52, ""},
        {"ForParents", [] { QDUtils::ShowForParentDialog("id", "url"); }, 63, "id|url"},
        {"Umeng0", [] { QDUtils::UmengEvent("again", {}); }, 43, "again"},
        {"Umeng2",
         [] {
             QDUtils::UmengEvent("choosegame", {"P001", "x"});
         },
         43, "choosegame,P001,x"},
        {"ShowAdsStarted",
         [] {
             // ShowAds sends nothing until this flag is set, and the loop clears it before each
             // case, so the case sets it itself.
             QDUtils::s_started = true;
             QDUtils::ShowAds("adid", QDUtils::ADSIZE_BANNER, QDUtils::ADPOS_X_CENTER, QDUtils::ADPOS_Y_BOTTOM);
         },
         12, "1,-2,-2,0,0,adid,0,0"},
        {"MoreGameStarted",
         [] {
             QDUtils::s_started = true;
             QDUtils::UpdateMoreGameData("app9");
         },
         21, ",0,app9"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        mHost.calls.clear();
        // The other cases must work without the flag, so a value left by an earlier case is
        // removed.
        QDUtils::s_started = false;
        c.call();
        // Asserted rather than expected, because the checks below read the first entry.
        ASSERT_EQ(mHost.calls.size(), 1u);
        EXPECT_EQ(mHost.calls[0].first, c.code);
        EXPECT_EQ(mHost.calls[0].second, c.param);
    }
    QDUtils::s_started = false;
    mHost.calls.clear();
    QDUtils::ShowAds("adid", QDUtils::ADSIZE_BANNER, 0, 0);
    QDUtils::UpdateMoreGameData("app9");
    EXPECT_TRUE(mHost.calls.empty());  // not started: nothing is sent
}

TEST_F(NativeTest, QueriesAnswerTheirDefaultsWithTheEmptyHost) {
    // Without a host no query gets an answer, so each falls back to its own default. Only the
    // more-game switch defaults to true; the rest give false, a zero size or no text.
    QDUtils::SetNativeHost(nullptr);
    EXPECT_TRUE(QDUtils::IsMoreGameEnabled());
    EXPECT_FALSE(QDUtils::IsAdsVisible());
    EXPECT_FALSE(QDUtils::IsAdsReallyVisible());
    EXPECT_FALSE(QDUtils::IsGetFreeRewardVideoReady(true));
    EXPECT_EQ(QDUtils::GetAdsRealSize(QDUtils::ADSIZE_BANNER), engine::Vector2(0, 0));
    EXPECT_EQ(QDUtils::GetThisAppVerName(), "");
}

TEST_F(NativeTest, QueriesReadTheHostAnswers) {
    // Answers are keyed by request code, such as 36 for IsAdsVisible and 79 for IsMoreGameEnabled.
    // Y and 1 read as true, N and 0 as false, and the bracketed pair (320,50) is parsed into a
    // vector.
    mHost.answers = {{36, "Y"}, {57, "N"}, {52, "1"}, {79, "0"}, {102, "(320,50)"}, {18, "1.2.3"}};
    EXPECT_TRUE(QDUtils::IsAdsVisible());
    EXPECT_FALSE(QDUtils::IsAdsReallyVisible());
    EXPECT_TRUE(QDUtils::IsGetFreeRewardVideoReady(false));
    EXPECT_FALSE(QDUtils::IsMoreGameEnabled());
    EXPECT_EQ(QDUtils::GetAdsRealSize(QDUtils::ADSIZE_BANNER), engine::Vector2(320, 50));
    EXPECT_EQ(QDUtils::GetThisAppVerName(), "1.2.3");
}

}  // namespace
