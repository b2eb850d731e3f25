#pragma once
// Counts the program's heap allocations. It replaces the global operator
// new, so a program includes it in one of its files only.
#include <atomic>
#include <cstdlib>
#include <new>

namespace benchalloc {
inline std::atomic<long long> g_allocations{0};
// Allocations made so far by any thread.
inline long long Allocations() { return g_allocations.load(std::memory_order_relaxed); }
}  // namespace benchalloc

// Kept out of line, so that the compiler does not pair a caller's delete with
// the malloc inside and warn of a mismatch.
[[gnu::noinline]] void* operator new(std::size_t size) {
    benchalloc::g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
[[gnu::noinline]] void* operator new[](std::size_t size) { return operator new(size); }
[[gnu::noinline]] void operator delete(void* p) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete[](void* p) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
