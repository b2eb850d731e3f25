// Templates placed in scene and template files: instances with their own
// references, overrides from the placing file, additions, and placements that
// name what is not there or place themselves.
#include <gtest/gtest.h>

#include <span>
#include <sstream>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/runtime/Debug.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneLoader.h"
#include "tests/engine/scene/test_util.h"

using namespace engine;
using nlohmann::json;
using scenetest::SceneProbe;

namespace {

// These tests write template files to a temporary folder, build scenes from JSON text that places
// them, and inspect the resulting object trees and log messages. SceneLoader::Build covers
// placements in a scene, and Resources::InstantiateTemplate covers the same templates built at run
// time. Objects are looked up by paths of names below a root, so the names in the JSON, including
// those a placement gives, are what the checks rely on. Describe and CapturedText turn a whole
// build and its messages into text, so that two ways of building can be compared at once.
class SceneTemplateTest : public scenetest::SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        mData = std::make_unique<scenetest::TempData>();
    }
    void TearDown() override {
        SceneFixture::TearDown();
        mData.reset();
    }
    // Takes the path as a placement would name it: "Parts/Inner" is written to
    // resources/Parts/Inner.json.
    void Write(const std::string& path, const std::string& text) { mData->Write("resources/" + path + ".json", text); }
    // Returns the root objects in the order of the scene's entries. The text must be valid JSON,
    // since json::parse throws otherwise; faults to be tested therefore lie in the content, not in
    // the syntax.
    static std::vector<GameObject*> Build(const std::string& text) {
        return SceneLoader::Build(json::parse(text), "scene.json");
    }
    // Gives null when nothing lies at the path, which lets tests check for absence; `go` itself
    // must not be null.
    static GameObject* Child(GameObject* go, const std::string& path) {
        Transform* t = go->GetTransform()->Find(path);
        return t ? t->GetGameObject() : nullptr;
    }
    // An empty path means `go` itself. The result is null both when the object is missing and when
    // it has no probe. Where an object has two probes, as Placed does below, this gives the one
    // from the template, not the added one.
    static SceneProbe* ProbeAt(GameObject* go, const std::string& path) {
        GameObject* c = path.empty() ? go : Child(go, path);
        return c ? c->GetComponent<SceneProbe>() : nullptr;
    }
    std::unique_ptr<scenetest::TempData> mData;
};

