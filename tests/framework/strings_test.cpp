/*
 * Checks how the text table picks its language from the setting asset and how both behave when
 * that asset is missing or malformed. Each test gets an empty temporary data folder, writes a
 * SettingAsset.json there if it needs one, and reads texts through StringsTemplate. The table, the
 * setting and the loaded resources are all cached, so a changed file takes effect only after the
 * caches involved are dropped.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "engine/runtime/Application.h"
#include "engine/runtime/Debug.h"
#include "engine/runtime/Player.h"
#include "engine/scene/Resources.h"
#include "framework/SettingReader.h"
#include "framework/StringsTemplate.h"
#include "fixtures/EngineTest.h"

using engine::Debug;
using engine::LogLevel;
using NORVA::SettingReader;
using NORVA::StringsTemplate;
namespace fs = std::filesystem;

namespace {

// Compared with the logged error as text, so it has to match the reader's message, including the
// Chinese part.
const char* const kMissingAsset = "Resources 资源目录中无法找到 配置文件 -> SettingAsset";

// A temporary data folder; the text table and the setting asset are reloaded for each test.
class StringsTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        mPrevious = engine::Application::DataFolder();
        // Process id and test name together keep tests running in parallel out of each other's
        // folders.
        mDir = fs::temp_directory_path() / ("strings_test_" + std::to_string(::getpid()) + "_" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(mDir);
        fs::create_directories(mDir / "resources");
        engine::Application::SetDataFolder(mDir);
        Reload();
    }
    void TearDown() override {
        engine::Application::SetDataFolder(mPrevious);
        // Runs after the folder is restored, so later tests do not see texts or settings read from
        // the temporary folder.
        Reload();
        EngineTest::TearDown();
        std::error_code ec;
        // The error_code form does not throw if the folder cannot be removed.
        fs::remove_all(mDir, ec);
    }
    // Also clears the captured log, so message counts start from zero after each call.
    static void Reload() {
        StringsTemplate::Unload();
        SettingReader::Unload();
        engine::Resources::ClearCache();
        Debug::ClearCapture();
    }
    // The temporary stream closes at the end of the statement, so the file is complete on return.
    // Caches are left alone; a caller that has already read the setting must drop them.
    void WriteSetting(const std::string& json) {
        std::ofstream(mDir / "resources" / "SettingAsset.json", std::ios::trunc) << json;
    }

    fs::path mDir;
    fs::path mPrevious;
};

TEST_F(StringsTest, LanguageFromTheSettingAsset) {
    struct Case {
        const char* setting;
        bool chinese;
    };
    const Case cases[] = {
        {R"({"Language": 6})", true},    {R"({"Language": "Chinese"})", true},
        {R"({"Language": 10})", false},  {R"({"Language": 40})", false},  // simplified Chinese has another name
        {R"({"Language": 999})", false}, {R"({})", false},
    };
    // Numbers and names are both accepted for the language. Unknown values and an absent field
    // fall back to English.
    for (const Case& c : cases) {
        WriteSetting(c.setting);
        Reload();
        SCOPED_TRACE(c.setting);
        struct Text {
            const char* key;
            const char* english;
            const char* chinese;
        };
        const Text samples[] = {
            {"CoinNotEnough", "Not Enough Coins", "没有足够的金币"},
            {"HeartTip", "Hey, you've got just enough hearts for a date!", "快去参加小马跑酷吧！ "},
            {"LoadingLabel", "Loading……", "加载中……"},
            {"ComeBackTomorrow", "Remember to come back tomorrow！", "记得明天再来！"},
            {"LoadingLogo", "LoadingLogo", "LoadingLogo(cn)"},
            {"Now", "Total Coins:", "持有金币:"},
        };
        for (const Text& t : samples) {
            const StringsTemplate* row = StringsTemplate::Tem(t.key);
            ASSERT_NE(row, nullptr) << t.key;
            EXPECT_EQ(row->text, c.chinese ? t.chinese : t.english) << t.key;
        }
        // An empty search text matches every warning, so even the fallback cases must be silent.
        EXPECT_EQ(Debug::CountContaining(LogLevel::Warning, ""), 0);
    }
}

TEST_F(StringsTest, TableShapeAndMissingKeys) {
    WriteSetting(R"({"Language": 10})");
    const auto& first = StringsTemplate::Dic();
    // The same address twice means that the second call returned the existing table.
    EXPECT_EQ(&StringsTemplate::Dic(), &first);
    EXPECT_EQ(first.Count(), 64u);
    EXPECT_EQ(first.At(0).key, "ShareLabel");
    EXPECT_EQ(first.At(63).key, "Now");

    ASSERT_NE(StringsTemplate::Tem("SignDays_04"), nullptr);
    EXPECT_EQ(StringsTemplate::Tem("SignDays_04")->text, "Day 4");
    EXPECT_EQ(StringsTemplate::Tem("SignDays_0" + std::to_string(5)), nullptr);
    EXPECT_EQ(StringsTemplate::GetText("SignDays_05"), "");
    // Tem and GetText both looked up the missing key, yet only one warning was logged between
    // them.
    EXPECT_EQ(Debug::CountContaining(LogLevel::Warning, "SignDays_05"), 1);
    EXPECT_EQ(StringsTemplate::GetText("Skip"), "Skip");
}

TEST_F(StringsTest, MissingSettingAssetMeansEnglishWithOneWarning) {
    EXPECT_EQ(StringsTemplate::GetText("CoinNotEnough"), "Not Enough Coins");
    EXPECT_EQ(StringsTemplate::GetText("Skip"), "Skip");
    // Two lookups give one error because the table is built once and reads the setting only then.
    EXPECT_EQ(Debug::CountContaining(LogLevel::Error, kMissingAsset), 1);
    EXPECT_EQ(Debug::CountContaining(LogLevel::Warning, ""), 1);

    // A broken asset is no asset either; the reader tries again on each read.
    WriteSetting("{ not json");
    EXPECT_EQ(SettingReader::ScriptableObject(), nullptr);
    EXPECT_EQ(Debug::CountContaining(LogLevel::Error, kMissingAsset), 2);
    WriteSetting(R"({"Language": 6})");
    // Clearing the resource cache is enough here: the failed reads left the reader with no setting
    // to unload.
    engine::Resources::ClearCache();
    ASSERT_NE(SettingReader::ScriptableObject(), nullptr);
    EXPECT_EQ(SettingReader::ScriptableObject()->Language, engine::SystemLanguage::Chinese);
}

TEST_F(StringsTest, BundledSettingIsEnglish) {
    engine::Application::SetDataFolder(GAME_DATA_DIR);
    const NORVA::SettingAsset* setting = SettingReader::ScriptableObject();
    ASSERT_NE(setting, nullptr);
    EXPECT_EQ(setting->Language, engine::SystemLanguage::English);
}

}  // namespace
