#include "engine/prefs/PlayerPrefs.h"

#include <bit>
#include <cstdint>
#include <memory>
#include <mutex>
#include <system_error>
#include <type_traits>
#include <variant>

#include "engine/prefs/PrefsDatabase.h"
#include "engine/runtime/Debug.h"

namespace engine {
namespace {

struct PrefsState {
    std::mutex mutex;
    bool open = false;
    // Empty for a store that lives only in memory.
    std::filesystem::path file;
    // Null while the file could not be opened; Save then tries again.
    std::unique_ptr<PrefsDatabase> db;
    PrefMap values;
    // Keys set or deleted since the last successful save.
    std::unordered_set<std::string> dirty;
    bool clearAll = false;
};

PrefsState& State() {
    static PrefsState s;
    return s;
}

void Reset(PrefsState& s) {
    s.db.reset();
    s.file.clear();
    s.values.clear();
    s.dirty.clear();
    s.clearAll = false;
    s.open = false;
}

void DropPendingWithWarning(PrefsState& s) {
    if (s.open && (!s.dirty.empty() || s.clearAll))
        Debug::Warningf("PlayerPrefs: another store was opened; {} unsaved change(s) dropped",
                        s.dirty.size() + (s.clearAll ? 1 : 0));
}

// Opens the file of `s`, moving an unreadable one aside for a fresh store. With
// `load` the stored values replace those in memory. On a failure that is not the
// file's fault, logs an error and leaves `s.db` null.
void ConnectFile(PrefsState& s, bool load) {
    std::string error;
    PrefMap loaded;
    auto status = PrefsDatabase::Open(s.file, load ? &loaded : nullptr, s.db, error);
    if (status == PrefsDatabase::OpenStatus::Unreadable) {
        std::string moveError;
        auto aside = PrefsDatabase::MoveAside(s.file, moveError);
        if (!aside) {
            // Never write over a store we could not read; keep this session in memory.
            Debug::Errorf("PlayerPrefs: could not read {} ({}) nor move it aside ({}); "
                          "preferences are kept in memory only",
                          s.file.string(), error, moveError);
            s.file.clear();
            PrefsDatabase::Open({}, nullptr, s.db, error);
            return;
        }
        Debug::Warningf("PlayerPrefs: could not read {} ({}); moved it to {} and started a fresh store",
                        s.file.string(), error, aside->string());
        loaded.clear();
        status = PrefsDatabase::Open(s.file, nullptr, s.db, error);
    }
    if (status != PrefsDatabase::OpenStatus::Ok) {
        Debug::Errorf("PlayerPrefs: could not open {}: {}", s.file.string(), error);
        return;
    }
    if (load) s.values = std::move(loaded);
}

void OpenInMemoryLocked(PrefsState& s) {
    DropPendingWithWarning(s);
    Reset(s);
    std::string error;
    if (PrefsDatabase::Open({}, nullptr, s.db, error) != PrefsDatabase::OpenStatus::Ok)
        Debug::Errorf("PlayerPrefs: could not create an in-memory store: {}", error);
    s.open = true;
}

// Locks the store, opening an in-memory one if nothing is open yet.
std::unique_lock<std::mutex> Use(PrefsState*& out) {
    PrefsState& s = State();
    std::unique_lock lock(s.mutex);
    if (!s.open) OpenInMemoryLocked(s);
    out = &s;
    return lock;
}

template <typename T>
void SetValue(const std::string& key, T value) {
    PrefsState* s = nullptr;
    auto lock = Use(s);
    auto it = s->values.find(key);
    if (it != s->values.end()) {
        if (const T* old = std::get_if<T>(&it->second)) {
            // Unchanged (bitwise, for floats): nothing to write.
            bool same;
            if constexpr (std::is_same_v<T, float>)
                same = std::bit_cast<uint32_t>(*old) == std::bit_cast<uint32_t>(value);
            else
                same = *old == value;
            if (same) return;
        }
        it->second = std::move(value);
    } else {
        s->values.emplace(key, std::move(value));
    }
    s->dirty.insert(key);
}

template <typename T>
T GetValue(const std::string& key, const T& defaultValue) {
    PrefsState* s = nullptr;
    auto lock = Use(s);
    auto it = s->values.find(key);
    if (it == s->values.end()) return defaultValue;
    const T* v = std::get_if<T>(&it->second);
    return v != nullptr ? *v : defaultValue;
}

}  // namespace

int PlayerPrefs::GetInt(const std::string& key, int defaultValue) { return GetValue<int>(key, defaultValue); }
void PlayerPrefs::SetInt(const std::string& key, int value) { SetValue<int>(key, value); }

float PlayerPrefs::GetFloat(const std::string& key, float defaultValue) {
    return GetValue<float>(key, defaultValue);
}
void PlayerPrefs::SetFloat(const std::string& key, float value) { SetValue<float>(key, value); }

std::string PlayerPrefs::GetString(const std::string& key, const std::string& defaultValue) {
    return GetValue<std::string>(key, defaultValue);
}
void PlayerPrefs::SetString(const std::string& key, const std::string& value) {
    SetValue<std::string>(key, value);
}

bool PlayerPrefs::HasKey(const std::string& key) {
    PrefsState* s = nullptr;
    auto lock = Use(s);
    return s->values.count(key) != 0;
}

void PlayerPrefs::DeleteKey(const std::string& key) {
    PrefsState* s = nullptr;
    auto lock = Use(s);
    if (s->values.erase(key) != 0) s->dirty.insert(key);
}

void PlayerPrefs::DeleteAll() {
    PrefsState* s = nullptr;
    auto lock = Use(s);
    s->values.clear();
    s->dirty.clear();
    s->clearAll = true;
}

void PlayerPrefs::Save() {
    PrefsState* s = nullptr;
    auto lock = Use(s);
    if (s->dirty.empty() && !s->clearAll) return;
    if (!s->db && !s->file.empty()) ConnectFile(*s, false);
    if (!s->db) {
        if (!s->file.empty()) {
            Debug::Errorf("PlayerPrefs: {} unsaved change(s) kept in memory; {} is not available",
                          s->dirty.size() + (s->clearAll ? 1 : 0), s->file.string());
            return;
        }
        // A memory-only store without a database has nowhere to write.
        s->dirty.clear();
        s->clearAll = false;
        return;
    }
    std::string error;
    if (!s->db->Write(s->clearAll, s->dirty, s->values, error)) {
        Debug::Errorf("PlayerPrefs: saving to {} failed, {} change(s) kept for the next save: {}",
                      s->file.empty() ? std::string("memory") : s->file.string(),
                      s->dirty.size() + (s->clearAll ? 1 : 0), error);
        return;
    }
    s->dirty.clear();
    s->clearAll = false;
}

void PlayerPrefs::OnQuit() { Save(); }

void PlayerPrefs::Open(const std::filesystem::path& persistentDataFolder) {
    PrefsState& s = State();
    std::lock_guard lock(s.mutex);
    DropPendingWithWarning(s);
    Reset(s);
    s.open = true;
    s.file = persistentDataFolder / kFileName;
    std::error_code ec;
    std::filesystem::create_directories(persistentDataFolder, ec);
    if (ec)
        Debug::Errorf("PlayerPrefs: could not create {}: {}", persistentDataFolder.string(),
                      ec.message());
    ConnectFile(s, true);
}

void PlayerPrefs::OpenInMemory() {
    PrefsState& s = State();
    std::lock_guard lock(s.mutex);
    OpenInMemoryLocked(s);
}

void PlayerPrefs::Close() {
    PrefsState& s = State();
    std::lock_guard lock(s.mutex);
    Reset(s);
}

}  // namespace engine
