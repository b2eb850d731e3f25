/*
 * Packs a small source folder into a bundle file, loads it, and checks which source a resource
 * path resolves in while the bundle is loaded and after it is unloaded. The fixture puts
 * Models/Horse in both the data folder and the bundle under different object names, so the name of
 * an instantiated object tells where it came from. One test follows the lifetime of loaded assets
 * against their copies. The last one feeds malformed bundle texts to the loader and expects a null
 * result with one matching error.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/platform/AssetBundle.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Debug.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneManager.h"
#include "fixtures/EngineTest.h"
#include "fixtures/TempFolder.h"

using engine::AssetBundle;
namespace fs = std::filesystem;

namespace {

class AssetBundleTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The data folder is global to the application, so the old value is kept here and put back
        // in TearDown; otherwise later tests would look in a temporary folder.
        mPrevious = engine::Application::DataFolder();
        engine::Application::SetDataFolder(mData.Path());
        TempFolder::Write(mData.Path() / "resources/Models/Horse.json", Template("HorseFromData"));
        TempFolder::Write(mSource.Path() / "Models/Horse.json", Template("HorseFromBundle"));
        // Pony exists in the bundle alone, so once the bundle is gone its path must give null,
        // while Horse falls back to the data folder.
        TempFolder::Write(mSource.Path() / "Models/Pony.json", Template("Pony"));
        TempFolder::Write(mSource.Path() / "scenes/Meadow.json",
                          R"({"objects":[{"name":"MeadowRoot","children":[{"template":"Models/Pony"}]}]})");
        ASSERT_TRUE(AssetBundle::WriteFolder(mSource.Path(), mData / "horses.bundle"));
    }
    void TearDown() override {
        engine::Application::SetDataFolder(mPrevious);
        EngineTest::TearDown();
    }
    static std::string Template(const std::string& name) { return R"({"object":{"name":")" + name + R"("}})"; }

    TempFolder mData{"bundle_data"};
    TempFolder mSource{"bundle_source"};
    fs::path mPrevious;
};

TEST_F(AssetBundleTest, PathsResolveInTheBundleFirstWhileItIsLoaded) {
    auto bundle = AssetBundle::LoadFromFile(mData / "horses.bundle");
    ASSERT_NE(bundle, nullptr);
    EXPECT_TRUE(bundle->Contains("Models/Pony"));
    EXPECT_FALSE(bundle->Contains("Models/Cow"));
    EXPECT_EQ(bundle->LoadAsset("Models/Cow"), nullptr);
    engine::GameObject* pony = bundle->LoadAsset("Models/Pony");
    ASSERT_NE(pony, nullptr);
    engine::GameObject* copy = engine::Resources::Instantiate(pony);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetName(), "Pony(Clone)");
    engine::GameObject* horse = engine::Resources::InstantiateTemplate("Models/Horse");
    EXPECT_EQ(horse->GetName(), "HorseFromBundle(Clone)");
    EXPECT_EQ(bundle->GetAllScenePaths(), std::vector<std::string>{"Meadow"});
    engine::SceneManager::LoadScene("Meadow");
    // The test looks for the scene's objects after one player step, not straight after LoadScene.
    engine::Player::Step(0.02f);
    EXPECT_NE(engine::GameObject::Find("MeadowRoot/Pony"), nullptr);

    // The handle is still held here, so the count of zero below comes from Unload and not from the
    // handle's destruction.
    bundle->Unload(true);
    EXPECT_NE(copy, nullptr);
    EXPECT_EQ(engine::Resources::InstantiateTemplate("Models/Horse")->GetName(), "HorseFromData(Clone)");
    EXPECT_EQ(engine::Resources::InstantiateTemplate("Models/Pony"), nullptr);
    EXPECT_EQ(AssetBundle::LoadedCount(), 0u);
}

TEST_F(AssetBundleTest, UnloadWithObjectsDestroysTheLoadedAssets) {
    auto bundle = AssetBundle::LoadFromFile(mData / "horses.bundle");
    // The Refs are read again after the unload: the asset's must turn null, while the copy's stays
    // set because an instance is not owned by the bundle.
    engine::Ref<engine::GameObject> asset(bundle->LoadAsset("Models/Pony"));
    engine::Ref<engine::GameObject> copy(engine::Resources::Instantiate(asset.Get()));
    ASSERT_TRUE(asset.Get());
    bundle->Unload(true);
    EXPECT_FALSE(asset.Get());
    EXPECT_TRUE(copy.Get());
}

TEST_F(AssetBundleTest, UncheckedBundlesAreRefused) {
    struct Case {
        const char* name;
        std::string text;
        const char* error;
    };
    // The last row is the Base64 text of the rows above without its closing "=", three characters
    // where padded Base64 needs a multiple of four.
    const Case cases[] = {
        {"not JSON", "{", "not an asset bundle"},
        {"no files", R"({"bundle":1})", "not an asset bundle"},
        {"parent path", R"({"bundle":1,"files":{"../escape.json":"e30="}})", "\"..\""},
        {"absolute path", R"({"bundle":1,"files":{"/tmp/escape.json":"e30="}})", "absolute"},
        {"backslash", R"({"bundle":1,"files":{"a\\b.json":"e30="}})", "backslash"},
        {"bad Base64", R"({"bundle":1,"files":{"a.json":"e30"}})", "not Base64"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Clearing the capture in each round makes the count of exactly one belong to this case.
        engine::Debug::ClearCapture();
        TempFolder::Write(mData / "bad.bundle", c.text);
        EXPECT_EQ(AssetBundle::LoadFromFile(mData / "bad.bundle"), nullptr);
        EXPECT_EQ(engine::Debug::CountContaining(engine::LogLevel::Error, c.error), 1);
    }
    EXPECT_EQ(AssetBundle::LoadFromFile(mData / "missing.bundle"), nullptr);
    EXPECT_FALSE(fs::exists(mData.Path().parent_path() / "escape.json"));
    EXPECT_FALSE(fs::exists("/tmp/escape.json"));
}

}  // namespace
