// Digest and LZMA file costs against the system tools on the same files:
// MD5 of 64 MiB against md5sum, packing 4 MiB and unpacking 8 MiB against xz
// in its LZMA-alone format with the same coder settings (preset 6, lc 3, lp 0,
// pb 2, 4 MiB dictionary). Each iteration times ours and the tool's run; the
// "ratio" counter is our time over the tool's (the tool's includes starting
// its process, a few milliseconds).
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <string>

#include "framework/crypt/CryptUtils.h"

using NORVA::CryptUtils;
namespace fs = std::filesystem;

namespace {

const fs::path& Folder() {
    static const fs::path folder = [] {
        fs::path f = fs::temp_directory_path() / ("bench_crypt_" + std::to_string(::getpid()));
        fs::create_directories(f);
        return f;
    }();
    return folder;
}

// Text-like data that packs to about a third: words and numbers from a seeded source.
std::string Sample(size_t size) {
    static const char* kWords[] = {"horse ",  "princess ", "saddle ", "ribbon ", "carrot ",
                                   "stable ", "meadow ",   "brush ",  "gallop ", "crown "};
    std::mt19937 rng(42);
    std::string s;
    s.reserve(size + 16);
    while (s.size() < size) {
        s += kWords[rng() % 10];
        if (rng() % 4 == 0) s += std::to_string(rng() % 100000) + "\n";
    }
    s.resize(size);
    return s;
}

std::string File(const std::string& name, size_t size) {
    const std::string path = (Folder() / name).string();
    if (!fs::exists(path)) std::ofstream(path, std::ios::binary) << Sample(size);
    return path;
}

double Seconds(const std::function<void()>& fn) {
    const auto start = std::chrono::steady_clock::now();
    fn();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void Tool(const std::string& command) {
    if (std::system(command.c_str()) != 0) std::abort();
}

// Times `ours` as the benchmark's time and reports ours / tool as "ratio".
void Compare(benchmark::State& state, const std::function<void()>& ours, const std::function<void()>& tool) {
    double oursTotal = 0, toolTotal = 0;
    for (auto _ : state) {
        const double a = Seconds(ours);
        toolTotal += Seconds(tool);
        oursTotal += a;
        state.SetIterationTime(a);
    }
    state.counters["ratio"] = toolTotal > 0 ? oursTotal / toolTotal : 0;
}

const char* kXzSettings = "xz --format=lzma --lzma1=preset=6,dict=4MiB,lc=3,lp=0,pb=2 -T1";

void BM_Md5_64MiB_VsMd5sum(benchmark::State& state) {
    const std::string file = File("md5.bin", size_t{64} << 20);
    Compare(
        state, [&] { benchmark::DoNotOptimize(CryptUtils::Md5FromFile(file)); },
        [&] { Tool("md5sum " + file + " > /dev/null"); });
    state.SetBytesProcessed(state.iterations() * (int64_t{64} << 20));
}
BENCHMARK(BM_Md5_64MiB_VsMd5sum)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_LzmaPack_4MiB_VsXz(benchmark::State& state) {
    const std::string in = File("pack.bin", size_t{4} << 20);
    const std::string out = (Folder() / "pack.lzma").string(), toolOut = (Folder() / "pack.xz.lzma").string();
    Compare(
        state, [&] { CryptUtils::CompressFileLZMA(in, out); },
        [&] { Tool(std::string(kXzSettings) + " -c " + in + " > " + toolOut); });
    state.SetBytesProcessed(state.iterations() * (int64_t{4} << 20));
}
BENCHMARK(BM_LzmaPack_4MiB_VsXz)->UseManualTime()->Iterations(2)->Unit(benchmark::kMillisecond);

void BM_LzmaUnpack_8MiB_VsXz(benchmark::State& state) {
    const std::string plain = File("unpack.bin", size_t{8} << 20);
    const std::string packed = (Folder() / "unpack.lzma").string();
    if (!fs::exists(packed)) CryptUtils::CompressFileLZMA(plain, packed);
    const std::string out = (Folder() / "unpack.out").string();
    Compare(
        state, [&] { CryptUtils::DecompressFileLZMA(packed, out); },
        [&] { Tool("xz -dc --format=lzma " + packed + " > " + out + ".xz"); });
    state.SetBytesProcessed(state.iterations() * (int64_t{8} << 20));
}
BENCHMARK(BM_LzmaUnpack_8MiB_VsXz)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::error_code ec;
    fs::remove_all(Folder(), ec);
    return 0;
}
