#pragma once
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
// prefs(key, type, ivalue, fvalue, svalue). Every statement that touches a key or
// value is prepared once and bound; no SQL is ever assembled from data.
class PrefsDatabase {
public:
    enum class OpenStatus {
        Ok,
        Unreadable,  // not a database, damaged, or a prefs table we cannot read
        Failed,      // could not be opened for another reason (I/O, locks, permissions)
    };

    ~PrefsDatabase();
    PrefsDatabase(const PrefsDatabase&) = delete;
    PrefsDatabase& operator=(const PrefsDatabase&) = delete;

    // Opens `file` (an empty path means a private in-memory database), checks its
    // integrity, creates the table if missing and, when `load` is given, reads every
    // row into it. On any status other than Ok `out` stays empty, `load` untouched,
    // and `error` says why.
    static OpenStatus Open(const std::filesystem::path& file, PrefMap* load,
                           std::unique_ptr<PrefsDatabase>& out, std::string& error);

    // Renames `file` (and any journal beside it) to the first free
    // "<name>.corrupt-<n>". Returns the new path, or nothing with `error` set.
    static std::optional<std::filesystem::path> MoveAside(const std::filesystem::path& file,
                                                          std::string& error);

    // Writes, in one transaction: a wipe of the table when `clearAll`, then for each
    // key in `dirty` its current value from `values`, or its removal when absent.
    // On failure nothing is written and `error` says why.
    bool Write(bool clearAll, const std::unordered_set<std::string>& dirty, const PrefMap& values,
               std::string& error);

private:
    PrefsDatabase() = default;
    OpenStatus Prepare(PrefMap* load, std::string& error);
    bool Exec(const char* sql, std::string& error);
    std::string Message(int rc) const;

    sqlite3* m_db = nullptr;
    sqlite3_stmt* m_upsert = nullptr;
    sqlite3_stmt* m_delete = nullptr;
    sqlite3_stmt* m_deleteAll = nullptr;
    int m_lastRc = 0;
};

}  // namespace engine
