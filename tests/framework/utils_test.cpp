/*
 * Checks the helper functions of QDUtils: object search, text parsing, geometry, unit conversion,
 * random numbers, attaching and reskinning objects, prefabs and screen hit tests. Most tests are
 * tables of inputs and expected results, with the odd inputs next to the ordinary ones because the
 * fallback values are part of what callers get. The rest build a small object tree, call one
 * helper and inspect the tree, stepping a frame where destruction has to take effect. Screen
 * settings and installed hooks are global, so they are put back afterwards.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/math/Random.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Debug.h"
#include "engine/runtime/Player.h"
#include "engine/scene/Resources.h"
#include "engine/ui/UIRoot.h"
#include "framework/QDUtils.h"
#include "fixtures/EngineTest.h"

using engine::GameObject;
using engine::Vector2;
using engine::Vector3;
using NORVA::QDUtils;

namespace {

class UtilsTest : public EngineTest {
protected:
    void TearDown() override {
        // Tests change the screen's density and resolution; without the reset those values would
        // carry over into the next test.
        engine::Screen::Reset();
        EngineTest::TearDown();
    }
};

// Root
//  +- A
//  |   +- A1
//  |   |   +- Z
//  |   |   +- W
//  |   +- Z
//  |   +- T
//  |   +- D
//  +- T
//  +- C
//      +- W
//      +- D
TEST_F(UtilsTest, SubtreeSearchComparesEachLevelBeforeDescending) {
    std::map<std::string, GameObject*> at;
    // The full path is the map key and its last part the object name, so objects that share a name
    // stay distinguishable. A parent must be made before its children, since at[parent] would
    // otherwise insert null and be dereferenced. The order of the calls sets the order of
    // siblings, which the search results depend on.
    auto make = [&](const std::string& path, const std::string& parent) {
        std::string name = path.substr(path.rfind('/') == std::string::npos ? 0 : path.rfind('/') + 1);
        at[path] = GameObject::Create(name, parent.empty() ? nullptr : at[parent]->GetTransform());
    };
    make("Root", "");
    make("Root/A", "Root");
    make("Root/A/A1", "Root/A");
    make("Root/A/A1/Z", "Root/A/A1");
    make("Root/A/A1/W", "Root/A/A1");
    make("Root/A/Z", "Root/A");
    make("Root/A/T", "Root/A");
    make("Root/A/D", "Root/A");
    make("Root/T", "Root");
    make("Root/C", "Root");
    make("Root/C/W", "Root/C");
    make("Root/C/D", "Root/C");
    GameObject* root = at["Root"];

    // The search compares all direct children, then repeats that inside each child in turn. For
    // "Z", Root's children A, T and C do not match; within A, the children A1, Z, T and D are
    // compared before A1 is entered, so Root/A/Z wins over Root/A/A1/Z. For "W", A1 is searched to
    // the end before C is entered.
    const std::pair<const char*, const char*> inAll[] = {
        {"T", "Root/T"},                          // a direct child beats a deeper one
        {"D", "Root/A/D"},                        // of two grandchildren, the one under the earlier child
        {"Z", "Root/A/Z"},                        // the first child's direct child beats its grandchild
        {"W", "Root/A/A1/W"},                     // the first child's whole subtree comes before the next child
        {"A1", "Root/A/A1"},  {"Root", nullptr},  // the parent itself is never compared
        {"t", nullptr},                           // case-sensitive
        {"", nullptr},
    };
    for (auto& [name, path] : inAll) {
        SCOPED_TRACE(name);
        EXPECT_EQ(QDUtils::FindGameObjectByNameInAllChildren(root, name), path ? at[path] : nullptr);
    }

    EXPECT_EQ(QDUtils::FindGameObjectByName(root, "T"), at["Root/T"]);
    EXPECT_EQ(QDUtils::FindGameObjectByName(root, "Z"), nullptr);  // grandchildren are not searched
    EXPECT_EQ(QDUtils::FindGameObjectByName(nullptr, "T"), nullptr);
    EXPECT_EQ(QDUtils::FindGameObjectByNameInAllChildren(nullptr, "T"), nullptr);
    // Finds the object by name with the deep search and then asks it for the component, so either
    // step can give null.
    EXPECT_EQ(QDUtils::FindComponent<engine::Transform>(root, "W"), at["Root/A/A1/W"]->GetTransform());
    EXPECT_EQ(QDUtils::FindComponent<engine::Camera>(root, "W"), nullptr);
    EXPECT_EQ(QDUtils::FindComponent<engine::Transform>(root, "missing"), nullptr);
}

TEST_F(UtilsTest, ParsePositionString) {
    // The results fit a parser that drops the first and last characters whatever they are, then
    // splits at the comma. "(1,2" loses its 2 and gives (1, 0); "(3,4)x" leaves "4)", which is no
    // number and becomes 0; ",3)" leaves no comma, so both values are 0. A bad part does not spoil
    // the other one, as "(abc,3)" shows, and non-finite values become 0.
    const std::pair<const char*, Vector2> cases[] = {
        {"(12.5,-3)", {12.5f, -3.0f}},
        {"(12.5;3)", {0, 0}},
        {"(abc,3)", {0, 3}},
        {",3)", {0, 0}},
        {"", {0, 0}},
        {"(1,)", {1, 0}},
        {"(1,2", {1, 0}},
        {"( 1 , 2 )", {1, 2}},
        {"(1e2,+4)", {100, 4}},
        {"(inf,nan)", {0, 0}},
        {"(3,4)x", {3, 0}},
    };
    for (auto& [text, want] : cases) {
        SCOPED_TRACE(text);
        Vector2 got = QDUtils::ParsePositionString(text);
        EXPECT_FLOAT_EQ(got.x, want.x);
        EXPECT_FLOAT_EQ(got.y, want.y);
    }
}

TEST_F(UtilsTest, ParseVector3String) {
    // Each of the three parts loses its first character, the bracket or the space after a comma,
    // and the last part also loses its closing bracket. Without spaces a digit goes instead:
    // "(12,34,56)" splits into "(12", "34" and "56)", which become 12, 4 and 6. Fewer than three
    // parts gives zero for the whole vector, while an unreadable part is zero on its own.
    const std::pair<const char*, Vector3> cases[] = {
        {"(1.0, 2.0, 3.0)", {1, 2, 3}},
        {"(12,34,56)", {12, 4, 6}},
        {"(-1.5, x, 2e2)", {-1.5f, 0, 200}},
        {"(1, 2)", {0, 0, 0}},
        {"", {0, 0, 0}},
        {"(1,,2)", {1, 0, 0}},
        {",,", {0, 0, 0}},
    };
    for (auto& [text, want] : cases) {
        SCOPED_TRACE(text);
        Vector3 got = QDUtils::ParseVector3String(text);
        EXPECT_FLOAT_EQ(got.x, want.x);
        EXPECT_FLOAT_EQ(got.y, want.y);
        EXPECT_FLOAT_EQ(got.z, want.z);
    }
}

TEST_F(UtilsTest, HighPerformanceSinUsesWholeDegreesFromTheTable) {
    const auto& table = QDUtils::SinValues();
    // The table holds sines rounded to five decimals, so callers get 0.01745 for one degree, not
    // the full float value.
    EXPECT_FLOAT_EQ(table[1], 0.01745f);
    EXPECT_FLOAT_EQ(table[90], 1.0f);
    EXPECT_FLOAT_EQ(table[181], -0.01745f);
    EXPECT_FLOAT_EQ(table[180], 0.0f);

    // The fraction is cut towards zero and the angle reduced to one turn: 30.9 uses 30, and -30.2
    // uses -30, where rounding down would use -31. -390 becomes -30. 1e10 is beyond a 32-bit
    // integer and must still reduce correctly: it leaves 280 degrees, whose sine is -0.98481. NaN
    // and infinity give 0.
    const std::pair<float, float> cases[] = {
        {30.9f, 0.5f},
        {-390.0f, -0.5f},
        {720.0f, 0.0f},
        {90.0f, 1.0f},
        {181.0f, -0.01745f},
        {-0.5f, 0.0f},
        {359.99f, -0.01745f},
        {-30.2f, -0.5f},
        {1e10f, -0.98481f},
        {std::numeric_limits<float>::quiet_NaN(), 0.0f},
        {std::numeric_limits<float>::infinity(), 0.0f},
    };
    for (auto& [angle, want] : cases) {
        SCOPED_TRACE(angle);
        EXPECT_FLOAT_EQ(QDUtils::HighPerformanceSin(angle), want);
    }
}

// The result says whether the foot of the perpendicular lies on the segment, with the start
// excluded and the end included. If it does not, the point returned is the nearer end. For (0,0)
// to (4,4) and the point (0,4), the foot is at 16 / 32 = half way, so (2,2), at a distance of the
// root of 8.
TEST_F(UtilsTest, ClosestPointOnLine) {
    struct Case {
        Vector2 a, b, p;
        bool onSegment;
        Vector2 ret;
        float d;
    };
    const Case cases[] = {
        {{0, 0}, {10, 0}, {5, 3}, true, {5, 0}, 3},
        {{0, 0}, {10, 0}, {5, -4}, true, {5, 0}, 4},
        {{0, 0}, {10, 0}, {10, 2}, true, {10, 0}, 2},  // at the far end: still on the segment
        {{0, 0}, {10, 0}, {0, 2}, false, {0, 0}, 2},   // at the near end: not after it
        {{0, 0}, {10, 0}, {-3, 4}, false, {0, 0}, 5},
        {{0, 0}, {10, 0}, {13, 4}, false, {10, 0}, 5},
        {{0, 0}, {4, 4}, {0, 4}, true, {2, 2}, std::sqrt(8.0f)},
        {{1, 1}, {1, 1}, {4, 5}, false, {1, 1}, 5},  // no length: the (equally near) second end
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.p.x << "," << c.p.y);
        // Values that no case expects, so an output left unwritten shows up as a failure.
        Vector2 ret{-99, -99};
        float d = -1;
        EXPECT_EQ(QDUtils::ClosestPointOnLine(c.a, c.b, c.p, ret, d), c.onSegment);
        EXPECT_NEAR(ret.x, c.ret.x, 1e-4f);
        EXPECT_NEAR(ret.y, c.ret.y, 1e-4f);
        EXPECT_NEAR(d, c.d, 1e-4f);
    }
}

TEST_F(UtilsTest, IsPointInPoly) {
    const std::vector<Vector2> square{{0, 0}, {4, 0}, {4, 4}, {0, 4}};
    // A "U": the notch between x 1..3 above y 2 is outside.
    const std::vector<Vector2> u{{0, 0}, {4, 0}, {4, 4}, {3, 4}, {3, 2}, {1, 2}, {1, 4}, {0, 4}};
    struct Case {
        const std::vector<Vector2>* poly;
        Vector2 p;
        bool inside;
    };
    const std::vector<Vector2> none;
    // Half-open edges let polygons stacked on each other share a border without both claiming a
    // point on it: y = 0 belongs to the square, y = 4 does not. An empty polygon contains nothing.
    const Case cases[] = {
        {&square, {2, 2}, true}, {&square, {5, 2}, false}, {&square, {-1, 2}, false}, {&square, {2, 5}, false},
        {&square, {2, 0}, true}, {&square, {2, 4}, false},  // half-open in y
        {&u, {2, 3}, false},     {&u, {0.5f, 3}, true},    {&u, {2, 1}, true},        {&none, {0, 0}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.p.x << "," << c.p.y);
        EXPECT_EQ(QDUtils::IsPointInPoly(c.p, *c.poly), c.inside);
    }
}

TEST_F(UtilsTest, DensityConversions) {
    // At 320 dpi one dp is two pixels, so 10 dp become 20 pixels and 40 pixels become 20 dp.
    engine::Screen::SetDpi(320.0f);
    EXPECT_EQ(QDUtils::Dp2Pixel(Vector2(10, 20)), Vector2(20, 40));
    EXPECT_EQ(QDUtils::Dp2Pixel(Vector3(1, 2, 3)), Vector3(2, 4, 6));
    EXPECT_FLOAT_EQ(QDUtils::Pixel2Dp(40.0f), 20.0f);
    // A density of zero means it is unknown; values then pass through unchanged instead of
    // collapsing to zero or being divided by it.
    engine::Screen::SetDpi(0.0f);
    EXPECT_EQ(QDUtils::Dp2Pixel(Vector2(10, 20)), Vector2(10, 20));
    EXPECT_EQ(QDUtils::Dp2Pixel(Vector3(1, 2, 3)), Vector3(1, 2, 3));
    EXPECT_FLOAT_EQ(QDUtils::Pixel2Dp(40.0f), 40.0f);
}

TEST_F(UtilsTest, UIUnitConversionsUseTheUIRoot) {
    EXPECT_FLOAT_EQ(QDUtils::Pixel2Ngui(100.0f), 100.0f);
    EXPECT_EQ(QDUtils::Pixel2Ngui(Vector2(10, 20)), Vector2(10, 20));
    EXPECT_EQ(QDUtils::Pixel2Ngui(Vector3(1, 2, 3)), Vector3(1, 2, 3));
    // Without a root, values come back unchanged and each call logs once. The vector forms do not
    // log once per component.
    EXPECT_EQ(engine::Debug::CountContaining(engine::LogLevel::Log, "Pixel2Ngui: not found UIRoot."), 3);
    EXPECT_FLOAT_EQ(QDUtils::Ngui2Pixel(50.0f), 50.0f);
    EXPECT_EQ(QDUtils::Ngui2Pixel(Vector2(5, 6)), Vector2(5, 6));
    EXPECT_EQ(engine::Debug::CountContaining(engine::LogLevel::Log, "Ngui2Pixel: not found UIRoot."), 2);

    // A fixed-size root 750 units tall on a screen 1500 pixels tall: half a unit per pixel.
    engine::Screen::SetResolution(2668, 1500);
    GameObject* rootObj = GameObject::Create("UI Root");
    auto* root = rootObj->AddComponent<engine::UIRoot>();
    ASSERT_FLOAT_EQ(root->pixelSizeAdjustment(), 0.5f);
    // Drops the messages from the first half, so the final count covers only the calls made with a
    // root present.
    engine::Debug::ClearCapture();
    // Converting to UI units multiplies by the adjustment, 100 * 0.5 = 50, and converting back
    // divides by it, 50 / 0.5 = 100.
    EXPECT_FLOAT_EQ(QDUtils::Pixel2Ngui(100.0f), 50.0f);
    EXPECT_EQ(QDUtils::Pixel2Ngui(Vector2(10, 20)), Vector2(5, 10));
    EXPECT_EQ(QDUtils::Pixel2Ngui(Vector3(2, 4, 6)), Vector3(1, 2, 3));
    EXPECT_FLOAT_EQ(QDUtils::Ngui2Pixel(50.0f), 100.0f);
    EXPECT_EQ(QDUtils::Ngui2Pixel(Vector2(5, 10)), Vector2(10, 20));
    EXPECT_EQ(engine::Debug::CountContaining("not found UIRoot."), 0);
}

TEST_F(UtilsTest, RandomIntIsBelowCount) {
    // A generator that always yields 7 makes the result predictable: 7 modulo 5 is 2. A count of
    // zero or less gives 0 instead of dividing by zero.
    struct Fixed : engine::Random {
        uint32_t NextUInt() override { return 7; }
    } fixed;
    engine::Random::SetGlobal(&fixed);
    EXPECT_EQ(QDUtils::RandomInt(5), 2);
    EXPECT_EQ(QDUtils::RandomInt(1), 0);
    EXPECT_EQ(QDUtils::RandomInt(0), 0);
    EXPECT_EQ(QDUtils::RandomInt(-3), 0);
    // The global generator points at a local object, so it must be detached before that object
    // goes out of scope.
    engine::Random::SetGlobal(nullptr);
}

TEST_F(UtilsTest, AddChildResetsThePoseAndOptionallyTheLayer) {
    for (bool follow : {false, true}) {
        SCOPED_TRACE(follow);
        GameObject* parent = GameObject::Create("Parent");
        parent->SetLayer(5);
        // A parent away from the origin separates local from world values: the child must end at
        // local zero, which is not the world origin.
        parent->GetTransform()->SetPosition({10, 0, 0});
        GameObject* child = GameObject::Create("Child");
        child->SetLayer(1);
        GameObject* grandchild = GameObject::Create("Grandchild", child->GetTransform());
        grandchild->SetLayer(3);
        child->GetTransform()->SetPosition({1, 2, 3});
        child->GetTransform()->SetLocalScale({2, 2, 2});
        child->GetTransform()->SetLocalEulerAngles({0, 90, 0});

        EXPECT_EQ(QDUtils::AddChild(parent, child, follow), child);
        EXPECT_EQ(child->GetTransform()->GetParent(), parent->GetTransform());
        EXPECT_EQ(child->GetLayer(), follow ? 5 : 1);
        // Only the child itself takes the parent's layer; objects below it keep theirs in both
        // runs.
        EXPECT_EQ(grandchild->GetLayer(), 3);
        EXPECT_EQ(child->GetTransform()->GetLocalPosition(), Vector3::Zero());
        EXPECT_EQ(child->GetTransform()->GetLocalScale(), Vector3::One());
        EXPECT_EQ(child->GetTransform()->GetLocalEulerAngles(), Vector3::Zero());
    }
    EXPECT_EQ(QDUtils::AddChild(GameObject::Create("P"), nullptr, true), nullptr);
}

// Moves a dressed mesh onto another skeleton: bones are swapped for targets of the same name, the
// mesh goes to the dress's parent, and the emptied dress object is destroyed.
TEST_F(UtilsTest, Skin2SkeletonRebindsBonesByName) {
    GameObject* character = GameObject::Create("Character");
    auto bone = [](const char* name, GameObject* parent) {
        return GameObject::Create(name, parent->GetTransform())->GetTransform();
    };
    std::vector<engine::Transform*> targets{bone("Hips", character), bone("Spine", character), bone("Head", character)};
    GameObject* dress = GameObject::Create("Dress", character->GetTransform());
    GameObject* mesh = GameObject::Create("Mesh", dress->GetTransform());
    auto* r = mesh->AddComponent<engine::SkinnedMeshRenderer>();
    // The bones are listed in another order than the targets, so matching by position would give a
    // wrong result.
    r->SetBones({bone("Spine", dress), bone("Tail", dress), bone("Hips", dress)});
    r->SetRootBone(bone("Hips", dress));

    std::vector<std::string> rebound;
    QDUtils::SetSpringRebinder([&](GameObject* obj, const std::vector<engine::Transform*>& t) {
        rebound.push_back(obj->GetName() + ":" + std::to_string(t.size()));
    });
    EXPECT_EQ(QDUtils::Skin2Skeleton(dress, targets), r);
    // The hook captures a local vector by reference and is kept globally, so it has to be cleared
    // before the test ends.
    QDUtils::SetSpringRebinder(nullptr);

    EXPECT_EQ(mesh->GetTransform()->GetParent(), character->GetTransform());
    // Order follows the mesh's own bone list, and a bone without a target is removed, so three
    // bones become two.
    EXPECT_EQ(r->GetBones(), (std::vector<engine::Transform*>{targets[1], targets[0]}));  // Tail has no target
    EXPECT_EQ(r->GetRootBone(), targets[0]);
    // The hook receives the mesh object and the full target list, not just the two bones that
    // matched.
    EXPECT_EQ(rebound, (std::vector<std::string>{"Mesh:3"}));
    engine::Ref<GameObject> dressRef(dress);
    engine::Player::Step(1.0f / 60.0f);
    // The dress disappears with the next frame; the mesh survives because it was moved out from
    // under it first.
    EXPECT_TRUE(dressRef.IsNull());
    EXPECT_EQ(r->GetGameObject(), mesh);

    // A root bone without a same-named target stays; no renderer: nothing happens.
    GameObject* hat = GameObject::Create("Hat", character->GetTransform());
    auto* hr = GameObject::Create("HatMesh", hat->GetTransform())->AddComponent<engine::SkinnedMeshRenderer>();
    engine::Transform* pelvis = bone("Pelvis", character);
    hr->SetRootBone(pelvis);
    QDUtils::Skin2Skeleton(hat, targets);
    EXPECT_EQ(hr->GetRootBone(), pelvis);
    EXPECT_TRUE(hr->GetBones().empty());
    GameObject* bare = GameObject::Create("Bare");
    EXPECT_EQ(QDUtils::Skin2Skeleton(bare, targets), nullptr);
    engine::Player::Step(1.0f / 60.0f);
    // Without a renderer the object is neither destroyed nor changed, unlike the dress above.
    EXPECT_EQ(GameObject::Find("Bare"), bare);
}

class UtilsPrefabTest : public UtilsTest {
protected:
    void SetUp() override {
        UtilsTest::SetUp();
        mOldData = engine::Application::DataFolder();
        mDir = std::filesystem::temp_directory_path() /
               ("qdutils_prefab_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
                std::to_string(reinterpret_cast<uintptr_t>(this)));
        std::filesystem::create_directories(mDir / "resources/UI/Test");
        std::ofstream(mDir / "resources/UI/Test/Box.json")
            << R"({"object": {"name": "Box", "layer": 0, "position": [4, 5, 6],
                  "children": [{"name": "Lid", "layer": 2}]}})";
        engine::Application::SetDataFolder(mDir);
        // Loaded resources are cached, so without this a prefab read from the previous folder
        // could be returned.
        engine::Resources::ClearCache();
    }
    void TearDown() override {
        engine::Application::SetDataFolder(mOldData);
        // The cache is emptied together with the folder change, so the test prefab is not found
        // after its file is gone.
        engine::Resources::ClearCache();
        std::filesystem::remove_all(mDir);
        UtilsTest::TearDown();
    }
    std::filesystem::path mOldData, mDir;
};

TEST_F(UtilsPrefabTest, InstantiatePrefabByResourcePath) {
    GameObject* loose = QDUtils::InstantiatePrefab("UI/Test/Box");
    ASSERT_NE(loose, nullptr);
    EXPECT_EQ(loose->GetName(), "Box(Clone)");
    EXPECT_EQ(loose->GetTransform()->GetParent(), nullptr);

    GameObject* parent = GameObject::Create("Panel");
    parent->SetLayer(5);
    // Attaching follows the same rules as AddChild: the stored position (4, 5, 6) is replaced by
    // zero and the root takes layer 5, while the lid keeps layer 2.
    GameObject* attached = QDUtils::InstantiatePrefab("UI/Test/Box", parent, true);
    ASSERT_NE(attached, nullptr);
    EXPECT_EQ(attached->GetTransform()->GetParent(), parent->GetTransform());
    EXPECT_EQ(attached->GetLayer(), 5);
    EXPECT_EQ(attached->GetTransform()->GetLocalPosition(), Vector3::Zero());
    ASSERT_NE(QDUtils::FindGameObjectByName(attached, "Lid"), nullptr);
    EXPECT_EQ(QDUtils::FindGameObjectByName(attached, "Lid")->GetLayer(), 2);

    EXPECT_EQ(QDUtils::InstantiatePrefab("UI/Test/Missing", parent, true), nullptr);
    EXPECT_EQ(QDUtils::InstantiatePrefab("../outside", parent, true), nullptr);
    // Still one child, so the two failed calls left nothing attached.
    EXPECT_EQ(parent->GetTransform()->GetChildCount(), 1);
}

TEST_F(UtilsTest, ScreenPointHitTests) {
    GameObject* camObj = GameObject::Create("Cam");
    auto* cam = camObj->AddComponent<engine::Camera>();
    auto box = [](const char* name, float z) {
        GameObject* go = GameObject::Create(name);
        go->GetTransform()->SetPosition({0, 0, z});
        go->AddComponent<engine::BoxCollider>();
        return go;
    };
    // Both boxes lie on the same line of sight through the screen centre, so the near one covers
    // the far one.
    GameObject* nearBox = box("Near", 5);
    GameObject* farBox = box("Far", 10);
    GameObject* bare = GameObject::Create("Bare");
    const Vector3 center(engine::Screen::Width() / 2.0f, engine::Screen::Height() / 2.0f, 0);
    const Vector3 corner(0, 0, 0);

    struct Case {
        GameObject* go;
        Vector3 pt;
        bool all;
        bool hit;
        GameObject* stored;  // whose collider ends in the hit record, or null for none
    };
    // Without the all flag only the first object struck counts, so asking for the far box fails,
    // and the hit record still names the near box that blocked it. With the flag the far box is
    // found behind it and its own hit is stored. An object without a collider is never hit, and
    // the record stays empty.
    const Case cases[] = {
        {nearBox, center, false, true, nearBox}, {farBox, center, false, false, nearBox},
        {farBox, center, true, true, farBox},    {nearBox, center, true, true, nearBox},
        {bare, center, true, false, nullptr},    {nearBox, corner, false, false, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.go->GetName() << " all=" << c.all);
        // A new record for each case, so a collider left from an earlier hit cannot pass for a
        // result.
        engine::RaycastHit hit;
        EXPECT_EQ(QDUtils::IsScreenPointHitGameObject(c.pt, c.go, cam, hit, c.all), c.hit);
        EXPECT_EQ(hit.collider ? hit.collider->GetGameObject() : nullptr, c.stored);
    }
    engine::RaycastHit unused;
    EXPECT_FALSE(QDUtils::IsScreenPointHitGameObject(center, nearBox, nullptr, unused, false));
    EXPECT_FALSE(QDUtils::IsScreenPointHitGameObject(center, nearBox, false));  // no main camera
    // The form without a camera argument finds its camera through this tag, so the same call that
    // failed just before now succeeds.
    camObj->SetTag("MainCamera");
    EXPECT_TRUE(QDUtils::IsScreenPointHitGameObject(center, nearBox, false));
    EXPECT_TRUE(QDUtils::IsScreenPointHitGameObject(center, farBox, cam, true));
}

}  // namespace
