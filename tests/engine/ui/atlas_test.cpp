// Atlases from data files, sprites that name them, and unknown sprite names.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Debug.h"
#include "engine/runtime/Player.h"
#include "engine/ui/UIAtlas.h"
#include "engine/ui/UIFactory.h"
#include "engine/ui/UISprite.h"
#include "fixtures/EngineTest.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// Gives each test its own data folder on disk with one atlas file in it, so loading runs through
// real files.
class UIAtlasTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The seed and the test name go into the folder name, so the tests of one run don't write
        // into each other's files.
        dir = fs::temp_directory_path() /
              ("ui_atlas_test_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A run that was cut short may have left a folder of the same name, with files a test
        // expects to be missing.
        fs::remove_all(dir);
        fs::create_directories(dir / "resources" / "UI" / "Atlases");
        Application::SetDataFolder(dir);
        // Load takes the path below the resources folder without its extension. The last entry has
        // no name on purpose, to exercise the skipping of such sprites.
        Write("UI/Atlases/Common.json",
              R"({"name": "Common", "sprites": [
                   {"name": "btn_back", "width": 96, "height": 96},
                   {"name": "panel_bg", "width": 200, "height": 120, "paddingLeft": 2, "paddingTop": 3},
                   {"width": 5}]})");
        // The tests count log lines, so each must start from an empty capture.
        Debug::ClearCapture();
    }
    void TearDown() override {
        EngineTest::TearDown();
        fs::remove_all(dir);
    }
    void Write(const std::string& rel, const std::string& text) {
        // An output stream creates the file but not its folders, so these are made first.
        fs::create_directories((dir / "resources" / rel).parent_path());
        // The stream is a temporary: it closes at the end of the statement, so the text is on disk
        // before a test loads it.
        std::ofstream(dir / "resources" / rel) << text;
    }
    fs::path dir;
};

TEST_F(UIAtlasTest, LoadsOnceAndFindsSprites) {
    UIAtlasPtr a = UIAtlas::Load("UI/Atlases/Common");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->GetName(), "Common");
    EXPECT_EQ(a->GetSprites().size(), 2u) << "the entry without a name is skipped";
    EXPECT_EQ(Debug::CountContaining(LogLevel::Warning, "without a name"), 1);
    ASSERT_NE(a->GetSprite("btn_back"), nullptr);
    EXPECT_EQ(a->GetSprite("btn_back")->width, 96);
    EXPECT_EQ(a->GetSprite("missing"), nullptr);
    // Comparing pointers proves that the second load returns the same atlas and doesn't parse the
    // file again into a new one.
    EXPECT_EQ(UIAtlas::Load("UI/Atlases/Common"), a);
    EXPECT_EQ(UIAtlas::Find("Common"), a) << "by name once loaded";
}

TEST_F(UIAtlasTest, BadAtlasFilesAreErrorsNotCrashes) {
    Write("Bad/NotJson.json", "{ nope");
    Write("Bad/NoSprites.json", R"({"name": "X"})");
    Write("Bad/Array.json", "[1, 2]");
    // Two paths lead out of the data folder, one names no file, and three name files whose content
    // is broken, has no sprite list, or isn't an object. Each must give null and log an error.
    for (const char* path : {"../secret", "/etc/passwd", "Bad/Missing", "Bad/NotJson", "Bad/NoSprites", "Bad/Array"}) {
        SCOPED_TRACE(path);
        Debug::ClearCapture();
        EXPECT_EQ(UIAtlas::Load(path), nullptr);
        EXPECT_GE(Debug::CountContaining(LogLevel::Error, ""), 1);
    }
}

