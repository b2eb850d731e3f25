#include "engine/prefs/PrefsDatabase.h"

#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <bit>
#include <climits>
#include <cstdint>
#include <system_error>

#include <unistd.h>

#include "engine/runtime/Debug.h"

namespace engine {
namespace {

// Type codes as stored in the `type` column.
constexpr int kTypeInt = 1;
constexpr int kTypeFloat = 2;
constexpr int kTypeString = 3;

constexpr std::array<const char*, 3> kSideFiles = {"-journal", "-wal", "-shm"};

// Whether an error means that the file itself cannot serve as a store (as opposed
// to a condition of the machine such as a lock, a full disk or a write-protected
// file). While opening, errors of the statements that read the table count too: a
// prefs table of another shape is as unusable as a damaged one.
bool IsFileFault(int rc, const std::filesystem::path& file, bool opening) {
    switch (rc & 0xff) {
        case SQLITE_CORRUPT:
        case SQLITE_NOTADB: return true;
        case SQLITE_FORMAT:
        case SQLITE_ERROR:  // e.g. "no such column"
        case SQLITE_MISMATCH:
        case SQLITE_CONSTRAINT: return opening;
        case SQLITE_READONLY: {
            // A plain "read-only" for a file and folder that the system lets us
            // write comes from the database's own header.
            if (rc != SQLITE_READONLY || file.empty()) return false;
            const std::filesystem::path folder = file.has_parent_path() ? file.parent_path() : ".";
            return ::access(file.c_str(), W_OK) == 0 && ::access(folder.c_str(), W_OK) == 0;
        }
        default: return false;
    }
}

void BindText(sqlite3_stmt* stmt, int index, const std::string& text) {
    // data() is never null, so an empty string binds as '' rather than NULL.
    sqlite3_bind_text64(stmt, index, text.data(), text.size(), SQLITE_STATIC, SQLITE_UTF8);
}

std::string ColumnText(sqlite3_stmt* stmt, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
    int bytes = sqlite3_column_bytes(stmt, column);
    if (text == nullptr || bytes <= 0) return {};
    return std::string(text, static_cast<size_t>(bytes));
}

// Reads one row of the SELECT in Prepare. Returns false for a row that holds no
// usable value (unknown type, missing key).
bool ReadRow(sqlite3_stmt* stmt, std::string& key, PrefValue& value) {
    if (sqlite3_column_type(stmt, 0) == SQLITE_NULL) return false;
    key = ColumnText(stmt, 0);
    switch (sqlite3_column_int(stmt, 1)) {
        case kTypeInt: {
            sqlite3_int64 v = sqlite3_column_int64(stmt, 2);
            value = static_cast<int>(std::clamp<sqlite3_int64>(v, INT_MIN, INT_MAX));
            return true;
        }
        case kTypeFloat:
            // The exact bit pattern is kept in ivalue (this also preserves NaN, which
            // SQLite stores as NULL in a REAL column); fvalue is the readable copy.
            if (sqlite3_column_type(stmt, 2) == SQLITE_INTEGER) {
                auto bits = static_cast<uint32_t>(sqlite3_column_int64(stmt, 2));
                value = std::bit_cast<float>(bits);
            } else {
                value = static_cast<float>(sqlite3_column_double(stmt, 3));
            }
            return true;
        case kTypeString: value = ColumnText(stmt, 4); return true;
        default: return false;
    }
}

}  // namespace

PrefsDatabase::~PrefsDatabase() {
    sqlite3_finalize(m_upsert);
    sqlite3_finalize(m_delete);
    sqlite3_finalize(m_deleteAll);
    sqlite3_close_v2(m_db);
}

std::string PrefsDatabase::Message(int rc) const {
    const char* msg = m_db != nullptr ? sqlite3_errmsg(m_db) : sqlite3_errstr(rc);
    return fmt::format("{} (code {})", msg != nullptr ? msg : "unknown error", rc);
}

bool PrefsDatabase::Exec(const char* sql, std::string& error) {
    m_lastRc = sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr);
    if (m_lastRc == SQLITE_OK) return true;
    error = Message(m_lastRc);
    return false;
}

PrefsDatabase::Status PrefsDatabase::Fail(int rc, std::string& error) const {
    error = Message(rc);
    return Classify(rc, true);
}

