#pragma once
#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <variant>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

// One preference value; the alternative held is the value's type.
using PrefValue = std::variant<int, float, std::string>;
using PrefMap = std::unordered_map<std::string, PrefValue>;

// The SQLite file behind the preference store: one table
// prefs(key, type, ivalue, fvalue, svalue), in a write-ahead log with normal
// synchronisation: a commit is written to the log at once, so a killed process
// loses nothing committed, but it costs no flush to the disk. Every statement that
// touches a key or value is prepared once and bound; no SQL is ever assembled from
// data.
class PrefsDatabase {
public:
    enum class Status {
        Ok,
        Unreadable,  // not a database, damaged, a prefs table we cannot read, or a
                     // file whose own header forbids writing
        Failed,      // failed for another reason (I/O, locks, permissions)
    };

    ~PrefsDatabase();
    PrefsDatabase(const PrefsDatabase&) = delete;
    PrefsDatabase& operator=(const PrefsDatabase&) = delete;

    // Opens `file` (an empty path means a private in-memory database), waiting up to
    // `busyTimeout` for another connection's lock, checks its integrity in full,
    // creates the table if missing, and, when `load` is given, reads every row into
    // it; then proves that it can write (a write rolled back). On any status other
    // than Ok `out` stays empty and `error` says why; `load` holds the rows whenever
    // they could be read, even if the file then could not be written.
    static Status Open(const std::filesystem::path& file, std::chrono::milliseconds busyTimeout,
                       std::optional<PrefMap>* load, std::unique_ptr<PrefsDatabase>& out, std::string& error);

    // Renames `file` (and its journal, write-ahead log and shared-memory index) to
    // the first free "<name>.corrupt-<n>". Returns the new path, or nothing with
    // `error` set.
    static std::optional<std::filesystem::path> MoveAside(const std::filesystem::path& file, std::string& error);

    // Writes, in one transaction: a wipe of the table when `clearAll`, then for each
    // key in `dirty` its current value from `values`, or its removal when absent.
    // On failure nothing is written and `error` says why; Unreadable means the file
    // itself is damaged or forbids writing.
    Status Write(bool clearAll, const std::unordered_set<std::string>& dirty, const PrefMap& values,
                 std::string& error);

private:
    PrefsDatabase() = default;
    Status Prepare(std::optional<PrefMap>* load, std::string& error);
    Status CheckIntegrity(std::string& error);
    bool Exec(const char* sql, std::string& error);
    // Fail sets `error` from the connection's last message; Classify only sorts.
    Status Fail(int rc, std::string& error) const;
    Status Classify(int rc, bool opening) const;
    std::string Message(int rc) const;

    sqlite3* m_db = nullptr;
    std::filesystem::path m_file;
    sqlite3_stmt* m_upsert = nullptr;
    sqlite3_stmt* m_delete = nullptr;
    sqlite3_stmt* m_deleteAll = nullptr;
    int m_lastRc = 0;
};

}  // namespace engine