TEST_F(SceneTemplateTest, ATemplatePlacingATemplateKeepsEachInstancesReferencesAndTheOverrides) {
    // The inner template points at its own leaf; the outer one places it, overrides the
    // leaf's value and points the inner root at an object of the outer template.
    Write("Parts/Inner", R"({"object": {"name": "Inner", "components": [
        {"type": "SceneProbe", "value": 1, "target": {"ref": "Inner/Leaf"}, "label": "inner"}],
        "children": [{"name": "Leaf", "components": [{"type": "SceneProbe", "value": 5}]}]}})");
    // An override without a path applies to the root of the placed instance, and one with a path
    // to an object below it. References written here are resolved in the outer template, so they
    // go through the name given to the placement: "Outer/Placed/Leaf", not "Inner/Leaf".
    Write("Parts/Outer", R"({"object": {"name": "Outer", "children": [
        {"template": "Parts/Inner", "name": "Placed", "position": [1, 0, 0],
         "overrides": [{"path": "Leaf", "type": "SceneProbe", "value": 9},
                       {"type": "SceneProbe", "buddy": {"ref": "Outer/Side"}}],
         "components": [{"type": "SceneProbe", "label": "added", "target": {"ref": "Outer/Side"}}],
         "children": [{"name": "Extra"}]},
        {"name": "Side", "components": [{"type": "SceneProbe", "target": {"ref": "Outer/Placed/Leaf"}}]}]}})");
    // No leaf has a negative value, so -1 means that none has woken yet, and the hook records just
    // the first one that does.
    int leafValueAtAwake = -1;
    SceneProbe::s_awakeHook = [&](SceneProbe& p) {
        if (p.GetName() == "Leaf" && leafValueAtAwake < 0) leafValueAtAwake = p.value;
    };
    // First overrides objects two templates deep, while Second takes the outer template as it is.
    // Watcher's reference passes through both levels, from the scene into Outer and on into Inner.
    auto roots = Build(R"({"objects": [
        {"template": "Parts/Outer", "name": "First", "position": [0, 5, 0],
         "overrides": [{"path": "Placed/Leaf", "type": "SceneProbe", "value": 11, "enabled": false},
                       {"path": "Placed", "active": false}]},
        {"template": "Parts/Outer", "name": "Second"},
        {"name": "Watcher", "components": [{"type": "SceneProbe", "target": {"ref": "Second/Placed/Leaf"}}]}
    ]})");
    ASSERT_EQ(roots.size(), 3u);
    EXPECT_EQ(Debug::CountContaining(LogLevel::Warning, ""), 0);
    EXPECT_EQ(Debug::CountContaining(LogLevel::Error, ""), 0);
    GameObject* first = roots[0];
    GameObject* second = roots[1];
    EXPECT_EQ(first->GetName(), "First");
    EXPECT_EQ(first->GetTransform()->GetLocalPosition(), Vector3(0, 5, 0));
    for (GameObject* outer : {first, second}) {
        SCOPED_TRACE(outer->GetName());
        GameObject* placed = Child(outer, "Placed");
        ASSERT_NE(placed, nullptr);
        EXPECT_EQ(placed->GetTransform()->GetLocalPosition(), Vector3(1, 0, 0));
        // The inner template's reference stays inside its own instance.
        EXPECT_EQ(ProbeAt(placed, "")->target.Get(), Child(placed, "Leaf"));
        EXPECT_EQ(ProbeAt(placed, "")->label, "inner");
        // The outer template's override reaches out of the inner instance to its own object.
        EXPECT_EQ(ProbeAt(placed, "")->buddy.Get(), ProbeAt(outer, "Side"));
        EXPECT_EQ(ProbeAt(outer, "Side")->target.Get(), Child(placed, "Leaf"));
        // An added component with its own reference, and an added child.
        std::vector<SceneProbe*> probes = placed->GetComponents<SceneProbe>();
        // The placement's component is added beside the template's own probe, not merged into it,
        // and comes after it in the list.
        ASSERT_EQ(probes.size(), 2u);
        EXPECT_EQ(probes[1]->label, "added");
        EXPECT_EQ(probes[1]->target.Get(), Child(outer, "Side"));
        EXPECT_NE(Child(placed, "Extra"), nullptr);
    }
    // The scene's override wins over the outer template's; the other instance keeps that one.
    EXPECT_EQ(ProbeAt(first, "Placed/Leaf")->value, 11);
    EXPECT_FALSE(ProbeAt(first, "Placed/Leaf")->IsEnabled());
    EXPECT_FALSE(Child(first, "Placed")->ActiveSelf());
    EXPECT_EQ(ProbeAt(second, "Placed/Leaf")->value, 9);
    // Placed is inactive in First, so the leaf recorded is Second's. A value of 5 would mean that
    // the leaf woke before the override was applied.
    EXPECT_EQ(leafValueAtAwake, 9);  // the override was in place before the leaf woke
    EXPECT_EQ(roots[2]->GetComponent<SceneProbe>()->target.Get(), Child(second, "Placed/Leaf"));

    // A placement built at run time from the template file behaves alike.
    GameObject* copy = Resources::InstantiateTemplate("Parts/Outer");
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetName(), "Outer(Clone)");
    // No scene is involved here, so the references must resolve within the copy, although its root
    // is now named "Outer(Clone)" and not "Outer".
    EXPECT_EQ(ProbeAt(copy, "Placed")->buddy.Get(), ProbeAt(copy, "Side"));
    EXPECT_EQ(ProbeAt(copy, "Placed/Leaf")->value, 9);
}