PrefsDatabase::Status PrefsDatabase::Classify(int rc, bool opening) const {
    return IsFileFault(rc, m_file, opening) ? Status::Unreadable : Status::Failed;
}

PrefsDatabase::Status PrefsDatabase::Open(const std::filesystem::path& file, std::chrono::milliseconds busyTimeout,
                                          std::optional<PrefMap>* load, std::unique_ptr<PrefsDatabase>& out,
                                          std::string& error) {
    out.reset();
    if (load != nullptr) load->reset();
    std::unique_ptr<PrefsDatabase> db(new PrefsDatabase());
    db->m_file = file;
    const std::string name = file.empty() ? std::string(":memory:") : file.string();
    int rc = sqlite3_open_v2(name.c_str(), &db->m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) return db->Fail(rc, error);
    sqlite3_extended_result_codes(db->m_db, 1);
    const auto ms = std::clamp<std::chrono::milliseconds::rep>(busyTimeout.count(), 0, INT_MAX);
    sqlite3_busy_timeout(db->m_db, static_cast<int>(ms));
    Status status = db->Prepare(load, error);
    if (status == Status::Ok) out = std::move(db);
    return status;
}

PrefsDatabase::Status PrefsDatabase::CheckIntegrity(std::string& error) {
    // A damaged file often opens and even answers simple queries, and a quick check
    // misses an index that disagrees with its table; check it whole.
    sqlite3_stmt* check = nullptr;
    int rc = sqlite3_prepare_v2(m_db, "PRAGMA integrity_check(1)", -1, &check, nullptr);
    if (rc != SQLITE_OK) return Fail(rc, error);
    rc = sqlite3_step(check);
    std::string verdict = rc == SQLITE_ROW ? ColumnText(check, 0) : std::string();
    sqlite3_finalize(check);
    if (rc != SQLITE_ROW) return Fail(rc, error);
    if (verdict != "ok") {
        std::replace(verdict.begin(), verdict.end(), '\n', ' ');
        error = "integrity check failed: " + verdict;
        return Status::Unreadable;
    }
    return Status::Ok;
}

PrefsDatabase::Status PrefsDatabase::Prepare(std::optional<PrefMap>* load, std::string& error) {
    if (Status checked = CheckIntegrity(error); checked != Status::Ok) return checked;

    if (!Exec("CREATE TABLE IF NOT EXISTS prefs("
              "key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, "
              "ivalue INTEGER, fvalue REAL, svalue TEXT)",
              error)) {
        return Classify(m_lastRc, true);
    }

    sqlite3_stmt* select = nullptr;
    int rc = sqlite3_prepare_v2(m_db, "SELECT key, type, ivalue, fvalue, svalue FROM prefs", -1, &select, nullptr);
    if (rc != SQLITE_OK) return Fail(rc, error);
    PrefMap loaded;
    int skipped = 0;
    std::string key;
    PrefValue value;
    while ((rc = sqlite3_step(select)) == SQLITE_ROW) {
        if (load == nullptr) break;
        if (ReadRow(select, key, value)) loaded.insert_or_assign(key, value);
        else ++skipped;
    }
    sqlite3_finalize(select);
    if (rc != SQLITE_DONE && rc != SQLITE_ROW) return Fail(rc, error);

    const struct {
        sqlite3_stmt** stmt;
        const char* sql;
    } statements[] = {
        {&m_upsert, "INSERT OR REPLACE INTO prefs(key, type, ivalue, fvalue, svalue) VALUES(?1, ?2, ?3, ?4, ?5)"},
        {&m_delete, "DELETE FROM prefs WHERE key = ?1"},
        {&m_deleteAll, "DELETE FROM prefs"},
    };
    for (const auto& s : statements) {
        rc = sqlite3_prepare_v3(m_db, s.sql, -1, SQLITE_PREPARE_PERSISTENT, s.stmt, nullptr);
        if (rc != SQLITE_OK) return Fail(rc, error);
    }

    if (skipped > 0)
        Debug::Warningf("PlayerPrefs: skipped {} unreadable row(s) in {}", skipped, sqlite3_db_filename(m_db, "main"));
    if (load != nullptr) *load = std::move(loaded);

    // Switched only once the file has proved to be a store of ours. journal_mode
    // answers with the mode in force; a file system without the shared memory that
    // the log needs keeps the rollback journal, which works too.
    if (!m_file.empty()) {
        if (!Exec("PRAGMA journal_mode=WAL", error)) return Classify(m_lastRc, true);
        if (!Exec("PRAGMA synchronous=NORMAL", error)) return Classify(m_lastRc, true);
    }

    // A store that reads well may still refuse every write (a header that forbids
    // writing, a lock held by another process): find out now, not at the first save.
    if (!Exec("BEGIN IMMEDIATE", error)) return Classify(m_lastRc, true);
    const bool wrote = Exec("INSERT OR REPLACE INTO prefs(key, type) VALUES('', 0)", error);
    const int probeRc = m_lastRc;
    sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
    return wrote ? Status::Ok : Classify(probeRc, true);
}

