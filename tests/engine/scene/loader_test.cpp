// Building objects from scene and template documents: hierarchy, pose,
// layers, fields before Awake, references, and bad data.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/World.h"
#include "engine/runtime/Debug.h"
#include "engine/scene/Layers.h"
#include "engine/scene/SceneLoader.h"
#include "tests/engine/scene/test_util.h"

using namespace engine;
using nlohmann::json;
using scenetest::Journal;
using scenetest::JournalOf;
using scenetest::SceneProbe;

namespace {

// Layer names are shared, static state, so this fixture puts them back after each test. The tests
// hand JSON text to Build and then look at the objects, the journal and the captured log.
class SceneLoaderTest : public scenetest::SceneFixture {
protected:
    void TearDown() override {
        // Without this, the names loaded from a layers file in one test would still be there in
        // the next.
        Layers::ResetToBuiltIn();
        SceneFixture::TearDown();
    }
    // json::parse throws on text that is not JSON, so the bad documents given to this helper are
    // valid JSON of the wrong shape. The file name just labels the log messages.
    static std::vector<GameObject*> Build(const std::string& text) {
        return SceneLoader::Build(json::parse(text), "test.json");
    }
};

TEST_F(SceneLoaderTest, BuildsHierarchyPoseAndFieldsBeforeAnythingWakes) {
    // Awake of the root must already see its fields, its child and the child's fields.
    int rootValueAtAwake = -1, childValueAtAwake = -1;
    SceneProbe::s_awakeHook = [&](SceneProbe& p) {
        // The hook runs for every waking probe, and just the root's moment is of interest here.
        if (p.GetName() != "Root") return;
        rootValueAtAwake = p.value;
        Transform* c = p.GetTransform()->Find("Child");
        // Tested because a missing child should leave -1 for the check below and not crash in the
        // hook.
        if (c) childValueAtAwake = c->GetGameObject()->GetComponent<SceneProbe>()->value;
    };
    auto roots = Build(R"({"objects": [
        {"name": "Root", "layer": "UI", "tag": "Player", "position": [1, 2, 3], "rotation": [0, 90, 0], "scale": [2, 2, 2],
         "components": [{"type": "SceneProbe", "value": 7, "label": "root"}],
         "children": [
            {"name": "Child", "layer": 3, "position": [1, 0, 0], "components": [{"type": "SceneProbe", "value": 8}]},
            {"name": "Off", "active": false, "components": [{"type": "SceneProbe"}]},
            {"name": "Disabled", "components": [{"type": "SceneProbe", "enabled": false}]}
         ]},
        {"name": "Second"}
    ]})");
    ASSERT_EQ(roots.size(), 2u);
    GameObject* root = roots[0];
    EXPECT_EQ(root->GetName(), "Root");
    EXPECT_EQ(root->GetLayer(), Layers::kUI);
    EXPECT_EQ(root->GetTag(), "Player");
    EXPECT_EQ(root->GetComponent<SceneProbe>()->label, "root");
    EXPECT_EQ(rootValueAtAwake, 7);
    // Both values are in place at the root's Awake, which shows that the whole tree is built and
    // filled before the first object wakes.
    EXPECT_EQ(childValueAtAwake, 8);
    EXPECT_EQ(Journal().front(), "Awake:Root");  // woke in the order added, after the build

    Transform* child = root->GetTransform()->Find("Child");
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(child->GetGameObject()->GetLayer(), 3);
    // Child at local (1,0,0) under a parent at (1,2,3), turned 90 degrees about y and scaled 2.
    Vector3 p = child->GetPosition();
    // Scaling by 2 gives (2, 0, 0), the turn about y gives (0, 0, -2), and adding the parent's
    // position gives (1, 2, 1).
    EXPECT_NEAR(p.x, 1.0f, 1e-4f);
    EXPECT_NEAR(p.y, 2.0f, 1e-4f);
    EXPECT_NEAR(p.z, 1.0f, 1e-4f);
    // The inactive child counts as well.
    EXPECT_EQ(root->GetTransform()->GetChildCount(), 3);

    EXPECT_TRUE(JournalOf("Off").empty());                                           // inactive: never woke
    EXPECT_EQ(JournalOf("Disabled"), (std::vector<std::string>{"Awake:Disabled"}));  // woke, not enabled
    Step();
    EXPECT_EQ(JournalOf("Disabled"), (std::vector<std::string>{"Awake:Disabled"}));
    EXPECT_EQ(GameObject::Find("Root/Off"), nullptr);  // inactive objects are not found
    // Transform::Find does reach an inactive child, unlike GameObject::Find, so the object can be
    // switched on this way.
    root->GetTransform()->Find("Off")->GetGameObject()->SetActive(true);
    // Awake was put off by the build and runs inside SetActive, with no step needed.
    EXPECT_EQ(JournalOf("Off"), (std::vector<std::string>{"Awake:Off", "OnEnable:Off"}));
}

