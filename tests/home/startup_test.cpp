/*
 * Runs the start scene frame by frame against a fixed clock and a recording native host. The
 * fixture registers two small scenes and loads the first, whose builder creates the objects and
 * stores pointers to them for the tests. One test follows the logo animation up to the switch to
 * the title page; the others send the app to the background and back and judge by the recorded
 * host calls whether a refresh took place.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/runtime/Clock.h"
#include "engine/runtime/Player.h"
#include "engine/scene/SceneManager.h"
#include "framework/GameUtils.h"
#include "framework/native/INativeHost.h"
#include "framework/sound/QDSound2D.h"
#include "framework/QDUtils.h"
#include "home/ApplicationScene.h"
#include "fixtures/EngineTest.h"

using engine::GameObject;
using engine::Vector3;
using namespace NORVA;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Stores the action and parameter of each call in order, whichever of the three entry points was
// used. The callback variant drops its middle number, and the string variant answers with an empty
// string.
struct RecordingHost : INativeHost {
    std::vector<std::pair<int, std::string>> calls;
    void CallAction_Void(int action, const std::string& param) override { calls.emplace_back(action, param); }
    std::string CallAction_Retstr(int action, const std::string& param) override {
        calls.emplace_back(action, param);
        return {};
    }
    void CallAction_Void_Callback(int action, int, const std::string& param) override {
        calls.emplace_back(action, param);
    }
};

class StartupTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        QDUtils::SetNativeHost(&mHost);
        QDUtils::s_started = true;
        engine::Clock::SetFixed({2026, 12, 26, 9, 0, 0});
        engine::SceneManager::RegisterScene("MainPage", [] { GameObject::Create("TitleRoot"); });
        // The builder captures the fixture to fill in its pointers, so TearDown has to unregister
        // the scene before the fixture goes away.
        engine::SceneManager::RegisterScene("Start", [this] {
            mLogo = GameObject::Create("Dadirezez");
            mMirror = GameObject::Create("Dadirezez_1");
            mLogo->GetTransform()->SetLocalScale(Vector3(0.0f, 0.0f, 1.0f));
            mMirror->GetTransform()->SetLocalScale(Vector3(0.0f, 0.0f, 1.0f));
            GameObject::Create("FPS Counter");
            mApp = GameObject::Create("Application")->AddComponent<ApplicationScene>();
        });
        engine::SceneManager::LoadScene("Start");
    }
    void TearDown() override {
        QDUtils::s_started = false;
        QDUtils::SetNativeHost(nullptr);
        engine::SceneManager::UnregisterScene("Start");
        engine::SceneManager::UnregisterScene("MainPage");
        engine::Clock::Reset();
        EngineTest::TearDown();
    }
    static void RunSeconds(float seconds) {
        // Adding 0.5 before the cast rounds to the nearest frame, so a float quotient just under 6
        // for 0.1 s still gives 6 frames.
        const int frames = static_cast<int>(seconds / kFrame + 0.5f);
        for (int i = 0; i < frames; ++i) engine::Player::Step(kFrame);
    }
    RecordingHost mHost;
    GameObject* mLogo = nullptr;
    GameObject* mMirror = nullptr;
    ApplicationScene* mApp = nullptr;
};

TEST_F(StartupTest, LogosGrowAndTitlePageLoadsAfterThreeSeconds) {
    // Set to false first, so that the true expected below can only come from startup.
    GameUtils::SetCoinsAdsRemoved(false);
    RunSeconds(0.1f);
    EXPECT_EQ(GameObject::Find("FPS Counter"), nullptr);
    EXPECT_EQ(QDSound2D::audioClipPathPrefix, "Audio/");
    EXPECT_TRUE(GameUtils::IsCoinsAdsRemoved());
    RunSeconds(1.3f);
    const Vector3 logo = mLogo->GetTransform()->GetLocalScale();
    const Vector3 mirror = mMirror->GetTransform()->GetLocalScale();
    EXPECT_NEAR(logo.y, 1.0f, 1e-4f);
    EXPECT_NEAR(mirror.x, 1.0f, 1e-4f);
    // The mirror image ends at full size but flipped, hence a y scale of -1.
    EXPECT_NEAR(mirror.y, -1.0f, 1e-4f);
    RunSeconds(1.5f);  // 2.9 s
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name, "Start");
    // The steps add up to 2.9 s before this call and 3.1 s after it, placing the scene change on
    // either side of three seconds.
    RunSeconds(0.2f);
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name, "MainPage");
    ASSERT_NE(GameObject::Find("TitleRoot"), nullptr);
}

TEST_F(StartupTest, ForegroundRefreshesOnlyAfterMoreThanNinetySeconds) {
    RunSeconds(0.1f);
    struct Case {
        int awaySeconds;
        bool refresh;
    };
    for (Case c : {Case{90, false}, Case{91, true}}) {
        engine::Clock::SetFixed({2026, 12, 26, 9, 0, 0});
        mApp->OnApplicationDidEnterBackground();
        // Seconds are split for the clock: 91 becomes 9:01:31.
        engine::Clock::SetFixed({2026, 12, 26, 9, c.awaySeconds / 60, c.awaySeconds % 60});
        // Cleared after entering the background, so only calls made on the return are counted.
        mHost.calls.clear();
        mApp->OnApplicationWillEnterForeground();
        EXPECT_EQ(mHost.calls.size() >= 2, c.refresh) << c.awaySeconds;
        if (c.refresh) {
            EXPECT_EQ(mHost.calls[0].second, ",0,86653394ubn");
        }
    }
}

TEST_F(StartupTest, AbsenceAcrossMidnightCountsInSeconds) {
    RunSeconds(0.1f);
    engine::Clock::SetFixed({2026, 12, 31, 23, 59, 30});
    mApp->OnApplicationDidEnterBackground();
    // Sixty seconds after leaving, although the day, month and year have all changed.
    engine::Clock::SetFixed({2027, 1, 1, 0, 0, 30});
    mHost.calls.clear();
    mApp->OnApplicationWillEnterForeground();
    EXPECT_TRUE(mHost.calls.empty());
    // Now 91 s after leaving. There was no second trip to the background, so the short return must
    // not have moved the starting time; measured from that return it would be only 31 s.
    engine::Clock::SetFixed({2027, 1, 1, 0, 1, 1});
    mApp->OnApplicationWillEnterForeground();
    EXPECT_FALSE(mHost.calls.empty());
}

}  // namespace
