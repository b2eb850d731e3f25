/*
 * Runs each completion listener once, immediately if already done.
 */
#include "engine/runtime/AsyncOperation.h"

namespace engine {

void AsyncOperation::OnCompleted(std::function<void(AsyncOperation&)> fn) {
    if (mDone) {
        fn(*this);
        return;
    }
    mCompleted.push_back(std::move(fn));
}

void AsyncOperation::Complete() {
    if (mDone) return;
    // Set before the listeners run, so a nested Complete returns at once.
    mDone = true;
    mProgress = 1.0f;
    auto listeners = std::move(mCompleted);
    mCompleted.clear();
    for (auto& fn : listeners) fn(*this);
}

}  // namespace engine
