#include "engine/core/BlockPool.h"

namespace engine {
namespace {
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kKeepBlocks = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kKeepBlocks = false;
#else
constexpr bool kKeepBlocks = true;
#endif
#else
constexpr bool kKeepBlocks = true;
#endif

constexpr std::size_t kStep = 16;
constexpr std::size_t kClasses = 64;            // up to 1 KiB
constexpr std::size_t kChunkBytes = 16 * 1024;  // an empty class takes this much at once

struct FreeBlock {
    FreeBlock* next;
};
thread_local FreeBlock* t_free[kClasses] = {};

// The class of a block of `bytes`; kClasses or more when it is too large to keep.
constexpr std::size_t ClassOf(std::size_t bytes) { return bytes == 0 ? 0 : (bytes - 1) / kStep; }

// Fills an empty class from one chunk of the heap, which is kept for the life of the program.
FreeBlock* Refill(std::size_t c) {
    const std::size_t block = (c + 1) * kStep;
    const std::size_t count = kChunkBytes / block;
    auto* chunk = static_cast<unsigned char*>(::operator new(block* count));
    FreeBlock* head = nullptr;
    for (std::size_t i = count; i-- > 0;) {
        auto* b = reinterpret_cast<FreeBlock*>(chunk + i * block);
        b->next = head;
        head = b;
    }
    return head;
}
}  // namespace

void* BlockPool::Allocate(std::size_t bytes) {
    const std::size_t c = ClassOf(bytes);
    if (!kKeepBlocks || c >= kClasses) return ::operator new(bytes);
    FreeBlock*& head = t_free[c];
    if (!head) head = Refill(c);
    FreeBlock* b = head;
    head = b->next;
    return b;
}

void BlockPool::Deallocate(void* block, std::size_t bytes) noexcept {
    if (!block) return;
    const std::size_t c = ClassOf(bytes);
    if (!kKeepBlocks || c >= kClasses) {
        ::operator delete(block);
        return;
    }
    auto* b = static_cast<FreeBlock*>(block);
    b->next = t_free[c];
    t_free[c] = b;
}

}  // namespace engine
