/*
 * Tests the application component from creation to host messages. MakeApp creates it, which also
 * builds the library holder object carrying the native receiver and, by settings, the sound
 * player. Player steps then drive its start, late updates and key handling, while the holder
 * passes host messages on to it by name. The fixture puts a recorder in place of the native host,
 * so calls going out to the platform can be counted and compared.
 */
#include <gtest/gtest.h>

#include "AppTestTypes.h"
#include "NativeRecorder.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Debug.h"
#include "engine/runtime/Input.h"
#include "engine/runtime/Player.h"
#include "engine/scene/SceneManager.h"
#include "engine/tween/TweenEngine.h"
#include "framework/native/QDNativeDelegate.h"
#include "framework/sound/QDSound2D.h"
#include "framework/QDUtils.h"
#include "fixtures/EngineTest.h"

using apptest::CountingApp;
using apptest::MakeApp;
using engine::GameObject;
using NORVA::QDApplication;
using NORVA::QDNativeDelegate;
using NORVA::QDSound2D;

namespace {

constexpr float kDt = 1.0f / 60.0f;

// Adds 1 for each scene object whose name matches, since the comparison converts to 0 or 1.
// GameObject::Find returns a single object and so could not reveal a duplicate.
int CountObjectsNamed(const std::string& name) {
    int n = 0;
    engine::World::Get().ForEachSceneObject([&](GameObject* go) {
        // Returning true keeps the walk going to the last object.
        n += go->GetName() == name;
        return true;
    });
    return n;
}

class AppTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Registered after the base set-up and before a test creates its application, so calls to
        // the host land in the recorder from the beginning.
        NORVA::QDUtils::SetNativeHost(&mHost);
    }
    void TearDown() override {
        // QDUtils was given a plain pointer to mHost, which dies with the fixture, so it is
        // cleared before the base teardown runs and before the member goes away.
        NORVA::QDUtils::SetNativeHost(nullptr);
        EngineTest::TearDown();
    }
    apptest::NativeRecorder mHost;
};

TEST_F(AppTest, CreationBuildsHolderAndKeepsBothAcrossLoads) {
    CountingApp* app = MakeApp();

    EXPECT_EQ(QDApplication::AppInstance(), app);
    EXPECT_EQ(engine::Application::TargetFrameRate(), 60);
    GameObject* holder = GameObject::Find(QDApplication::kLibraryHostName);
    ASSERT_NE(holder, nullptr);
    EXPECT_EQ(QDApplication::LibraryGameObject(), holder->GetTransform());
    EXPECT_TRUE(holder->IsKeptAcrossLoads());
    EXPECT_TRUE(app->GetGameObject()->IsKeptAcrossLoads());
    EXPECT_NE(holder->GetComponent<QDNativeDelegate>(), nullptr);
    // Creating the application also sets up the tween engine, with automatic overwriting turned
    // off.
    EXPECT_NE(engine::TweenEngine::Main().ManagerObject(), nullptr);
    EXPECT_FALSE(engine::TweenEngine::Main().AutoOverwrite());
    // The empty text matches every message, so this asserts that creation logged no error
    // whatsoever.
    EXPECT_EQ(engine::Debug::CountContaining(engine::LogLevel::Error, ""), 0);
}

TEST_F(AppTest, SoundSettingsDecideSoundPlayerAndListener) {
    // The first two fields are the settings passed to MakeApp, the last two what must exist
    // afterwards. The listener setting counts only together with sound2d: {false, true} yields
    // neither player nor listener.
    struct Case {
        bool sound2d, listener;
        bool hasPlayer, hasListener;
    };
    const Case cases[] = {
        {true, true, true, true},
        {true, false, true, false},
        {false, true, false, false},
        {false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "sound2d=" << c.sound2d << " listener=" << c.listener);
        // Clears the application left by the previous case; otherwise the next one would be
        // refused as a second instance.
        engine::Player::ResetAll();
        MakeApp(c.sound2d, c.listener);
        GameObject* holder = GameObject::Find(QDApplication::kLibraryHostName);
        ASSERT_NE(holder, nullptr);
        EXPECT_EQ(holder->GetComponent<QDSound2D>() != nullptr, c.hasPlayer);
        EXPECT_EQ(QDSound2D::GetAudioListener() != nullptr, c.hasListener);
        if (!c.sound2d) {
            // Only the native receiver besides the transform.
            EXPECT_EQ(holder->GetAllComponents().size(), 2u);
        }
    }
}

TEST_F(AppTest, SetSound2dEnabledTogglesOnlyTheListener) {
    MakeApp();
    QDApplication::SetSound2dEnabled(false);
    EXPECT_EQ(QDSound2D::GetAudioListener(), nullptr);
    // Switching sound off removes the listener but leaves the player component, so switching it on
    // again has something to work with.
    EXPECT_NE(QDSound2D::Instance(), nullptr);
    QDApplication::SetSound2dEnabled(true);
    EXPECT_NE(QDSound2D::GetAudioListener(), nullptr);
}