TEST_F(SceneLoaderTest, UnknownTypesFieldsAndBadValuesWarnAndTheLoadGoesOn) {
    auto roots = Build(R"({"objects": [
        {"name": "Holder", "layer": "NoSuchLayer", "position": "here", "components": [
            {"type": "NoSuchType", "x": 1},
            {"type": "SceneProbe", "value": 3, "noSuchField": 1, "label": 12, "enabled": "yes"},
            {"value": 4}
        ], "children": [{"name": "Kid"}, 5]}
    ]})");
    ASSERT_EQ(roots.size(), 1u);
    GameObject* holder = roots[0];
    // An unknown layer name falls back to layer 0, and the wrong position below leaves the object
    // at the origin.
    EXPECT_EQ(holder->GetLayer(), 0);
    EXPECT_EQ(holder->GetTransform()->GetLocalPosition(), Vector3::Zero());
    auto* probe = holder->GetComponent<SceneProbe>();
    ASSERT_NE(probe, nullptr);
    // The good field is set although others of the same component are refused.
    EXPECT_EQ(probe->value, 3);
    // The wrong "enabled" value is ignored, which leaves the component enabled.
    EXPECT_TRUE(probe->IsEnabled());
    // The number 5 beside it in the list is skipped without taking this good child with it.
    EXPECT_NE(holder->GetTransform()->Find("Kid"), nullptr);
    const struct {
        const char* needle;
    } warnings[] = {
        {"test.json: object 'Holder': unknown component type 'NoSuchType'"},
        {"test.json: object 'Holder' component SceneProbe: unknown field 'noSuchField'"},
        {"object 'Holder' component SceneProbe: cannot set field 'label'"},
        {"object 'Holder': unknown layer \"NoSuchLayer\""},
        {"object 'Holder': 'position' has a value of the wrong kind"},
        {"'enabled' must be true or false"},
        {"a component entry without a type name"},
        {"under 'Holder' is not a JSON object"},
    };
    // A count of exactly 1 also catches a message that is logged twice for one mistake.
    for (const auto& w : warnings) EXPECT_EQ(Debug::CountContaining(LogLevel::Warning, w.needle), 1) << w.needle;
}

TEST_F(SceneLoaderTest, MalformedDocumentsBuildNothing) {
    for (const char* doc : {R"([1, 2])", R"({"objects": 3})", R"({"things": []})", R"("text")"}) {
        SCOPED_TRACE(doc);
        // The capture is emptied so that the count below is for this document alone.
        Debug::ClearCapture();
        EXPECT_TRUE(Build(doc).empty());
        EXPECT_EQ(Debug::CountContaining(LogLevel::Error, "expected an \"objects\" array"), 1);
    }
    // Checked after all four documents, so an object left behind by one of them would show.
    EXPECT_EQ(World::Get().ObjectCount(), 0u);
    // A template needs an object to return, and an empty list has none, so the result is null.
    EXPECT_EQ(SceneLoader::BuildTemplate(json::parse(R"({"objects": []})"), "t.json"), nullptr);
}

TEST_F(SceneLoaderTest, VeryDeepNestingIsCutOffWithAnError) {
    json leaf = {{"name", "leaf"}};
    // Built from the inside out: each turn wraps the tree so far in a new parent, which gives 400
    // levels above the leaf.
    for (int i = 0; i < 400; ++i) leaf = {{"name", "n"}, {"children", json::array({leaf})}};
    auto roots = SceneLoader::Build(json{{"objects", json::array({leaf})}}, "deep.json");
    // The upper part of the tree is still built and returned. Just what lies below the limit is
    // cut.
    ASSERT_EQ(roots.size(), 1u);
    EXPECT_EQ(Debug::CountContaining(LogLevel::Error, "nested deeper than"), 1);
}

