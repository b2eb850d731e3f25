// The scene change through the loading scene, on a stepped clock.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/runtime/Debug.h"
#include "engine/runtime/Player.h"
#include "engine/runtime/Time.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/UISprite.h"
#include "framework/Common.h"
#include "framework/QDUtils.h"
#include "framework/StringsTemplate.h"
#include "loading_test_support.h"
#include "shell/loading/LoadingCameraFade.h"
#include "shell/loading/LoadingFade.h"
#include "shell/loading/LoadingFade01.h"
#include "shell/loading/LoadingScene.h"
#include "shell/loading/SceneChange.h"

namespace loadingtest {
namespace {

using engine::Debug;
using engine::GameObject;
using engine::LogLevel;
using engine::SceneManager;
using NORVA::LoadingScene;

// The names of the scenes loaded while it lives, in order.
class LoadedScenes {
public:
    // The name is stored before the hook runs, so a hook that reads the list already finds the
    // current scene in it.
    LoadedScenes() {
        mToken = SceneManager::SceneLoaded().Add([this](engine::Scene s, engine::LoadSceneMode) {
            names.push_back(s.name);
            if (onLoaded) onLoaded(s.name);
        });
    }
    // The handler captures this object and must not outlive it; the subscription therefore ends
    // with the scope of the local variable.
    ~LoadedScenes() { SceneManager::SceneLoaded().Remove(mToken); }
    std::vector<std::string> names;
    // Optional hook, called during the load event itself. It lets a test sample state at the
    // moment a given scene arrives.
    std::function<void(const std::string&)> onLoaded;

private:
    int mToken;
};

class LoadingSceneTest : public LoadingFixture {};

// Follows one full change by journal and clock: the request takes the lock, the loading scene
// covers PageA, the blank scene replaces it, PageB is created after a pause, and only then is the
// lock released.
TEST_F(LoadingSceneTest, ChangeRunsThroughTheBlankSceneAndUnlocksOnTheNewPage) {
    Open("PageA");
    // Entry 0 is "Create:PageA" and entry 1 is "Loaded:PageA": the page has finished its own
    // loading before the change begins.
    ASSERT_EQ(JournalIndex("Loaded:PageA"), 1);
    Debug::ClearCapture();
    LoadedScenes loaded;

    EXPECT_TRUE(LoadingScene::GotoScene("PageB", "LoadingScene", 0.5f));
    // No frame has been stepped yet, so the flag and the duration must be set inside GotoScene
    // itself. That is what lets the second call in this frame be refused without replacing 0.5 by
    // 0.25.
    EXPECT_TRUE(LoadingScene::IsLoading);
    EXPECT_FLOAT_EQ(LoadingScene::FadeDuration, 0.5f);
    // A second request in the same frame is dropped.
    EXPECT_FALSE(LoadingScene::GotoScene("Main", "LoadingScene", 0.25f));
    EXPECT_FLOAT_EQ(LoadingScene::FadeDuration, 0.5f);

    // Next frame: the loading scene covers the page, which is still there.
    Step();
    GameObject* root = GameObject::Find("LoadingScene");
    ASSERT_NE(root, nullptr);
    // The loading root has to survive the two loads that follow, the blank scene and PageB,
    // because it is the object that covers them.
    EXPECT_TRUE(root->IsKeptAcrossLoads());
    EXPECT_NE(root->GetComponent<NORVA::LoadingFade01>(), nullptr);
    GameObject* logo = GameObject::Find("LoadingScene/logo");
    ASSERT_NE(logo, nullptr);
    EXPECT_EQ(logo->GetComponent<engine::UISprite>()->GetSpriteName(), NORVA::StringsTemplate::GetText("LoadingLogo"));
    EXPECT_EQ(JournalCount("Destroy:PageA"), 0);

    const float cleared = RunChange();
    // RunChange returns -1 if the flag is still set at its time limit, so a positive value means
    // that the change ended.
    ASSERT_GT(cleared, 0.0f);
    EXPECT_EQ(GameObject::Find("LoadingScene"), nullptr);
    EXPECT_EQ(SceneManager::GetActiveScene().name, "PageB");
    EXPECT_EQ(loaded.names, (std::vector<std::string>{"LoadingScene", "LoadingBlankScene", "PageB"}));

    const int destroyed = JournalIndex("Destroy:PageA");
    const int created = JournalIndex("Create:PageB");
    ASSERT_GE(destroyed, 0);
    ASSERT_GT(created, destroyed);
    // PageB is created while the flag is still set. A page that polls the flag, as the test page
    // does, therefore waits instead of starting under the cover.
    EXPECT_TRUE(Journal()[created].loadingFlag);
    const float wait = Journal()[created].time - Journal()[destroyed].time;
    EXPECT_GE(wait, 0.3f);
    // The pause between the old page's end and the new page's start is 0.3 s. Three frames of
    // slack, 0.05 s, allow for steps that fall on frame boundaries, so the upper limit is 0.35 s.
    EXPECT_LE(wait, 0.3f + 3 * kDt);

    // The page polls every 0.1 s, so 0.3 s leaves room for several polls after the flag has
    // cleared.
    engine::Player::StepSeconds(0.3f, kDt);
    const int loadedAt = JournalIndex("Loaded:PageB");
    ASSERT_GT(loadedAt, created);
    EXPECT_FALSE(Journal()[loadedAt].loadingFlag);
    EXPECT_GT(Journal()[loadedAt].time, cleared - kDt);
    // In the worst case the flag clears just after a poll, and the page notices one interval
    // later: 0.1 s plus one frame, about 0.117 s.
    EXPECT_LE(Journal()[loadedAt].time - cleared, 0.1f + kDt);

    // Exactly one line for the accepted target and none for "Main" shows that the refused request
    // was dropped, not queued.
    EXPECT_EQ(LogLines(LogLevel::Error, "sNextScene PageB"), 1);
    EXPECT_EQ(Debug::CountContaining("sNextScene Main"), 0);
    EXPECT_EQ(JournalCount("Create:Main"), 0);
}

// Walks one chain of changes in which the result depends on both the target and the scene that the
// previous change ended on. The cases cannot be reordered or run alone without changing the
// expected values.
TEST_F(LoadingSceneTest, FullScreenAdvertisementOnlyWhenEnteringTheHubFromAGame) {
    struct Case {
        const char* target;
        bool ad;
    };
    // Each change starts where the previous one ended; the first starts on
    // a page opened directly, so the last completed change is "FirstScene".
    const Case cases[] = {
        {"Main", false},                         // first change after start-up
        {"Main", true},                          // hub to hub
        {"MainPage", false},                     // not the hub
        {"Main", false},                         // from the title page
        {"P001", false},       {"Main", true},   // from a mini game
        {"TitleVideo", false}, {"Main", false},  // from the intro
    };
    Open("PageA");
    // -1 differs from both expected values, so a change that skips the blank scene fails the check
    // instead of passing as "no advertisement".
    int adsAtBlank = -1;
    LoadedScenes loaded;
    loaded.onLoaded = [&](const std::string& name) {
        // The count is taken while the blank scene loads, which separates a request made earlier
        // from one made later in the change.
        if (name == LoadingScene::kBlankSceneName) adsAtBlank = mNative.Count(NORVA::QDUtils::ACTION_VOID_CHARTBOOST);
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("to ") + c.target);
        // The recorder, the log and the sample are cleared for each case, since the counts below
        // are per change.
        mNative.calls.clear();
        Debug::ClearCapture();
        adsAtBlank = -1;
        NORVA::Common::ResetAdsState();
        NORVA::Common::ChartBoostAddCounter();  // a visit: the forced request restarts the count
        ASSERT_TRUE(LoadingScene::GotoScene(c.target, "LoadingScene", 0.5f));
        ASSERT_GT(RunChange(), 0.0f);
        EXPECT_EQ(SceneManager::GetActiveScene().name, c.target);
        EXPECT_EQ(adsAtBlank, c.ad ? 1 : 0);  // asked for before the blank scene loads
        // Checked again after the whole change: an equal count means that no further request
        // followed the blank scene.
        EXPECT_EQ(mNative.Count(NORVA::QDUtils::ACTION_VOID_CHARTBOOST), c.ad ? 1 : 0);
        if (c.ad) {
            // Stops the test before front() is called on an empty list.
            ASSERT_FALSE(mNative.calls.empty());
            EXPECT_EQ(mNative.calls.front().second, "0");  // the default location
        }
        // The counter was set to 1 above. A forced request brings it back to 0, and a change
        // without one leaves it at 1.
        EXPECT_EQ(NORVA::Common::GetChartBoostCount(), c.ad ? 0 : 1);
        EXPECT_EQ(LogLines(LogLevel::Error, std::string("sNextScene ") + c.target), 1);
    }
}

// Both names are checked up front, the target in the first call and the loading scene in the
// second. Either failure logs the quoted name, returns false and leaves the flag clear.
TEST_F(LoadingSceneTest, UnknownSceneIsRefusedBeforeLeavingThePage) {
    Open("PageA");
    Debug::ClearCapture();
    LoadedScenes loaded;
    EXPECT_FALSE(LoadingScene::GotoScene("NoSuchScene", "LoadingScene", 0.5f));
    EXPECT_FALSE(LoadingScene::GotoScene("PageB", "NoSuchLoadingScene", 0.5f));
    EXPECT_FALSE(LoadingScene::IsLoading);
    EXPECT_EQ(Debug::CountContaining(LogLevel::Error, "'NoSuchScene'"), 1);
    EXPECT_EQ(Debug::CountContaining(LogLevel::Error, "'NoSuchLoadingScene'"), 1);
    // Half a second of frames would bring out a load that had been started in spite of the
    // refusal.
    Step(30);
    EXPECT_TRUE(loaded.names.empty());
    EXPECT_NE(GameObject::Find("PageA"), nullptr);
    EXPECT_EQ(Debug::CountContaining("sNextScene"), 0);

    // The lock was never taken: the next change goes through.
    EXPECT_TRUE(LoadingScene::GotoScene("PageB", "LoadingScene", 0.5f));
    EXPECT_GT(RunChange(), 0.0f);
    EXPECT_EQ(SceneManager::GetActiveScene().name, "PageB");
}

// "Unreadable" is on the build list, so GotoScene accepts it, but it has no contents and fails
// only once PageA has been left. The change must still end, with the lock released and some scene
// active.
TEST_F(LoadingSceneTest, TargetThatFailsToLoadUnlocksOnAUsableScene) {
    struct Case {
        bool openedByName;  // the change starts from a loaded scene with a name
        const char* expectedEnd;
    };
    // A start scene with a name is loaded again. The start-up scene has no name to go back to, so
    // the change ends on the blank scene.
    for (const Case c : {Case{true, "PageA"}, Case{false, "LoadingBlankScene"}}) {
        SCOPED_TRACE(c.expectedEnd);
        TearDown();
        SetUp();
        if (c.openedByName) {
            Open("PageA");
        } else {
            // Objects made in code in the start-up scene: nothing to reload.
            GameObject::Create("PageA")->AddComponent<LoadingTestPage>();
            // Gives the hand-made page time for its first poll at 0.1 s, as Open does for a loaded
            // page.
            engine::Player::StepSeconds(0.25f, kDt);
        }
        Debug::ClearCapture();
        ASSERT_TRUE(LoadingScene::GotoScene("Unreadable", "LoadingScene", 0.5f));
        ASSERT_GT(RunChange(), 0.0f);
        EXPECT_EQ(SceneManager::GetActiveScene().name, c.expectedEnd);
        EXPECT_EQ(GameObject::Find("LoadingScene"), nullptr);
        EXPECT_EQ(LogLines(LogLevel::Error, "sNextScene Unreadable"), 1);
        EXPECT_EQ(Debug::CountContaining(LogLevel::Error, "'Unreadable' did not load"), 1);
        engine::Player::StepSeconds(0.3f, kDt);
        // Two creations are the first opening and the return after the failure. The page made in
        // code is created once and does not come back.
        EXPECT_EQ(JournalCount("Create:PageA"), c.openedByName ? 2 : 1);
        // A second "Loaded" entry also shows that the flag was down again when the restored page
        // polled it.
        EXPECT_EQ(JournalCount("Loaded:PageA"), c.openedByName ? 2 : 1);

        // Unlocked: a further change is accepted and reaches its page.
        ASSERT_TRUE(LoadingScene::GotoScene("PageB", "LoadingScene", 0.5f));
        ASSERT_GT(RunChange(), 0.0f);
        EXPECT_EQ(SceneManager::GetActiveScene().name, "PageB");
    }
}

// The loading scene holds both a camera and a "Loading" object, yet with "Camera_Fade" no
// LoadingFade is found below its root. The change must finish without one.
TEST_F(LoadingSceneTest, CameraFadeTypeAttachesNoFadeAndChangesTheSame) {
    SceneManager::RegisterSceneJson("CameraLoading", nlohmann::json::parse(R"({"objects": [
        {"name": "LoadingScene", "components": [{"type": "LoadingScene", "LoadingFadeType": "Camera_Fade"}],
         "children": [{"name": "Camera", "components": [{"type": "Camera"}]}, {"name": "Loading"}]}]})"));
    AddBuildEntry("CameraLoading");
    Open("PageA");
    Debug::ClearCapture();
    ASSERT_TRUE(LoadingScene::GotoScene("PageB", "CameraLoading", 0.5f));
    Step();
    GameObject* root = GameObject::Find("LoadingScene");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->GetComponentInChildren<NORVA::LoadingFade>(true), nullptr);
    ASSERT_GT(RunChange(), 0.0f);
    EXPECT_EQ(SceneManager::GetActiveScene().name, "PageB");
    EXPECT_EQ(LogLines(LogLevel::Error, "sNextScene PageB"), 1);
}

