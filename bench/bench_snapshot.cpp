// Cost of an outfit snapshot of the princess: writing "role.plist" with the
// worn keys and copies of the seven painted PNGs (64 x 64), and loading it
// back onto the figure (wearing the keys and putting the pictures on the
// paint surfaces).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "characters/PrincessRole.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/Texture2D.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Debug.h"
#include "engine/runtime/Player.h"
#include "framework/GameUtils.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

struct SnapshotRig {
    fs::path folder = fs::temp_directory_path() / ("bench_snapshot_" + std::to_string(::getpid()));
    NORVA::PrincessRole* princess = nullptr;

    SnapshotRig() {
        Player::ResetAll();
        fs::remove_all(folder);
        fs::create_directories(folder);
        Application::SetDataFolder(GAME_DATA_DIR);
        Application::SetPersistentDataPath(folder);
        PlayerPrefs::OpenInMemory();
        princess = NORVA::PrincessRole::Create(nullptr);
        princess->InitMakeUp();
        Texture2D picture(64, 64);
        picture.Fill(Color(0.8f, 0.2f, 0.4f, 1.0f));
        for (const char* name :
             {"eyeline_R", "eyeline_L", "eyeshadow_R", "eyeshadow_L", "blusher_R", "blusher_L", "lipstick"})
            NORVA::GameUtils::SaveTextureToPersistent(&picture, name);
    }
    ~SnapshotRig() {
        Player::ResetAll();
        std::error_code ec;
        fs::remove_all(folder, ec);
    }
};

void BM_SnapshotSave(benchmark::State& state) {
    SnapshotRig rig;
    for (auto _ : state) benchmark::DoNotOptimize(rig.princess->SaveRolePList("bench"));
}

void BM_SnapshotLoad(benchmark::State& state) {
    SnapshotRig rig;
    rig.princess->SaveRolePList("bench");
    for (auto _ : state) benchmark::DoNotOptimize(rig.princess->LoadRolePList("bench"));
}

}  // namespace

BENCHMARK(BM_SnapshotSave)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SnapshotLoad)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
