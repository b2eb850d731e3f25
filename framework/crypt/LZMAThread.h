#pragma once
#include <array>
#include <atomic>
#include <functional>
#include <string>
#include <thread>

#include "engine/core/Script.h"
#include "framework/CallbackTypes.h"

namespace NORVA {

// Watches one worker thread from the main thread: starts it before its first
// frame, and in the first frame it has ended raises onFinished with mName and
// the outcome, then destroys its object at once. Its object is kept across
// scene loads, so a scene change never loses the report; a watcher destroyed
// early (a reset) waits for its worker first.
class LZMAThread : public engine::Script {
    ENGINE_TYPE(LZMAThread, engine::Script)
public:
    // The work: paths in, whether it succeeded and why not out.
    using Job = std::function<bool(const std::array<std::string, 2>& paths, std::string& error)>;
    using Outcome = std::function<void(const std::string& name, bool succeeded, const std::string& error)>;

    ~LZMAThread() override;

    static LZMAThread* Create(const std::string& name, Job job, Outcome onfinished, const std::string& inFile,
                              const std::string& outFile);

    void Start() override;
    void Update() override;

    std::string mName;
    ED_1Param<std::string> onFinished;
    std::array<std::string, 2> mFilePaths{"", ""};

private:
    void Join();

    std::thread mThread;
    Job mJob;
    Outcome mOutcome;
    std::atomic<bool> mDone{false};
    bool mSucceeded = false;
    std::string mError;
};

}  // namespace NORVA
