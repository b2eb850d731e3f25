// Templates and text under data/resources: building, the hidden asset form,
// copies, caching, and missing or unsafe paths.
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/runtime/Debug.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneManager.h"
#include "tests/engine/scene/test_util.h"

using namespace engine;
using scenetest::Journal;
using scenetest::JournalOf;
using scenetest::SceneProbe;

namespace {

// These tests write small template and text files to a temporary data folder, then read them back
// through Resources and check the objects, names and log messages that result. InstantiateTemplate
// yields live copies with "(Clone)" added to the name, while Load yields one shared asset that
// stays out of the running world. The log capture and the probes' journal are shared by all calls
// in a test, so the counts below depend on which calls came before and on where the capture was
// cleared.
class ResourcesTest : public scenetest::SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        mData = std::make_unique<scenetest::TempData>();
        // A button template whose probe points at its own child.
        mData->Write("resources/UI/Prefabs/Button.json", R"({"object":
            {"name": "Button", "position": [5, 0, 0], "components": [{"type": "SceneProbe", "value": 2, "target": {"ref": "Button/Label"}}],
             "children": [{"name": "Label", "components": [{"type": "SceneProbe"}]}]}})");
        // Unlike Button.json, this file uses the list form, "objects" with a single entry, which
        // must serve as a template as well.
        mData->Write("resources/Single.json", R"({"objects": [{"name": "Single"}]})");
        mData->Write("resources/Broken.json", "{ nope");
        mData->Write("resources/Config/Words.txt", "hello\nworld\n");
        // The explicit length keeps all three bytes: built from the bare literal, the string would
        // end at the zero and hold just one.
        mData->Write("resources/Config/Blob.bytes", std::string("\x01\x00\x02", 3));
        mData->Write("resources/Art/Icon.png", "png");
    }
    // The base fixture is torn down first, so the data folder outlives everything the fixture
    // cleans up.
    void TearDown() override {
        SceneFixture::TearDown();
        mData.reset();
    }
    std::unique_ptr<scenetest::TempData> mData;
};

TEST_F(ResourcesTest, InstantiateTemplateBuildsAnAwakeCopyEachTime) {
    GameObject* parent = GameObject::Create("Parent");
    parent->GetTransform()->SetPosition(Vector3(0, 10, 0));
    GameObject* a = Resources::InstantiateTemplate("UI/Prefabs/Button", parent->GetTransform());
    GameObject* b = Resources::InstantiateTemplate("UI/Prefabs/Button");
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(a->GetName(), "Button(Clone)");
    EXPECT_TRUE(a->ActiveInHierarchy());
    EXPECT_EQ(a->GetTransform()->GetParent(), parent->GetTransform());
    EXPECT_EQ(a->GetTransform()->GetPosition(), Vector3(5, 10, 0));  // the template's pose is local to the parent
    // Each copy's reference points at its own child.
    EXPECT_EQ(a->GetComponent<SceneProbe>()->target.Get(), a->GetTransform()->Find("Label")->GetGameObject());
    EXPECT_EQ(b->GetComponent<SceneProbe>()->target.Get(), b->GetTransform()->Find("Label")->GetGameObject());
    // Both copies share one name, so their entries add up: 2 copies with 2 entries each give 4.
    // The probes on the Label children are not part of this count.
    EXPECT_EQ(JournalOf("Button(Clone)").size(), 4u);  // Awake and OnEnable for each copy
    Step();
    EXPECT_EQ(a->GetComponent<SceneProbe>()->updates, 1);
    // The second copy was given no parent, so it lands as a root in the active scene.
    EXPECT_EQ(SceneManager::GetSceneOf(b), SceneManager::GetActiveScene());

    GameObject* single = Resources::InstantiateTemplate("Single");
    ASSERT_NE(single, nullptr);
    EXPECT_EQ(single->GetName(), "Single(Clone)");
}

