/*
 * Checks ray queries against box and sphere colliders: which collider is reported, at what
 * distance, point and normal, and which ones are passed over. Scenes come mainly from the
 * fixture's two helpers, which hand back the collider so that a test can reparent, disable or
 * destroy it and cast again. Expected numbers are worked out by hand from a default box of side 1,
 * so a box at z = 5 is entered at 4.5. The queries see global state, namely the enabled colliders
 * and the trigger setting, so a scene rebuilt inside one test has to be destroyed first. The last
 * test casts nothing and instead sets collider fields from JSON through the type registry.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/TypeInfo.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/SphereCollider.h"
#include "engine/runtime/Player.h"
#include "tests/engine/math/test_util.h"
#include "fixtures/EngineTest.h"

using engine::BoxCollider;
using engine::GameObject;
using engine::Physics;
using engine::Ray;
using engine::RaycastHit;
using engine::SphereCollider;
using engine::Vector3;
using engine::testing::Near;

namespace {

class PhysicsRaycastTest : public EngineTest {
protected:
    void SetUp() override { EngineTest::SetUp(); }

    // The object is created without a parent, so pos, euler and scale act as world values until a
    // test calls SetParent. The result is the component, not its object: destroying it alone
    // leaves the GameObject alive, so go through GetGameObject() to remove both.
    static BoxCollider* MakeBox(const char* name, const Vector3& pos, const Vector3& euler = {},
                                const Vector3& scale = Vector3::One()) {
        GameObject* go = GameObject::Create(name);
        go->GetTransform()->SetPosition(pos);
        go->GetTransform()->SetEulerAngles(euler);
        go->GetTransform()->SetLocalScale(scale);
        return go->AddComponent<BoxCollider>();
    }
    // The radius is given before scaling; the transform's scale is applied on top of it by the
    // queries and bounds.
    static SphereCollider* MakeSphere(const char* name, const Vector3& pos, float radius,
                                      const Vector3& scale = Vector3::One()) {
        GameObject* go = GameObject::Create(name);
        go->GetTransform()->SetPosition(pos);
        go->GetTransform()->SetLocalScale(scale);
        SphereCollider* s = go->AddComponent<SphereCollider>();
        s->SetRadius(radius);
        return s;
    }
    // Starts at the origin and runs along +z with unit length, so the hit distance equals the z of
    // the surface that was struck.
    static const Ray kForward;
};
const Ray PhysicsRaycastTest::kForward{Vector3::Zero(), Vector3::Forward()};

TEST_F(PhysicsRaycastTest, NearestOfTwoBoxesWhicheverWasMadeFirst) {
    // Building the pair in both orders shows that the answer depends on distance and not on
    // creation order.
    for (bool nearFirst : {true, false}) {
        BoxCollider* a = nullptr;
        BoxCollider* b = nullptr;
        if (nearFirst) {
            a = MakeBox("near", {0, 0, 5});
            b = MakeBox("far", {0, 0, 10});
        } else {
            b = MakeBox("far", {0, 0, 10});
            a = MakeBox("near", {0, 0, 5});
        }
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast(kForward, hit));
        EXPECT_EQ(hit.collider, a);
        EXPECT_EQ(hit.GetGameObject(), a->GetGameObject());
        EXPECT_EQ(hit.GetTransform(), a->GetTransform());
        // The near box is centred at z = 5 with half size 0.5, so its front face lies at 4.5, and
        // the normal points back towards the ray's origin.
        EXPECT_FLOAT_EQ(hit.distance, 4.5f);
        EXPECT_TRUE(Near(hit.point, {0, 0, 4.5f}));
        EXPECT_TRUE(Near(hit.normal, {0, 0, -1}));
        // The helper adds no rigidbody, so the hit must report null here.
        EXPECT_EQ(hit.rigidbody, nullptr);
        // Within a short reach, nothing.
        EXPECT_FALSE(Physics::Raycast(kForward, 4.4f));
        // From between them, backwards: the near box's far face.
        ASSERT_TRUE(Physics::Raycast({0, 0, 7}, {0, 0, -1}, hit));
        // The ray starts at z = 7 and meets the face at z = 5.5, so the normal is now +z. The far
        // box is behind this origin and must not count.
        EXPECT_EQ(hit.collider, a);
        EXPECT_TRUE(Near(hit.normal, {0, 0, 1}));
        // Both objects must go before the second pass, or its boxes would coincide with leftovers
        // and the pointer comparison could meet the wrong collider.
        engine::Object::DestroyImmediate(a->GetGameObject());
        engine::Object::DestroyImmediate(b->GetGameObject());
    }
}

TEST_F(PhysicsRaycastTest, RaycastAllIsSortedByDistance) {
    // Created out of distance order on purpose (30, 10, 20), so that creation order cannot pass
    // for sorted order.
    BoxCollider* b3 = MakeBox("3", {0, 0, 30});
    SphereCollider* s1 = MakeSphere("1", {0, 0, 10}, 1.0f);
    BoxCollider* b2 = MakeBox("2", {0, 0, 20});
    // Spans x from 4.5 to 5.5, so the ray along x = 0 passes it by and only three hits remain.
    MakeBox("off the ray", {5, 0, 15});
    const std::vector<RaycastHit> hits = Physics::RaycastAll(kForward);
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_EQ(hits[0].collider, s1);
    EXPECT_EQ(hits[1].collider, b2);
    EXPECT_EQ(hits[2].collider, b3);
    EXPECT_FLOAT_EQ(hits[0].distance, 9.0f);
    EXPECT_FLOAT_EQ(hits[1].distance, 19.5f);
    EXPECT_FLOAT_EQ(hits[2].distance, 29.5f);

    std::vector<RaycastHit> buffer;
    // A reach of 25 keeps the hits at 9 and 19.5 and drops the one at 29.5.
    EXPECT_EQ(Physics::RaycastNonAlloc(kForward, buffer, 25.0f), 2);
    EXPECT_EQ(buffer[1].collider, b2);
    // Starts beyond every collider. The buffer still holds two hits from the call before, so this
    // shows that a miss empties it and leaves no stale entries.
    EXPECT_EQ(Physics::RaycastNonAlloc(Ray({0, 0, 40}, {0, 0, 1}), buffer), 0);
    EXPECT_TRUE(buffer.empty());
}

// One ray and the hit it should give. The directions used are unit vectors, so distance is in
// world units.
struct OrientedCase {
    Vector3 origin;
    Vector3 direction;
    float distance;
    Vector3 point;
    Vector3 normal;
};

TEST_F(PhysicsRaycastTest, RotatedAndScaledBoxHitAtTheRightPointAndNormal) {
    // Scale (sqrt2, 1, sqrt2) then 45 degrees about y: the footprint in x/z is
    // the diamond |x| + |z - 10| <= 1, whatever way the rotation turns.
    const float r2 = std::sqrt(2.0f);
    // Each component of a unit normal lying at 45 degrees between two axes, since 0.5 + 0.5 = 1.
    const float h = std::sqrt(0.5f);
    BoxCollider* box = MakeBox("diamond", {0, 0, 10}, {0, 45, 0}, {r2, 1, r2});
    // In the first row x = 0.25 leaves |z - 10| <= 0.75, so the ray enters at z = 9.25. In the
    // third, z = 10.3 leaves |x| <= 0.7, so a start at x = -5 travels 4.3. The last comes from
    // above: 0.2 + 0.1 is within the diamond, and the top at y = 0.5 is 4.5 below the start.
    const OrientedCase cases[] = {
        {{0.25f, 0, 0}, {0, 0, 1}, 9.25f, {0.25f, 0, 9.25f}, {h, 0, -h}},
        {{-0.25f, 0.4f, 0}, {0, 0, 1}, 9.25f, {-0.25f, 0.4f, 9.25f}, {-h, 0, -h}},
        {{-5, 0, 10.3f}, {1, 0, 0}, 4.3f, {-0.7f, 0, 10.3f}, {-h, 0, h}},
        {{0.2f, 5, 10.1f}, {0, -1, 0}, 4.5f, {0.2f, 0.5f, 10.1f}, {0, 1, 0}},
    };
    for (const OrientedCase& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "origin (" << c.origin.x << ", " << c.origin.y << ", " << c.origin.z << ")");
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast(c.origin, c.direction, hit));
        EXPECT_EQ(hit.collider, box);
        EXPECT_NEAR(hit.distance, c.distance, 1e-4f);
        EXPECT_TRUE(Near(hit.point, c.point));
        EXPECT_TRUE(Near(hit.normal, c.normal));
    }
    // Just outside the diamond: a miss.
    EXPECT_FALSE(Physics::Raycast({1.01f, 0, 0}, {0, 0, 1}));
    // The box follows its parent too.
    GameObject* parent = GameObject::Create("parent");
    parent->GetTransform()->SetPosition({0, 100, 0});
    // Passing false keeps the local values, so the box moves up by the parent's 100 instead of
    // holding its world position.
    box->GetTransform()->SetParent(parent->GetTransform(), false);
    EXPECT_FALSE(Physics::Raycast({0.25f, 0, 0}, {0, 0, 1}));
    EXPECT_TRUE(Physics::Raycast({0.25f, 100, 0}, {0, 0, 1}));

    // The bounds are aligned to the world axes and enclose the turned box: the diamond's corners
    // reach 1 in x and z, while y keeps its half size of 0.5.
    const engine::Bounds b = box->GetBounds();
    EXPECT_TRUE(Near(b.center, {0, 100, 10}));
    EXPECT_TRUE(Near(b.extents, {1, 0.5f, 1}));
}

TEST_F(PhysicsRaycastTest, BoxUnderStretchedParentIsShearedWithNormalsStillPerpendicular) {
    // Unit box turned 45 degrees under a parent stretched 2x along x: the
    // footprint is |x| / 2 + |z - 10| <= sqrt(0.5), with sloped faces whose
    // normals are not the stretched face directions.
    GameObject* parent = GameObject::Create("parent");
    parent->GetTransform()->SetPosition({0, 0, 10});
    parent->GetTransform()->SetLocalScale({2, 1, 1});
    BoxCollider* box = MakeBox("sheared", {}, {}, Vector3::One());
    box->GetTransform()->SetParent(parent->GetTransform(), false);
    // The turn is set locally under the parent, so it is applied before the parent's stretch. That
    // order is what shears the box.
    box->GetTransform()->SetLocalEulerAngles({0, 45, 0});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0.5f, 0, 0}, {0, 0, 1}, hit));
    // At x = 0.5 the footprint leaves |z - 10| <= 0.7071 - 0.25 = 0.4571, so the ray enters at
    // about 9.5429.
    EXPECT_NEAR(hit.distance, 10.0f - (std::sqrt(0.5f) - 0.25f), 1e-4f);
    // The slope of |x| / 2 + |z - 10| gives (0.5, 0, -1). Stretching the unscaled normal (1, 0,
    // -1) like a direction would give (2, 0, -1), which is not perpendicular to the face.
    EXPECT_TRUE(Near(hit.normal, Vector3(0.5f, 0, -1).Normalized()));
    EXPECT_TRUE(Near(box->GetBounds().extents, {std::sqrt(2.0f), 0.5f, std::sqrt(0.5f)}));
}

TEST_F(PhysicsRaycastTest, LayerMaskFiltersByObjectLayer) {
    BoxCollider* box = MakeBox("box", {0, 0, 5});
    struct Case {
        int layer;
        int mask;
        bool hit;
    };
    // Bit n of the mask admits layer n. Layer 31 uses the sign bit of the int, so these rows also
    // catch a mask test that treats negative values wrongly. An empty mask hits nothing.
    const Case cases[] = {
        {0, Physics::DefaultRaycastLayers, true},
        {8, 1 << 8, true},
        {8, ~(1 << 8), false},
        {2, Physics::DefaultRaycastLayers, false},  // "Ignore Raycast"
        {2, Physics::AllLayers, true},
        {31, Physics::AllLayers, true},
        {31, 0, false},
    };
    for (const Case& c : cases) {
        box->GetGameObject()->SetLayer(c.layer);
        EXPECT_EQ(Physics::Raycast(kForward, Physics::kInfinity, c.mask), c.hit) << "layer " << c.layer;
        EXPECT_EQ(Physics::RaycastAll(kForward, Physics::kInfinity, c.mask).size(), c.hit ? 1u : 0u);
    }
}

TEST_F(PhysicsRaycastTest, OnlyEnabledCollidersOnActiveObjectsAreHit) {
    BoxCollider* front = MakeBox("front", {0, 0, 5});
    BoxCollider* back = MakeBox("back", {0, 0, 10});
    RaycastHit hit;
    // Casts afresh on each call, and reads hit.collider only when the cast succeeded, because hit
    // may hold an earlier result.
    auto hitName = [&]() -> std::string {
        return Physics::Raycast(kForward, hit) ? hit.collider->GetName() : std::string("none");
    };
    EXPECT_EQ(hitName(), "front");
    front->SetEnabled(false);
    EXPECT_EQ(hitName(), "back");
    front->SetEnabled(true);
    // With both objects inactive the ray finds nothing, though both components are still enabled;
    // reactivating each object brings its collider back.
    back->GetGameObject()->SetActive(false);
    front->GetGameObject()->SetActive(false);
    EXPECT_EQ(hitName(), "none");
    back->GetGameObject()->SetActive(true);
    EXPECT_EQ(hitName(), "back");
    front->GetGameObject()->SetActive(true);
    EXPECT_EQ(hitName(), "front");

    // A clone is its own entry; destroying the original leaves the clone.
    GameObject* clone = GameObject::Instantiate(front->GetGameObject());
    clone->GetTransform()->SetPosition({0, 0, 2});
    // Front, back and the clone. The clone at z = 2 is now the nearest.
    EXPECT_EQ(Physics::EnabledColliders().size(), 3u);
    EXPECT_EQ(hitName(), "front(Clone)");
    engine::Object::DestroyImmediate(clone);
    // Destroys only the collider component, unlike the line above, which destroys a whole object.
    // Back is then the single collider still listed.
    engine::Object::DestroyImmediate(front);
    EXPECT_EQ(hitName(), "back");
    EXPECT_EQ(Physics::EnabledColliders().size(), 1u);
}

TEST_F(PhysicsRaycastTest, TriggersAreHitUnlessQueriesSkipThem) {
    BoxCollider* trigger = MakeBox("trigger", {0, 0, 5});
    trigger->SetTrigger(true);
    MakeBox("solid", {0, 0, 10});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(kForward, hit));
    EXPECT_EQ(hit.collider, trigger);
    // This setting belongs to Physics as a whole, not to a collider or a single query, so it stays
    // off until the reset below restores it to true.
    Physics::SetQueriesHitTriggers(false);
    ASSERT_TRUE(Physics::Raycast(kForward, hit));
    EXPECT_EQ(hit.GetGameObject()->GetName(), "solid");
    EXPECT_EQ(Physics::RaycastAll(kForward).size(), 1u);
    engine::Player::ResetAll();
    EXPECT_TRUE(Physics::QueriesHitTriggers());
}

TEST_F(PhysicsRaycastTest, SphereHitDistanceUsesLargestScale) {
    // The radius takes the largest scale by absolute value, 0.5 * |-3| = 1.5, so a negative axis
    // still counts.
    SphereCollider* s = MakeSphere("ball", {0, 0, 10}, 0.5f, {1, -3, 2});  // world radius 1.5
    s->SetCenter({0, 0, 1});                                               // local: scaled by 2 -> z = 12
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(kForward, hit));
    EXPECT_FLOAT_EQ(hit.distance, 10.5f);
    EXPECT_TRUE(Near(hit.normal, {0, 0, -1}));
    // Off-axis: enters where x^2 + (z-12)^2 = 1.5^2 at x = 0.9 -> z = 12 - 1.2.
    ASSERT_TRUE(Physics::Raycast({0.9f, 0, 0}, {0, 0, 1}, hit));
    EXPECT_NEAR(hit.distance, 10.8f, 1e-4f);
    // The offset from the centre at entry, (0.9, 0, -1.2), divided by the radius 1.5.
    EXPECT_TRUE(Near(hit.normal, {0.6f, 0, -0.8f}));
    EXPECT_FALSE(Physics::Raycast({1.6f, 0, 0}, {0, 0, 1}));
    EXPECT_FALSE(Physics::Raycast(kForward, 10.4f));
    EXPECT_FALSE(Physics::Raycast({0, 0, 20}, {0, 0, 1}));  // behind the origin
    EXPECT_FALSE(Physics::Raycast({0, 0, 12}, {0, 0, 1}));  // from inside
    EXPECT_TRUE(Near(s->GetBounds().extents, {1.5f, 1.5f, 1.5f}));
}

TEST_F(PhysicsRaycastTest, DegenerateInputsNeverHit) {
    MakeBox("box", {0, 0, 5});
    MakeBox("flat", {0, 0, 8}, {}, {0, 0, 0});
    EXPECT_FALSE(Physics::Raycast(Vector3::Zero(), Vector3::Zero()));
    EXPECT_FALSE(Physics::Raycast(kForward, -1.0f));
    // Every ordered comparison with NaN is false, so a check that only rejects hits beyond the
    // limit would let this one through.
    EXPECT_FALSE(Physics::Raycast(kForward, std::nanf("")));
    EXPECT_FALSE(Physics::Raycast({0, 0, 5}, {0, 0, 1}));  // inside the box; the flat one cannot be hit
}

TEST_F(PhysicsRaycastTest, FieldsSetFromJson) {
    const engine::TypeInfo* box = engine::TypeRegistry::Find("BoxCollider");
    const engine::TypeInfo* sphere = engine::TypeRegistry::Find("SphereCollider");
    ASSERT_NE(box, nullptr);
    ASSERT_NE(sphere, nullptr);
    BoxCollider* b = GameObject::Create("b")->AddComponent<BoxCollider>();
    box->FindField("center")->set(b, nlohmann::json{1, 2, 3});
    // The negative component comes back as 4, so a size set this way reads as positive.
    box->FindField("size")->set(b, nlohmann::json{2, -4, 6});
    box->FindField("isTrigger")->set(b, true);
    EXPECT_TRUE(Near(b->GetCenter(), {1, 2, 3}));
    EXPECT_TRUE(Near(b->GetSize(), {2, 4, 6}));
    EXPECT_TRUE(b->IsTrigger());

    SphereCollider* s = GameObject::Create("s")->AddComponent<SphereCollider>();
    sphere->FindField("center")->set(s, nlohmann::json{0, 1, 0});
    sphere->FindField("radius")->set(s, 2.5);
    // A value of the wrong type leaves the earlier 2.5 in place, as the radius check below
    // confirms.
    sphere->FindField("radius")->set(s, "big");  // ignored
    sphere->FindField("isTrigger")->set(s, true);
    EXPECT_FLOAT_EQ(s->GetRadius(), 2.5f);
    EXPECT_TRUE(Near(s->GetCenter(), {0, 1, 0}));
    EXPECT_TRUE(s->IsTrigger());
}

}  // namespace
