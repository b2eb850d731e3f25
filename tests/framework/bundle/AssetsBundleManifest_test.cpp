/*
 * Tests the manifest table, which is read from and written to JSON, and the path settings that
 * locate the store. Reading replaces the table as a whole or not at all, and entries keep the
 * order of the text. The path getters create their folder as a side effect.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/runtime/Debug.h"
#include "framework/bundle/AssetsBundlePathSetting.h"
#include "BundleFixture.h"

using NORVA::AssetsBundlePathSetting;
namespace fs = std::filesystem;

namespace {

class AssetsBundleManifestTest : public BundleFixture {};

TEST_F(AssetsBundleManifestTest, SerializeAndToJsonRoundTrip) {
    // Sizes are written as strings, and the exact text is compared after the round trip, so key
    // order, entry order and spacing all count.
    const std::string text =
        R"([{"path":"AssetsBundle/UI/a.assetbundle","size":"12","hash":"900150983CD24FB0D6963F7D28E17F72"},)"
        R"({"path":"AssetsBundle/Model/b.assetbundle","size":"0","hash":"D41D8CD98F00B204E9800998ECF8427E"}])";
    AssetsBundleManifest m;
    ASSERT_TRUE(m.Serialize(text));
    EXPECT_EQ(m.ToJson(), text);
    EXPECT_EQ(m.ResHashValues.front().first, "AssetsBundle/UI/a.assetbundle");
    EXPECT_EQ(AssetsBundleManifest().ToJson(), "[]");
    ASSERT_TRUE(m.Serialize(R"([{"path":"p","size":34,"hash":"h"}])"));  // a number is taken too
    EXPECT_EQ(m.Find("p")->size, 34);
}

TEST_F(AssetsBundleManifestTest, ToJsonEscapesItsText) {
    AssetsBundleManifest m;
    m.Add("AssetsBundle/a\"b\\c.assetbundle", {"X\n", 1});
    // Parses the output again instead of comparing text, so any valid form of escaping passes.
    const auto doc = nlohmann::json::parse(m.ToJson());
    EXPECT_EQ(doc[0]["path"], "AssetsBundle/a\"b\\c.assetbundle");
    EXPECT_EQ(doc[0]["hash"], "X\n");
}

TEST_F(AssetsBundleManifestTest, AFailedReadKeepsTheTable) {
    AssetsBundleManifest m;
    ASSERT_TRUE(m.Serialize(R"([{"path":"keep","size":"1","hash":"H"}])"));
    // One input per kind of failure: not JSON, an object instead of an array, a missing size,
    // trailing text after the number, and a path listed twice. In the third and fifth the first
    // entry is valid, so entries taken before the failure would show up in the table.
    const char* bad[] = {
        "not json",
        R"({"path":"p"})",
        R"([{"path":"a","size":"1","hash":"H"},{"path":"b","hash":"H"}])",
        R"([{"path":"a","size":"1x","hash":"H"}])",
        R"([{"path":"a","size":"1","hash":"H"},{"path":"a","size":"2","hash":"H"}])",
    };
    for (const char* text : bad) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(m.Serialize(text));
        ASSERT_EQ(m.ResHashValues.size(), 1u);
        EXPECT_EQ(m.ResHashValues[0].first, "keep");
    }
    EXPECT_EQ(engine::Debug::CountContaining(engine::LogLevel::Error, "listed twice"), 1);
}

TEST_F(AssetsBundleManifestTest, StoreFoldersAreMadeOnRead) {
    const fs::path root = mPersistent.Path() / "AssetsBundle";
    EXPECT_FALSE(fs::exists(root));
    EXPECT_EQ(AssetsBundlePathSetting::ModelPath(), (root / "Model").string());
    EXPECT_TRUE(fs::is_directory(root / "Model"));
    AssetsBundlePathSetting::EnsureAllPath();
    EXPECT_TRUE(fs::is_directory(root / "UI"));
    EXPECT_TRUE(fs::is_directory(root / "Scene"));
    // For a file only the path is returned; unlike the folders it is not created.
    EXPECT_EQ(AssetsBundlePathSetting::ConfigDataFilePath(), (root / "ConfigData.assetbundle").string());
    EXPECT_FALSE(fs::exists(root / "ConfigData.assetbundle"));
    engine::Application::SetPersistentDataPath("");
    EXPECT_EQ(AssetsBundlePathSetting::ScenePath(), "");  // never "/AssetsBundle/Scene"
}

}  // namespace
