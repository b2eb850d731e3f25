/*
 * Drives scene changes frame by frame and keeps a timed journal of what the test pages go through.
 * Each page writes an entry when it wakes, when it first finds the change flag down and when it is
 * destroyed, and the tests read the entries back by text. The fixture swaps in its own build list
 * and native host before a test and puts the old list back afterwards. Its stepping helpers
 * advance the engine in fixed frames, so the recorded times can be repeated.
 */
#include "loading_test_support.h"

#include "engine/core/GameObject.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Player.h"
#include "engine/runtime/Time.h"
#include "engine/scene/SceneManager.h"
#include "framework/QDUtils.h"
#include "shell/loading/LoadingScene.h"
#include "fixtures/EngineTest.h"

namespace loadingtest {

// One list shared by pages and tests, since the engine creates the pages and they have no link to
// the fixture.
std::vector<JournalEntry>& Journal() {
    static std::vector<JournalEntry> s_journal;
    return s_journal;
}

int JournalIndex(const std::string& what, int from) {
    const auto& j = Journal();
    // A negative start counts as 0, and a start past the end finds nothing and gives -1.
    for (size_t i = static_cast<size_t>(from < 0 ? 0 : from); i < j.size(); ++i)
        if (j[i].what == what) return static_cast<int>(i);
    return -1;
}

int JournalCount(const std::string& what) {
    int n = 0;
    for (const auto& e : Journal()) n += e.what == what;
    return n;
}

int LogLines(engine::LogLevel level, const std::string& text) {
    int n = 0;
    for (const auto& e : engine::Debug::Captured()) n += e.level == level && e.text == text;
    return n;
}

namespace {
void Record(const std::string& what) {
    Journal().push_back({what, engine::Time::GetTime(), NORVA::LoadingScene::IsLoading});
}
}  // namespace

ENGINE_IMPLEMENT_TYPE(LoadingTestPage)

void LoadingTestPage::Reflect(engine::TypeBuilder<LoadingTestPage>& b) {
    b.Method("OnIsLoadingCheck", &LoadingTestPage::OnIsLoadingCheck);
}

void LoadingTestPage::Awake() {
    Record("Create:" + GetGameObject()->GetName());
    // The string must match the name registered in Reflect. The first poll comes after 0.1 s, not
    // at once.
    InvokeRepeating("OnIsLoadingCheck", 0.1f, 0.1f);
}

void LoadingTestPage::OnDestroy() { Record("Destroy:" + GetGameObject()->GetName()); }

void LoadingTestPage::OnIsLoadingCheck() {
    if (NORVA::LoadingScene::IsLoading) return;
    // Ends the polling first, so each page writes a single "Loaded" entry.
    CancelInvoke("OnIsLoadingCheck");
    Record("Loaded:" + GetGameObject()->GetName());
}

void LoadingFixture::SetUp() {
    EngineTest::SetUp();
    engine::Debug::SetCapture(true);
    engine::Debug::ClearCapture();
    Journal().clear();
    engine::Application::SetDataFolder(GAME_DATA_DIR);

    // Saved before Initialize reads the bundled list, so that TearDown can restore what was there.
    for (int i = 0; i < engine::SceneManager::SceneCountInBuildSettings(); ++i)
        mSavedBuild.push_back(engine::SceneManager::GetBuildSceneName(i));
    engine::SceneManager::Initialize(GAME_DATA_DIR);
    for (int i = 0; i < engine::SceneManager::SceneCountInBuildSettings(); ++i)
        mBuild.push_back(engine::SceneManager::GetBuildSceneName(i));
    for (const std::string& page : kPages) {
        mBuild.push_back(page);
        engine::SceneManager::RegisterScene(
            page, [page] { engine::GameObject::Create(page)->AddComponent<LoadingTestPage>(); });
    }
    // Listed without a registered builder: the name is accepted, but the load fails.
    mBuild.push_back("Unreadable");
    engine::SceneManager::SetBuildScenes(mBuild);
    NORVA::QDUtils::SetNativeHost(&mNative);
}

void LoadingFixture::TearDown() {
    // Objects go first, because their OnDestroy still writes to the journal that is cleared last.
    EngineTest::TearDown();
    NORVA::QDUtils::SetNativeHost(nullptr);
    engine::SceneManager::SetBuildScenes(mSavedBuild);
    Journal().clear();
}

void LoadingFixture::AddBuildEntry(const std::string& name) {
    mBuild.push_back(name);
    engine::SceneManager::SetBuildScenes(mBuild);
}

void LoadingFixture::Open(const std::string& page) {
    engine::SceneManager::LoadScene(page);
    engine::Player::StepSeconds(0.25f, kDt);
}

void LoadingFixture::Step(int frames) { engine::Player::StepFrames(frames, kDt); }

float LoadingFixture::RunChange(float maxSeconds) {
    // The default of 3 s gives about 180 frames.
    const int frames = static_cast<int>(maxSeconds / kDt);
    for (int i = 0; i < frames && NORVA::LoadingScene::IsLoading; ++i) Step();
    return NORVA::LoadingScene::IsLoading ? -1.0f : engine::Time::GetTime();
}

}  // namespace loadingtest
