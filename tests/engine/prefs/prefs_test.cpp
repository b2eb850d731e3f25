#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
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

// The database header's file change counter, which a rollback-journal database
// bumps once per committed write transaction.
uint32_t ChangeCounter(const fs::path& p) {
    std::string h = ReadBytes(p);
    if (h.size() < 28) return 0;
    auto b = [&](int i) { return static_cast<uint32_t>(static_cast<unsigned char>(h[i])); };
    return b(24) << 24 | b(25) << 16 | b(26) << 8 | b(27);
}

class PlayerPrefsTest : public EngineTest {
protected:
    void SetUp() override {
        PlayerPrefs::Close();
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        m_dir = fs::temp_directory_path() /
                ("prefs_test_" + std::to_string(::getpid()) + "_" + info->name());
        fs::remove_all(m_dir);
        Debug::ClearCapture();
    }
    void TearDown() override {
        PlayerPrefs::Close();
        std::error_code ec;
        fs::remove_all(m_dir, ec);
    }
    fs::path File() const { return m_dir / PlayerPrefs::kFileName; }
    void Reopen() {
        PlayerPrefs::Close();
        PlayerPrefs::Open(m_dir);
    }
    std::set<fs::path> AsideFiles() const {
        std::set<fs::path> out;
        for (const auto& e : fs::directory_iterator(m_dir))
            if (e.path().filename().string().rfind("prefs.sqlite.corrupt-", 0) == 0) out.insert(e.path());
        return out;
    }

    fs::path m_dir;
};

enum class Kind { Int, Float, String };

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
            const std::string key = "k" + std::to_string(int(first)) + std::to_string(int(second));
            SetAs(first, key);
            ExpectOnly(first, key);
            PlayerPrefs::Save();
            SetAs(second, key);
            ExpectOnly(second, key);
            PlayerPrefs::Save();
            Reopen();
            ExpectOnly(second, key);
        }
    }
}

TEST_F(PlayerPrefsTest, OnlySavedValuesSurviveACrash) {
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
    PlayerPrefs::SetInt("gone", 1);
    PlayerPrefs::Save();
    constexpr int kCount = 500;
    for (int i = 0; i < kCount; ++i) {
        const std::string key = "key" + std::to_string(i);
        switch (i % 3) {
            case 0: PlayerPrefs::SetInt(key, i * 1000 - 7); break;
            case 1: PlayerPrefs::SetFloat(key, static_cast<float>(i) / 7.0f); break;
            case 2: PlayerPrefs::SetString(key, std::string(i % 50, 'x') + std::to_string(i)); break;
        }
    }
    PlayerPrefs::DeleteKey("gone");

    const uint32_t before = ChangeCounter(File());
    PlayerPrefs::Save();
    EXPECT_EQ(ChangeCounter(File()), before + 1);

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
    const float floats[] = {0.1f, -0.0f, 1.0f / 3.0f, L::min(), L::denorm_min(), L::max(),
                            L::lowest(), L::infinity(), -L::infinity(), L::quiet_NaN()};
    const int ints[] = {0, -1, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()};
    PlayerPrefs::Open(m_dir);
    for (size_t i = 0; i < std::size(floats); ++i) PlayerPrefs::SetFloat("f" + std::to_string(i), floats[i]);
    for (size_t i = 0; i < std::size(ints); ++i) PlayerPrefs::SetInt("i" + std::to_string(i), ints[i]);
    PlayerPrefs::Save();
    Reopen();
    for (size_t i = 0; i < std::size(floats); ++i)
        EXPECT_EQ(std::bit_cast<uint32_t>(PlayerPrefs::GetFloat("f" + std::to_string(i))),
                  std::bit_cast<uint32_t>(floats[i]))
            << "float " << i;
    for (size_t i = 0; i < std::size(ints); ++i) EXPECT_EQ(PlayerPrefs::GetInt("i" + std::to_string(i)), ints[i]);
}

TEST_F(PlayerPrefsTest, KeysAndStringsWithSqlMetacharactersRoundTrip) {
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
    PlayerPrefs::DeleteKey("'; DROP TABLE prefs; --");
    PlayerPrefs::Save();
    Reopen();
    EXPECT_EQ(PlayerPrefs::GetInt("sentinel"), 9);
    for (const auto& k : nasty) {
        if (k == "'; DROP TABLE prefs; --")
            EXPECT_FALSE(PlayerPrefs::HasKey(k));
        else
            EXPECT_EQ(PlayerPrefs::GetString(k, "missing"), k + "|value") << k;
    }
    EXPECT_FALSE(PlayerPrefs::HasKey("nul"));
}

