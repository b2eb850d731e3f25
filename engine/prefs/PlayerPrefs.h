#pragma once
#include <chrono>
#include <filesystem>
#include <string>

namespace engine {

// Key/value preferences kept in memory and persisted to "prefs.sqlite" in the
// persistent-data folder. A key holds one value of one type; reading it as another
// type gives the default, and setting another type replaces value and type.
//
// Setters change memory only. Save() writes every change since the previous save
// (sets, deletes, delete-all) in one transaction, to disk at once; a failed save
// logs an error and keeps the changes pending for the next attempt. A save that
// finds the file damaged or forbidding writes moves it aside once and writes all
// values held in memory to a fresh store. If nothing has been opened, the first use
// opens an in-memory store. All functions are thread-safe.
class PlayerPrefs {
public:
    static int GetInt(const std::string& key, int defaultValue = 0);
    static void SetInt(const std::string& key, int value);
    static float GetFloat(const std::string& key, float defaultValue = 0.0f);
    static void SetFloat(const std::string& key, float value);
    static std::string GetString(const std::string& key, const std::string& defaultValue = "");
    static void SetString(const std::string& key, const std::string& value);

    static bool HasKey(const std::string& key);
    static void DeleteKey(const std::string& key);
    static void DeleteAll();

    static void Save();
    // Called on the application's quit path: saves.
    static void OnQuit();

    // Changes that belong together (a price and the item bought) in one save: while
    // any group is alive, Save() only notes that a save is wanted, and the last group
    // to end saves once, so that a crash keeps all of the changes or none.
    class SaveGroup {
    public:
        SaveGroup();
        ~SaveGroup();
        SaveGroup(const SaveGroup&) = delete;
        SaveGroup& operator=(const SaveGroup&) = delete;
    };

    // Opens the store in `persistentDataFolder` (created if needed) and loads it,
    // waiting up to `busyTimeout` whenever another process holds the file locked.
    // A file that is unreadable, damaged or forbids writing is moved aside with a
    // warning and a fresh store started. A file that cannot be opened for another
    // reason (still locked, permissions) logs one error and is never written in this
    // run: the values that could be read and every change stay in memory.
    // Replaces any store already open; its unsaved changes are dropped.
    static void Open(const std::filesystem::path& persistentDataFolder,
                     std::chrono::milliseconds busyTimeout = kBusyTimeout);
    // Opens a store that lives only in memory.
    static void OpenInMemory();
    // Closes the store WITHOUT saving; unsaved changes are dropped.
    static void Close();

    static constexpr const char* kFileName = "prefs.sqlite";
    static constexpr std::chrono::milliseconds kBusyTimeout{3000};
};

}  // namespace engine
