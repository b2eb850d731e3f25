#include "engine/core/BlockPool.h"

#if defined(__SANITIZE_ADDRESS__)
#define ENGINE_POOL_BYPASS 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ENGINE_POOL_BYPASS 1
#endif
#endif

namespace engine {
namespace {
constexpr std::size_t kStep = 16;
constexpr std::size_t kClasses = 64;  // up to 1 KiB

struct FreeBlock {
    FreeBlock* next;
};
thread_local FreeBlock* t_free[kClasses] = {};

// The class of a block of `bytes`, or kClasses when it is too large to keep.
std::size_t ClassOf(std::size_t bytes) { return bytes == 0 ? 0 : (bytes - 1) / kStep; }
}  // namespace

void* BlockPool::Allocate(std::size_t bytes) {
#ifndef ENGINE_POOL_BYPASS
    const std::size_t c = ClassOf(bytes);
    if (c < kClasses) {
        if (FreeBlock* b = t_free[c]) {
            t_free[c] = b->next;
            return b;
        }
        return ::operator new((c + 1) * kStep);
    }
#endif
    return ::operator new(bytes);
}

void BlockPool::Deallocate(void* block, std::size_t bytes) noexcept {
    if (!block) return;
#ifndef ENGINE_POOL_BYPASS
    const std::size_t c = ClassOf(bytes);
    if (c < kClasses) {
        auto* b = static_cast<FreeBlock*>(block);
        b->next = t_free[c];
        t_free[c] = b;
        return;
    }
#endif
    ::operator delete(block);
}

}  // namespace engine
