/*
 * Sets up the data folder, preferences, random source, log capture and sound and ad services, then
 * loads the bath page and moves it on by fixed 1/60 s frames. SetUp has to run first; a test that
 * needs a file left out swaps the data folder next, and only then loads the scene, since loading
 * reads from the folder in use. Loading fills mPage, which the tray and step helpers work through.
 * TearDown undoes the global settings, so that nothing carries over to the next test.
 */
#include "tests/minigames/care/p003_test_support.h"

#include <unistd.h>

#include "components/drag/DragObject.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Debug.h"
#include "engine/runtime/Player.h"
#include "engine/scene/SceneManager.h"
#include "framework/ads/AdCalls.h"
#include "framework/ads/TolvaneAdsManager.h"
#include "framework/sound/QDSound2D.h"
#include "shell/pages/PBase.h"
#include "shell/widgets/TrayContainer.h"

namespace fs = std::filesystem;
using engine::GameObject;
using engine::Player;

namespace p003test {

void P003Test::SetUp() {
    EngineTest::SetUp();
    static int s_count = 0;
    // The process id keeps parallel test runs apart and the counter keeps the tests of one run
    // apart, so no two share a folder.
    const std::string tag = std::to_string(::getpid()) + "_" + std::to_string(++s_count);
    mDataCopy = fs::temp_directory_path() / ("p003_data_" + tag);
    mPreviousData = engine::Application::DataFolder();
    mDataFolder = GAME_DATA_DIR;
    engine::Application::SetDataFolder(mDataFolder);
    engine::PlayerPrefs::Open(mPrefsFolder);
    engine::Random::SetGlobal(&mRandom);
    engine::Debug::SetCapture(true);
    // The handler holds this fixture's pointer, so TearDown has to clear it before the fixture is
    // gone.
    NORVA::PBase::SetSceneChangeHandler([this](const std::string& name, const std::string& loading, float) {
        mRequests.push_back(name + " via " + loading);
    });
    // The services outlive the scene load, as the persistent holder's do in the game.
    NORVA::QDSound2D::audioClipPathPrefix = "Audio/";
    GameObject* sound = GameObject::Create("Sound");
    sound->AddComponent<NORVA::QDSound2D>();
    GameObject* adsObject = GameObject::Create("Ads");
    auto* ads = adsObject->AddComponent<NORVA::AdCalls>();
    ads->MobileAds_Interstitial_Android = "unit/interstitial";
    GameObject* facade = GameObject::Create("Facade");
    facade->AddComponent<NORVA::TolvaneAdsManager>();
    for (GameObject* go : {sound, adsObject, facade}) engine::Object::DontDestroyOnLoad(go);
}

// The base goes first, while the preferences, the random source and the scene handler are still in
// place.
void P003Test::TearDown() {
    EngineTest::TearDown();
    NORVA::PBase::SetSceneChangeHandler({});
    engine::Random::SetGlobal(nullptr);
    engine::PlayerPrefs::Close();
    engine::Application::SetDataFolder(mPreviousData);
    std::error_code ec;
    // Takes away the links themselves, not the game files they point to. With the error code a
    // folder that was never made does not throw.
    fs::remove_all(mDataCopy, ec);
}

// Call it once a test, before LoadScene; a second call would meet links that already exist and
// throw. For "a/b.png" the top level links everything but "a", makes a real "a", and links
// everything in it but "b.png". The links hold the path of GAME_DATA_DIR as it stands, so that has
// to be absolute.
void P003Test::UseDataWithout(const std::string& missing) {
    // Every folder on the way to the missing file is real; everything beside it is a link.
    const fs::path data = GAME_DATA_DIR;
    const fs::path rel = fs::path(missing);
    fs::create_directories(mDataCopy);
    fs::path from = data, to = mDataCopy;
    for (auto part = rel.begin(); part != rel.end(); ++part) {
        for (const fs::directory_entry& e : fs::directory_iterator(from)) {
            if (e.path().filename() == *part) continue;
            fs::create_symlink(e.path(), to / e.path().filename());
        }
        from /= *part;
        to /= *part;
        // The last part is the missing file itself, so nothing is made for it.
        if (std::next(part) != rel.end()) fs::create_directories(to);
    }
    mDataFolder = mDataCopy;
    engine::Application::SetDataFolder(mDataFolder);
}

NORVA::P003Scene* P003Test::LoadScene() {
    // Loaded by name, so that the active scene is "P003" (the heart gauge's bonus depends on it).
    engine::SceneManager::SetBuildFile(mDataFolder / "build.json");
    engine::SceneManager::LoadScene("P003");
    // The page may need some frames to appear, so it is looked for after each of up to five. If it
    // never does, the test is marked failed and null is returned for the caller to stop on.
    for (int i = 0; i < 5 && !mPage; ++i) {
        Player::Step(kFrame);
        mPage = GameObject::FindObjectOfType<NORVA::P003Scene>();
    }
    EXPECT_NE(mPage, nullptr);
    return mPage;
}

NORVA::P003Scene* P003Test::LoadAndArrive() {
    if (!LoadScene()) return nullptr;
    // 2 s of delay and 0.5 s of slide, with 0.1 s to spare.
    StepSeconds(2.6f);
    return mPage;
}

void P003Test::Steps(int frames) { Player::StepFrames(frames, kFrame); }

// Rounds to the nearest frame: 0.45 s is 27 frames, even if the float division comes out just
// below 27.
void P003Test::StepSeconds(float seconds) { Steps(static_cast<int>(seconds / kFrame + 0.5f)); }

NORVA::DragObject* P003Test::Tool(State s) const {
    NORVA::TrayContainer* tray = Tray(s);
    if (!tray || tray->mControlItems.empty()) return nullptr;
    GameObject* tool = tray->mControlItems[0].Get();
    return tool ? tool->GetComponent<NORVA::DragObject>() : nullptr;
}

// False also when the tray, its tool or the collider is missing, so a false answer alone does not
// prove that a tool was switched off.
bool P003Test::ToolTouchable(State s) const {
    NORVA::DragObject* tool = Tool(s);
    auto* collider = tool ? tool->GetGameObject()->GetComponent<engine::Collider>() : nullptr;
    return collider && collider->IsEnabled();
}

void P003Test::FinishCurrentAndAdvance() {
    // The flag is set by hand, so a test can pass a step without doing its work. The page must be
    // loaded.
    if (NORVA::TrayContainer* tray = Tray(mPage->GetCurState())) tray->mIsFinish = true;
    mPage->ChangeNextState();
}

engine::RaycastHit P003Test::Hit(engine::Collider* collider, const engine::Vector3& point, const engine::Vector2& uv) {
    engine::RaycastHit h;
    h.collider = collider;
    h.point = point;
    h.textureCoord = uv;
    return h;
}

int P003Test::Plays(const std::string& clip) { return engine::AudioMixer::CountStarts(clip); }

bool P003Test::Logged(const std::string& part) {
    for (const engine::LogEntry& e : engine::Debug::Captured())
        if (e.text.find(part) != std::string::npos) return true;
    return false;
}

}  // namespace p003test
