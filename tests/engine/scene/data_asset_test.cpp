// Typed data assets: loaded by path, all of a type below a folder in name
// order, other types and bad files refused.
#include <gtest/gtest.h>

#include "engine/runtime/Application.h"
#include "engine/runtime/Debug.h"
#include "engine/scene/DataAsset.h"
#include "fixtures/EngineTest.h"
#include "tests/engine/scene/test_util.h"

namespace dataassettest {

using namespace engine;

// A small asset type for these tests, with one number and one text field to be filled from JSON.
class Level : public DataAsset {
    ENGINE_TYPE(Level, DataAsset)
public:
    int length = 0;
    std::string title;
};
ENGINE_IMPLEMENT_TYPE(Level)
void Level::Reflect(TypeBuilder<Level>& b) {
    // The strings are the keys looked up in the JSON, so they must match the files written in
    // SetUp. A key without an entry here is logged and the other fields still load.
    b.Field("length", &Level::length);
    b.Field("title", &Level::title);
}

// Has no fields; it exists so that a file can hold a valid asset of the wrong type.
class Other : public DataAsset {
    ENGINE_TYPE(Other, DataAsset)
};
ENGINE_IMPLEMENT_TYPE_EMPTY(Other)

namespace {

class DataAssetTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // b is written before a, so the sorted result cannot simply be the order of writing. The
        // files also cover an unknown key, a deeper folder, another type and JSON that breaks off.
        mData.Write("resources/Levels/b.json", R"({"asset": {"type": "Level", "length": 20, "title": "B"}})");
        mData.Write("resources/Levels/a.json", R"({"asset": {"type": "Level", "length": 10, "nope": 1}})");
        mData.Write("resources/Levels/More/c.json", R"({"asset": {"type": "Level", "length": 30}})");
        mData.Write("resources/Levels/x.json", R"({"asset": {"type": "Other"}})");
        mData.Write("resources/Levels/broken.json", R"({"asset": )");
        Application::SetDataFolder(mData.Path());
    }
    void TearDown() override {
        // The data folder is a setting of the whole process, so it has to leave the temporary
        // folder before other tests read the bundled data.
        Application::SetDataFolder(GAME_DATA_DIR);
        EngineTest::TearDown();
    }
    // Finds the text anywhere inside a captured line, so tests can name just the part of a message
    // that matters.
    static bool Logged(const std::string& text) {
        for (const auto& e : Debug::Captured())
            if (e.text.find(text) != std::string::npos) return true;
        return false;
    }
    scenetest::TempData mData;
};

TEST_F(DataAssetTest, LoadsByPathWithItsNameAndFieldsAndKeepsOneCopy) {
    auto b = DataAsset::Load<Level>("Levels/b");
    ASSERT_TRUE(b);
    EXPECT_EQ(b->GetName(), "b");
    EXPECT_EQ(b->GetPath(), "Levels/b");
    EXPECT_EQ(b->length, 20);
    EXPECT_EQ(b->title, "B");
    // Equal handles mean that the second load gave back the object already loaded.
    EXPECT_EQ(DataAsset::Load<Level>("Levels/b"), b);
    EXPECT_TRUE(DataAsset::Load<Level>("Levels/a"));
    EXPECT_TRUE(Logged("Level has no field 'nope'"));
}

TEST_F(DataAssetTest, LoadsEveryAssetOfTheTypeBelowAFolderInNameOrder) {
    std::vector<std::string> names;
    for (const auto& level : DataAsset::LoadAll<Level>("Levels")) names.push_back(level->GetName());
    EXPECT_EQ(names, (std::vector<std::string>{"a", "b", "c"}));  // by name: More/c after b
    // The only asset of this type is x, which the Level list above passed over, together with the
    // broken file.
    EXPECT_EQ(DataAsset::LoadAll<Other>("Levels").size(), 1u);
    EXPECT_TRUE(DataAsset::LoadAll<Level>("Nowhere").empty());
}

TEST_F(DataAssetTest, MissingWrongTypeBrokenAndUnsafePathsGiveNothing) {
    EXPECT_FALSE(DataAsset::Load<Level>("Levels/none"));
    EXPECT_TRUE(Logged("no asset at 'Levels/none'"));
    EXPECT_FALSE(DataAsset::Load<Level>("Levels/x"));
    EXPECT_TRUE(Logged("'Levels/x' is a Other, not a Level"));
    EXPECT_FALSE(DataAsset::Load<Level>("Levels/broken"));
    EXPECT_FALSE(DataAsset::Load<Level>("../Levels/b"));
    // From the resources folder this path leads back to the same folder, which does hold levels.
    // An empty result therefore shows a refusal and not a lack of assets.
    EXPECT_TRUE(DataAsset::LoadAll<Level>("../resources").empty());
    EXPECT_TRUE(Logged("refused folder"));
}

}  // namespace
}  // namespace dataassettest