TEST_F(SceneLoaderTest, ReferencesResolveWithinTheFileBeforeAwake) {
    bool sawTargetAtAwake = false;
    // The hook checks when references are filled: at Awake, and not at some later point, the
    // handle must already be set.
    SceneProbe::s_awakeHook = [&](SceneProbe& p) {
        if (p.GetName() == "Holder") sawTargetAtAwake = static_cast<bool>(p.target);
    };
    // "Other" comes after "Holder" in the text, so its path can be resolved only once the objects
    // of the file exist.
    auto roots = Build(R"({"objects": [
        {"name": "Holder", "components": [{"type": "SceneProbe",
            "target": {"ref": "Other/Deep"},
            "buddy": {"ref": "Other"},
            "others": [{"ref": "Holder"}, {"ref": "Other/Deep"}, {"ref": "Nowhere"}]}]},
        {"name": "Other", "components": [{"type": "SceneProbe", "target": {"ref": null}}],
         "children": [{"name": "Deep"}]}
    ]})");
    ASSERT_EQ(roots.size(), 2u);
    auto* holder = roots[0]->GetComponent<SceneProbe>();
    GameObject* deep = roots[1]->GetTransform()->Find("Deep")->GetGameObject();
    EXPECT_TRUE(sawTargetAtAwake);
    EXPECT_EQ(holder->target.Get(), deep);
    EXPECT_EQ(holder->buddy.Get(), roots[1]->GetComponent<SceneProbe>());  // an object ref read as its component
    // A reference that finds nothing stays in the list as a null entry, so the entries after it
    // would keep their positions.
    ASSERT_EQ(holder->others.size(), 3u);
    EXPECT_EQ(holder->others[0].Get(), roots[0]);
    EXPECT_EQ(holder->others[1].Get(), deep);
    EXPECT_FALSE(holder->others[2]);
    EXPECT_EQ(Debug::CountContaining(LogLevel::Warning, "no object 'Nowhere' in this file"), 1);
    // A ref that is null in the file leaves the field empty.
    EXPECT_FALSE(roots[1]->GetComponent<SceneProbe>()->target);
}

TEST_F(SceneLoaderTest, LayerNamesComeFromTheBuiltInTableAndLayersFile) {
    const struct {
        const char* name;
        int layer;
    } builtIn[] = {{"Default", 0}, {"TransparentFX", 1}, {"Ignore Raycast", 2}, {"Water", 4}, {"UI", 5}, {"Nope", -1}};
    for (const auto& c : builtIn) {
        EXPECT_EQ(Layers::NameToLayer(c.name), c.layer) << c.name;
        // -1 marks an unknown name and has no layer to turn back into a name.
        if (c.layer >= 0) {
            EXPECT_EQ(Layers::LayerToName(c.layer), c.name);
        }
    }
    // Layer 3 is valid but has no built-in name. 32 and -1 lie outside the range 0 to 31. All
    // three give an empty string.
    EXPECT_EQ(Layers::LayerToName(3), "");
    EXPECT_EQ(Layers::LayerToName(32), "");
    EXPECT_EQ(Layers::LayerToName(-1), "");

    scenetest::TempData data;
    data.Write("layers.json", R"({"8": "DragObjectCollider", "9": "Horse", "2": "Hijack", "x": "Bad"})");
    // Refused are "2", which has a built-in name, and "x", which is no number. One refused entry
    // is enough to make the result false.
    EXPECT_FALSE(Layers::LoadFile(data.Path() / "layers.json"));  // two bad entries, the rest taken
    EXPECT_EQ(Layers::NameToLayer("DragObjectCollider"), 8);
    EXPECT_EQ(Layers::NameToLayer("Horse"), 9);
    EXPECT_EQ(Layers::LayerToName(2), "Ignore Raycast");
    // (1 << 5) | (1 << 9) is 32 + 512 = 544. The unknown name adds no bit and does not spoil the
    // rest.
    EXPECT_EQ(Layers::GetMask({"UI", "Horse", "Nope"}), (1 << 5) | (1 << 9));
    // A name from the layers file works in a scene document just like a built-in one.
    auto roots = Build(R"({"objects": [{"name": "Drag", "layer": "DragObjectCollider"}]})");
    EXPECT_EQ(roots[0]->GetLayer(), 8);
    // The file is optional: a missing one counts as success, in contrast to one with bad entries.
    EXPECT_TRUE(Layers::LoadFile(data.Path() / "absent.json"));
}

TEST_F(SceneLoaderTest, ReadJsonFileSaysWhyItFailed) {
    scenetest::TempData data;
    data.Write("bad.json", "{ not json");
    json out;
    std::string error;
    // A syntax error comes back as false with a text, not as an exception from the JSON library.
    EXPECT_FALSE(SceneLoader::ReadJsonFile(data.Path() / "bad.json", out, error));
    EXPECT_NE(error.find("parse"), std::string::npos) << error;
    EXPECT_FALSE(SceneLoader::ReadJsonFile(data.Path() / "none.json", out, error));
    // The exact text is checked, because a missing file must be told apart from one that cannot be
    // parsed.
    EXPECT_EQ(error, "no such file");
}

}  // namespace
