#pragma once
#include <filesystem>
#include <string>

namespace engine {

// Key/value preferences kept in memory and persisted to "prefs.sqlite" in the
// persistent-data folder. A key holds one value of one type; reading it as another
// type gives the default, and setting another type replaces value and type.
//
// Setters change memory only. Save() writes every change since the previous save
// (sets, deletes, delete-all) in one transaction; a failed save logs an error and
// keeps the changes pending for the next attempt. If nothing has been opened, the
// first use opens an in-memory store. All functions are thread-safe.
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

    // Opens the store in `persistentDataFolder` (created if needed) and loads it.
    // An unreadable file is moved aside with a warning and a fresh store started.
    // Replaces any store already open; its unsaved changes are dropped.
    static void Open(const std::filesystem::path& persistentDataFolder);
    // Opens a store that lives only in memory.
    static void OpenInMemory();
    // Closes the store WITHOUT saving; unsaved changes are dropped.
    static void Close();

    static constexpr const char* kFileName = "prefs.sqlite";
};

}  // namespace engine