TEST_F(SceneTemplateTest, AFilterLeavesOutTheEntriesItRefusesWithAllBelowThem) {
    Write("Road", R"({"object": {"name": "Road", "children": [
        {"name": "A", "children": [{"name": "A0"}, {"name": "A1", "children": [{"name": "A1x"}]}]},
        {"name": "B", "children": [{"name": "B0"}]},
        {"name": "Placed", "template": "Leaf", "children": [{"name": "Added"}]}]}})");
    Write("Leaf", R"({"object": {"name": "Leaf", "children": [{"name": "Inner"}]}})");
    // Records each question the loader asks, in order, so that the test can check which entries
    // were never offered to the filter.
    std::vector<std::vector<int>> asked;
    // The filter receives the child indices that lead from the root to an entry: {0, 1} is the
    // second child of the first child. The span does not own its elements, so they are copied into
    // a vector to be kept.
    const SceneLoader::EntryFilter filter = [&](std::span<const int> at) {
        asked.emplace_back(at.begin(), at.end());
        // Refuses {0, 1}, which is A1, and {1}, which is B, and accepts the rest.
        return !(at.size() == 2 && at[0] == 0 && at[1] == 1) && !(at.size() == 1 && at[0] == 1);
    };
    GameObject* road = Resources::InstantiateTemplate("Road", nullptr, &filter);
    ASSERT_NE(road, nullptr);
    EXPECT_NE(Child(road, "A/A0"), nullptr);
    // A had two children, A0 and A1, and keeps just the first.
    EXPECT_EQ(Child(road, "A")->GetTransform()->GetChildCount(), 1);
    EXPECT_EQ(Child(road, "B"), nullptr);
    // The placed template and what its placement adds are not the document's own tree.
    EXPECT_NE(Child(road, "Placed/Inner"), nullptr);
    EXPECT_NE(Child(road, "Placed/Added"), nullptr);
    // Entries are asked about depth first, a parent before its children, and the root is not asked
    // about. {0, 1, 0} for A1x and {1, 0} for B0 are missing because their parents were refused.
    // Placed is asked about as {2}, but neither its template's Inner nor the Added child is.
    const std::vector<std::vector<int>> expected = {{0}, {0, 0}, {0, 1}, {1}, {2}};
    EXPECT_EQ(asked, expected);
    // Without a filter everything is built.
    GameObject* whole = Resources::InstantiateTemplate("Road");
    ASSERT_NE(whole, nullptr);
    EXPECT_NE(Child(whole, "A/A1/A1x"), nullptr);
    EXPECT_NE(Child(whole, "B/B0"), nullptr);
}

TEST_F(SceneTemplateTest, ATemplatePlacedInsideItselfIsRefusedNamingTheChain) {
    // A and B place each other, so the loop closes at the second step, while Self closes it at
    // once. The placement of Loop/A inside B is named "Again" so that the test can look for the
    // repeated instance by name.
    Write("Loop/A", R"({"object": {"name": "A", "children": [{"template": "Loop/B"}]}})");
    Write("Loop/B", R"({"object": {"name": "B", "children": [{"template": "Loop/A", "name": "Again"}]}})");
    Write("Loop/Self", R"({"object": {"name": "Self", "children": [{"template": "Loop/Self"}]}})");
    auto roots = Build(R"({"objects": [{"template": "Loop/A"}, {"template": "Loop/Self"}]})");
    ASSERT_EQ(roots.size(), 2u);
    // The chain in the message starts at the template placed first and ends with the one that
    // repeats.
    EXPECT_EQ(Debug::CountContaining(LogLevel::Error, "template 'Loop/A' places itself: Loop/A -> Loop/B -> Loop/A"),
              1);
    EXPECT_EQ(Debug::CountContaining(LogLevel::Error, "template 'Loop/Self' places itself: Loop/Self -> Loop/Self"), 1);
    // What the chain built up to the repeat is kept; the repeat is not.
    EXPECT_NE(Child(roots[0], "B"), nullptr);
    EXPECT_EQ(Child(roots[0], "B/Again"), nullptr);
    // The same from a run-time instantiation of a template in the loop.
    Debug::ClearCapture();
    // Entering the same loop at B moves the start of the reported chain: it now runs from B
    // through A back to B. The call still returns an object, because just the repeated placement
    // is dropped.
    EXPECT_NE(Resources::InstantiateTemplate("Loop/B"), nullptr);
    EXPECT_EQ(Debug::CountContaining(LogLevel::Error, "template 'Loop/B' places itself: Loop/B -> Loop/A -> Loop/B"),
              1);

    // A long chain of different templates stops at the instance depth cap.
    Debug::ClearCapture();
    // Writes T0 to T39, each placing the one with the next number, so T0 places T1 and T39 places
    // T40. No template repeats, which means the check for loops cannot end this chain. The first
    // raw string stops right after "Chain/T", the number follows, and the second raw string
    // supplies the closing quote and brackets.
    for (int i = 0; i < 40; ++i)
        Write("Chain/T" + std::to_string(i),
              R"({"object": {"name": "T", "children": [{"template": "Chain/T)" + std::to_string(i + 1) + R"("}]}})");
    Write("Chain/T40", R"({"object": {"name": "End"}})");
    // The root survives although the chain below it is cut off. Each template places just one
    // other, so the cap is met once and logs one error.
    EXPECT_EQ(Build(R"({"objects": [{"template": "Chain/T0"}]})").size(), 1u);
    EXPECT_EQ(Debug::CountContaining(LogLevel::Error, "templates placed deeper than"), 1);
}

