/*
 * Steps the game headless, frame by frame, for the training's tests. Each fixture first points the
 * engine's global state (data folder, random source and, for the scene, preferences and
 * scene-change handler) at its own members, then builds its objects, and its TearDown undoes this
 * after the engine's own. Taps travel through the engine's input at an object's screen position,
 * so the camera and the popups take part as they do in play. Both fixtures record the manager's
 * reports as pairs of icon name and grade. The scene helpers build on one another: StartTraining
 * calls LoadScene, which sets the page that the later queries read.
 */
#include "tests/minigames/care/p006_test_support.h"

#include <unistd.h>

#include "engine/anim/Animator.h"
#include "engine/core/Transform.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Input.h"
#include "engine/runtime/Player.h"
#include "engine/scene/InputScript.h"
#include "engine/scene/SceneLoader.h"
#include "engine/scene/SceneManager.h"
#include "framework/ads/AdCalls.h"
#include "framework/ads/TolvaneAdsManager.h"
#include "framework/sound/QDSound2D.h"
#include "shell/pages/PBase.h"

namespace fs = std::filesystem;
using engine::GameObject;
using engine::Player;

namespace p006test {

void Steps(int frames) { Player::StepFrames(frames, kFrame); }

// Rounds to the nearest frame, so that a quotient a hair below a whole number does not lose one:
// 0.25 s is 15 frames, 1.1 s is 66.
void StepSeconds(float seconds) { Steps(static_cast<int>(seconds / kFrame + 0.5f)); }

// The point is taken once, before the touch, so an object that moves is tapped where it stood.
// Every tap costs two frames of game time, which count towards intervals and animations.
void TapObject(const GameObject* go, int finger) {
    ASSERT_NE(go, nullptr);
    const engine::Vector2 p = engine::InputScript::ScreenPositionOf(go);
    engine::Input::TouchDown(finger, p);
    Steps(1);
    engine::Input::TouchUp(finger, p);
    Steps(1);
}

// ---- the nodes on their own ------------------------------------------------------------

void TouchNodeTest::SetUp() {
    EngineTest::SetUp();
    // The data folder is shared by the whole process, so the old one is kept here for TearDown to
    // put back.
    mPreviousData = engine::Application::DataFolder();
    engine::Application::SetDataFolder(GAME_DATA_DIR);
    engine::Random::SetGlobal(&mRandom);
    mUI = uitest::BuildUIScene();
    GameObject* go = GameObject::Create("TouchNodeManager", mUI.root->GetTransform());
    go->SetLayer(uitest::kUILayer);
    // Inactive while set up, so that the rectangle's edges come from the size.
    go->SetActive(false);
    mManager = go->AddComponent<NORVA::TouchNodeManager>();
    mManager->containerSize = {1000.0f, 400.0f};
    go->SetActive(true);
    // The name is copied at the time of the report because the icon may be gone when a test looks.
    // A report without an icon is kept with an empty name.
    mManager->onTouchNodeCallback.Add([this](GameObject* icon, Grade grade) {
        mReports.emplace_back(icon ? icon->GetName() : std::string(), grade);
    });
}

void TouchNodeTest::TearDown() {
    // The engine goes down first, while the random source and the data folder are still in place
    // for whatever its objects do on the way out. The global source must then be cleared, since it
    // points at a member of this fixture.
    EngineTest::TearDown();
    engine::Random::SetGlobal(nullptr);
    engine::Application::SetDataFolder(mPreviousData);
}

void TouchNodeTest::ScriptSpawn(float waitUnit, int r, std::vector<float> placeUnits) {
    // The values have to be pushed in the order in which the manager draws them, and before it is
    // switched on, so that its first draw already finds the script.
    mRandom.PushFloat(waitUnit);
    mRandom.PushInt(static_cast<uint32_t>(r));
    for (float u : placeUnits) mRandom.PushFloat(u);
    mManager->SetTouchNodeManagerEnable(true);
}

std::vector<NORVA::SingleTouchNode*> TouchNodeTest::Singles() const {
    return mManager->GetGameObject()->GetComponentsInChildren<NORVA::SingleTouchNode>(false);
}

std::vector<NORVA::DoubleTouchNode*> TouchNodeTest::Doubles() const {
    return mManager->GetGameObject()->GetComponentsInChildren<NORVA::DoubleTouchNode>(false);
}

float TouchNodeTest::LocalX(const GameObject* icon) const {
    // Goes from world to the manager's own space, so the result compares directly with
    // containerSize, whatever scale the UI root has.
    return mManager->GetTransform()->InverseTransformPoint(icon->GetTransform()->GetPosition()).x;
}

// ---- the scene -----------------------------------------------------------------------------

void TrainingSceneTest::SetUp() {
    EngineTest::SetUp();
    mPreviousData = engine::Application::DataFolder();
    engine::PlayerPrefs::Open(mPrefsFolder);
    engine::Application::SetDataFolder(GAME_DATA_DIR);
    engine::Random::SetGlobal(&mRandom);
    // Takes the place of the real scene change: a request ends up as text such as "P003 via
    // LoadingScene" and the current scene stays.
    NORVA::PBase::SetSceneChangeHandler([this](const std::string& name, const std::string& loading, float) {
        mRequests.push_back(name + " via " + loading);
    });
    // The sound player the application keeps beside every scene.
    GameObject* host = GameObject::Create("_NVLibraryHost_");
    host->AddComponent<NORVA::QDSound2D>();
    // Without this the sound player would go when LoadScene replaces the scene it was made in.
    engine::Object::DontDestroyOnLoad(host);
    NORVA::QDSound2D::audioClipPathPrefix = "Audio/";
    auto* ads = GameObject::Create("Ads")->AddComponent<NORVA::AdCalls>();
    ads->MobileAds_Interstitial_Android = "unit/interstitial";
    GameObject::Create("Facade")->AddComponent<NORVA::TolvaneAdsManager>();
}

void TrainingSceneTest::TearDown() {
    EngineTest::TearDown();
    // The handler holds this fixture's address, so it has to be emptied before the fixture is
    // gone.
    NORVA::PBase::SetSceneChangeHandler({});
    engine::Random::SetGlobal(nullptr);
    engine::PlayerPrefs::Close();
    engine::Application::SetDataFolder(mPreviousData);
}

NORVA::P006Scene* TrainingSceneTest::LoadScene() {
    nlohmann::json doc;
    std::string error;
    if (!engine::SceneLoader::ReadJsonFile(fs::path(GAME_DATA_DIR) / "scenes" / "P006.json", doc, error)) {
        ADD_FAILURE() << error;
        return nullptr;
    }
    // Loaded by name, so that the active scene is "P006" as in the game.
    engine::SceneManager::RegisterSceneJson("P006", doc);
    engine::SceneManager::LoadScene("P006");
    Steps(1);
    mPage = GameObject::FindObjectOfType<NORVA::P006Scene>();
    EXPECT_NE(mPage, nullptr);
    if (!mPage) return nullptr;
    // The recorder goes on right after the first frame, before any training starts, so no report
    // of the scene is missed.
    if (NORVA::TouchNodeManager* manager = mPage->GetTouchNodeManager())
        manager->onTouchNodeCallback.Add([this](GameObject* icon, Grade grade) {
            mReports.emplace_back(icon ? icon->GetName() : std::string(), grade);
        });
    StepSeconds(0.25f);
    return mPage;
}

NORVA::P006Scene* TrainingSceneTest::StartTraining(const std::string& levelButton, const std::string& helpButton) {
    if (!LoadScene()) return nullptr;
    StepSeconds(0.8f);  // the level popup's show
    TapObject(GameObject::Find(levelButton));
    StepSeconds(1.5f);  // its hide, then the help popup's show
    TapObject(GameObject::Find(helpButton));
    StepSeconds(0.9f);  // its hide; the horse goes into its first waiting state
    // An EXPECT, because ASSERT can only be used in functions that return nothing. A failure is
    // recorded and the page is still returned.
    EXPECT_TRUE(HorseIn(NORVA::P006HorseAnimator::kStandStay));
    return mPage;
}

void TrainingSceneTest::OnlySingles(int draws) {
    // Zeros are queued well ahead of need; a test that wants other nodes later clears what is left
    // before pushing its own.
    for (int i = 0; i < draws; ++i) mRandom.PushInt(0);
}

// Looks before it steps, so an icon that is already up is tapped without waiting. The first half
// of a double node comes before the second. True means only that a tap was made, not that it was
// graded well.
bool TrainingSceneTest::TapNextIcon(float seconds) {
    const int frames = static_cast<int>(seconds / kFrame);
    for (int i = 0; i < frames; ++i) {
        for (const char* name : {"TouchIcon", "TouchIcon_0", "TouchIcon_1"}) {
            if (GameObject* icon = GameObject::Find(name)) {
                TapObject(icon);
                return true;
            }
        }
        Steps(1);
    }
    return false;
}

GameObject* TrainingSceneTest::NextButton() const { return mPage ? mPage->GetNextButton() : nullptr; }

int TrainingSceneTest::Param(const std::string& name) const {
    NORVA::P006HorseAnimator* bridge = mPage ? mPage->GetHorseAnimator() : nullptr;
    engine::Animator* a = bridge ? bridge->GetAnimator() : nullptr;
    // The -1 for a missing page or animator matches none of the values the tests expect, so such a
    // test fails on its check and does not crash.
    return a ? a->GetInteger(name) : -1;
}

bool TrainingSceneTest::HorseIn(const std::string& state) const {
    NORVA::P006HorseAnimator* bridge = mPage ? mPage->GetHorseAnimator() : nullptr;
    engine::Animator* a = bridge ? bridge->GetAnimator() : nullptr;
    if (!a) return false;
    // During a transition both the state being left and the one being entered count, so two names
    // can be true at the same time.
    return a->GetCurrentAnimatorStateInfo(0).IsName(state) || a->GetNextAnimatorStateInfo(0).IsName(state);
}

}  // namespace p006test
