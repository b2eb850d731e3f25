#pragma once
// Counts the program's heap allocations. It replaces the global operator
// new, so a program includes it in one of its files only.
//
// With BENCH_ALLOC_SITES=1 in the environment (or =N for the N busiest),
// SiteRecorder also notes where each counted allocation comes from and prints
// the busiest call stacks, so a benchmark that allocates shows which code does it.
#include <dlfcn.h>
#include <execinfo.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

namespace benchalloc {
inline std::atomic<long long> g_allocations{0};
// Allocations made so far by any thread.
inline long long Allocations() { return g_allocations.load(std::memory_order_relaxed); }

constexpr int kSiteDepth = 8;
constexpr int kKeyDepth = 3;  // stacks alike in their innermost frames count as one site
constexpr int kMaxSites = 256;
struct Site {
    void* frames[kSiteDepth];
    int depth;
    long long count;
};
inline Site g_sites[kMaxSites];
inline int g_siteCount = 0;
inline long long g_unplaced = 0;
inline std::atomic<bool> g_recording{false};
inline thread_local bool t_inside = false;

// Called from operator new while recording; backtrace needs no heap once it
// has been called once (SiteRecorder calls it before recording starts).
inline void RecordSite() {
    if (t_inside) return;
    t_inside = true;
    void* frames[kSiteDepth + 2];
    const int n = ::backtrace(frames, kSiteDepth + 2) - 2;  // drop this function and operator new
    if (n > 0) {
        int i = 0;
        for (; i < g_siteCount; ++i)
            if (std::min(g_sites[i].depth, kKeyDepth) == std::min(n, kKeyDepth) &&
                std::memcmp(g_sites[i].frames, frames + 2, sizeof(void*) * std::min(n, kKeyDepth)) == 0)
                break;
        if (i == g_siteCount && g_siteCount < kMaxSites) {
            std::memcpy(g_sites[i].frames, frames + 2, sizeof(void*) * n);
            g_sites[i].depth = n;
            g_sites[i].count = 0;
            ++g_siteCount;
        }
        if (i < g_siteCount) ++g_sites[i].count;
        else ++g_unplaced;
    }
    t_inside = false;
}

// Notes allocation sites between its construction and destruction when
// BENCH_ALLOC_SITES is set, then prints the busiest with their call stacks
// (resolved by addr2line, which binutils provides).
class SiteRecorder {
public:
    explicit SiteRecorder(const char* title) : mTitle(title) {
        const char* on = std::getenv("BENCH_ALLOC_SITES");
        const int shown = on ? std::atoi(on) : 0;
        if (shown <= 0) return;
        mShown = shown == 1 ? 12 : shown;
        void* warm[2];
        ::backtrace(warm, 2);
        g_siteCount = 0;
        g_unplaced = 0;
        g_recording = true;
    }
    ~SiteRecorder() {
        if (!g_recording) return;
        g_recording = false;
        std::sort(g_sites, g_sites + g_siteCount, [](const Site& a, const Site& b) { return a.count > b.count; });
        std::fprintf(stderr, "== allocation sites: %s (%d stacks, %lld not placed)\n", mTitle, g_siteCount, g_unplaced);
        for (int i = 0; i < std::min(g_siteCount, mShown); ++i) {
            std::fprintf(stderr, "-- %lld allocations\n", g_sites[i].count);
            char command[64 + kSiteDepth * 20];
            int len =
                std::snprintf(command, sizeof command, "addr2line -Cfpi -e /proc/%d/exe", static_cast<int>(::getpid()));
            for (int f = 0; f < g_sites[i].depth; ++f) {
                Dl_info info{};
                const auto address = reinterpret_cast<char*>(g_sites[i].frames[f]);
                const auto base = ::dladdr(address, &info) ? reinterpret_cast<char*>(info.dli_fbase) : nullptr;
                len += std::snprintf(command + len, sizeof command - len, " %#lx",
                                     static_cast<unsigned long>(address - base - 1));
            }
            std::fflush(stderr);
            if (std::FILE* out = ::popen(command, "r")) {
                char line[512];
                while (std::fgets(line, sizeof line, out)) std::fprintf(stderr, "   %s", line);
                ::pclose(out);
            }
        }
    }
    SiteRecorder(const SiteRecorder&) = delete;
    SiteRecorder& operator=(const SiteRecorder&) = delete;

private:
    const char* mTitle;
    int mShown = 0;
};
}  // namespace benchalloc

// Kept out of line, so that the compiler does not pair a caller's delete with
// the malloc inside and warn of a mismatch.
[[gnu::noinline]] void* operator new(std::size_t size) {
    benchalloc::g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (benchalloc::g_recording.load(std::memory_order_relaxed)) benchalloc::RecordSite();
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
[[gnu::noinline]] void* operator new[](std::size_t size) { return operator new(size); }
[[gnu::noinline]] void operator delete(void* p) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete[](void* p) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