// The names from below `root` down to `go`.
std::string PathBelow(const GameObject* go, const GameObject* root) {
    std::string path;
    for (const Transform* t = go->GetTransform(); t && t != root->GetTransform(); t = t->GetParent())
        path = "/" + t->GetGameObject()->GetName() + path;
    return path;
}

// What a build made, for comparing two builds: each object below `go` with its
// values and components, and the probes' fields (references as paths).
std::string Describe(const GameObject* go, const GameObject* root = nullptr) {
    if (!root) root = go;
    std::ostringstream out;
    const Transform* t = go->GetTransform();
    const Vector3 p = t->GetLocalPosition(), s = t->GetLocalScale();
    const Quaternion r = t->GetLocalRotation();
    out << go->GetName() << " active=" << go->ActiveSelf() << " layer=" << go->GetLayer() << " tag=" << go->GetTag()
        << " pos=" << p.x << "," << p.y << "," << p.z << " rot=" << r.x << "," << r.y << "," << r.z << "," << r.w
        << " scale=" << s.x << "," << s.y << "," << s.z << "\n";
    // Components are written in the order they are held, so two builds that add the same
    // components in a different order do not compare equal.
    for (const Component* c : go->GetAllComponents()) {
        out << "  " << c->GetTypeInfo().name;
        if (const auto* b = dynamic_cast<const Behaviour*>(c)) out << " enabled=" << b->IsEnabled();
        if (const auto* probe = dynamic_cast<const SceneProbe*>(c)) {
            const GameObject* target = probe->target.Get();
            // A reference is written as a path because the two builds hold different objects,
            // whose pointers would never match. A null target reads "none", which keeps it apart
            // from the empty path of a target that is the root.
            out << " value=" << probe->value << " label=" << probe->label
                << " target=" << (target ? PathBelow(target, root) : std::string("none"));
        }
        out << "\n";
    }
    // Children follow their parent in sibling order, so the order of entries is compared too.
    for (const Transform* child : t->Children()) out << Describe(child->GetGameObject(), root);
    return out.str();
}

// Puts one line per entry, level number first, in the order of capture. Comparing two such texts
// therefore checks the wording, level, order and number of the messages together.
std::string CapturedText() {
    std::string out;
    for (const LogEntry& e : Debug::Captured()) out += std::to_string(static_cast<int>(e.level)) + " " + e.text + "\n";
    return out;
}

TEST_F(SceneTemplateTest, AnInstanceIsBuiltAsTheTemplatesJsonWithTheSameMessages) {
    // Plain entries beside entries the loader warns about, a placed template,
    // references and a layer named by a name that is set only later.
    Write("Leaf", R"({"object": {"name": "Leaf", "components": [{"type": "SceneProbe", "value": 2}]}})");
    Write("Mixed", R"({"object": {"name": "Mixed", "layer": "UI", "tag": "Player", "components": [
        {"type": "Transform"},
        {"type": "SceneProbe", "value": 1, "label": "root", "target": {"ref": "Mixed/A/Deep"}, "enabled": false}],
      "children": [
        {"name": "A", "layer": 8, "position": [1, 2, 3], "rotation": [0, 90, 0], "scale": [2, 2, 2], "active": false,
         "children": [{"name": "Deep", "components": [{"type": "SceneProbe", "label": "deep"}]}]},
        {"name": 5},
        {"name": "LateLayer", "layer": "Late"},
        {"name": "Odd", "position": "here", "active": 1, "components": [
            {"type": "SceneProbe", "noSuchField": 1, "value": 4}, {"type": "NoSuchType"}, {"value": 3}],
         "children": [{"name": "UnderOdd", "components": [{"type": "SceneProbe", "value": 6}]}]},
        {"name": "Kids", "children": {"name": "NotAList"}},
        {"template": "Leaf", "name": "Placed", "overrides": [{"type": "SceneProbe", "value": 7}]},
        {"name": "Last", "components": [{"type": "SceneProbe", "target": {"ref": "Mixed/Placed"}}]}]}})");
    // Fetched once, before the layer gets its name, and used in both rounds. The document keeps
    // the layer as a name, so it can be looked up anew in each build.
    auto file = Resources::FindTemplate("Mixed");
    ASSERT_NE(file, nullptr);
    // The order of the rounds matters: the first needs "Late" to be unknown, and the name set in
    // the second stays set.
    for (const bool lateLayerNamed : {false, true}) {
        SCOPED_TRACE(lateLayerNamed);
        if (lateLayerNamed) {
            ASSERT_TRUE(Layers::SetLayerName(9, "Late"));
        }
        Debug::ClearCapture();
        // Builds straight from the JSON document as the standard to compare with. The "(Clone)"
        // suffix is passed by hand so that the root's name matches what InstantiateTemplate
        // produces.
        GameObject* fromJson = SceneLoader::BuildTemplate(file->doc, file->fileName, nullptr, "(Clone)");
        ASSERT_NE(fromJson, nullptr);
        const std::string jsonMessages = CapturedText();
        // The messages of the first build were saved above; without this clear they would be
        // counted again in the text of the second.
        Debug::ClearCapture();
        GameObject* instance = Resources::InstantiateTemplate("Mixed");
        ASSERT_NE(instance, nullptr);
        EXPECT_EQ(Describe(instance), Describe(fromJson));
        EXPECT_EQ(CapturedText(), jsonMessages);
        // While the name is unknown, the build warns once and the object stays on layer 0. Once
        // layer 9 is called "Late", the same template gives 9 without a warning, so an instance
        // must not hold on to what an earlier build found.
        EXPECT_EQ(Debug::CountContaining(LogLevel::Warning, "unknown layer"), lateLayerNamed ? 0 : 1);
        EXPECT_EQ(Child(instance, "LateLayer")->GetLayer(), lateLayerNamed ? 9 : 0);
        EXPECT_EQ(ProbeAt(instance, "")->target.Get(), Child(instance, "A/Deep"));
        // The leaf template says 2 and the placement's override says 7, which must also hold when
        // the instance is built by way of Resources.
        EXPECT_EQ(ProbeAt(instance, "Placed")->value, 7);
    }
    // Takes back the name given to layer 9 in the second round.
    Layers::ResetToBuiltIn();
}

