/*
 * Checks the key-value preferences against real SQLite files: what is kept in memory, what a save
 * commits, and what happens when the file is damaged, locked or cannot be created. Setters and
 * deletes change the values in memory, Save or OnQuit writes them, and closing without either
 * drops the pending changes, which the tests use as a crash. RawStore and the byte helpers look at
 * the file from outside, past the class under test. PlayerPrefs is global state, so the fixture
 * closes it around each test and gives each test a folder of its own.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <bit>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/prefs/PlayerPrefs.h"
#include "engine/runtime/Debug.h"
#include "fixtures/EngineTest.h"

namespace fs = std::filesystem;
using engine::Debug;
using engine::LogLevel;
using engine::PlayerPrefs;

namespace {

// Returns the whole file unchanged, in binary mode. A file that can't be opened gives an empty
// string and no error, which CommitsInLog relies on when there is no log.
std::string ReadBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

void WriteBytes(const fs::path& p, const std::string& bytes) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// The caller must make sure that four bytes exist from `at`. The cast to unsigned char keeps bytes
// above 0x7f from being sign-extended and spoiling the higher bits. The bytes 00 00 10 00 give
// 4096.
uint32_t BigEndian32(const std::string& bytes, size_t at) {
    uint32_t v = 0;
    for (size_t i = 0; i < 4; ++i) v = v << 8 | static_cast<unsigned char>(bytes[at + i]);
    return v;
}

// The number of committed transactions in a store's write-ahead log: frames of the
// log's current generation (matching salts) that end a commit.
int CommitsInLog(const fs::path& store) {
    fs::path log = store;
    log += "-wal";
    const std::string w = ReadBytes(log);
    // The log starts with a 32-byte header; a missing or shorter file holds no commits.
    if (w.size() < 32) return 0;
    const uint32_t pageSize = BigEndian32(w, 8);
    // SQLite picks new salts when it restarts the log from the top. Frames left over from before
    // still lie in the file with the old salts and must not be counted.
    const uint32_t salt1 = BigEndian32(w, 16), salt2 = BigEndian32(w, 20);
    int commits = 0;
    // A frame is a 24-byte header and one page. With 4096-byte pages the frames start at 32, 4152,
    // 8272 and so on, and a frame cut off at the end is left out. Within its header, offset 4
    // holds the database size in pages for a frame that ends a commit and zero for the others; the
    // salts are at 8 and 12.
    for (size_t at = 32; at + 24 + pageSize <= w.size(); at += 24 + pageSize)
        if (BigEndian32(w, at + 8) == salt1 && BigEndian32(w, at + 12) == salt2 && BigEndian32(w, at + 4) != 0)
            ++commits;
    return commits;
}

// A connection of its own to a store file, as another process would have.
struct RawStore {
    explicit RawStore(const fs::path& file) { EXPECT_EQ(sqlite3_open(file.string().c_str(), &db), SQLITE_OK); }
    ~RawStore() { sqlite3_close(db); }
    // Returns SQLite's result code for the caller to check. The text may hold several statements
    // separated by semicolons, and any rows they produce are dropped.
    int Exec(const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr); }
    // Every row as key -> its value column as text, read from the table alone.
    std::map<std::string, std::string> Rows() {
        std::map<std::string, std::string> rows;
        sqlite3_stmt* st = nullptr;
        // NOT INDEXED makes SQLite scan the table, so the rows can be read even when the key index
        // is damaged. The coalesce takes svalue, or ivalue where svalue is null, so an int of 5000
        // comes out as "5000".
        sqlite3_prepare_v2(db, "SELECT key, coalesce(svalue, ivalue) FROM prefs NOT INDEXED", -1, &st, nullptr);
        while (sqlite3_step(st) == SQLITE_ROW)
            rows[reinterpret_cast<const char*>(sqlite3_column_text(st, 0))] =
                reinterpret_cast<const char*>(sqlite3_column_text(st, 1));
        sqlite3_finalize(st);
        return rows;
    }
    // Gives the page number, counted from 1, where the index found first in the schema has its
    // root, or 0 if there is none.
    int IndexRootPage() {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, "SELECT rootpage FROM sqlite_master WHERE type = 'index'", -1, &st, nullptr);
        int page = sqlite3_step(st) == SQLITE_ROW ? sqlite3_column_int(st, 0) : 0;
        sqlite3_finalize(st);
        return page;
    }
    sqlite3* db = nullptr;
};

class PlayerPrefsTest : public EngineTest {
protected:
    void SetUp() override {
        // A store left open by earlier code would otherwise keep serving this test with its
        // values.
        PlayerPrefs::Close();
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The process id and the test name keep runs side by side out of each other's folder. The
        // folder is removed but not created, so Open has to make it.
        m_dir = fs::temp_directory_path() / ("prefs_test_" + std::to_string(::getpid()) + "_" + info->name());
        fs::remove_all(m_dir);
        Debug::ClearCapture();
    }
    void TearDown() override {
        PlayerPrefs::Close();
        std::error_code ec;
        // The error_code overload doesn't throw, so a failed clean-up can't end the test run.
        fs::remove_all(m_dir, ec);
    }
    fs::path File() const { return m_dir / PlayerPrefs::kFileName; }
    // Saves nothing first, so whatever was pending is lost and the next reads show what had
    // reached the file.
    void Reopen() {
        PlayerPrefs::Close();
        PlayerPrefs::Open(m_dir);
    }
    std::set<fs::path> AsideFiles() const {
        std::set<fs::path> out;
        // The moved stores themselves, not the side files of a connection to one.
        const std::string prefix = "prefs.sqlite.corrupt-";
        for (const auto& e : fs::directory_iterator(m_dir)) {
            const std::string name = e.path().filename().string();
            // The name must start with the prefix and go on with digits alone:
            // prefs.sqlite.corrupt-12 counts, prefs.sqlite.corrupt-12-wal does not.
            if (name.rfind(prefix, 0) == 0 && name.find_first_not_of("0123456789", prefix.size()) == std::string::npos)
                out.insert(e.path());
        }
        return out;
    }

    fs::path m_dir;
};

enum class Kind { Int, Float, String };

// ExpectOnly compares with these same three values, so both must change together. 4.5 is exact in
// binary, which lets the float be compared with ==.
void SetAs(Kind kind, const std::string& key) {
    switch (kind) {
        case Kind::Int: PlayerPrefs::SetInt(key, 42); break;
        case Kind::Float: PlayerPrefs::SetFloat(key, 4.5f); break;
        case Kind::String: PlayerPrefs::SetString(key, "forty-two"); break;
    }
}

// The key reads back only as `kind`; the other getters give their defaults.
void ExpectOnly(Kind kind, const std::string& key) {
    EXPECT_TRUE(PlayerPrefs::HasKey(key));
    EXPECT_EQ(PlayerPrefs::GetInt(key, -1), kind == Kind::Int ? 42 : -1);
    EXPECT_EQ(PlayerPrefs::GetFloat(key, -1.0f), kind == Kind::Float ? 4.5f : -1.0f);
    EXPECT_EQ(PlayerPrefs::GetString(key, "none"), kind == Kind::String ? "forty-two" : "none");
}

TEST_F(PlayerPrefsTest, MissingKeysGiveDefaultsEvenWithNothingOpened) {
    // Nothing opened: the first use falls back to an in-memory store.
    EXPECT_EQ(PlayerPrefs::GetInt("missing"), 0);
    EXPECT_EQ(PlayerPrefs::GetInt("missing", 7), 7);
    EXPECT_EQ(PlayerPrefs::GetFloat("missing"), 0.0f);
    EXPECT_EQ(PlayerPrefs::GetFloat("missing", 2.5f), 2.5f);
    EXPECT_EQ(PlayerPrefs::GetString("missing"), "");
    EXPECT_EQ(PlayerPrefs::GetString("missing", "fallback"), "fallback");
    EXPECT_FALSE(PlayerPrefs::HasKey("missing"));
    PlayerPrefs::DeleteKey("missing");

    PlayerPrefs::SetInt("n", 3);
    PlayerPrefs::Save();
    EXPECT_EQ(PlayerPrefs::GetInt("n"), 3);
    EXPECT_EQ(Debug::CountContaining(LogLevel::Error, "PlayerPrefs"), 0);
}

TEST_F(PlayerPrefsTest, SettingAnotherTypeReplacesValueAndTypeInStorage) {
    const Kind kinds[] = {Kind::Int, Kind::Float, Kind::String};
    PlayerPrefs::Open(m_dir);
    for (Kind first : kinds) {
        for (Kind second : kinds) {
            SCOPED_TRACE(testing::Message() << "first " << int(first) << " then " << int(second));
            // Each pair of kinds has its own key, so no pair sees what another stored; Int
            // followed by String is "k02".
            const std::string key = "k" + std::to_string(int(first)) + std::to_string(int(second));
            SetAs(first, key);
            ExpectOnly(first, key);
            PlayerPrefs::Save();
            SetAs(second, key);
            // Checked here from memory, with the first kind still in the file, and again after the
            // reopen, when the replacement has to come from storage.
            ExpectOnly(second, key);
            PlayerPrefs::Save();
            Reopen();
            ExpectOnly(second, key);
        }
    }
}

TEST_F(PlayerPrefsTest, OnlySavedValuesSurviveACrash) {
    // Neither folder exists yet, so opening also has to create the missing parents.
    const fs::path nested = m_dir / "a" / "b";
    PlayerPrefs::Open(nested);
    PlayerPrefs::SetInt("saved", 1);
    PlayerPrefs::Save();
    PlayerPrefs::SetInt("saved", 2);
    PlayerPrefs::SetString("unsaved", "lost");

    PlayerPrefs::Close();  // crash: no save
    PlayerPrefs::Open(nested);
    EXPECT_EQ(PlayerPrefs::GetInt("saved"), 1);
    EXPECT_FALSE(PlayerPrefs::HasKey("unsaved"));

    PlayerPrefs::SetString("quit", "kept");
    // OnQuit has to save by itself, since the Close after it would drop the value.
    PlayerPrefs::OnQuit();
    PlayerPrefs::Close();
    PlayerPrefs::Open(nested);
    EXPECT_EQ(PlayerPrefs::GetString("quit"), "kept");
}

TEST_F(PlayerPrefsTest, DeletesReachStorageOnlyWithTheNextSave) {
    PlayerPrefs::Open(m_dir);
    PlayerPrefs::SetInt("a", 1);
    PlayerPrefs::SetInt("b", 2);
    PlayerPrefs::Save();

    PlayerPrefs::DeleteKey("a");
    EXPECT_FALSE(PlayerPrefs::HasKey("a"));
    // No save came before this, so the delete is dropped and the old value returns.
    Reopen();
    EXPECT_EQ(PlayerPrefs::GetInt("a"), 1);

    PlayerPrefs::DeleteKey("a");
    PlayerPrefs::Save();
    Reopen();
    EXPECT_FALSE(PlayerPrefs::HasKey("a"));
    EXPECT_EQ(PlayerPrefs::GetInt("b"), 2);

    PlayerPrefs::DeleteAll();
    EXPECT_FALSE(PlayerPrefs::HasKey("b"));
    Reopen();
    EXPECT_EQ(PlayerPrefs::GetInt("b"), 2);

    // Keys set after a DeleteAll are written in the same save as the wipe.
    PlayerPrefs::DeleteAll();
    PlayerPrefs::SetInt("c", 3);
    PlayerPrefs::Save();
    Reopen();
    EXPECT_FALSE(PlayerPrefs::HasKey("b"));
    EXPECT_EQ(PlayerPrefs::GetInt("c"), 3);
}

TEST_F(PlayerPrefsTest, OneSaveWritesEverythingInOneTransaction) {
    PlayerPrefs::Open(m_dir);
    // Saved beforehand so that the big save below has a stored row to delete along with its 500
    // inserts.
    PlayerPrefs::SetInt("gone", 1);
    PlayerPrefs::Save();
    constexpr int kCount = 500;
    for (int i = 0; i < kCount; ++i) {
        const std::string key = "key" + std::to_string(i);
        switch (i % 3) {
            case 0: PlayerPrefs::SetInt(key, i * 1000 - 7); break;
            case 1: PlayerPrefs::SetFloat(key, static_cast<float>(i) / 7.0f); break;
            // The length of the run of x changes with i: 53 gives "xxx53", while 50 gives just
            // "50".
            case 2: PlayerPrefs::SetString(key, std::string(i % 50, 'x') + std::to_string(i)); break;
        }
    }
    PlayerPrefs::DeleteKey("gone");

    // Taken right before the save, so the difference is the commits of that save alone. A
    // transaction per key would add hundreds.
    const int before = CommitsInLog(File());
    PlayerPrefs::Save();
    EXPECT_EQ(CommitsInLog(File()), before + 1);
    // Written at once: another connection sees it while the store stays open.
    EXPECT_EQ(RawStore(File()).Rows().size(), static_cast<size_t>(kCount));

    Reopen();
    EXPECT_FALSE(PlayerPrefs::HasKey("gone"));
    for (int i = 0; i < kCount; ++i) {
        const std::string key = "key" + std::to_string(i);
        switch (i % 3) {
            case 0: EXPECT_EQ(PlayerPrefs::GetInt(key), i * 1000 - 7) << key; break;
            case 1: EXPECT_EQ(PlayerPrefs::GetFloat(key), static_cast<float>(i) / 7.0f) << key; break;
            case 2: EXPECT_EQ(PlayerPrefs::GetString(key), std::string(i % 50, 'x') + std::to_string(i)) << key; break;
        }
    }
}

TEST_F(PlayerPrefsTest, ValuesRoundTripExactly) {
    using L = std::numeric_limits<float>;
    // These are the values that a conversion through decimal text or a range check would most
    // easily change: negative zero, the smallest denormal, both infinities and NaN.
    const float floats[] = {0.1f,     -0.0f,       1.0f / 3.0f,   L::min(),       L::denorm_min(),
                            L::max(), L::lowest(), L::infinity(), -L::infinity(), L::quiet_NaN()};
    const int ints[] = {0, -1, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()};
    PlayerPrefs::Open(m_dir);
    for (size_t i = 0; i < std::size(floats); ++i) PlayerPrefs::SetFloat("f" + std::to_string(i), floats[i]);
    for (size_t i = 0; i < std::size(ints); ++i) PlayerPrefs::SetInt("i" + std::to_string(i), ints[i]);
    PlayerPrefs::Save();
    Reopen();
    // The bits are compared because == can't do it: NaN is unequal to itself, and -0.0 equals 0.0.
    for (size_t i = 0; i < std::size(floats); ++i)
        EXPECT_EQ(std::bit_cast<uint32_t>(PlayerPrefs::GetFloat("f" + std::to_string(i))),
                  std::bit_cast<uint32_t>(floats[i]))
            << "float " << i;
    for (size_t i = 0; i < std::size(ints); ++i) EXPECT_EQ(PlayerPrefs::GetInt("i" + std::to_string(i)), ints[i]);
}

TEST_F(PlayerPrefsTest, KeysAndStringsWithSqlMetacharactersRoundTrip) {
    // The string with the embedded zero is given its length of 10, three characters, the zero and
    // six more; built from the literal alone it would stop at "nul".
    const std::string nasty[] = {
        "",
        "plain",
        "'; DROP TABLE prefs; --",
        "\" OR 1=1 --",
        "a'b\"c`d",
        "]",
        "[bracket]",
        "semi;colon",
        "%_* wildcards ?1 :name @p $v",
        "line\nbreak\ttab",
        std::string("nul\0inside", 10),
        "\xc3\xa9t\xc3\xa9 \xe2\x98\x83 \xf0\x9f\x8e\xae",
    };
    PlayerPrefs::Open(m_dir);
    for (const auto& k : nasty) PlayerPrefs::SetString(k, k + "|value");
    PlayerPrefs::SetInt("sentinel", 9);
    PlayerPrefs::Save();
    // The key must be matched as plain text: its own row goes, and the table with the other rows
    // stays.
    PlayerPrefs::DeleteKey("'; DROP TABLE prefs; --");
    PlayerPrefs::Save();
    Reopen();
    EXPECT_EQ(PlayerPrefs::GetInt("sentinel"), 9);
    for (const auto& k : nasty) {
        if (k == "'; DROP TABLE prefs; --") EXPECT_FALSE(PlayerPrefs::HasKey(k));
        else EXPECT_EQ(PlayerPrefs::GetString(k, "missing"), k + "|value") << k;
    }
    // A key cut at its embedded zero byte would have been stored under this name.
    EXPECT_FALSE(PlayerPrefs::HasKey("nul"));
}

TEST_F(PlayerPrefsTest, UnreadableStoreIsMovedAsideAndAFreshOneStarted) {
    struct Case {
        const char* name;
        std::function<std::string()> make;  // returns the bytes to put in the store file
        bool recoverable;                   // the moved file still gives every value
        bool carriedOver;                   // and they were read well enough to fill the fresh store
    };
    // The bytes of a sound store several pages long, with the page size and the
    // root page of its key index (one leaf page for these keys).
    size_t pageSize = 0, indexPage = 0;
    // Builds the store through PlayerPrefs and returns its bytes. It also sets pageSize and
    // indexPage, so the cases that use them must call it first. Three hundred values of 100
    // characters spread the table over several pages.
    auto validStore = [&, this] {
        PlayerPrefs::Open(m_dir);
        for (int i = 0; i < 300; ++i) PlayerPrefs::SetString("key" + std::to_string(i), std::string(100, 'v'));
        PlayerPrefs::Save();
        PlayerPrefs::Close();
        {
            // The block closes this connection before the file is read.
            RawStore raw(File());
            indexPage = static_cast<size_t>(raw.IndexRootPage());
        }
        std::string bytes = ReadBytes(File());
        // The page size is the two-byte field at offset 16. Reading four bytes and shifting right
        // by 16 keeps the first two: 10 00 at the front gives 4096.
        pageSize = BigEndian32(bytes, 16) >> 16;
        EXPECT_GT(bytes.size(), 3 * pageSize);
        // Pages are numbered from 1, so page n starts at (n - 1) * pageSize. The first byte is the
        // page type, and 0x0a marks an index leaf; with any other type the edits below would not
        // reach all the keys.
        EXPECT_EQ(bytes[(indexPage - 1) * pageSize], '\x0a') << "the key index is one leaf page";
        return bytes;
    };
    // Applies `f` to the offset just past each key text "key..." in the index page.
    auto inIndex = [&](std::string& bytes, const std::function<void(size_t)>& f) {
        const size_t begin = (indexPage - 1) * pageSize, end = begin + pageSize;
        // The offset handed to `f` is that of the "k". The search goes on three bytes later, so a
        // change inside the key just handled doesn't disturb it.
        for (size_t at = bytes.find("key", begin); at != std::string::npos && at < end; at = bytes.find("key", at + 3))
            f(at);
    };
    const Case cases[] = {
        {"not a database",
         [] {
             std::string s;
             for (int i = 0; i < 300; ++i) s += "this is not a database; ";
             return s;
         },
         false, false},
        {"prefs table of another shape",
         [this] {
             sqlite3* db = nullptr;
             sqlite3_open(File().string().c_str(), &db);
             // This is a sound SQLite file whose table merely has other columns, so the check has
             // to look at the schema and not just at whether the file opens.
             sqlite3_exec(db, "CREATE TABLE prefs(name TEXT, data BLOB); INSERT INTO prefs VALUES('x', 'y');", nullptr,
                          nullptr, nullptr);
             sqlite3_close(db);
             return ReadBytes(File());
         },
         false, false},
        {"damaged page",
         [&] {
             std::string bytes = validStore();
             // Overwrites the second page and leaves the first, with the file header and the
             // schema, as it was.
             for (size_t i = pageSize; i < 2 * pageSize; ++i) bytes[i] = '\x5a';
             return bytes;
         },
         false, false},
        {"truncated", [&] { return validStore().substr(0, 100); }, false, false},
        // The three below pass a quick check.
        {"flipped bits in the index page",
         [&] {
             std::string bytes = validStore();
             // Flipping 0x20 turns the "e" into "E", so the index holds "kEy0" where the table has
             // "key0". The rows themselves are untouched, which is why they can still be
             // recovered.
             inIndex(bytes, [&](size_t at) { bytes[at + 1] ^= 0x20; });
             return bytes;
         },
         true, false},
        {"index entry pointing at the wrong row",
         [&] {
             std::string bytes = validStore();
             // Each entry is the key text followed by its one-byte row id.
             size_t key42 = bytes.find("key42", (indexPage - 1) * pageSize);
             EXPECT_LT(key42, indexPage * pageSize);
             // Five bytes past the start of "key42" is its row id. One more makes the entry lead
             // to a different row, while the table keeps the right data.
             bytes[key42 + 5] = static_cast<char>(bytes[key42 + 5] + 1);
             return bytes;
         },
         true, false},
        {"header forbidding writes",
         [&] {
             std::string bytes = validStore();
             // SQLite knows the versions 1 and 2 here. A higher write version makes the file
             // read-only, not unreadable, so its values can be carried into the fresh store.
             bytes[18] = 3;  // the write format version
             return bytes;
         },
         true, true},
    };

    fs::create_directories(m_dir);
    std::vector<std::pair<fs::path, std::string>> moved;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlayerPrefs::Close();
        // Removes the store alone. The files moved aside in earlier rounds stay, so each new move
        // has to find a free name.
        fs::remove(File());
        const std::string bytes = c.make();
        WriteBytes(File(), bytes);
        // Recorded before the open, so that the one new name afterwards is the file moved in this
        // round.
        const auto asideBefore = AsideFiles();
        Debug::ClearCapture();

        PlayerPrefs::Open(m_dir);

        std::vector<fs::path> fresh;
        for (const auto& p : AsideFiles())
            if (!asideBefore.count(p)) fresh.push_back(p);
        ASSERT_EQ(fresh.size(), 1u);
        EXPECT_TRUE(ReadBytes(fresh[0]) == bytes) << "the moved file is what was there";
        moved.emplace_back(fresh[0], bytes);

        // One warning that names both the store and where it went.
        int warnings = 0;
        for (const auto& e : Debug::Captured()) {
            if (e.level != LogLevel::Warning || e.text.find(fresh[0].string()) == std::string::npos) continue;
            ++warnings;
            const std::string file = File().string();
            // The moved file's path begins with the store's own path, so a single find could hit
            // just that. A second occurrence proves that the store is named as well.
            size_t first = e.text.find(file);
            EXPECT_NE(e.text.find(file, first + 1), std::string::npos) << e.text;
        }
        EXPECT_EQ(warnings, 1);
        EXPECT_EQ(Debug::CountContaining(LogLevel::Error, "PlayerPrefs"), 0);

        if (c.recoverable) {
            // Opened where it lies, as someone rescuing the values would.
            const fs::path copy = m_dir / "rescue" / "copy.sqlite";
            fs::create_directories(copy.parent_path());
            fs::copy_file(fresh[0], copy, fs::copy_options::overwrite_existing);
            const auto rows = RawStore(copy).Rows();
            EXPECT_EQ(rows.size(), 300u);
            EXPECT_EQ(rows.count("key299") ? rows.at("key299") : "", std::string(100, 'v'));
            fs::remove_all(copy.parent_path());
        }
        EXPECT_EQ(PlayerPrefs::HasKey("key0"), c.carriedOver);
        PlayerPrefs::SetString("fresh", c.name);
        PlayerPrefs::Save();
        Debug::ClearCapture();
        // The second open must find a sound store, with the new value in it and no warning.
        Reopen();
        EXPECT_EQ(PlayerPrefs::GetString("fresh"), c.name);
        EXPECT_EQ(PlayerPrefs::GetString("key7"), c.carriedOver ? std::string(100, 'v') : "");
        EXPECT_EQ(Debug::CountContaining(LogLevel::Warning, "PlayerPrefs"), 0);
    }
    // No later move overwrote an earlier one.
    for (const auto& [path, bytes] : moved) EXPECT_TRUE(ReadBytes(path) == bytes) << path;
}

TEST_F(PlayerPrefsTest, FailedSaveKeepsChangesForTheNextSave) {
    // A busy timeout of zero makes a locked save fail at once instead of waiting for the lock.
    PlayerPrefs::Open(m_dir, std::chrono::milliseconds(0));
    PlayerPrefs::SetInt("a", 1);
    PlayerPrefs::Save();

    // Another connection holding the write lock makes the save fail at once.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(File().string().c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);

    PlayerPrefs::SetInt("b", 2);
    PlayerPrefs::DeleteKey("a");
    PlayerPrefs::Save();
    EXPECT_EQ(Debug::CountContaining(LogLevel::Error, "PlayerPrefs"), 1);
    // The failed save must not undo anything in memory: the new value and the delete both still
    // show.
    EXPECT_EQ(PlayerPrefs::GetInt("b"), 2);
    EXPECT_FALSE(PlayerPrefs::HasKey("a"));

    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    // Nothing was set since the failure, so this save can write "b" and remove "a" only if both
    // were still marked as pending. The error count stays at one because it succeeds.
    PlayerPrefs::Save();
    EXPECT_EQ(Debug::CountContaining(LogLevel::Error, "PlayerPrefs"), 1);
    Reopen();
    EXPECT_EQ(PlayerPrefs::GetInt("b"), 2);
    EXPECT_FALSE(PlayerPrefs::HasKey("a"));
}

TEST_F(PlayerPrefsTest, UnusableFolderLogsAnErrorAndKeepsWorkingInMemory) {
    // A plain file takes the folder's path, so no folder can be created there; the last check
    // makes sure the file was left alone.
    WriteBytes(m_dir, "a file where the folder should be");
    PlayerPrefs::Open(m_dir);
    EXPECT_GE(Debug::CountContaining(LogLevel::Error, "PlayerPrefs"), 1);
    PlayerPrefs::SetInt("n", 5);
    Debug::ClearCapture();
    PlayerPrefs::Save();
    PlayerPrefs::Save();
    EXPECT_EQ(Debug::CountContaining(LogLevel::Error, "PlayerPrefs"), 0) << "said once, at the open";
    EXPECT_EQ(PlayerPrefs::GetInt("n"), 5);
    EXPECT_EQ(ReadBytes(m_dir), "a file where the folder should be");
}

// Another process holds the store locked past the busy timeout at start-up: the
// run never writes it, so nothing the player had is overwritten.
TEST_F(PlayerPrefsTest, StoreLockedAtStartUpIsLeftAsItWas) {
    struct Case {
        const char* name;
        bool rollbackJournal;  // a store written before the write-ahead log
        const char* lock;
        bool readable;  // whether the values can still be read under the lock
    };
    // In a logged store a writer doesn't block readers, so the first case still gives the saved
    // values. The other two locks keep readers out too, and the run starts from defaults.
    const Case cases[] = {
        {"write lock on a logged store", false, "BEGIN EXCLUSIVE", true},
        {"exclusive locking mode", false, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE", false},
        {"exclusive lock on a journalled store", true, "BEGIN EXCLUSIVE", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlayerPrefs::Close();
        fs::remove_all(m_dir);
        PlayerPrefs::Open(m_dir);
        PlayerPrefs::SetInt("CollectCoins", 5000);
        PlayerPrefs::SetString("SignInfo", "2026/12/26_3");
        PlayerPrefs::Save();
        PlayerPrefs::Close();
        if (c.rollbackJournal) {
            // Switching the journal mode needs the store to itself, hence the Close above; this
            // temporary connection is gone by the end of the statement.
            ASSERT_EQ(RawStore(File()).Exec("PRAGMA journal_mode=DELETE"), SQLITE_OK);
        }

        // Held through a pointer so that the lock can be let go in the middle of the test while
        // PlayerPrefs stays open.
        auto other = std::make_unique<RawStore>(File());
        ASSERT_EQ(other->Exec(c.lock), SQLITE_OK);
        ASSERT_EQ(other->Exec("SELECT count(*) FROM prefs"), SQLITE_OK);  // takes the locks of that mode
        Debug::ClearCapture();
        PlayerPrefs::Open(m_dir, std::chrono::milliseconds(0));
        EXPECT_EQ(Debug::CountContaining(LogLevel::Error, "PlayerPrefs"), 1);
        // The default of 1000 differs from the stored 5000, so the result shows whether the value
        // was read under the lock.
        EXPECT_EQ(PlayerPrefs::GetInt("CollectCoins", 1000), c.readable ? 5000 : 1000);

        // The game goes on in memory; the lock goes away; saves still never write.
        PlayerPrefs::SetInt("CollectCoins", 370);
        PlayerPrefs::Save();
        other.reset();
        PlayerPrefs::SetString("SignInfo", "2026/12/27_4");
        PlayerPrefs::Save();
        PlayerPrefs::OnQuit();
        EXPECT_EQ(PlayerPrefs::GetInt("CollectCoins"), 370);
        EXPECT_EQ(Debug::CountContaining(LogLevel::Error, "PlayerPrefs"), 1);
        // A locked store is not a damaged one, so it must not be moved aside.
        EXPECT_TRUE(AsideFiles().empty());

        Reopen();
        // The 370 and the later SignInfo lived in memory alone. A save after the lock was gone
        // would have put them over the player's 5000.
        EXPECT_EQ(PlayerPrefs::GetInt("CollectCoins"), 5000);
        EXPECT_EQ(PlayerPrefs::GetString("SignInfo"), "2026/12/26_3");
    }
}

// Stamps the write format version of an open store's header with `version`, as a
// damage that happens while the game runs; the store sees it at its next write.
void StampWriteVersion(const fs::path& file, char version) {
    {
        RawStore other(file);
        // The user_version change is a commit by another connection, so the open store can't go on
        // using its cached header. The checkpoint then moves everything from the log into the main
        // file and empties the log; otherwise the header could still be read from there and the
        // stamped byte would not be seen.
        ASSERT_EQ(other.Exec("PRAGMA user_version = 1; PRAGMA wal_checkpoint(TRUNCATE)"), SQLITE_OK);
    }
    // Opening with both in and out keeps the contents, so one byte at offset 18 changes and the
    // rest stays.
    std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
    f.seekp(18);
    f.put(version);
}

TEST_F(PlayerPrefsTest, SaveIntoADamagedStoreMovesItAsideOnceAndKeepsEverything) {
    PlayerPrefs::Open(m_dir);
    PlayerPrefs::SetInt("CollectCoins", 5000);
    PlayerPrefs::SetInt("PurchasedByCoin_Saddle_01", 1);
    PlayerPrefs::Save();
    StampWriteVersion(File(), 3);

    Debug::ClearCapture();
    PlayerPrefs::SetInt("CollectCoins", 4820);
    PlayerPrefs::SetInt("PurchasedByCoin_Saddle_02", 1);
    // The save meets the damage, moves the store aside and writes a fresh one, all inside this
    // call, and reports it as a warning and not as an error.
    PlayerPrefs::Save();
    ASSERT_EQ(AsideFiles().size(), 1u);
    EXPECT_EQ(Debug::CountContaining(LogLevel::Warning, AsideFiles().begin()->string()), 1);
    EXPECT_EQ(Debug::CountContaining(LogLevel::Error, "PlayerPrefs"), 0);
    // The moved file holds the last save before the damage; the fresh one everything.
    EXPECT_EQ(RawStore(*AsideFiles().begin()).Rows(),
              (std::map<std::string, std::string>{{"CollectCoins", "5000"}, {"PurchasedByCoin_Saddle_01", "1"}}));
    // Saddle_01 had not changed since the first save, so its presence shows that the fresh file
    // gets the full set of values and not just the pending changes.
    const std::map<std::string, std::string> all = {
        {"CollectCoins", "4820"}, {"PurchasedByCoin_Saddle_01", "1"}, {"PurchasedByCoin_Saddle_02", "1"}};
    EXPECT_EQ(RawStore(File()).Rows(), all);

    // Damaged again in the same run: no second move, the run goes on in memory.
    StampWriteVersion(File(), 3);
    Debug::ClearCapture();
    PlayerPrefs::SetInt("CollectCoins", 4640);
    PlayerPrefs::Save();
    // The repeated saves must add no errors: the count below stays at one for all three.
    PlayerPrefs::Save();
    PlayerPrefs::SetInt("CollectCoins", 4460);
    PlayerPrefs::Save();
    EXPECT_EQ(AsideFiles().size(), 1u);
    EXPECT_EQ(Debug::CountContaining(LogLevel::Error, "PlayerPrefs"), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("CollectCoins"), 4460);
    // The file still has 4820 from the first recovery, while memory has gone on to 4460.
    EXPECT_EQ(RawStore(File()).Rows(), all);
}

TEST_F(PlayerPrefsTest, SaveGroupMakesOneSaveOfTheSavesInside) {
    PlayerPrefs::Open(m_dir);
    PlayerPrefs::SetInt("CollectCoins", 1000);
    PlayerPrefs::Save();
    const int before = CommitsInLog(File());
    {
        // Save calls inside a group are held back until the outermost group ends, so its scope
        // decides when the file is written.
        const PlayerPrefs::SaveGroup outer;
        PlayerPrefs::SetInt("CollectCoins", 820);
        PlayerPrefs::Save();
        {
            const PlayerPrefs::SaveGroup inner;
            PlayerPrefs::SetInt("PurchasedByCoin_Saddle_02", 1);
            PlayerPrefs::Save();
        }
        // The inner group has already ended here, yet another connection still sees the old 1000:
        // ending a nested group writes nothing.
        EXPECT_EQ(RawStore(File()).Rows(), (std::map<std::string, std::string>{{"CollectCoins", "1000"}}));
    }
    // Two saves were asked for inside, and one commit holds both changes, so the coins can't be
    // stored as spent without the purchase.
    EXPECT_EQ(CommitsInLog(File()), before + 1);
    EXPECT_EQ(RawStore(File()).Rows(),
              (std::map<std::string, std::string>{{"CollectCoins", "820"}, {"PurchasedByCoin_Saddle_02", "1"}}));

    // A group whose changes asked for no save leaves them for the next one.
    {
        const PlayerPrefs::SaveGroup group;
        // No Save is called in this block, so the end of the group adds no commit; the value stays
        // pending in memory until the Save below.
        PlayerPrefs::SetInt("IsFirstRunMainScene", 0);
    }
    EXPECT_EQ(CommitsInLog(File()), before + 1);
    PlayerPrefs::Save();
    EXPECT_EQ(RawStore(File()).Rows().count("IsFirstRunMainScene"), 1u);
}

}  // namespace