TEST_F(ResourcesTest, LoadGivesAHiddenAssetThatNeverWakes) {
    GameObject* asset = Resources::Load("UI/Prefabs/Button");
    ASSERT_NE(asset, nullptr);
    EXPECT_EQ(Resources::Load("UI/Prefabs/Button"), asset);  // built once
    EXPECT_EQ(Resources::LoadIfPresent("UI/Prefabs/Button"), asset);
    EXPECT_EQ(asset->GetName(), "Button");
    EXPECT_FALSE(asset->ActiveInHierarchy());
    EXPECT_EQ(asset->GetComponent<SceneProbe>()->value, 2);
    // Neither the lookup by name nor the one by type may reach the asset, though Load has already
    // built it with two probes.
    EXPECT_EQ(GameObject::Find("Button"), nullptr);
    EXPECT_EQ(GameObject::FindObjectOfType<SceneProbe>(true), nullptr);
    EXPECT_EQ(Resources::PathOfAsset(asset), "UI/Prefabs/Button");
    Step(2);
    // Two steps have run with the asset in existence, and still neither its root probe nor the one
    // on Label has logged anything.
    EXPECT_TRUE(Journal().empty());

    // The resource copy rebuilds from the file: references point into the copy.
    GameObject* copy = Resources::Instantiate(asset);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetName(), "Button(Clone)");
    EXPECT_EQ(copy->GetComponent<SceneProbe>()->target.Get(), copy->GetTransform()->Find("Label")->GetGameObject());
    // A member-wise clone of the asset must be an ordinary awake object too.
    GameObject* clone = GameObject::Instantiate(asset);
    ASSERT_NE(clone, nullptr);
    EXPECT_TRUE(clone->ActiveInHierarchy());
    ASSERT_NE(clone->GetComponent<SceneProbe>(), nullptr);
    EXPECT_TRUE(clone->GetComponent<SceneProbe>()->IsAwake());
    EXPECT_EQ(clone->GetComponent<SceneProbe>()->value, 2);
    Step();
    EXPECT_EQ(clone->GetComponent<SceneProbe>()->updates, 1);
    EXPECT_EQ(SceneManager::GetSceneOf(clone), SceneManager::GetActiveScene());
    // The asset lived through the same step that updated the clone, so a count of 0 shows that its
    // own probe is left out of updates.
    EXPECT_EQ(asset->GetComponent<SceneProbe>()->updates, 0);
    EXPECT_TRUE(JournalOf("Button").empty());  // the asset itself never woke

    // After a reset the world is empty and the next Load builds afresh.
    Player::ResetAll();
    EXPECT_EQ(World::Get().ObjectCount(), 0u);
    GameObject* again = Resources::Load("UI/Prefabs/Button");
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->GetComponent<SceneProbe>()->value, 2);
}

TEST_F(ResourcesTest, TextResourcesFindTheirExtension) {
    auto words = Resources::LoadText("Config/Words");
    ASSERT_TRUE(words);
    EXPECT_EQ(words->Text(), "hello\nworld\n");
    // The name is the last part of the path, without folder or extension.
    EXPECT_EQ(words->GetName(), "Words");
    EXPECT_EQ(Resources::LoadText("Config/Words"), words);  // cached
    auto blob = Resources::LoadText("Config/Blob");
    ASSERT_TRUE(blob);
    // Size 3 with a zero in the middle shows that the content is kept by length and is not cut at
    // the first zero byte.
    ASSERT_EQ(blob->Size(), 3u);
    EXPECT_EQ(blob->Bytes()[1], 0);
    EXPECT_TRUE(Resources::LoadText("UI/Prefabs/Button"));  // .json is text as well

    EXPECT_TRUE(Resources::Exists("Config/Words"));
    EXPECT_TRUE(Resources::Exists("UI/Prefabs/Button"));
    EXPECT_FALSE(Resources::Exists("Config/Nothing"));
    // The extensions are candidates for a path without one: Icon.jpg does not exist, so Icon.png
    // is the result. A path that already ends in its extension resolves to the same file, and with
    // .jpg as the sole candidate the result is an empty path.
    EXPECT_EQ(Resources::ResolvePath("Art/Icon", {".jpg", ".png"}), mData->Path() / "resources/Art/Icon.png");
    EXPECT_EQ(Resources::ResolvePath("Art/Icon.png", {".png"}), mData->Path() / "resources/Art/Icon.png");
    EXPECT_TRUE(Resources::ResolvePath("Art/Icon", {".jpg"}).empty());
    EXPECT_EQ(Debug::Captured().size(), 0u);  // lookups of what may be absent say nothing
}

