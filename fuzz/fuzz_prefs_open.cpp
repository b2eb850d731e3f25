// Fuzzes opening the preference store: the bytes are the store file; it is
// opened, read, written and saved.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/prefs/PlayerPrefs.h"
#include "engine/runtime/Debug.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    namespace fs = std::filesystem;
    // Worked out once and reused by later calls; the process id keeps fuzzers running side by side
    // out of each other's folder.
    static const fs::path folder = fs::temp_directory_path() / ("fuzz-prefs-" + std::to_string(::getpid()));
    engine::Debug::SetCapture(false);
    // Drops what the previous input saved, so the result depends on the current bytes alone.
    fs::remove_all(folder);
    fs::create_directories(folder);
    {
        // The inner block closes the stream, which flushes the bytes to disk before Open reads the
        // folder.
        std::ofstream out(folder / engine::PlayerPrefs::kFileName, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    engine::PlayerPrefs::Open(folder);
    (void)engine::PlayerPrefs::GetInt("CollectCoins", 1000);
    (void)engine::PlayerPrefs::GetString("SignInfo");
    engine::PlayerPrefs::SetInt("CollectCoins", 42);
    engine::PlayerPrefs::Save();
    engine::PlayerPrefs::Close();
    return 0;
}