TEST_F(SceneTemplateTest, OverridesOfWhatTheTemplateLacksAreErrorsNamingIt) {
    Write(
        "Box",
        R"({"object": {"name": "Box", "components": [{"type": "SceneProbe", "value": 3, "target": {"ref": "Box/Lid"}}],
        "children": [{"name": "Lid"}]}})");
    // Each case pairs one faulty override with part of the error it must cause. Lid exists but has
    // no probe, so it gives a different error from the missing object "Nope". An override without
    // a type addresses the object itself, where "value" is no known key. The reference to
    // "Elsewhere" is looked up in the placing scene, not in the template.
    const struct {
        const char* override;
        const char* error;
    } cases[] = {
        {R"({"path": "Nope", "type": "SceneProbe", "value": 1})", "template 'Box' has no object 'Nope'"},
        {R"({"path": "Lid", "type": "SceneProbe", "value": 1})", "template 'Box' has no component SceneProbe there"},
        {R"({"type": "SceneProbe", "noSuchField": 1})", "component SceneProbe: override: no field 'noSuchField'"},
        {R"({"type": "SceneProbe", "target": {"ref": "Elsewhere"}})", "no object 'Elsewhere' in this file"},
        {R"({"path": "Lid", "value": 1})", "override: unknown key 'value'"},
        {R"({"path": "Lid", "type": "NoSuchType"})", "has no component NoSuchType there"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.override);
        Debug::ClearCapture();
        // The placement has no name of its own, so the instance keeps the template's name and is
        // found below Room as "Box".
        auto roots =
            Build(std::string(R"({"objects": [{"name": "Room", "children": [{"template": "Box", "overrides": [)") +
                  c.override + "]}]}]}");
        ASSERT_EQ(roots.size(), 1u);
        EXPECT_EQ(Debug::CountContaining(LogLevel::Error, c.error), 1);
        // The instance is built as the template has it.
        SceneProbe* probe = ProbeAt(roots[0], "Box");
        ASSERT_NE(probe, nullptr);
        // The values 3 and Box/Lid come from the template: a failed override must neither change a
        // field nor clear the reference it meant to replace.
        EXPECT_EQ(probe->value, 3);
        EXPECT_EQ(probe->target.Get(), Child(roots[0], "Box/Lid"));
    }
    Debug::ClearCapture();
    // A placement whose template cannot be loaded leaves no empty object behind, even though the
    // entry carries a name, so the list of roots is empty.
    EXPECT_TRUE(Build(R"({"objects": [{"template": "Missing/Thing", "name": "Gone"}]})").empty());
    EXPECT_EQ(Debug::CountContaining(LogLevel::Error, "places template 'Missing/Thing', which cannot be loaded"), 1);
}

}  // namespace
