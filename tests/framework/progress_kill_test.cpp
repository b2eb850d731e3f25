// A process that saves progress as the game does is killed at random moments,
// over and over, on one store: every time, the store opens, passes the integrity
// check, and holds exactly the values of one complete save, never fewer saves
// than the driver had finished.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <random>
#include <string>

#include "engine/prefs/PlayerPrefs.h"
#include "engine/runtime/Debug.h"
#include "framework/progress/GameProgressData.h"

using engine::PlayerPrefs;
using NORVA::GameProgressData;
namespace fs = std::filesystem;

namespace {

using Rows = std::map<std::string, std::string>;

constexpr int kNotes = 40;
int Price(int save) { return 10 * (save % 7 + 1); }
std::string Item(int save) { return "Saddle_" + std::to_string(save); }
std::string NoteKey(int n) { return "Note_" + std::to_string(n); }
// Long enough that one save of the notes spans several pages.
std::string Note(int save, int n) { return std::to_string(save) + "/" + std::to_string(n) + std::string(300, '.'); }
std::string SignInfo(int save) { return "2026/12/" + std::to_string(save % 28 + 1) + "_" + std::to_string(save % 5); }

// Save number `save`, the way the game saves: odd ones a purchase (price and
// item), even ones a sign-in record together with many other facts.
void DoSave(int save) {
    GameProgressData* progress = GameProgressData::Instance();
    const PlayerPrefs::SaveGroup group;
    PlayerPrefs::SetInt("Saves", save);
    if (save % 2 == 1) {
        progress->ChangeCoins(-Price(save));
        progress->PurchasedByCoin(Item(save));
    } else {
        for (int n = 0; n < kNotes; ++n) PlayerPrefs::SetString(NoteKey(n), Note(save, n));
        progress->SaveSignInfo(SignInfo(save));
    }
}

// The store's rows after saves 1 to `save`, values as text.
Rows After(int save) {
    Rows rows;
    if (save == 0) return rows;
    int coins = 1000;
    for (int i = 1; i <= save; i += 2) {
        coins -= Price(i);
        rows["PurchasedByCoin_" + Item(i)] = "1";
    }
    rows["CollectCoins"] = std::to_string(coins);
    rows["Saves"] = std::to_string(save);
    if (save >= 2) {
        const int last = save - save % 2;
        for (int n = 0; n < kNotes; ++n) rows[NoteKey(n)] = Note(last, n);
        rows["SignInfo"] = SignInfo(last);
    }
    return rows;
}

// The child: resumes after the saves on disk and saves until killed, writing one
// byte to `out` after each save has returned.
[[noreturn]] void RunDriver(const fs::path& folder, int out) {
    PlayerPrefs::Open(folder);
    const int done = PlayerPrefs::GetInt("Saves", 0);
    for (int save = done + 1; save < done + 100000; ++save) {
        DoSave(save);
        const char byte = 1;
        if (::write(out, &byte, 1) != 1) ::_exit(2);
    }
    ::_exit(0);
}

// Reads up to `count` bytes (all that come when count < 0) and returns how many came.
int ReadBytes(int in, int count) {
    int got = 0;
    char buffer[256];
    while (count < 0 || got < count) {
        const size_t want = count < 0 ? sizeof buffer : std::min<size_t>(sizeof buffer, count - got);
        const ssize_t n = ::read(in, buffer, want);
        if (n <= 0) break;
        got += static_cast<int>(n);
    }
    return got;
}

struct Verdict {
    std::string integrity;
    Rows rows;
};

Verdict Inspect(const fs::path& file) {
    Verdict v;
    sqlite3* db = nullptr;
    sqlite3_open(file.string().c_str(), &db);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &st, nullptr);
    while (sqlite3_step(st) == SQLITE_ROW) v.integrity += reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
    sqlite3_finalize(st);
    sqlite3_prepare_v2(db, "SELECT key, coalesce(svalue, ivalue) FROM prefs", -1, &st, nullptr);
    while (sqlite3_step(st) == SQLITE_ROW)
        v.rows[reinterpret_cast<const char*>(sqlite3_column_text(st, 0))] =
            reinterpret_cast<const char*>(sqlite3_column_text(st, 1));
    sqlite3_finalize(st);
    sqlite3_close(db);
    return v;
}

TEST(ProgressKillTest, EveryKillLeavesOneCompleteSave) {
    const fs::path folder = fs::temp_directory_path() / ("progress_kill_" + std::to_string(::getpid()));
    fs::remove_all(folder);
    PlayerPrefs::Close();
    std::mt19937 random(20261227u);
    int saved = 0;  // saves known to be on disk
    constexpr int kKills = 100;
    for (int kill = 0; kill < kKills; ++kill) {
        SCOPED_TRACE("kill " + std::to_string(kill) + " after save " + std::to_string(saved));
        int pipeEnds[2];
        ASSERT_EQ(::pipe(pipeEnds), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(pipeEnds[0]);
            RunDriver(folder, pipeEnds[1]);
        }
        ::close(pipeEnds[1]);
        // Let a random number of saves finish (none, for a kill during the open).
        const int wait = static_cast<int>(random() % 24);
        const int seen = ReadBytes(pipeEnds[0], wait);
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the driver stopped by itself, status " << status;
        const int finished = seen + ReadBytes(pipeEnds[0], -1);
        ::close(pipeEnds[0]);

        // The game's open takes the store as it is, without a word.
        engine::Debug::ClearCapture();
        PlayerPrefs::Open(folder);
        EXPECT_EQ(engine::Debug::CountContaining("PlayerPrefs"), 0);
        const Verdict v = Inspect(folder / PlayerPrefs::kFileName);
        ASSERT_EQ(v.integrity, "ok");
        // Every finished save is there, and at most the one that was under way besides.
        const int low = saved + finished;
        if (v.rows == After(low)) {
            saved = low;
        } else {
            ASSERT_EQ(v.rows, After(low + 1)) << "neither save " << low << " nor " << low + 1;
            saved = low + 1;
        }
        EXPECT_EQ(GameProgressData::Instance()->GetCoins(), saved == 0 ? 1000 : std::stoi(v.rows.at("CollectCoins")));
        PlayerPrefs::Close();
    }
    EXPECT_GT(saved, kKills) << "the kills hardly ever came during saves";
    std::error_code ec;
    fs::remove_all(folder, ec);
}

}  // namespace
