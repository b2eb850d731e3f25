#pragma once
// Shared pieces of the scene and life-cycle tests: a recording script, a
// temporary data folder and a fixture that resets the engine around each test.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Script.h"
#include "engine/runtime/Player.h"
#include "fixtures/EngineTest.h"

namespace scenetest {

// "What:Name" entries, in the order the moments ran.
std::vector<std::string>& Journal();
// The entries that mention `name`.
std::vector<std::string> JournalOf(const std::string& name);
// Position of an entry in the journal, or -1.
int JournalIndex(const std::string& entry);

// Records its life-cycle moments in the journal and the frames they ran in.
class SceneProbe : public engine::Script {
    ENGINE_TYPE(SceneProbe, engine::Script)
public:
    // Runs inside Awake (after the journal entry), to look at the world then.
    static inline std::function<void(SceneProbe&)> s_awakeHook;

    int value = 0;
    std::string label;
    engine::Ref<engine::GameObject> target;
    engine::Ref<SceneProbe> buddy;
    std::vector<engine::Ref<engine::GameObject>> others;

    uint64_t awakeFrame = 0, startFrame = 0, firstUpdateFrame = 0;
    int updates = 0;
    std::vector<double> pingTimes;

    void Ping();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Start() override;
    void Update() override;
};

// A data folder of its own for one test; Application's data folder points at
// it while it lives.
class TempData {
public:
    TempData();
    ~TempData();
    TempData(const TempData&) = delete;
    TempData& operator=(const TempData&) = delete;
    const std::filesystem::path& Path() const { return mPath; }
    void Write(const std::string& relative, const std::string& contents) const;

private:
    std::filesystem::path mPath;
    std::filesystem::path mPrevious;
};

// Removes an event listener when it goes out of scope (listeners outlive resets).
template <typename Sig>
class ScopedListener {
public:
    template <typename Fn>
    ScopedListener(engine::Event<Sig>& e, Fn fn) : mEvent(e), mToken(e.Add(std::move(fn))) {}
    ~ScopedListener() { mEvent.Remove(mToken); }
    ScopedListener(const ScopedListener&) = delete;
    ScopedListener& operator=(const ScopedListener&) = delete;

private:
    engine::Event<Sig>& mEvent;
    typename engine::Event<Sig>::Token mToken;
};

class SceneFixture : public EngineTest {
protected:
    static constexpr float kDt = 1.0f / 60.0f;
    void SetUp() override;
    void TearDown() override;
    static void Step(int frames = 1) { engine::Player::StepFrames(frames, kDt); }
    // An active object with a probe, named `name`.
    static SceneProbe* MakeProbe(const std::string& name, engine::Transform* parent = nullptr);
};

}  // namespace scenetest
