#pragma once
#include <cstddef>
#include <new>

namespace engine {

// Small blocks kept for reuse: a block given back goes to a free list of its
// size class (16-byte steps up to 1 KiB) and the next request of that class
// takes it; an empty class takes a chunk of blocks from the heap at once. So
// objects made and dropped again and again (scene objects, tweens, their
// sequences' lists) seldom ask the heap. Larger blocks go straight to the
// heap. Free lists are per thread; a block may be given back on another thread
// than the one that took it. Chunks are kept for the life of the program.
// Sanitizer builds take every block from the heap, so that a read of a freed
// object is still caught.
class BlockPool {
public:
    static void* Allocate(std::size_t bytes);
    static void Deallocate(void* block, std::size_t bytes) noexcept;
};

// A standard allocator over BlockPool (for std::allocate_shared and containers).
template <typename T>
struct PoolAllocator {
    static_assert(alignof(T) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__, "BlockPool blocks have the heap's alignment");
    using value_type = T;
    PoolAllocator() noexcept = default;
    template <typename U>
    PoolAllocator(const PoolAllocator<U>&) noexcept {}
    T* allocate(std::size_t n) { return static_cast<T*>(BlockPool::Allocate(n * sizeof(T))); }
    void deallocate(T* p, std::size_t n) noexcept { BlockPool::Deallocate(p, n * sizeof(T)); }
    template <typename U>
    bool operator==(const PoolAllocator<U>&) const noexcept {
        return true;
    }
};

}  // namespace engine
