/*
 * Plays the title page and the intro from the game's own scene files, and tests the random idle
 * component on a figure built in code. The first fixture swaps in memory-held preferences, a build
 * list of two scenes and a handler that records scene changes, so a page stays alive after asking
 * to leave and can be checked further. Its tests load a scene, step frames, press buttons and
 * compare sprites, saved values and recorded requests. The second fixture counts frames by itself,
 * which lets its tests state when an animation fires.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "characters/HorseRole.h"
#include "characters/PrincessRole.h"
#include "components/entity/AnimatorEntity.h"
#include "components/spring/SpringSkeleton.h"
#include "engine/anim/Animator.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "engine/physics/Physics.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/Camera.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Debug.h"
#include "engine/runtime/Player.h"
#include "engine/runtime/Time.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/EventDelegate.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UISprite.h"
#include "fixtures/ui_fixture.h"
#include "framework/sound/QDSound2D.h"
#include "framework/StringsTemplate.h"
#include "home/MainPage.h"
#include "home/MainPageRandomIdle.h"
#include "home/TitleVideo.h"
#include "fixtures/EngineTest.h"

using engine::GameObject;
using namespace NORVA;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Rounds to whole frames, so 0.2 s is 12 steps and 1.9 s is 114.
void RunSeconds(float seconds) {
    const int frames = static_cast<int>(seconds / kFrame + 0.5f);
    for (int i = 0; i < frames; ++i) engine::Player::Step(kFrame);
}

// Looks up the root by name first and then searches below it. A missing root gives null, just like
// a missing child, so callers check one result.
GameObject* FindAnywhere(const std::string& rootName, const std::string& name) {
    GameObject* root = GameObject::Find(rootName);
    return root ? QDUtils::FindGameObjectByNameInAllChildren(root, name) : nullptr;
}

// The title page and the intro loaded from the game's scene files through the
// scene manager, with scene-change requests recorded instead of carried out.
class TitleSceneFileTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::PlayerPrefs::OpenInMemory();
        engine::Application::SetDataFolder(GAME_DATA_DIR);
        // The build list is global, so its names are kept here for TearDown to restore.
        for (int i = 0; i < engine::SceneManager::SceneCountInBuildSettings(); ++i)
            mPrevBuild.push_back(engine::SceneManager::GetBuildSceneName(i));
        engine::SceneManager::SetBuildScenes({"MainPage", "TitleVideo"});
        // Requests are flattened to the form "P001 via LoadingScene", so a test can compare target
        // and loading scene in one string. The third argument is ignored.
        PBase::SetSceneChangeHandler([this](const std::string& scene, const std::string& loading, float) {
            mRequests.push_back(scene + " via " + loading);
        });
        GameObject* host = GameObject::Create("_NVLibraryHost_");
        host->AddComponent<QDSound2D>();
        // The sound host is created before any scene is loaded, so it must survive the scene loads
        // that follow.
        engine::Object::DontDestroyOnLoad(host);
        engine::Debug::SetCapture(true);
        engine::Debug::ClearCapture();
    }
    void TearDown() override {
        engine::Debug::SetCapture(false);
        engine::Debug::ClearCapture();
        // The handler captures this fixture, so it must not stay installed once the test is over.
        PBase::SetSceneChangeHandler({});
        engine::SceneManager::SetBuildScenes(mPrevBuild);
        EngineTest::TearDown();
        engine::PlayerPrefs::Close();
    }
    // Loads the scene and plays until its page has passed its loaded step.
    template <typename Page>
    Page* Load(const std::string& scene) {
        engine::SceneManager::LoadScene(scene);
        RunSeconds(0.2f);
        GameObject* go = GameObject::Find("PBase");
        Page* page = go ? go->GetComponent<Page>() : nullptr;
        EXPECT_NE(page, nullptr) << scene;
        if (page) {
            EXPECT_TRUE(page->IsPageLoaded()) << scene;
        }
        return page;
    }
    // Every warning or error the scene files caused while loading.
    static std::vector<std::string> DataProblems(const std::string& scene) {
        std::vector<std::string> out;
        for (const engine::LogEntry& e : engine::Debug::Captured())
            if (e.level != engine::LogLevel::Log && e.text.find(scene) != std::string::npos) out.push_back(e.text);
        return out;
    }
    // Runs the button's click list directly, without camera or collider; the tap helper covers
    // that path. An ASSERT here ends only this helper, not the calling test.
    static void Click(const std::string& button) {
        GameObject* go = FindAnywhere(PBase::kUIRootName, button);
        ASSERT_NE(go, nullptr) << button;
        auto* b = go->GetComponent<engine::UIButton>();
        ASSERT_NE(b, nullptr) << button;
        engine::EventDelegate::Execute(b->onClick);
    }
    // Gives null if either the object or its sprite component is missing.
    static engine::UISprite* SpriteOf(const std::string& button) {
        GameObject* go = FindAnywhere(PBase::kUIRootName, button);
        return go ? go->GetComponent<engine::UISprite>() : nullptr;
    }
    std::vector<std::string> mRequests;
    std::vector<std::string> mPrevBuild;
};

// ---- title page -----------------------------------------------------------------------

TEST_F(TitleSceneFileTest, TitleButtonsLeadToDressUpAndIntroAndShowLocalisedSprites) {
    MainPage* page = Load<MainPage>("MainPage");
    ASSERT_NE(page, nullptr);
    // The message part runs only when the check fails, so front() is never called on an empty
    // list.
    EXPECT_TRUE(DataProblems("MainPage").empty()) << DataProblems("MainPage").front();
    EXPECT_EQ(SpriteOf("ForParents")->GetSpriteName(), StringsTemplate::GetText("ForParents"));
    EXPECT_EQ(SpriteOf("MoreGame")->GetSpriteName(), StringsTemplate::GetText("MoreGame"));
    ASSERT_NE(page->mHomepageSkeleton.Get(), nullptr);
    EXPECT_NEAR(page->mHomepageSkeleton->GetTransform()->GetPosition().y, 2.56f, 1e-4f);

    // A real tap on Play goes through the button's collider and click list.
    uitest::UIScene ui;
    // The tap helper needs the UI root and its camera to turn the button's position into a screen
    // point.
    ui.root = GameObject::Find(PBase::kUIRootName);
    ui.camera = FindAnywhere(PBase::kUIRootName, "Camera")->GetComponent<engine::Camera>();
    uitest::Tap(0, uitest::ScreenOf(ui, FindAnywhere(PBase::kUIRootName, "Play")));
    ASSERT_EQ(mRequests, std::vector<std::string>{"P001 via LoadingScene"});

    // Blocked Play does nothing; the intro button still works.
    page->NotPlayAble(true);
    Click("Play");
    EXPECT_EQ(mRequests.size(), 1u);
    Click("TitleVideo");
    ASSERT_EQ(mRequests.size(), 2u);
    EXPECT_EQ(mRequests[1], "TitleVideo via LoadingScene");
    EXPECT_TRUE(page->mIsPlayVideo);
    // These three buttons must not ask for a scene change, so the count stays at 2.
    Click("Info");
    Click("MoreGame");
    Click("ForParents");
    EXPECT_EQ(mRequests.size(), 2u);
}

TEST_F(TitleSceneFileTest, SoundButtonTogglesSpriteAndSavesMuteAtOnce) {
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "title_page_test_prefs";
    // Removes what an interrupted run may have left, since a saved mute would change the starting
    // sprite.
    std::filesystem::remove_all(folder);
    // Replaces the in-memory store from SetUp with one on disk, because this test has to close and
    // reopen it.
    engine::PlayerPrefs::Open(folder);
    Load<MainPage>("MainPage");
    engine::UISprite* sprite = SpriteOf("Sound");
    auto* button = FindAnywhere(PBase::kUIRootName, "Sound")->GetComponent<engine::UIButton>();
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->GetSpriteName(), MainPage::kSoundOnSprite);

    Click("Sound");
    EXPECT_EQ(sprite->GetSpriteName(), MainPage::kSoundOffSprite);
    // The button keeps a normal sprite name of its own, so it has to change along with the sprite
    // on show.
    EXPECT_EQ(button->GetNormalSprite(), MainPage::kSoundOffSprite);
    // Closing without a save drops unsaved changes: the mute must already be on disk.
    engine::PlayerPrefs::Close();
    engine::PlayerPrefs::Open(folder);
    // The default is the opposite of the expected value here and in the later check, so a key that
    // was never written fails the test instead of passing by chance.
    EXPECT_EQ(engine::PlayerPrefs::GetInt("isSound2DMute", 0), 1);

    Click("Sound");
    EXPECT_EQ(sprite->GetSpriteName(), MainPage::kSoundOnSprite);
    engine::PlayerPrefs::Close();
    engine::PlayerPrefs::Open(folder);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("isSound2DMute", 1), 0);
    // The store is closed before its folder is deleted.
    engine::PlayerPrefs::Close();
    std::filesystem::remove_all(folder);
}

TEST_F(TitleSceneFileTest, UnlockPanelShowsTwoSecondsAfterAnOddCount) {
    struct Case {
        int count;  // -1: never saved
        bool shows;
    };
    for (const Case c :
         {Case{-1, false}, Case{0, false}, Case{1, true}, Case{2, false}, Case{3, true}, Case{4, false}}) {
        SCOPED_TRACE("countvalue " + std::to_string(c.count));
        // Clears the count saved by the previous case, so that -1 really means no saved key.
        engine::PlayerPrefs::DeleteAll();
        if (c.count >= 0) engine::PlayerPrefs::SetInt("countvalue", c.count);
        // Loaded directly instead of through Load, whose 0.2 s would use up part of the two
        // seconds being measured.
        engine::SceneManager::LoadScene("MainPage");
        engine::Player::Step(kFrame);  // built
        engine::Player::Step(kFrame);  // started
        MainPage* page = GameObject::Find("PBase")->GetComponent<MainPage>();
        GameObject* panel = page->unlockpanel.Get();
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(panel->ActiveSelf(), c.shows);
        // With the two frames above this makes 116 frames, about 1.93 s, so the panel must not
        // have changed yet. The next 12 frames bring it to about 2.13 s, past the limit.
        RunSeconds(1.9f);
        EXPECT_EQ(panel->ActiveSelf(), c.shows);
        RunSeconds(0.2f);
        EXPECT_FALSE(panel->ActiveSelf());
    }
}

TEST_F(TitleSceneFileTest, TitleFiguresAreDressedWithTheirSpringsOff) {
    Load<MainPage>("MainPage");
    GameObject* princess = FindAnywhere("Art", "princess");
    GameObject* horse = FindAnywhere("Art", "Horse");
    ASSERT_NE(princess, nullptr);
    ASSERT_NE(horse, nullptr);
    EXPECT_NE(princess->GetComponent<PrincessRole>(), nullptr);
    EXPECT_NE(horse->GetComponent<HorseRole>(), nullptr);
    for (GameObject* figure : {princess, horse}) {
        const auto skeletons = figure->GetComponentsInChildren<SpringSkeleton>(true);
        // Without this check the loop below would pass on a figure that has no springs at all.
        ASSERT_FALSE(skeletons.empty()) << figure->GetName();
        for (SpringSkeleton* s : skeletons)
            for (const SpringBone& bone : s->SpringBones()) EXPECT_FALSE(bone.IsEnable) << figure->GetName();
    }
    // The figures idle with the title page's random animations.
    EXPECT_NE(princess->GetComponent<MainPageRandomIdle>(), nullptr);
    EXPECT_NE(princess->GetComponent<AnimatorEntity>(), nullptr);
}

TEST_F(TitleSceneFileTest, PageWithoutItsSceneObjectsLogsAndStillWorks) {
    // An odd count takes the path that shows the unlock panel, here on a page that has no panel.
    // The 2.5 s run also covers the moment it would be hidden again.
    engine::PlayerPrefs::SetInt("countvalue", 1);
    MainPage* page = GameObject::Create("PBase")->AddComponent<MainPage>();
    RunSeconds(2.5f);
    EXPECT_GT(engine::Debug::CountContaining(engine::LogLevel::Warning, "MainPage: no"), 0);
    // Handlers are called directly because this page has no buttons to press.
    page->OnClickSound();
    EXPECT_TRUE(QDSound2D::GetMute());
    page->OnClickPlay();
    EXPECT_EQ(mRequests, std::vector<std::string>{"P001 via LoadingScene"});
}

// ---- intro ------------------------------------------------------------------------------

TEST_F(TitleSceneFileTest, IntroStoryOpensAndClosesEveryBubbleThenLeavesForTheHub) {
    TitleVideo* page = Load<TitleVideo>("TitleVideo");
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(DataProblems("TitleVideo").empty()) << DataProblems("TitleVideo").front();
    ASSERT_EQ(page->mTalkDialogList.size(), 8u);
    std::vector<int> opened(8, 0), closed(8, 0);
    // Holds each bubble's state from the previous frame. Comparing it with the current state
    // counts openings and closings, so a bubble that opened twice would show 2.
    std::vector<bool> wasOpen(8, false);
    std::vector<std::string> texts(8);
    int maxOpenAtOnce = 0;
    // -1 means no request seen yet; only the first one sets the time. It is measured from the end
    // of Load, which has already played 0.2 s.
    float endRequestedAt = -1.0f;
    // 24 s reaches past the latest accepted end of 23 s. The request is only recorded, so the page
    // and its bubbles remain valid for the whole loop.
    for (float t = 0.0f; t < 24.0f; t += kFrame) {
        engine::Player::Step(kFrame);
        int open = 0;
        for (int i = 0; i < 8; ++i) {
            GameObject* bubble = page->mTalkDialogList[i].Get();
            ASSERT_NE(bubble, nullptr);
            const bool now = bubble->ActiveSelf();
            if (now && !wasOpen[i]) ++opened[i];
            if (!now && wasOpen[i]) ++closed[i];
            if (now) {
                ++open;
                // Text is read only while the bubble is open, and the last value read is the one
                // compared with the string table.
                if (auto* label = bubble->GetComponentInChildren<engine::UILabel>()) texts[i] = label->GetText();
            }
            wasOpen[i] = now;
        }
        maxOpenAtOnce = std::max(maxOpenAtOnce, open);
        if (endRequestedAt < 0.0f && !mRequests.empty()) endRequestedAt = t;
    }
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(opened[i], 1) << "talk_" << i;
        EXPECT_EQ(closed[i], 1) << "talk_" << i;
        EXPECT_EQ(texts[i], StringsTemplate::GetText("Talk_" + std::to_string(i))) << "talk_" << i;
    }
    // Bubbles must follow one another without overlap, even for a single frame.
    EXPECT_EQ(maxOpenAtOnce, 1);
    // Comparing the whole list also proves that the story asks to leave only once.
    EXPECT_EQ(mRequests, std::vector<std::string>{"Main via LoadingScene"});
    EXPECT_GT(endRequestedAt, 18.0f);
    EXPECT_LT(endRequestedAt, 23.0f);
    // Every voice the story plays is in the sound table.
    EXPECT_EQ(engine::Debug::CountContaining("not found SoundEffect key:"), 0);
}

TEST_F(TitleSceneFileTest, IntroTouchLayerChangesNothingAndSkipLeavesForTheHub) {
    TitleVideo* page = Load<TitleVideo>("TitleVideo");
    ASSERT_NE(page, nullptr);
    RunSeconds(1.5f);  // the first bubble is open
    GameObject* bubble = page->mTalkDialogList[0].Get();
    ASSERT_TRUE(bubble && bubble->ActiveSelf());
    uitest::UIScene ui;
    ui.root = GameObject::Find(PBase::kUIRootName);
    ui.camera = FindAnywhere(PBase::kUIRootName, "Camera")->GetComponent<engine::Camera>();
    // A point away from the skip button: a tap there must neither close the bubble nor request a
    // scene.
    uitest::Tap(0, {667.0f, 600.0f});
    EXPECT_TRUE(bubble->ActiveSelf());
    EXPECT_TRUE(mRequests.empty());
    uitest::Tap(0, uitest::ScreenOf(ui, FindAnywhere(PBase::kUIRootName, "SkipBtn")));
    EXPECT_EQ(mRequests, std::vector<std::string>{"Main via LoadingScene"});
}

// ---- random idle ------------------------------------------------------------------------------

class TitleRandomIdleTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::PlayerPrefs::OpenInMemory();
        // Fixes the step length at 0.02 s, which the frame counts in the tests below are based on.
        engine::Time::SetFixedDeltaTime(0.02f);
        mFigure = GameObject::Create("Figure");
        auto* animator = mFigure->AddComponent<engine::Animator>();
        // A looping idle state and two half-second states that do not loop, so a chosen animation
        // comes to an end by itself.
        animator->SetController(engine::AnimatorController::FromJson(nlohmann::json::parse(R"({
          "layers": [{"name": "Base", "defaultState": "aniIdle", "states": [
            {"name": "aniIdle", "length": 2, "loop": true},
            {"name": "aniWave", "length": 0.5},
            {"name": "aniTurn", "length": 0.5}]}]})")));
        mIdle = mFigure->AddComponent<MainPageRandomIdle>();
        // Stores the frame number at which the trigger fired. The size of the list then tells how
        // often it did.
        mIdle->OnTrigger.Add([this] { mTriggerFrames.push_back(mFrame); });
    }
    void TearDown() override {
        // A test may have installed a generator local to its own body, so the global pointer is
        // reset here.
        engine::Random::SetGlobal(nullptr);
        EngineTest::TearDown();
        engine::PlayerPrefs::Close();
    }
    void Frames(int n, float dt) {
        for (int i = 0; i < n; ++i) {
            // Counted before the step, so a trigger during the first step is stored as frame 1.
            ++mFrame;
            engine::Player::Step(dt);
        }
    }
    // The state the figure is in or moving to.
    std::string CurrentState() const {
        auto* entity = mFigure->GetComponent<AnimatorEntity>();
        // Idle is asked last, so a wave or turn wins if both report playing. Without an entity the
        // result is "?", which matches no expected state.
        for (const char* s : {"aniWave", "aniTurn", "aniIdle"})
            if (entity && entity->IsPlaying(s)) return s;
        return "?";
    }
    GameObject* mFigure = nullptr;
    MainPageRandomIdle* mIdle = nullptr;
    std::vector<int> mTriggerFrames;
    int mFrame = 0;
};

TEST_F(TitleRandomIdleTest, FiresAfterIntervalCountedInFixedStepsThenReturnsToIdle) {
    mIdle->AnimationsArray = {"aniWave", "aniTurn"};
    engine::Random seeded(7);
    engine::Random::SetGlobal(&seeded);
    // Whatever the frame duration, 10 s of 0.02 s steps is about 500 frames.
    for (float dt : {1.0f / 30.0f, 1.0f / 120.0f}) {
        SCOPED_TRACE(dt);
        mTriggerFrames.clear();
        mFrame = 0;
        // The wait is measured from this call in both passes, although the second begins with the
        // component already enabled from the first.
        mIdle->SetIsEnable(true);
        Frames(495, dt);
        EXPECT_TRUE(mTriggerFrames.empty());
        // Frames 496 to 505 form a window around the expected 500, leaving room for a few frames
        // of start-up or rounding.
        Frames(10, dt);
        ASSERT_EQ(mTriggerFrames.size(), 1u);
        // The component turns itself off when it fires, so no second wait runs during the chosen
        // animation.
        EXPECT_FALSE(mIdle->GetIsEnable());
        EXPECT_TRUE(mIdle->aniName == "aniWave" || mIdle->aniName == "aniTurn") << mIdle->aniName;
        EXPECT_EQ(CurrentState(), mIdle->aniName);
        // The chosen animation plays out (0.5 s) and the figure goes back to idle, waiting again.
        Frames(static_cast<int>(0.8f / dt), dt);
        EXPECT_EQ(CurrentState(), "aniIdle");
        EXPECT_TRUE(mIdle->GetIsEnable());
    }
}

TEST_F(TitleRandomIdleTest, EmptyListFiresOnceAndStaysStopped) {
    // Nothing is enabled by hand here, so the component must start waiting by itself. 520 frames
    // are just past one wait of about 500.
    Frames(520, 1.0f / 60.0f);
    ASSERT_EQ(mTriggerFrames.size(), 1u);
    EXPECT_EQ(CurrentState(), "aniIdle");
    // 1200 frames would hold two more waits. With no animation to play out, the component is not
    // turned on again, so the count stays at 1.
    Frames(1200, 1.0f / 60.0f);
    EXPECT_EQ(mTriggerFrames.size(), 1u);
    EXPECT_FALSE(mIdle->GetIsEnable());
}

}  // namespace