TEST_F(UIAtlasTest, UnknownSpriteNameIsKeptWithOneWarning) {
    GameObject* go = GameObject::Create("Icon");
    UISprite* s = go->AddComponent<UISprite>();
    s->SetAtlas(UIAtlas::Load("UI/Atlases/Common"));
    s->SetSpriteName("btn_nope");
    // A size set by hand makes a change visible: MakePixelPerfect must leave it alone while the
    // name has no sprite.
    s->SetDimensions(10, 10);
    s->MakePixelPerfect();
    EXPECT_EQ(s->GetSpriteName(), "btn_nope");
    EXPECT_FALSE(s->IsValid());
    EXPECT_EQ(s->GetWidth(), 10) << "no size without the sprite";
    // The name was used by several calls by now, and still only one warning is allowed.
    EXPECT_EQ(Debug::CountContaining(LogLevel::Warning, "btn_nope"), 1);

    // An atlas that has it makes it valid.
    auto other = std::make_shared<UIAtlas>("Other");
    other->AddSprite({.name = "btn_nope", .width = 40, .height = 30});
    // Changing the atlas looks up the kept name again, so the name needn't be set a second time.
    s->SetAtlas(other);
    EXPECT_TRUE(s->IsValid());
    s->MakePixelPerfect();
    EXPECT_EQ(s->GetWidth(), 40);
    EXPECT_EQ(s->GetHeight(), 30);
    EXPECT_EQ(Debug::CountContaining(LogLevel::Warning, "btn_nope"), 1);
}

TEST_F(UIAtlasTest, SpriteFromDataResolvesItsAtlasOnWake) {
    const TypeInfo& type = UISprite::StaticType();
    struct Case {
        const char* sprite;
        bool valid;
        int warnings;
    } cases[] = {{"panel_bg", true, 0}, {"ghost", false, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sprite);
        Debug::ClearCapture();
        // The batch holds back waking until all fields are set, as when a scene is loaded. The
        // sprite then finds atlas and name together; the order of the fields doesn't matter to the
        // expected result.
        World::Get().BeginAwakeBatch();
        GameObject* go = GameObject::Create("FromData");
        auto* s = static_cast<UISprite*>(go->AddComponent(type));
        // In data the atlas is a path string, and it must have become a loaded atlas once the
        // batch ends.
        type.FindField("atlas")->set(s, "UI/Atlases/Common");
        type.FindField("spriteName")->set(s, c.sprite);
        type.FindField("depth")->set(s, 4);
        World::Get().EndAwakeBatch();
        ASSERT_NE(s->GetAtlas(), nullptr);
        EXPECT_EQ(s->IsValid(), c.valid);
        EXPECT_EQ(s->GetDepth(), 4);
        // The known sprite must wake without a warning, the unknown one with exactly one.
        EXPECT_EQ(Debug::CountContaining(LogLevel::Warning, c.sprite), c.warnings);
    }
}

TEST_F(UIAtlasTest, FactoryAddsPixelPerfectSpriteChildren) {
    GameObject* parent = GameObject::Create("Menu");
    // A layer other than the default shows that the child takes over its parent's.
    parent->SetLayer(5);
    UIAtlasPtr a = UIAtlas::Load("UI/Atlases/Common");
    UISprite* first = UIFactory::AddSprite(parent, a, "panel_bg");
    UISprite* second = UIFactory::AddSprite(parent, a, "btn_back");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetGameObject()->GetName(), "panel_bg");
    EXPECT_EQ(first->GetGameObject()->GetLayer(), 5);
    // The left padding of 2 adds to the width of 200, and the top padding of 3 makes 123 of 120.
    EXPECT_EQ(first->GetWidth(), 202) << "size with paddings";
    EXPECT_EQ(first->GetHeight(), 123);
    EXPECT_EQ(first->GetDepth(), 0);
    EXPECT_EQ(second->GetDepth(), 1) << "next depth";
    // A depth passed in is used as it is; without one, the new sprite goes one above the highest
    // so far, here 0 and then 1.
    EXPECT_EQ(UIFactory::AddSprite(parent, a, "btn_back", 9)->GetDepth(), 9);
}

}  // namespace
