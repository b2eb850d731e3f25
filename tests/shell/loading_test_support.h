#pragma once
// Shared helpers of the scene-change tests: a recording page component, a
// native host that records requests, and a fixture with code-registered
// pages next to the bundled loading scenes.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/core/Script.h"
#include "engine/runtime/Debug.h"
#include "framework/native/INativeHost.h"
#include "fixtures/EngineTest.h"

namespace loadingtest {

struct JournalEntry {
    std::string what;  // "Create:PageA", "Destroy:PageA", "Loaded:PageA"
    float time;
    bool loadingFlag;  // LoadingScene::IsLoading at that moment
};
std::vector<JournalEntry>& Journal();
// Index of the first entry with that text at or after `from`, or -1.
int JournalIndex(const std::string& what, int from = 0);
int JournalCount(const std::string& what);

// A stand-in page: records its creation and destruction, and "loads" the
// way pages do, by checking the change flag every 0.1 seconds.
class LoadingTestPage : public engine::Script {
    ENGINE_TYPE(LoadingTestPage, engine::Script)
public:
    LoadingTestPage() = default;
    void OnIsLoadingCheck();

protected:
    void Awake() override;
    void OnDestroy() override;
};

struct NativeRecorder : NORVA::INativeHost {
    std::vector<std::pair<int, std::string>> calls;
    void CallAction_Void(int action, const std::string& param) override { calls.emplace_back(action, param); }
    std::string CallAction_Retstr(int action, const std::string& param) override {
        calls.emplace_back(action, param);
        return {};
    }
    void CallAction_Void_Callback(int action, int, const std::string& param) override {
        calls.emplace_back(action, param);
    }
    int Count(int action) const {
        int n = 0;
        for (const auto& c : calls) n += c.first == action;
        return n;
    }
};

// Lines logged at exactly this level with exactly this text.
int LogLines(engine::LogLevel level, const std::string& text);

// Pages "PageA", "PageB", "Main", "MainPage", "P001", "TitleVideo" are built
// in code; the loading and blank scenes come from the bundled data;
// "Unreadable" is listed but has no data.
class LoadingFixture : public EngineTest {
protected:
    static constexpr float kDt = 1.0f / 60.0f;
    static inline const std::vector<std::string> kPages = {"PageA", "PageB", "Main", "MainPage", "P001", "TitleVideo"};

    void SetUp() override;
    void TearDown() override;

    // Loads a page directly (as the first scenes of the game are) and lets it load.
    void Open(const std::string& page);
    void Step(int frames = 1);
    // Steps until the change flag clears (at most `maxSeconds`); then the
    // time it cleared, or -1 when it never did.
    float RunChange(float maxSeconds = 3.0f);
    // Adds a scene to the build list (keeps the bundled ones).
    void AddBuildEntry(const std::string& name);

    NativeRecorder mNative;
    std::vector<std::string> mSavedBuild;
    std::vector<std::string> mBuild;
};

}  // namespace loadingtest
