/*
 * These tests check the game's saved progress: defaults on an empty store, the effect of each
 * write, and which changes reach the disk. GameProgressData and UserData both work on the one
 * PlayerPrefs store, so the tests can write through one and read through another. Reopen closes
 * the store without saving and loads it again, which separates changes that were saved from those
 * held only in memory. The last test covers DataValue, the text form in which UserData keeps its
 * values.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <unistd.h>

#include "engine/prefs/PlayerPrefs.h"
#include "framework/progress/DataValue.h"
#include "framework/progress/GameProgressData.h"
#include "framework/progress/PrefManager.h"
#include "framework/progress/UserData.h"
#include "fixtures/EngineTest.h"

using engine::PlayerPrefs;
using NORVA::DataValue;
using NORVA::GameProgressData;
using NORVA::UserData;
namespace fs = std::filesystem;

namespace {

// A preference store in a temporary folder, reopened to see what reached storage.
class ProgressTest : public EngineTest {
protected:
    void SetUp() override {
        // The process id and the test's name keep tests that run at the same time out of each
        // other's folders. A folder left by an earlier process with the same id is removed before
        // the open.
        mDir = fs::temp_directory_path() / ("progress_test_" + std::to_string(::getpid()) + "_" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(mDir);
        PlayerPrefs::Open(mDir);
    }
    void TearDown() override {
        // The store is closed before its folder is deleted. The error_code overload keeps a failed
        // deletion from throwing out of the teardown.
        PlayerPrefs::Close();
        std::error_code ec;
        fs::remove_all(mDir, ec);
    }
    // Drops whatever was not saved and reads the store back from disk.
    void Reopen() {
        PlayerPrefs::Close();
        PlayerPrefs::Open(mDir);
    }

    // The same instance serves every test and outlives each Reopen; its getters then give the
    // values of the newly opened store.
    GameProgressData& gp = *GameProgressData::Instance();
    fs::path mDir;
};

TEST_F(ProgressTest, FreshStoreReadsTheDefaults) {
    auto b = [](bool v) { return std::string(v ? "true" : "false"); };
    // Each getter is wrapped to return text, so that one loop can compare numbers, flags and
    // strings.
    const std::pair<const char*, std::function<std::string()>> reads[] = {
        {"coins", [&] { return std::to_string(gp.GetCoins()); }},
        {"role", [&] { return gp.GetSelectRoleKey(); }},
        {"role property", [&] { return gp.SelectRoleKey(); }},
        {"first run main", [&] { return b(gp.IsFirstRunMainScene()); }},
        {"first run mini", [&] { return b(gp.IsFirstRunMiniGame()); }},
        {"dress", [&] { return gp.QueryDress("1001", "Brow"); }},
        {"hands", [&] { return gp.QueryHands("horse", "Saddle"); }},
        {"new dress", [&] { return b(gp.IsNewDress("Brow_02")); }},
        {"bought", [&] { return b(gp.IsPurchasedByCoin("Brow_02")); }},
        {"food", [&] { return std::to_string(gp.GetFood("apple")); }},
        {"sign", [&] { return gp.GetSignInfo(); }},
        {"race gate", [&] { return std::to_string(gp.GetRaceNeedScene()); }},
        {"race tutorial", [&] { return b(gp.GetRaceNewbieTutorial()); }},
    };
    // Entries pair with reads by position, and the loop runs to the length of reads, so a new read
    // needs its default added at the same place here.
    const char* const want[] = {"1000", "1001",  "1001", "true",       "true", "",    "",
                                "true", "false", "0",    "1970/1/1_0", "5",    "true"};
    for (size_t i = 0; i < std::size(reads); ++i) EXPECT_EQ(reads[i].second(), want[i]) << reads[i].first;

    EXPECT_EQ(GameProgressData::ConnectDressKey("1001", "Brow"), "[Role1001_DressBrow]");
    // An empty part name is still accepted and simply leaves nothing between "Hands" and the
    // closing bracket.
    EXPECT_EQ(GameProgressData::ConnectHandsKey("horse", ""), "[Rolehorse_Hands]");
    EXPECT_STREQ(NORVA::PrefManager::dayProgress, "dayProgress");
    EXPECT_STREQ(NORVA::PrefManager::itemProgress, "itemProgress");
    EXPECT_STREQ(NORVA::PrefManager::timePassed, "timePassed");
}

TEST_F(ProgressTest, WritersChangeTheValues) {
    // The balance may go below zero: the default 1000 less 1500 gives -500.
    gp.ChangeCoins(-1500);
    EXPECT_EQ(gp.GetCoins(), -500);
    gp.SetDress("1001", "Brow", "Brow_02");
    EXPECT_EQ(gp.QueryDress("1001", "Brow"), "Brow_02");
    EXPECT_EQ(PlayerPrefs::GetString("[Role1001_DressBrow]"), "Brow_02");
    gp.ClearDress("1001", "Brow");
    EXPECT_EQ(gp.QueryDress("1001", "Brow"), "");
    // A stored 2 reads as true as well, so the flag is not compared with exactly 1.
    PlayerPrefs::SetInt("IsNewDress_Hat", 2);
    EXPECT_TRUE(gp.IsNewDress("Hat"));
    gp.SetIsNewDress("Hat", false);
    EXPECT_FALSE(gp.IsNewDress("Hat"));
    gp.PurchasedByCoin("Hat");
    EXPECT_TRUE(gp.IsPurchasedByCoin("Hat"));
    // Zero differs from the default of 5, so a stored 0 must not be taken for a missing value.
    gp.SetRaceNeedScene(0);
    EXPECT_EQ(gp.GetRaceNeedScene(), 0);
    // Food changes add up from the default 0: 0 + 3 + 3 = 6.
    gp.ChangeFood("x", 3);
    gp.ChangeFood("x", 3);
    EXPECT_EQ(gp.GetFood("x"), 6);
    gp.SetRaceNewbieTutorial(false);
    EXPECT_FALSE(gp.GetRaceNewbieTutorial());
    gp.SetSelectRoleKey("horse");
    EXPECT_EQ(gp.GetSelectRoleKey(), "horse");
}

TEST_F(ProgressTest, CoinChangesSaturateAtTheEndsOfTheIntRange) {
    // Each row is start, change and result. Sums outside the int range stop at its nearer end,
    // since signed overflow is undefined in C++; INT_MAX + INT_MIN fits and must give exactly -1.
    const int cases[][3] = {{INT_MAX - 5, 100, INT_MAX}, {INT_MAX, INT_MAX, INT_MAX}, {INT_MIN + 5, -100, INT_MIN},
                            {INT_MIN, INT_MIN, INT_MIN}, {INT_MAX, INT_MIN, -1},      {-500, 200, -300}};
    for (const auto& [start, change, want] : cases) {
        // SaveCoins sets the balance outright, so no row depends on the one before.
        gp.SaveCoins(start);
        gp.ChangeCoins(change);
        EXPECT_EQ(gp.GetCoins(), want) << start << " + " << change;
    }
}

TEST_F(ProgressTest, WritersSaveAtOnceSwitchesAndDeletionsWaitForTheNextSave) {
    gp.SetDress("1001", "Hair", "Hair_01");
    gp.SetHands("1002", "Sword", "Sword_01");
    // Both entries must be on disk before they are cleared below; otherwise their return after the
    // next Reopen would prove nothing.
    Reopen();

    gp.SaveCoins(42);
    gp.SaveSelectRoleKey("1002");
    gp.SetDress("1001", "Brow", "Brow_02");
    gp.SetHands("horse", "Saddle", "Saddle_03");
    gp.SetIsNewDress("Brow_02", false);
    gp.PurchasedByCoin("Brow_02");
    gp.SaveFood("apple", 4);
    gp.SaveSignInfo("2024/3/7_2");
    gp.SetRaceNeedScene(1);
    gp.SetRaceNewbieTutorial(false);
    UserData::Instance()->SetValue("note", DataValue(12));
    // These change memory only.
    gp.DisenableFirstRunMainScene();
    // No writer may be called between these memory-only changes and the Reopen, because its save
    // would carry them to disk.
    gp.DisenableFirstRunMiniGame();
    gp.ClearDress("1001", "Hair");
    gp.ClearHands("1002", "Sword");
    // The changes are visible at once in memory, though not yet stored.
    EXPECT_FALSE(gp.IsFirstRunMainScene());
    EXPECT_EQ(gp.QueryDress("1001", "Hair"), "");
    Reopen();

    EXPECT_EQ(PlayerPrefs::GetInt("CollectCoins"), 42);
    EXPECT_EQ(PlayerPrefs::GetString("[select_role_key]"), "1002");
    EXPECT_EQ(PlayerPrefs::GetString("[Role1001_DressBrow]"), "Brow_02");
    EXPECT_EQ(PlayerPrefs::GetString("[Rolehorse_HandsSaddle]"), "Saddle_03");
    // The default of -1 tells a stored 0 from a key that was never written.
    EXPECT_EQ(PlayerPrefs::GetInt("IsNewDress_Brow_02", -1), 0);
    EXPECT_EQ(PlayerPrefs::GetInt("PurchasedByCoin_Brow_02"), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("Food_apple"), 4);
    EXPECT_EQ(PlayerPrefs::GetString("SignInfo"), "2024/3/7_2");
    EXPECT_EQ(PlayerPrefs::GetInt("RaceNeedScene"), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("RaceNewbieTutorial", -1), 0);
    // UserData uses the caller's key unchanged and stores the number as text.
    EXPECT_EQ(PlayerPrefs::GetString("note"), "12");
    // The unsaved changes are gone: both first-run flags read true again and the cleared entries
    // are back.
    EXPECT_TRUE(gp.IsFirstRunMainScene());
    EXPECT_TRUE(gp.IsFirstRunMiniGame());
    EXPECT_EQ(gp.QueryDress("1001", "Hair"), "Hair_01");
    EXPECT_EQ(gp.QueryHands("1002", "Sword"), "Sword_01");

    // The next save by any writer takes them along.
    gp.DisenableFirstRunMainScene();
    gp.DisenableFirstRunMiniGame();
    gp.ClearDress("1001", "Hair");
    gp.ClearHands("1002", "Sword");
    // A change of coins has nothing to do with the flags and entries above, yet its save writes
    // them too. The balance goes from 42 to 43.
    gp.ChangeCoins(1);
    Reopen();
    EXPECT_EQ(PlayerPrefs::GetInt("IsFirstRunMainScene", -1), 0);
    EXPECT_EQ(PlayerPrefs::GetInt("IsFirstRunMiniGame", -1), 0);
    EXPECT_FALSE(PlayerPrefs::HasKey("[Role1001_DressHair]"));
    EXPECT_FALSE(PlayerPrefs::HasKey("[Role1002_HandsSword]"));
    EXPECT_EQ(gp.GetCoins(), 43);
}

TEST_F(ProgressTest, UserDataRemoveAndClearAllWaitForTheNextSave) {
    UserData& ud = *UserData::Instance();
    // A missing key gives empty text, or the caller's default when one is passed.
    EXPECT_EQ(ud.GetValue("name").RealValue, "");
    EXPECT_EQ(ud.GetValue("name", DataValue("Mira")).RealValue, "Mira");
    ud.SetValue("name", DataValue("Lena"));
    ud.SetValue("age", DataValue(7));
    // The removal holds in memory only; after the Reopen the saved "Lena" is read again.
    ud.Remove("name");
    EXPECT_EQ(ud.GetValue("name", DataValue("none")).RealValue, "none");
    Reopen();
    EXPECT_EQ(ud.GetValue("name").RealValue, "Lena");

    // Clearing also waits for a save, so 7 is back after the first Reopen. The second time
    // SetValue saves, and "age" is gone for good.
    ud.ClearAll();
    EXPECT_EQ(ud.GetValue("age").RealValue, "");
    Reopen();
    EXPECT_EQ(static_cast<int>(ud.GetValue("age")), 7);
    ud.ClearAll();
    ud.SetValue("other", DataValue(true));
    Reopen();
    EXPECT_FALSE(PlayerPrefs::HasKey("age"));
    EXPECT_TRUE(static_cast<bool>(ud.GetValue("other")));
}

TEST(DataValue, ConvertsToAndFromText) {
    EXPECT_EQ(DataValue("abc").RealValue, "abc");
    EXPECT_EQ(DataValue(std::string("x y")).RealValue, "x y");
    EXPECT_EQ(DataValue(-12).RealValue, "-12");
    // 4000000000 is above INT_MAX (2147483647), so it must be formatted as unsigned.
    EXPECT_EQ(DataValue(4000000000u).RealValue, "4000000000");
    // A uint8_t is written as a number, not as the character with that code.
    EXPECT_EQ(DataValue(static_cast<uint8_t>(255)).RealValue, "255");
    EXPECT_EQ(DataValue(static_cast<int64_t>(-9000000000)).RealValue, "-9000000000");
    EXPECT_EQ(DataValue(1.5f).RealValue, "1.5");
    EXPECT_EQ(DataValue(0.1).RealValue, "0.1");
    // Flags are written with a capital letter, while reading also takes "true" in lower case, as
    // checked below.
    EXPECT_EQ(DataValue(true).RealValue, "True");
    EXPECT_EQ(DataValue(false).RealValue, "False");

    std::string s = DataValue("hi");
    EXPECT_EQ(s, "hi");
    // The conversion is implicit, and blanks around the number are ignored.
    int i = DataValue(" 42 ");
    EXPECT_EQ(i, 42);
    // The text keeps enough digits for the same float to come back, so exact comparison is right
    // here.
    float f = DataValue(0.1f);
    EXPECT_EQ(f, 0.1f);
    double d = DataValue(0.1);
    EXPECT_EQ(d, 0.1);
    bool t = DataValue("true");
    EXPECT_TRUE(t);
    uint8_t by = DataValue("200");
    EXPECT_EQ(by, 200);
    int64_t l = DataValue("-9000000000");
    EXPECT_EQ(l, -9000000000);
    unsigned u = DataValue("+7");
    EXPECT_EQ(u, 7u);

    // Parsing is strict: empty text, trailing letters, two signs, a negative for an unsigned type
    // and values outside the target type all throw. For example 256 does not fit a uint8_t, and
    // 3000000000 does not fit an int.
    EXPECT_THROW((void)DataValue("").As<int>(), std::invalid_argument);
    EXPECT_THROW((void)DataValue("12abc").As<int>(), std::invalid_argument);
    EXPECT_THROW((void)DataValue("3000000000").As<int>(), std::invalid_argument);
    EXPECT_THROW((void)DataValue("256").As<uint8_t>(), std::invalid_argument);
    EXPECT_THROW((void)DataValue("-1").As<unsigned>(), std::invalid_argument);
    EXPECT_THROW((void)DataValue("+-1").As<int>(), std::invalid_argument);
    EXPECT_THROW((void)DataValue("yes").As<bool>(), std::invalid_argument);
    // TryAs reports the same kind of failure as an empty optional instead of throwing. "1.5" is no
    // int but is a valid double.
    EXPECT_FALSE(DataValue("1.5").TryAs<int>().has_value());
    EXPECT_EQ(DataValue("1.5").TryAs<double>(), 1.5);
}

}  // namespace