TEST_F(AppTest, SecondInstanceIsRefusedAndChangesNothing) {
    CountingApp* first = MakeApp();
    engine::Player::Step(kDt);
    // Moves the rate away from the 60 that creation sets, so a second application that ran its
    // set-up would be noticed by 30 changing back.
    engine::Application::SetTargetFrameRate(30);

    CountingApp* second = nullptr;
    // Refusal is reported by a logged error, not an exception, and the component still exists
    // afterwards, disabled and marked as refused.
    EXPECT_NO_THROW(second = MakeApp(true, true, "App2"));
    ASSERT_NE(second, nullptr);

    EXPECT_EQ(engine::Debug::CountContaining(engine::LogLevel::Error, QDApplication::kSecondInstanceMessage), 1);
    EXPECT_EQ(QDApplication::AppInstance(), first);
    EXPECT_EQ(CountObjectsNamed(QDApplication::kLibraryHostName), 1);
    EXPECT_EQ(engine::Application::TargetFrameRate(), 30);
    EXPECT_FALSE(second->GetGameObject()->IsKeptAcrossLoads());
    EXPECT_TRUE(second->IsRefused());
    EXPECT_FALSE(second->IsEnabled());

    engine::Player::StepFrames(3, kDt);
    EXPECT_EQ(first->starts, 1);
    // The refused component stays disabled, so three frames bring it neither a start nor a late
    // update, while the first one starts normally.
    EXPECT_EQ(second->starts, 0);
    EXPECT_EQ(second->lateUpdates, 0);
}

TEST_F(AppTest, LoadingTheFirstSceneAgainKeepsOneApplicationAndOneHolder) {
    engine::SceneManager::RegisterScene("AppFirstScene", [] {
        GameObject* go = GameObject::Create("App");
        go->AddComponent<CountingApp>();
    });
    engine::SceneManager::LoadScene("AppFirstScene");
    engine::Player::Step(kDt);
    QDApplication* first = QDApplication::AppInstance();
    ASSERT_NE(first, nullptr);

    // The first application is kept across loads, so loading its scene again brings in a second
    // one beside it.
    engine::SceneManager::LoadScene("AppFirstScene");
    EXPECT_NO_THROW(engine::Player::StepFrames(2, kDt));

    EXPECT_EQ(QDApplication::AppInstance(), first);
    EXPECT_EQ(CountObjectsNamed(QDApplication::kLibraryHostName), 1);
    auto apps = GameObject::FindObjectsOfType<CountingApp>();
    // Both components are still there: the refused one is not destroyed, it just never starts.
    ASSERT_EQ(apps.size(), 2u);
    EXPECT_EQ(engine::Debug::CountContaining(engine::LogLevel::Error, QDApplication::kSecondInstanceMessage), 1);
    for (CountingApp* a : apps) EXPECT_EQ(a->starts, a == first ? 1 : 0);
}

TEST_F(AppTest, StartRunsApplicationStartOnce) {
    CountingApp* app = MakeApp();
    // Creation alone does not start the application; that waits for the first frame. Three frames
    // then give one start and three late updates.
    EXPECT_EQ(app->starts, 0);
    engine::Player::StepFrames(3, kDt);
    EXPECT_EQ(app->starts, 1);
    EXPECT_EQ(app->lateUpdates, 3);
}

TEST_F(AppTest, MenuKeySendsConfirmQuitOncePerRelease) {
    MakeApp();
    engine::Player::Step(kDt);

    engine::Input::PressKey(engine::KeyCode::Menu);
    // Holding for several frames shows that neither the press nor the held state sends anything;
    // the release does.
    engine::Player::StepFrames(5, kDt);  // held: nothing
    EXPECT_EQ(mHost.Count(NORVA::QDUtils::ACTION_VOID_CONFIRM_QUIT), 0);

    engine::Input::ReleaseKey(engine::KeyCode::Menu);
    // Five more frames after the release prove that it is reported once and not repeated while the
    // key is up.
    engine::Player::StepFrames(5, kDt);
    ASSERT_EQ(mHost.Count(NORVA::QDUtils::ACTION_VOID_CONFIRM_QUIT), 1);
    // Compares with the literal 16 instead of the constant, so changing the number sent to the
    // host fails here even if the constant changes with it.
    EXPECT_EQ(mHost.calls.back(), std::make_pair(16, std::string()));

    engine::Input::TapKey(engine::KeyCode::Menu);
    engine::Player::Step(kDt);
    engine::Input::TapKey(engine::KeyCode::Menu);
    engine::Player::Step(kDt);
    // One release from above plus two taps, each given its own frame, makes 3.
    EXPECT_EQ(mHost.Count(NORVA::QDUtils::ACTION_VOID_CONFIRM_QUIT), 3);
}

TEST_F(AppTest, HostLifeCycleMessagesReachTheApplicationByName) {
    CountingApp* app = MakeApp();
    GameObject* holder = GameObject::Find(QDApplication::kLibraryHostName);
    ASSERT_NE(holder, nullptr);
    // Messages go to the holder, not to the application's object, so these calls also cover the
    // forwarding. The names are plain strings that must match the methods registered for the
    // receiver.
    holder->SendMessage("ApplicationWillEnterForeground");
    holder->SendMessage("ApplicationDidEnterBackground");
    holder->SendMessage("ApplicationDidEnterBackground");
    EXPECT_EQ(app->foreground, 1);
    // Two background messages in a row are both delivered; repeats are not merged.
    EXPECT_EQ(app->background, 2);
    EXPECT_EQ(engine::Debug::CountContaining(engine::LogLevel::Error, ""), 0);
}

TEST_F(AppTest, LifeCycleMessagesBeforeTheApplicationAreIgnored) {
    // Builds the receiver by hand, without an application, to show that a message arriving this
    // early is dropped without an error and does not create an application.
    GameObject* go = GameObject::Create("Receiver");
    go->AddComponent<QDNativeDelegate>();
    go->SendMessage("ApplicationWillEnterForeground");
    go->SendMessage("ApplicationDidEnterBackground");
    EXPECT_EQ(QDApplication::AppInstance(), nullptr);
    EXPECT_EQ(engine::Debug::CountContaining(engine::LogLevel::Error, ""), 0);
}

}  // namespace
