/*
 * Tests the bundle manager against a small store packed afresh for each test. Models, atlases and
 * scenes are loaded through its static calls, while the number of cached bundles and the engine's
 * count of loaded bundles show when a file is opened, reused or released. The later tests cover
 * what empties those caches: an explicit unload, the start of an update and clearing the store.
 * The manager's own object is kept across scene loads, and the cache with it.
 */
#include <gtest/gtest.h>

#include <string>

#include "BundleFixture.h"
#include "engine/core/GameObject.h"
#include "engine/platform/AssetBundle.h"
#include "engine/runtime/Debug.h"
#include "engine/scene/SceneManager.h"
#include "fixtures/StepUntil.h"
#include "framework/bundle/AssetsBundleManager.h"
#include "framework/bundle/AssetsBundlePathSetting.h"

using NORVA::AssetsBundleManager;
using NORVA::AssetsBundlePathSetting;
namespace fs = std::filesystem;

namespace {

// A store with a model bundle "horses" (asset "Horse"), a UI bundle "Common"
// (an atlas object and its data) and a scene bundle "meadow" (scene "Meadow").
class AssetsBundleManagerTest : public BundleFixture {
protected:
    // Writes plain source folders, then packs each into one bundle under the path for its kind.
    // Asking for those paths also creates the store folders that the bundles are written to.
    void SetUp() override {
        BundleFixture::SetUp();
        TempFolder source("bundle_src");
        TempFolder::Write(source.Path() / "model/Horse.json",
                          R"({"object":{"name":"Horse","children":[{"name":"Saddle"}]}})");
        TempFolder::Write(
            source.Path() / "ui/Common.json",
            R"({"object":{"name":"Common","components":[{"type":"UIAtlasHolder","atlas":"Atlases/Common"}]}})");
        TempFolder::Write(source.Path() / "ui/Atlases/Common.json",
                          R"({"name":"Common","sprites":[{"name":"btn_back","width":96,"height":96}]})");
        TempFolder::Write(source.Path() / "ui/Plain.json", R"({"object":{"name":"Plain"}})");
        TempFolder::Write(source.Path() / "scene/scenes/Meadow.json", R"({"objects":[{"name":"MeadowRoot"}]})");
        ASSERT_TRUE(Pack(source.Path() / "model", AssetsBundlePathSetting::ModelPath() + "/horses.assetbundle"));
        ASSERT_TRUE(Pack(source.Path() / "ui", AssetsBundlePathSetting::UIPath() + "/Common.assetbundle"));
        // The same bytes under a second name. The UI folder holds both Common.json and Plain.json,
        // so the copy does contain an asset called "Plain", only one without an atlas component.
        fs::copy_file(AssetsBundlePathSetting::UIPath() + "/Common.assetbundle",
                      AssetsBundlePathSetting::UIPath() + "/Plain.assetbundle");
        ASSERT_TRUE(Pack(source.Path() / "scene", AssetsBundlePathSetting::ScenePath() + "/meadow.assetbundle"));
    }
    static bool Pack(const fs::path& folder, const std::string& file) {
        return engine::AssetBundle::WriteFolder(folder, file);
    }
};

TEST_F(AssetsBundleManagerTest, ModelsLoadTheBundleOnceAndMakeNewInstances) {
    engine::GameObject* a = AssetsBundleManager::LoadModel("horses", "Horse");
    engine::GameObject* b = AssetsBundleManager::LoadModel("horses", "Horse");
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    // The bundle is shared but each call makes a new object, so callers may change or destroy one
    // without touching the other.
    EXPECT_NE(a, b);
    EXPECT_EQ(a->GetTransform()->GetChildCount(), 1);
    EXPECT_EQ(AssetsBundleManager::Instance()->CachedBundleCount(), 1u);
    EXPECT_EQ(engine::AssetBundle::LoadedCount(), 1u);
    // Two different misses, both answered with null: a known bundle without that asset, and a
    // bundle with no file in the store.
    EXPECT_EQ(AssetsBundleManager::LoadModel("horses", "Cow"), nullptr);
    EXPECT_EQ(AssetsBundleManager::LoadModel("cows", "Horse"), nullptr);
    engine::GameObject* manager = engine::GameObject::Find("_Assets_Bundle_Manager");
    ASSERT_NE(manager, nullptr);
    EXPECT_TRUE(manager->IsKeptAcrossLoads());
    EXPECT_NE(manager->GetComponent<NORVA::AssetsBundleUpdater>(), nullptr);
}

TEST_F(AssetsBundleManagerTest, AtlasesAreCachedUntilUnloaded) {
    engine::UIAtlasHolder* first = AssetsBundleManager::LoadUIAtlas("Common");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(first->GetAtlas(), nullptr);
    EXPECT_TRUE(first->GetAtlas()->HasSprite("btn_back"));
    EXPECT_TRUE(first->GetGameObject()->IsKeptAcrossLoads());
    // Unlike models, an atlas holder is made once and the same pointer is handed out until the
    // bundles are unloaded.
    EXPECT_EQ(AssetsBundleManager::LoadUIAtlas("Common"), first);
    engine::Ref<engine::UIAtlasHolder> old(first);
    AssetsBundleManager::UnloadAllBundles();
    // The unload needs a frame before the holder is really gone; the Ref then reads as empty.
    engine::Player::Step(0.02f);
    EXPECT_FALSE(old.Get());
    engine::UIAtlasHolder* again = AssetsBundleManager::LoadUIAtlas("Common");
    ASSERT_NE(again, nullptr);
    // Compares Refs, not addresses, because a new holder could be placed where the old one was.
    EXPECT_NE(engine::Ref<engine::UIAtlasHolder>(again), old);
    // The "Plain" bundle's asset of that name has no atlas component.
    EXPECT_EQ(AssetsBundleManager::LoadUIAtlas("Plain"), nullptr);
}

TEST_F(AssetsBundleManagerTest, ScenesLoadByNameWhileTheirBundleIsLoaded) {
    EXPECT_FALSE(AssetsBundleManager::LoadScene("forest"));
    // A failed load leaves nothing in the cache. That is also why "forest" can be found further
    // down, once its file exists.
    EXPECT_EQ(AssetsBundleManager::Instance()->CachedBundleCount(), 0u);
    ASSERT_TRUE(AssetsBundleManager::LoadScene("meadow"));
    // The bundle file is "meadow" but the scene inside it is "Meadow": the manager loads by bundle
    // name, the scene manager by scene name.
    engine::SceneManager::LoadScene("Meadow");
    engine::Player::Step(0.02f);
    EXPECT_NE(engine::GameObject::Find("MeadowRoot"), nullptr);
    // The manager survived the scene change with its cache.
    EXPECT_EQ(AssetsBundleManager::Instance()->CachedBundleCount(), 1u);
    // A bundle that appears later is found then.
    fs::copy_file(AssetsBundlePathSetting::ScenePath() + "/meadow.assetbundle",
                  AssetsBundlePathSetting::ScenePath() + "/forest.assetbundle");
    EXPECT_TRUE(AssetsBundleManager::LoadScene("forest"));
}

TEST_F(AssetsBundleManagerTest, UnsafeNamesAreRefused) {
    // Names with a slash, a backslash or "..", and the empty name, are turned down before a bundle
    // is looked for. "Model/horses" shows that even a harmless-looking subfolder is not accepted.
    // Five names, five errors.
    for (const char* name : {"../horses", "Model/horses", "a\\b", "..", ""}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(AssetsBundleManager::LoadModel(name, "Horse"), nullptr);
    }
    EXPECT_EQ(engine::Debug::CountContaining(engine::LogLevel::Error, "refusing the bundle name"), 5);
}

TEST_F(AssetsBundleManagerTest, StartingAnUpdateEmptiesTheCachesEvenWhenItIsIgnored) {
    // Gives the streaming folder one packaged file that the store lacks, so a streaming update
    // that really ran would leave a trace.
    Publish(Streaming(), {{"AssetsBundle/UI/x.assetbundle", "x"}});
    ASSERT_TRUE(AssetsBundleManager::LoadScene("meadow"));
    int finishes = 0;
    AssetsBundleManager::UpdateBundleFromWebService(
        nullptr, nullptr, [&](bool) { ++finishes; }, nullptr, "http://127.0.0.1:1/");
    EXPECT_TRUE(AssetsBundleManager::Instance()->Updater()->IsUpdating());
    // Fills the cache again while the update is running, so the next call has something to empty.
    ASSERT_TRUE(AssetsBundleManager::LoadScene("meadow"));
    AssetsBundleManager::UpdateBundleFromStreamingAssets(nullptr, nullptr, nullptr);  // ignored: one runs
    // The second request is ignored as an update, yet the caches were emptied before that was
    // decided. Loaded bundles therefore do not survive the call either way.
    EXPECT_EQ(AssetsBundleManager::Instance()->CachedBundleCount(), 0u);
    EXPECT_EQ(engine::AssetBundle::LoadedCount(), 0u);
    // The first update has to end and call its listener once, even though its address serves
    // nothing.
    ASSERT_TRUE(StepUntil([&] { return finishes == 1; }));
    // Absence of the file shows that the ignored streaming update copied nothing.
    EXPECT_FALSE(fs::exists(mPersistent.Path() / "AssetsBundle/UI/x.assetbundle"));
}

TEST_F(AssetsBundleManagerTest, ClearCacheDeletesTheStore) {
    ASSERT_NE(AssetsBundleManager::LoadModel("horses", "Horse"), nullptr);
    AssetsBundleManager::ClearCache();
    // The files go as well as the cache, so the same model that loaded a moment ago is now
    // missing.
    EXPECT_FALSE(fs::exists(mPersistent.Path() / "AssetsBundle"));
    EXPECT_EQ(engine::AssetBundle::LoadedCount(), 0u);
    EXPECT_EQ(AssetsBundleManager::LoadModel("horses", "Horse"), nullptr);
}

}  // namespace
