#include "engine/prefs/PlayerPrefs.h"

#include <bit>
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <mutex>
#include <system_error>
#include <type_traits>
#include <variant>

#include "engine/prefs/PrefsDatabase.h"
#include "engine/runtime/Debug.h"

namespace engine {
namespace {

using Status = PrefsDatabase::Status;

struct PrefsState {
    std::mutex mutex;
    bool open = false;
    // Empty for a store that lives only in memory.
    std::filesystem::path file;
    // Null for a file that could not be opened or written in this run: its changes
    // then stay in memory and the file is left as it was.
    std::unique_ptr<PrefsDatabase> db;
    std::chrono::milliseconds busyTimeout = PlayerPrefs::kBusyTimeout;
    PrefMap values;
    // Keys set or deleted since the last successful save.
    std::unordered_set<std::string> dirty;
    bool clearAll = false;
    // A save found the file damaged and replaced it; done at most once a run.
    bool replacedOnSave = false;
    // Open SaveGroups, and whether a save was asked for inside them. The depth
    // outlives Reset so that a group spanning a reopen still closes evenly.
    int groupDepth = 0;
    bool saveDeferred = false;
};

PrefsState& State() {
    static PrefsState s;
    return s;
}

void Reset(PrefsState& s) {
    s.db.reset();
    s.file.clear();
    s.busyTimeout = PlayerPrefs::kBusyTimeout;
    s.values.clear();
    s.dirty.clear();
    s.clearAll = false;
    s.replacedOnSave = false;
    s.saveDeferred = false;
    s.open = false;
}

size_t PendingCount(const PrefsState& s) { return s.dirty.size() + (s.clearAll ? 1 : 0); }

void DropPendingWithWarning(PrefsState& s) {
    if (s.open && (!s.dirty.empty() || s.clearAll))
        Debug::Warningf("PlayerPrefs: another store was opened; {} unsaved change(s) dropped", PendingCount(s));
}

// Moves the unusable file of `s` aside and opens a fresh store in its place. On a
// failure, logs why and leaves `s.db` null: the run goes on in memory and nothing
// is written over the file. `what` says what was wrong, for the log.
bool ReplaceWithFreshStore(PrefsState& s, const std::string& what) {
    std::string moveError;
    auto aside = PrefsDatabase::MoveAside(s.file, moveError);
    if (!aside) {
        Debug::Errorf(
            "PlayerPrefs: {} ({}) and could not be moved aside ({}); "
            "preferences are kept in memory only in this run",
            s.file.string(), what, moveError);
        return false;
    }
    std::string error;
    if (PrefsDatabase::Open(s.file, s.busyTimeout, nullptr, s.db, error) != Status::Ok) {
        Debug::Errorf(
            "PlayerPrefs: {} ({}); moved it to {} but could not start a fresh store ({}); "
            "preferences are kept in memory only in this run",
            s.file.string(), what, aside->string(), error);
        return false;
    }
    Debug::Warningf("PlayerPrefs: {} ({}); moved it to {} and started a fresh store", s.file.string(), what,
                    aside->string());
    return true;
}

void Finish(PrefsState& s, Status status, const std::string& error) {
    if (status != Status::Ok) {
        Debug::Errorf("PlayerPrefs: saving to {} failed, {} change(s) kept for the next save: {}",
                      s.file.empty() ? std::string("memory") : s.file.string(), PendingCount(s), error);
        return;
    }
    s.dirty.clear();
    s.clearAll = false;
}

// Writes every value in memory to the (fresh, empty) store of `s`.
void WriteEverything(PrefsState& s, std::string& error) {
    s.clearAll = true;
    s.dirty.clear();
    for (const auto& entry : s.values) s.dirty.insert(entry.first);
    Finish(s, s.db->Write(s.clearAll, s.dirty, s.values, error), error);
}

// Opens the file of `s` and loads it, moving an unreadable one aside for a fresh
// store. A file that cannot be opened for another reason (a lock held past the busy
// timeout, permissions) is never written in this run: what could be read of it is
// kept in memory, and the error is logged once.
void ConnectFile(PrefsState& s) {
    std::string error;
    std::optional<PrefMap> loaded;
    const Status status = PrefsDatabase::Open(s.file, s.busyTimeout, &loaded, s.db, error);
    if (loaded) s.values = std::move(*loaded);
    if (status == Status::Unreadable) {
        if (!ReplaceWithFreshStore(s, "could not use it: " + error) || s.values.empty()) return;
        // Read well but refused writing (its header forbids it): carry the values
        // over into the fresh store at once.
        WriteEverything(s, error);
        return;
    }
    if (status != Status::Ok)
        Debug::Errorf(
            "PlayerPrefs: could not open {}: {}; {}; it is left as it was and nothing is "
            "saved to it in this run",
            s.file.string(), error, loaded ? "its values are kept in memory" : "the game starts from the defaults");
}

// Writes the pending changes; a file found damaged or forbidding writes is
// replaced once in a run, with everything in memory written to the fresh store.
void SaveLocked(PrefsState& s) {
    if (s.dirty.empty() && !s.clearAll) return;
    if (!s.db) {
        // A memory-only store has nowhere to write; a file that could not be used
        // keeps its changes in memory (said once, when it failed).
        if (s.file.empty()) {
            s.dirty.clear();
            s.clearAll = false;
        }
        return;
    }
    std::string error;
    Status status = s.db->Write(s.clearAll, s.dirty, s.values, error);
    if (status == Status::Unreadable && !s.file.empty()) {
        s.db.reset();
        if (s.replacedOnSave) {
            Debug::Errorf(
                "PlayerPrefs: saving to {} failed again ({}); preferences are kept in "
                "memory only in this run",
                s.file.string(), error);
            return;
        }
        s.replacedOnSave = true;
        if (!ReplaceWithFreshStore(s, "saving to it failed: " + error)) return;
        // The fresh store is empty: write everything held in memory, which is what
        // was loaded plus every change since.
        WriteEverything(s, error);
        return;
    }
    Finish(s, status, error);
}

void OpenInMemoryLocked(PrefsState& s) {
    DropPendingWithWarning(s);
    Reset(s);
    std::string error;
    if (PrefsDatabase::Open({}, s.busyTimeout, nullptr, s.db, error) != Status::Ok)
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
            else same = *old == value;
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

float PlayerPrefs::GetFloat(const std::string& key, float defaultValue) { return GetValue<float>(key, defaultValue); }
void PlayerPrefs::SetFloat(const std::string& key, float value) { SetValue<float>(key, value); }

std::string PlayerPrefs::GetString(const std::string& key, const std::string& defaultValue) {
    return GetValue<std::string>(key, defaultValue);
}
void PlayerPrefs::SetString(const std::string& key, const std::string& value) { SetValue<std::string>(key, value); }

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
    if (s->groupDepth > 0) {
        s->saveDeferred = true;
        return;
    }
    SaveLocked(*s);
}

PlayerPrefs::SaveGroup::SaveGroup() {
    PrefsState* s = nullptr;
    auto lock = Use(s);
    ++s->groupDepth;
}

PlayerPrefs::SaveGroup::~SaveGroup() {
    // A store closed meanwhile stays closed: Reset dropped the deferred save.
    PrefsState& s = State();
    std::lock_guard lock(s.mutex);
    if (s.groupDepth > 0 && --s.groupDepth == 0 && s.saveDeferred) {
        s.saveDeferred = false;
        SaveLocked(s);
    }
}

void PlayerPrefs::OnQuit() { Save(); }

void PlayerPrefs::Open(const std::filesystem::path& persistentDataFolder, std::chrono::milliseconds busyTimeout) {
    PrefsState& s = State();
    std::lock_guard lock(s.mutex);
    DropPendingWithWarning(s);
    Reset(s);
    s.open = true;
    s.file = persistentDataFolder / kFileName;
    s.busyTimeout = busyTimeout;
    std::error_code ec;
    std::filesystem::create_directories(persistentDataFolder, ec);
    if (ec) Debug::Errorf("PlayerPrefs: could not create {}: {}", persistentDataFolder.string(), ec.message());
    ConnectFile(s);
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
