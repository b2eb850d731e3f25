#pragma once
#include <functional>
#include <memory>
#include <vector>

namespace engine {

// An operation that completes over frames (asynchronous scene loads). Routines
// can wait on one; `completed` listeners run when it finishes.
class AsyncOperation {
public:
    virtual ~AsyncOperation() = default;
    bool IsDone() const { return mDone; }
    float Progress() const { return mProgress; }
    bool AllowSceneActivation() const { return mAllowActivation; }
    void SetAllowSceneActivation(bool allow) { mAllowActivation = allow; }
    void OnCompleted(std::function<void(AsyncOperation&)> fn);

    // For the engine: progress and completion.
    void SetProgress(float p) { mProgress = p; }
    void Complete();

private:
    bool mDone = false;
    bool mAllowActivation = true;
    float mProgress = 0.0f;
    std::vector<std::function<void(AsyncOperation&)>> mCompleted;
};

using AsyncOperationPtr = std::shared_ptr<AsyncOperation>;

}  // namespace engine
