/*
 * Records life-cycle calls made on a probe script and gives each test a data folder and a clean
 * starting state. Probe methods append "What:Name" strings to one process-wide journal, which the
 * look-up functions read back to check order and count. The fixture empties that journal and drops
 * the Awake hook before and after a test, because both are static and would otherwise leak into
 * the next one.
 */
#include <unistd.h>

#include <fstream>

#include "engine/runtime/Application.h"
#include "engine/runtime/Time.h"
#include "engine/scene/JsonRef.h"
#include "engine/scene/SceneManager.h"
#include "tests/engine/scene/test_util.h"
#include "fixtures/EngineTest.h"

namespace scenetest {

std::vector<std::string>& Journal() {
    static std::vector<std::string> j;
    return j;
}

// The name is whatever follows the first colon, so a name that itself holds a colon still matches
// whole.
std::vector<std::string> JournalOf(const std::string& name) {
    std::vector<std::string> out;
    for (const auto& e : Journal())
        if (e.substr(e.find(':') + 1) == name) out.push_back(e);
    return out;
}

// Finds the earliest match, so for a repeated entry such as "Update:a" it gives the first time it
// ran.
int JournalIndex(const std::string& entry) {
    const auto& j = Journal();
    for (size_t i = 0; i < j.size(); ++i)
        if (j[i] == entry) return static_cast<int>(i);
    return -1;
}

ENGINE_IMPLEMENT_TYPE(SceneProbe)

void SceneProbe::Reflect(engine::TypeBuilder<SceneProbe>& b) {
    b.Field("value", &SceneProbe::value);
    b.Field("label", &SceneProbe::label);
    b.Field("target", &SceneProbe::target);
    b.Field("buddy", &SceneProbe::buddy);
    b.Field("others", &SceneProbe::others);
    b.Method("Ping", &SceneProbe::Ping);
}

void SceneProbe::Ping() {
    Journal().push_back("Ping:" + GetName());
    pingTimes.push_back(engine::Time::TimeAsDouble());
}
void SceneProbe::Awake() {
    awakeFrame = engine::Time::FrameCount();
    Journal().push_back("Awake:" + GetName());
    if (s_awakeHook) s_awakeHook(*this);
}
void SceneProbe::OnEnable() { Journal().push_back("OnEnable:" + GetName()); }
void SceneProbe::OnDisable() { Journal().push_back("OnDisable:" + GetName()); }
void SceneProbe::OnDestroy() { Journal().push_back("OnDestroy:" + GetName()); }
void SceneProbe::Start() {
    startFrame = engine::Time::FrameCount();
    Journal().push_back("Start:" + GetName());
}
void SceneProbe::Update() {
    // The post-increment compares the old count, so only the first call stores its frame.
    if (updates++ == 0) firstUpdateFrame = engine::Time::FrameCount();
    Journal().push_back("Update:" + GetName());
}

// The current folder is saved before it is replaced, so nested instances must be destroyed in
// reverse order to restore it.
TempData::TempData() : mPrevious(engine::Application::DataFolder()) {
    static int counter = 0;
    // The process id separates parallel test runs and the counter separates instances within one
    // run.
    mPath = std::filesystem::temp_directory_path() /
            ("scene_test_" + std::to_string(::getpid()) + "_" + std::to_string(++counter));
    // A folder left behind by an earlier process with the same id would otherwise leak files into
    // this test.
    std::filesystem::remove_all(mPath);
    std::filesystem::create_directories(mPath);
    engine::Application::SetDataFolder(mPath);
}

TempData::~TempData() {
    engine::Application::SetDataFolder(mPrevious);
    std::error_code ec;
    // The error_code overload reports failure without throwing, which matters inside a destructor.
    std::filesystem::remove_all(mPath, ec);
}

void TempData::Write(const std::string& relative, const std::string& contents) const {
    std::filesystem::path p = mPath / relative;
    std::filesystem::create_directories(p.parent_path());
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << contents;
}

void SceneFixture::SetUp() {
    EngineTest::SetUp();
    Journal().clear();
    SceneProbe::s_awakeHook = nullptr;
}

void SceneFixture::TearDown() {
    // The base teardown goes first, so anything it makes probes record is wiped by the clear
    // below.
    EngineTest::TearDown();
    engine::SceneManager::SetBuildScenes({});
    Journal().clear();
    SceneProbe::s_awakeHook = nullptr;
}

SceneProbe* SceneFixture::MakeProbe(const std::string& name, engine::Transform* parent) {
    return engine::GameObject::Create(name, parent)->AddComponent<SceneProbe>();
}

}  // namespace scenetest