std::optional<std::filesystem::path> PrefsDatabase::MoveAside(const std::filesystem::path& file, std::string& error) {
    namespace fs = std::filesystem;
    auto taken = [](const fs::path& p) {
        std::error_code ec;
        // Anything but a clear "not found" counts as taken, so nothing is overwritten.
        return fs::symlink_status(p, ec).type() != fs::file_type::not_found;
    };
    for (int n = 1; n <= 10000; ++n) {
        fs::path aside = file;
        aside += ".corrupt-" + std::to_string(n);
        bool free = !taken(aside);
        for (const char* side : kSideFiles) {
            fs::path p = aside;
            p += side;
            free = free && !taken(p);
        }
        if (!free) continue;

        std::error_code ec;
        fs::rename(file, aside, ec);
        if (ec) {
            error = ec.message();
            return std::nullopt;
        }
        // A journal belongs to the file it was written for; keep the pair together.
        for (const char* side : kSideFiles) {
            fs::path from = file;
            from += side;
            if (!taken(from)) continue;
            fs::path to = aside;
            to += side;
            fs::rename(from, to, ec);
            if (ec)
                Debug::Warningf("PlayerPrefs: could not move {} to {}: {}", from.string(), to.string(), ec.message());
        }
        return aside;
    }
    error = "no free name to move it to";
    return std::nullopt;
}

PrefsDatabase::Status PrefsDatabase::Write(bool clearAll, const std::unordered_set<std::string>& dirty,
                                           const PrefMap& values, std::string& error) {
    // IMMEDIATE takes the write lock up front, so a busy file fails before any work.
    if (!Exec("BEGIN IMMEDIATE", error)) return Classify(m_lastRc, false);

    int failRc = SQLITE_OK;
    auto step = [&](sqlite3_stmt* stmt) {
        int rc = sqlite3_step(stmt);
        bool ok = rc == SQLITE_DONE;
        if (!ok) {
            error = Message(rc);
            failRc = rc;
        }
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
        return ok;
    };

    bool ok = !clearAll || step(m_deleteAll);
    for (auto it = dirty.begin(); ok && it != dirty.end(); ++it) {
        const std::string& key = *it;
        auto found = values.find(key);
        if (found == values.end()) {
            if (clearAll) continue;  // already gone with the wipe
            BindText(m_delete, 1, key);
            ok = step(m_delete);
            continue;
        }
        BindText(m_upsert, 1, key);
        const PrefValue& value = found->second;
        if (const int* i = std::get_if<int>(&value)) {
            sqlite3_bind_int(m_upsert, 2, kTypeInt);
            sqlite3_bind_int64(m_upsert, 3, *i);
        } else if (const float* f = std::get_if<float>(&value)) {
            sqlite3_bind_int(m_upsert, 2, kTypeFloat);
            sqlite3_bind_int64(m_upsert, 3, std::bit_cast<uint32_t>(*f));
            sqlite3_bind_double(m_upsert, 4, static_cast<double>(*f));
        } else {
            sqlite3_bind_int(m_upsert, 2, kTypeString);
            BindText(m_upsert, 5, std::get<std::string>(value));
        }
        ok = step(m_upsert);
    }
    if (ok) {
        ok = Exec("COMMIT", error);
        if (!ok) failRc = m_lastRc;
    }
    if (!ok && sqlite3_get_autocommit(m_db) == 0) sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
    return ok ? Status::Ok : Classify(failRc, false);
}

}  // namespace engine