TEST_F(PlayerPrefsTest, UnreadableStoreIsMovedAsideAndAFreshOneStarted) {
    struct Case {
        const char* name;
        std::function<std::string()> make;  // returns the bytes to put in the store file
    };
    // The bytes of a sound store several pages long.
    auto validStore = [this] {
        PlayerPrefs::Open(m_dir);
        for (int i = 0; i < 300; ++i) PlayerPrefs::SetString("key" + std::to_string(i), std::string(100, 'v'));
        PlayerPrefs::Save();
        PlayerPrefs::Close();
        std::string bytes = ReadBytes(File());
        EXPECT_GT(bytes.size(), 3 * 4096u);
        bytes.resize(std::max<size_t>(bytes.size(), 3 * 4096));
        return bytes;
    };
    const Case cases[] = {
        {"not a database",
         [] {
             std::string s;
             for (int i = 0; i < 300; ++i) s += "this is not a database; ";
             return s;
         }},
        {"prefs table of another shape",
         [this] {
             sqlite3* db = nullptr;
             sqlite3_open(File().string().c_str(), &db);
             sqlite3_exec(db, "CREATE TABLE prefs(name TEXT, data BLOB); INSERT INTO prefs VALUES('x', 'y');",
                          nullptr, nullptr, nullptr);
             sqlite3_close(db);
             return ReadBytes(File());
         }},
        {"damaged page",
         [&] {
             std::string bytes = validStore();
             for (size_t i = 4096; i < 8192; ++i) bytes[i] = '\x5a';
             return bytes;
         }},
        {"truncated", [&] { return validStore().substr(0, 100); }},
    };

    fs::create_directories(m_dir);
    std::vector<std::pair<fs::path, std::string>> moved;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlayerPrefs::Close();
        fs::remove(File());
        const std::string bytes = c.make();
        WriteBytes(File(), bytes);
        const auto asideBefore = AsideFiles();
        Debug::ClearCapture();

        PlayerPrefs::Open(m_dir);

        std::vector<fs::path> fresh;
        for (const auto& p : AsideFiles())
            if (!asideBefore.count(p)) fresh.push_back(p);
        ASSERT_EQ(fresh.size(), 1u);
        EXPECT_EQ(ReadBytes(fresh[0]), bytes);
        moved.emplace_back(fresh[0], bytes);

        // One warning that names both the store and where it went.
        int warnings = 0;
        for (const auto& e : Debug::Captured()) {
            if (e.level != LogLevel::Warning || e.text.find(fresh[0].string()) == std::string::npos) continue;
            ++warnings;
            const std::string file = File().string();
            size_t first = e.text.find(file);
            EXPECT_NE(e.text.find(file, first + 1), std::string::npos) << e.text;
        }
        EXPECT_EQ(warnings, 1);

        EXPECT_FALSE(PlayerPrefs::HasKey("key0"));
        PlayerPrefs::SetString("fresh", c.name);
        PlayerPrefs::Save();
        Debug::ClearCapture();
        Reopen();
        EXPECT_EQ(PlayerPrefs::GetString("fresh"), c.name);
        EXPECT_EQ(Debug::CountContaining(LogLevel::Warning, "PlayerPrefs"), 0);
    }
    // No later move overwrote an earlier one.
    for (const auto& [path, bytes] : moved) EXPECT_EQ(ReadBytes(path), bytes) << path;
}

TEST_F(PlayerPrefsTest, FailedSaveKeepsChangesForTheNextSave) {
    PlayerPrefs::Open(m_dir);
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
    EXPECT_EQ(PlayerPrefs::GetInt("b"), 2);
    EXPECT_FALSE(PlayerPrefs::HasKey("a"));

    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    PlayerPrefs::Save();
    EXPECT_EQ(Debug::CountContaining(LogLevel::Error, "PlayerPrefs"), 1);
    Reopen();
    EXPECT_EQ(PlayerPrefs::GetInt("b"), 2);
    EXPECT_FALSE(PlayerPrefs::HasKey("a"));
}

TEST_F(PlayerPrefsTest, UnusableFolderLogsAnErrorAndKeepsWorkingInMemory) {
    WriteBytes(m_dir, "a file where the folder should be");
    PlayerPrefs::Open(m_dir);
    EXPECT_GE(Debug::CountContaining(LogLevel::Error, "PlayerPrefs"), 1);
    PlayerPrefs::SetInt("n", 5);
    Debug::ClearCapture();
    PlayerPrefs::Save();
    EXPECT_GE(Debug::CountContaining(LogLevel::Error, "PlayerPrefs"), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("n"), 5);
    EXPECT_EQ(ReadBytes(m_dir), "a file where the folder should be");
}

}  // namespace