TEST_F(ResourcesTest, MissingPathsWarnAndGiveNull) {
    EXPECT_EQ(Resources::InstantiateTemplate("UI/Nope"), nullptr);
    EXPECT_EQ(Resources::Load("UI/Nope"), nullptr);
    EXPECT_EQ(Resources::LoadText("UI/Nope"), nullptr);
    // Each of the three calls above logs one warning with the quoted path. The capture is not
    // cleared afterwards, so the same count of 3 further down proves that LoadIfPresent added
    // nothing.
    EXPECT_EQ(Debug::CountContaining(LogLevel::Warning, "'UI/Nope'"), 3);
    // A template that may be absent is asked for without a warning.
    EXPECT_EQ(Resources::LoadIfPresent("UI/Nope"), nullptr);
    EXPECT_EQ(Debug::CountContaining(LogLevel::Warning, "'UI/Nope'"), 3);
    // This file exists but is not valid JSON, so it is reported as an error, where an absent file
    // gives a warning.
    EXPECT_EQ(Resources::InstantiateTemplate("Broken"), nullptr);
    EXPECT_EQ(Debug::CountContaining(LogLevel::Error, "cannot read template 'Broken'"), 1);
    EXPECT_EQ(Resources::Instantiate(nullptr), nullptr);
    EXPECT_EQ(World::Get().ObjectCount(), 0u);
}

TEST_F(ResourcesTest, UnsafePathsAreRefusedWithAnError) {
    // Files outside the resources folder that a bad path could reach.
    mData->Write("secret.json", R"({"object": {"name": "Secret"}})");
    mData->Write("secret.txt", "secret");
    // The entries cover absolute paths, steps up out of the folder, backslashes, a drive letter
    // and an embedded zero. "UI/../../secret" enters one folder and climbs two, ending beside
    // resources. The length 19 is 17 characters of a real template path, the zero and the "x"; cut
    // at the zero, it would name the existing Button.
    const std::string unsafe[] = {"",
                                  "/etc/passwd",
                                  "../secret",
                                  "UI/../../secret",
                                  "..",
                                  "UI\\Prefabs\\Button",
                                  std::string("UI/Prefabs/Button\0x", 19),
                                  "C:/secret"};
    for (const std::string& path : unsafe) {
        SCOPED_TRACE(path);
        // Clearing in each round lets the count at the end of the loop body stand for this path
        // alone.
        Debug::ClearCapture();
        EXPECT_EQ(Resources::InstantiateTemplate(path), nullptr);
        EXPECT_EQ(Resources::Load(path), nullptr);
        EXPECT_EQ(Resources::LoadText(path), nullptr);
        EXPECT_FALSE(Resources::Exists(path));
        EXPECT_TRUE(Resources::ResolvePath(path, {".json"}).empty());
        // Five calls were made and each logs one refusal. Exists and ResolvePath are silent about
        // a path that is merely absent, but not about one that is refused.
        EXPECT_EQ(Debug::CountContaining(LogLevel::Error, "Resources: refusing"), 5);
    }
    EXPECT_EQ(World::Get().ObjectCount(), 0u);
}

}  // namespace