// The loading scene itself loads, but nothing in it takes over the change. One frame later the
// flag must be clear again, or later requests would be refused for good.
TEST_F(LoadingSceneTest, LoadingSceneThatStartsNoChangeReleasesTheLock) {
    // A loading scene without the component (or whose component never wakes).
    SceneManager::RegisterSceneJson("EmptyLoading", nlohmann::json::parse(R"({"objects": [{"name": "Cover"}]})"));
    AddBuildEntry("EmptyLoading");
    Open("PageA");
    ASSERT_TRUE(LoadingScene::GotoScene("PageB", "EmptyLoading", 0.5f));
    Step();
    EXPECT_FALSE(LoadingScene::IsLoading);
    EXPECT_EQ(Debug::CountContaining(LogLevel::Error, "did not start the change to 'PageB'"), 1);
    // The page stays the active scene, since the change to PageB was not begun.
    EXPECT_EQ(SceneManager::GetActiveScene().name, "PageA");
}

// SceneChange goes straight to a scene by its build index, without a loading scene: PageB is
// active after a single frame and the flag is clear.
TEST_F(LoadingSceneTest, SceneChangeLoadsByBuildIndex) {
    Open("PageA");
    auto* changer = GameObject::Create("Changer")->AddComponent<NORVA::SceneChange>();
    // The method is called by name with the index wrapped in a Variant, so it has to be registered
    // under exactly "ChangeScene".
    EXPECT_TRUE(changer->CallMethod("ChangeScene", engine::Variant(SceneManager::GetBuildIndex("PageB"))));
    Step();
    EXPECT_EQ(SceneManager::GetActiveScene().name, "PageB");
    EXPECT_FALSE(LoadingScene::IsLoading);
}

}  // namespace
}  // namespace loadingtest
