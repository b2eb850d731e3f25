/*
 * Drives the physics one fixed step at a time and checks which contact messages scripts hear, then
 * how bodies integrate forces and velocity. ContactLog turns each message into a string, so the
 * tests compare whole message sequences. A contact needs overlapping shapes, a body on at least
 * one side and a layer pair that is not ignored; whether a trigger is involved decides between
 * trigger and collision messages. Moves, reparenting and setting changes made between steps show
 * up in the messages of the next step. Layer pairs are global state, so the fixture resets them
 * around each test.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Script.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/runtime/Player.h"
#include "engine/runtime/Debug.h"
#include "engine/runtime/Time.h"
#include "engine/scene/Layers.h"
#include "fixtures/EngineTest.h"
#include "tests/engine/math/test_util.h"
#include "tests/engine/scene/test_util.h"

using engine::BoxCollider;
using engine::Collider;
using engine::ForceMode;
using engine::GameObject;
using engine::Physics;
using engine::Rigidbody;
using engine::SphereCollider;
using engine::Vector3;
using engine::testing::Near;

namespace {

// Records every trigger contact it hears as "Enter:name", "Stay:name",
// "Exit:name", and every collision contact the same way in `collisions`.
class ContactLog : public engine::Script {
    ENGINE_TYPE(ContactLog, engine::Script)
public:
    // Trigger messages only, in the order received; collision messages are kept apart so that a
    // test can prove one kind was sent without the other.
    std::vector<std::string> log;
    std::vector<std::string> collisions;
    // When set, the first side to hear an enter destroys the other object while messages are still
    // being delivered.
    bool destroyOtherOnEnter = false;
    void OnCollisionEnter(const engine::Collision& c) override { collisions.push_back("Enter:" + Describe(c)); }
    void OnCollisionStay(const engine::Collision& c) override { collisions.push_back("Stay:" + Describe(c)); }
    void OnCollisionExit(const engine::Collision& c) override { collisions.push_back("Exit:" + Describe(c)); }
    // The other collider's name; checks that the report's parts agree.
    static std::string Describe(const engine::Collision& c) {
        // The collider is the source of truth: object, transform and body in the report must all
        // be the ones it gives. The body may be null on both sides, as for a static wall.
        EXPECT_EQ(c.gameObject, c.collider->GetGameObject());
        EXPECT_EQ(c.transform, c.collider->GetTransform());
        EXPECT_EQ(c.rigidbody, c.collider->GetAttachedRigidbody());
        return c.collider->GetName();
    }
    void OnTriggerEnter(Collider* other) override {
        // The name is read before the next line can destroy the object that owns it.
        log.push_back("Enter:" + other->GetName());
        if (destroyOtherOnEnter) engine::Object::DestroyImmediate(other->GetGameObject());
    }
    void OnTriggerStay(Collider* other) override { log.push_back("Stay:" + other->GetName()); }
    void OnTriggerExit(Collider* other) override { log.push_back("Exit:" + other->GetName()); }
    // Counts exact matches, so "Enter:b" does not count "Enter:box".
    int Count(const std::string& entry) const {
        int n = 0;
        for (const auto& e : log) n += e == entry;
        return n;
    }
};
ENGINE_IMPLEMENT_TYPE_EMPTY(ContactLog)

class PhysicsContactsTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Done after the base set-up, and again before the base tear-down, so that ignored pairs
        // neither reach this test from an earlier one nor leak into the next.
        Physics::ResetLayerCollisions();
    }
    void TearDown() override {
        Physics::ResetLayerCollisions();
        EngineTest::TearDown();
    }

    // One frame that holds exactly one fixed step.
    static void Step() { engine::Player::Step(engine::Time::FixedDeltaTime()); }

    // Builds a box of unit size, so two unrotated boxes overlap along an axis when their centres
    // are less than 1 apart. It adds no body; without one on either side the pair makes no
    // contact.
    static BoxCollider* Box(const char* name, const Vector3& pos, bool trigger, engine::Transform* parent = nullptr) {
        GameObject* go = GameObject::Create(name, parent);
        go->GetTransform()->SetPosition(pos);
        BoxCollider* b = go->AddComponent<BoxCollider>();
        b->SetTrigger(trigger);
        return b;
    }
    // A kinematic body lets a collider take part in contacts while gravity and forces leave it
    // where the test put it.
    static Rigidbody* KinematicBody(GameObject* go) {
        Rigidbody* rb = go->AddComponent<Rigidbody>();
        rb->SetKinematic(true);
        return rb;
    }
};

TEST_F(PhysicsContactsTest, EnterOnceThenStayEveryStepThenExit) {
    BoxCollider* mover = Box("mover", {0, 0, -5}, true);
    KinematicBody(mover->GetGameObject());
    auto* moverLog = mover->GetGameObject()->AddComponent<ContactLog>();
    BoxCollider* wall = Box("wall", {0, 0, 0}, false);
    auto* wallLog = wall->GetGameObject()->AddComponent<ContactLog>();

    Step();
    // Five units apart, so the first step must find nothing.
    EXPECT_TRUE(moverLog->log.empty());
    mover->GetTransform()->SetPosition({0, 0, -0.5f});
    Step();
    Step();
    Step();
    // Three steps give one enter and two stays: the step that begins a contact sends no stay for
    // it.
    EXPECT_EQ(moverLog->log, (std::vector<std::string>{"Enter:wall", "Stay:wall", "Stay:wall"}));
    // The wall has no body of its own, yet hears the same sequence, because one body in the pair
    // is enough.
    EXPECT_EQ(wallLog->log, (std::vector<std::string>{"Enter:mover", "Stay:mover", "Stay:mover"}));
    mover->GetTransform()->SetPosition({0, 0, 5});
    Step();
    // The second step shows that the exit is sent once and not repeated while the two stay apart.
    Step();
    EXPECT_EQ(moverLog->log.back(), "Exit:wall");
    EXPECT_EQ(moverLog->Count("Exit:wall"), 1);
    EXPECT_EQ(wallLog->Count("Exit:mover"), 1);
    // Coming back is a new contact.
    mover->GetTransform()->SetPosition({0, 0, 0.9f});
    Step();
    EXPECT_EQ(moverLog->Count("Enter:wall"), 2);
}

TEST_F(PhysicsContactsTest, StaysFollowPhysicsStepsNotFrames) {
    BoxCollider* a = Box("a", {0, 0, 0}, true);
    KinematicBody(a->GetGameObject());
    auto* log = a->GetGameObject()->AddComponent<ContactLog>();
    Box("b", {0.5f, 0, 0}, true);
    // 0.1 s in one frame is five fixed steps: one enter, four stays.
    engine::Player::Step(0.1f);
    EXPECT_EQ(log->Count("Enter:b"), 1);
    // Stays are sent per fixed step, so a slow frame delivers several of them.
    EXPECT_EQ(log->Count("Stay:b"), 4);
}

TEST_F(PhysicsContactsTest, ColliderBelowABodyReportsToTheBodyAndItself) {
    GameObject* model = GameObject::Create("Horse");
    KinematicBody(model);
    auto* modelLog = model->AddComponent<ContactLog>();
    GameObject* bone = GameObject::Create("Bip001 Head", model->GetTransform());
    BoxCollider* boneBox = Box("HorseCollider_2", {0, 0, 0}, true, bone->GetTransform());
    auto* boneLog = boneBox->GetGameObject()->AddComponent<ContactLog>();
    // A second collider of the same body overlapping the first: never a contact.
    Box("HorseCollider_0", {0.2f, 0, 0}, true, model->GetTransform());
    Box("Coin_1", {0, 0.5f, 0}, true);

    // The attached body is found by walking up the parents, here from the box through the bone to
    // the model.
    EXPECT_EQ(boneBox->GetAttachedRigidbody(), model->GetComponent<Rigidbody>());
    // A body further down owns what lies below it: its collider is not the model's.
    GameObject* addition = GameObject::Create("Addition", model->GetTransform());
    Rigidbody* inner = KinematicBody(addition);
    BoxCollider* innerBox = Box("MagnetDistrict", {5, 5, 5}, true, addition->GetTransform());
    // The nearest body wins. This box is also far from the coin, so it adds nothing to the logs
    // compared below.
    EXPECT_EQ(innerBox->GetAttachedRigidbody(), inner);
    Step();
    // The body's object hears one enter for each of its colliders that touches the coin: the one
    // on the bone and the one directly below the model.
    EXPECT_EQ(modelLog->log, (std::vector<std::string>{"Enter:Coin_1", "Enter:Coin_1"}));
    // A script on a collider's own object hears only that collider's contacts, so it gets one
    // enter.
    EXPECT_EQ(boneLog->log, (std::vector<std::string>{"Enter:Coin_1"}));
}

TEST_F(PhysicsContactsTest, PairsThatMakeNoContact) {
    struct Case {
        const char* what;
        bool triggerA, triggerB, bodyA, bodyB;
    };
    // Each case removes one condition. In the first, both boxes have bodies but neither is a
    // trigger, so no trigger message is sent. In the second, both are triggers but neither has a
    // body.
    const Case cases[] = {
        {"no trigger", false, false, true, true},
        {"no body", true, true, false, false},
    };
    for (const Case& c : cases) {
        // Clears the objects of the previous case, whose boxes stand in the same place and would
        // otherwise touch the new ones.
        engine::Player::ResetAll();
        BoxCollider* a = Box("a", {0, 0, 0}, c.triggerA);
        BoxCollider* b = Box("b", {0.5f, 0, 0}, c.triggerB);
        if (c.bodyA) KinematicBody(a->GetGameObject());
        if (c.bodyB) KinematicBody(b->GetGameObject());
        auto* log = a->GetGameObject()->AddComponent<ContactLog>();
        Step();
        EXPECT_TRUE(log->log.empty()) << c.what;
    }
}

TEST_F(PhysicsContactsTest, DisabledScriptStillHearsContacts) {
    BoxCollider* a = Box("a", {0, 0, 0}, true);
    KinematicBody(a->GetGameObject());
    auto* log = a->GetGameObject()->AddComponent<ContactLog>();
    // Disabling a script does not silence it: contact messages are delivered all the same.
    log->SetEnabled(false);
    Box("b", {0.5f, 0, 0}, false);
    Step();
    EXPECT_EQ(log->Count("Enter:b"), 1);
}

TEST_F(PhysicsContactsTest, EveryScriptOfACrowdedObjectHearsItsContacts) {
    BoxCollider* a = Box("a", {0, 0, 0}, true);
    KinematicBody(a->GetGameObject());
    std::vector<ContactLog*> logs;
    // Six scripts on one object, so delivery has to cope with a longer list of receivers than the
    // usual one or two.
    for (int i = 0; i < 6; ++i) logs.push_back(a->GetGameObject()->AddComponent<ContactLog>());
    Box("b", {0.5f, 0, 0}, false);
    Step();
    for (ContactLog* log : logs) EXPECT_EQ(log->log, std::vector<std::string>{"Enter:b"});
    // One gone: the others still hear, none twice.
    engine::Object::DestroyImmediate(logs[1]);
    Step();
    // Index 1 is skipped because that script has been destroyed and its pointer must not be used.
    for (size_t i = 0; i < logs.size(); ++i) {
        if (i != 1) {
            EXPECT_EQ(logs[i]->Count("Stay:b"), 1) << i;
        }
    }
}

TEST_F(PhysicsContactsTest, ShapesAreTestedExactly) {
    // A unit cube turned 45 degrees about y, placed diagonally off another:
    // their bounds overlap at the corner, the shapes only once it is closer.
    BoxCollider* a = Box("a", {0, 0, 0}, true);
    BoxCollider* b = Box("b", {1.1f, 0, 1.1f}, true);
    b->GetTransform()->SetEulerAngles({0, 45, 0});
    // The turned cube reaches 0.707 along x, so its bounds start at 1.1 - 0.707 = 0.393, inside
    // the other cube's 0.5.
    EXPECT_TRUE(a->GetBounds().Intersects(b->GetBounds()));
    // Along the diagonal the centres are 1.556 apart, while the shapes reach only 0.707 + 0.5 =
    // 1.207. At 0.8 the distance falls to 1.131 and they overlap.
    EXPECT_FALSE(Physics::Overlap(*a, *b));
    b->GetTransform()->SetPosition({0.8f, 0, 0.8f});
    EXPECT_TRUE(Physics::Overlap(*a, *b));

    GameObject* s = GameObject::Create("s");
    auto* sphere = s->AddComponent<SphereCollider>();
    sphere->SetRadius(0.5f);
    // Near the cube's corner: the bounds touch, the sphere does not.
    s->GetTransform()->SetPosition({0.9f, 0.9f, 0});
    // The nearest point of the cube is its edge at (0.5, 0.5), 0.566 from the centre and so beyond
    // the radius of 0.5.
    EXPECT_FALSE(Physics::Overlap(*sphere, *a));
    s->GetTransform()->SetPosition({0.9f, 0, 0});
    // Straight out from the face the gap is 0.4, within the radius. The arguments are swapped
    // compared with the check above, so both orders of box and sphere are covered.
    EXPECT_TRUE(Physics::Overlap(*a, *sphere));

    // A box stretched four times along x and turned a quarter about y reaches
    // 2 along z and 0.5 along x: it touches the unit cube until x = 1.
    BoxCollider* bar = Box("bar", {0.99f, 0, 1.9f}, true);
    bar->GetTransform()->SetLocalScale({4, 1, 1});
    bar->GetTransform()->SetEulerAngles({0, 90, 0});
    // Along x the reach is 0.5 + 0.5 = 1, just over 0.99; along z it is 2 + 0.5 = 2.5, over 1.9.
    EXPECT_TRUE(Physics::Overlap(*a, *bar));
    bar->GetTransform()->SetPosition({1.01f, 0, 1.9f});
    EXPECT_FALSE(Physics::Overlap(*a, *bar));
    // Now x overlaps, but 2.6 along z exceeds the reach of 2.5. One separating axis is enough to
    // keep the shapes apart.
    bar->GetTransform()->SetPosition({0.5f, 0, 2.6f});
    EXPECT_FALSE(Physics::Overlap(*bar, *a));

    // A zero-scaled box is a point and breaks nothing.
    a->GetTransform()->SetLocalScale({0, 0, 0});
    s->GetTransform()->SetPosition({0.3f, 0, 0});
    // The point at the origin is 0.3 from the sphere's centre, so it lies inside.
    EXPECT_TRUE(Physics::Overlap(*a, *sphere));
}

TEST_F(PhysicsContactsTest, ReceiverDestroyingTheOtherSideIsSafe) {
    BoxCollider* a = Box("a", {0, 0, 0}, true);
    KinematicBody(a->GetGameObject());
    auto* log = a->GetGameObject()->AddComponent<ContactLog>();
    log->destroyOtherOnEnter = true;
    auto* other = Box("b", {0.5f, 0, 0}, true);
    auto* otherLog = other->GetGameObject()->AddComponent<ContactLog>();
    // A Ref can still be tested after its target is destroyed, which the raw pointer `otherLog`
    // does not allow.
    engine::Ref<ContactLog> otherRef(otherLog);
    Step();
    // A second step, to show that the destroyed side leaves neither a stay nor an exit behind.
    Step();
    EXPECT_EQ(log->log, (std::vector<std::string>{"Enter:b"}));
    EXPECT_FALSE(otherRef);
}

TEST_F(PhysicsContactsTest, NonFinitePositionTouchesNothing) {
    BoxCollider* a = Box("a", {0, 0, 0}, true);
    KinematicBody(a->GetGameObject());
    auto* log = a->GetGameObject()->AddComponent<ContactLog>();
    // Every ordered comparison with NaN is false, so an overlap test written as "not separated"
    // would report a touch. The valid box below must still be found among these.
    Box("nan", {NAN, 0, 0}, true);
    Box("inf", {0, INFINITY, 0}, true);
    Box("b", {0.5f, 0, 0}, true);
    Step();
    EXPECT_EQ(log->log, (std::vector<std::string>{"Enter:b"}));
}

TEST_F(PhysicsContactsTest, DisablingAColliderEndsItsContacts) {
    BoxCollider* a = Box("a", {0, 0, 0}, true);
    KinematicBody(a->GetGameObject());
    auto* log = a->GetGameObject()->AddComponent<ContactLog>();
    BoxCollider* b = Box("b", {0.5f, 0, 0}, true);
    Step();
    // The boxes still overlap in space; disabling alone must end the contact, with the exit sent
    // by the next step.
    b->SetEnabled(false);
    Step();
    EXPECT_EQ(log->log, (std::vector<std::string>{"Enter:b", "Exit:b"}));
}

TEST_F(PhysicsContactsTest, DynamicBodyFallsUnderGravity) {
    GameObject* go = GameObject::Create("ball");
    Rigidbody* rb = go->AddComponent<Rigidbody>();
    // Drag would slow the fall, and the expected speed is plain gravity times one second.
    rb->SetDrag(0);
    engine::Player::StepSeconds(1.0f, 0.02f);
    EXPECT_NEAR(rb->GetVelocity().y, -9.81f, 0.05f);
    // The exact fall is 4.905. Stepping at 0.02 s lands about 0.1 away from it, which the
    // tolerance allows for.
    EXPECT_NEAR(go->GetTransform()->GetPosition().y, -0.5f * 9.81f, 0.25f);
}

TEST_F(PhysicsContactsTest, ForceModes) {
    struct Case {
        ForceMode mode;
        float expectedVelocityX;  // after one 0.02 s step with mass 2 and force 10
    };
    // Force and Impulse are divided by the mass, Acceleration and VelocityChange are not. Force
    // and Acceleration are also scaled by the step time, so the four speeds are 0.1, 0.2, 5 and
    // 10.
    const Case cases[] = {
        {ForceMode::Force, 10.0f / 2.0f * 0.02f},
        {ForceMode::Acceleration, 10.0f * 0.02f},
        {ForceMode::Impulse, 10.0f / 2.0f},
        {ForceMode::VelocityChange, 10.0f},
    };
    for (const Case& c : cases) {
        engine::Player::ResetAll();
        GameObject* go = GameObject::Create("body");
        Rigidbody* rb = go->AddComponent<Rigidbody>();
        // Gravity is turned off so that the applied force is the one influence on the body.
        rb->SetUseGravity(false);
        rb->SetMass(2.0f);
        rb->AddForce({10, 0, 0}, c.mode);
        Step();
        EXPECT_NEAR(rb->GetVelocity().x, c.expectedVelocityX, 1e-4f) << static_cast<int>(c.mode);
        // Forces last one step only; velocity stays.
        Step();
        EXPECT_NEAR(rb->GetVelocity().x, c.expectedVelocityX, 1e-4f) << static_cast<int>(c.mode);
        // Both steps count at full speed, so each step must update the velocity before it moves
        // the body. For VelocityChange that is 2 * 0.02 * 10 = 0.4.
        EXPECT_NEAR(go->GetTransform()->GetPosition().x, 2 * 0.02f * c.expectedVelocityX, 1e-4f);
    }
}

TEST_F(PhysicsContactsTest, KinematicBodyMovesOnlyWhenTold) {
    GameObject* go = GameObject::Create("k");
    Rigidbody* rb = KinematicBody(go);
    // A kinematic body does not respond to forces, so even a direct velocity change leaves it in
    // place.
    rb->AddForce({100, 0, 0}, ForceMode::VelocityChange);
    rb->SetAngularVelocity({0, 3, 0});
    Step();
    EXPECT_TRUE(Near(go->GetTransform()->GetPosition(), Vector3::Zero()));
    // MovePosition only records the target; code that reads the position before the next step
    // still sees the old one.
    rb->MovePosition({1, 2, 3});
    EXPECT_TRUE(Near(go->GetTransform()->GetPosition(), Vector3::Zero()));  // applied in the step
    Step();
    EXPECT_TRUE(Near(go->GetTransform()->GetPosition(), Vector3(1, 2, 3)));
}

TEST_F(PhysicsContactsTest, AngularVelocityTurnsTheBody) {
    GameObject* go = GameObject::Create("spin");
    Rigidbody* rb = go->AddComponent<Rigidbody>();
    rb->SetUseGravity(false);
    // Angular drag would slow the turn; without it, half a turn per second for 0.5 s gives 90
    // degrees.
    rb->SetAngularDrag(0);
    rb->SetAngularVelocity({0, 3.14159265f, 0});  // half a turn per second
    engine::Player::StepSeconds(0.5f, 0.02f);
    EXPECT_NEAR(go->GetTransform()->GetEulerAngles().y, 90.0f, 0.5f);
    // Non-positive masses stay usable.
    rb->SetMass(0.0f);
    // A mass of 0 is replaced by some positive value, since impulses are divided by the mass.
    EXPECT_GT(rb->GetMass(), 0.0f);
}

// Two kinematic trigger boxes that overlap, each with a contact log.
struct TouchingPair {
    BoxCollider* a;
    BoxCollider* b;
    ContactLog* log;  // on a
};

class PhysicsLayerPairsTest : public PhysicsContactsTest {
protected:
    // Both boxes are overlapping triggers with bodies, so the layers alone decide whether they
    // touch. They are set before the first step, which means no contact can begin under the
    // default layer.
    static TouchingPair Pair(int layerA, int layerB) {
        BoxCollider* a = Box("a", {0, 0, 0}, true);
        KinematicBody(a->GetGameObject());
        a->GetGameObject()->SetLayer(layerA);
        BoxCollider* b = Box("b", {0.5f, 0, 0}, true);
        KinematicBody(b->GetGameObject());
        b->GetGameObject()->SetLayer(layerB);
        return {a, b, a->GetGameObject()->AddComponent<ContactLog>()};
    }
};

TEST_F(PhysicsLayerPairsTest, IgnoredPairsNeverTouch) {
    Physics::IgnoreLayerCollision(9, 9);
    Physics::IgnoreLayerCollision(10, 11);
    // Pairs have no direction: set as 10-11, read back as 11-10.
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(11, 10));
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(9, 10));
    struct Case {
        int layerA, layerB;
        bool touch;
    };
    // Ignoring 9-9 leaves 9-0 touching, and ignoring 10-11 leaves 10-10 touching, so an entry
    // affects just the pair it names.
    const Case cases[] = {
        {9, 9, false},  {10, 11, false}, {11, 10, false}, {9, 0, true},
        {10, 10, true}, {0, 0, true},    {40, 9, true},  // a layer outside 0..31 pairs with every layer
    };
    for (const Case& c : cases) {
        // Removes the objects but keeps the ignored pairs, which were set once before the loop.
        engine::Player::ResetAll();
        TouchingPair p = Pair(c.layerA, c.layerB);
        Step();
        EXPECT_EQ(p.log->Count("Enter:b"), c.touch ? 1 : 0) << c.layerA << "-" << c.layerB;
    }
    // Passing false as the last argument lets the pair touch again.
    Physics::IgnoreLayerCollision(9, 9, false);
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(9, 9));
}

TEST_F(PhysicsLayerPairsTest, ChangingALayerOrThePairsStartsAndEndsContacts) {
    Physics::IgnoreLayerCollision(9, 9);
    TouchingPair p = Pair(9, 9);
    Step();
    EXPECT_TRUE(p.log->log.empty());
    // The boxes never move in this test; just the layer change makes the pair eligible, and
    // changing it back ends the contact with a normal exit.
    p.b->GetGameObject()->SetLayer(0);
    Step();
    p.b->GetGameObject()->SetLayer(9);
    Step();
    EXPECT_EQ(p.log->log, (std::vector<std::string>{"Enter:b", "Exit:b"}));
    Physics::IgnoreLayerCollision(9, 9, false);
    Step();
    // Allowing the pair again starts a new contact with its own enter, not a stay of the earlier
    // one.
    EXPECT_EQ(p.log->Count("Enter:b"), 2);
}

TEST_F(PhysicsLayerPairsTest, ReadsThePairsFromAFile) {
    // Layer names are shared state too, so they are reset here and again at the end; otherwise
    // "Runner" would remain known to later tests.
    engine::Layers::ResetToBuiltIn();
    ASSERT_TRUE(engine::Layers::SetLayerName(9, "Runner"));
    scenetest::TempData data;
    // The first two entries are usable and may mix names and numbers. The other four are not: an
    // unknown name, a single layer, a plain string, and layer 99, which is out of range.
    data.Write("pairs.json", R"({"ignore": [["Runner", "Runner"], [9, 4], ["Nobody", 9], [9], "x", [0, 99]]})");
    // Cleared so that the count below covers only what the load reports.
    engine::Debug::ClearCapture();
    // The load returns false if any entry is unusable, but the valid pairs still take effect, as
    // the checks below show.
    EXPECT_FALSE(Physics::LoadLayerCollisionFile(data.Path() / "pairs.json"));
    EXPECT_EQ(engine::Debug::Captured().size(), 4u);  // one line per unusable pair
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(9, 9));
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(4, 9));
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(0, 9));

    // A file replaces what was set before; a missing one leaves every pair touching.
    data.Write("other.json", R"({"ignore": [[1, 2]]})");
    EXPECT_TRUE(Physics::LoadLayerCollisionFile(data.Path() / "other.json"));
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(9, 9));
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(2, 1));
    // An absent file counts as success: it means no pairs are ignored, and it also clears those
    // set earlier.
    EXPECT_TRUE(Physics::LoadLayerCollisionFile(data.Path() / "absent.json"));
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(1, 2));

    // Valid JSON, but the pairs are not under an "ignore" key of an object, so the load fails.
    data.Write("bad.json", R"([["Runner", "Runner"]])");
    EXPECT_FALSE(Physics::LoadLayerCollisionFile(data.Path() / "bad.json"));
    engine::Layers::ResetToBuiltIn();
}

// The body and the receivers a collider keeps follow changes of the
// hierarchy and of the components above it.
TEST_F(PhysicsContactsTest, BodyAndReceiversFollowTheHierarchy) {
    Box("coin", {0, 0, 0}, true);
    BoxCollider* part = Box("part", {0.5f, 0, 0}, true);
    // Asking now, before a parent exists, matters: the answer must change later and not stick at
    // null.
    EXPECT_EQ(part->GetAttachedRigidbody(), nullptr);
    Step();  // no body: no contact

    GameObject* model = GameObject::Create("model");
    Rigidbody* body = KinematicBody(model);
    part->GetTransform()->SetParent(model->GetTransform(), true);
    EXPECT_EQ(part->GetAttachedRigidbody(), body);
    // The contact begins in this step, before the model has a script to hear its enter.
    Step();
    auto* modelLog = model->AddComponent<ContactLog>();  // joins a contact that is on
    Step();
    // The late script hears just a stay, because an enter is not repeated for receivers that join
    // a running contact.
    EXPECT_EQ(modelLog->log, (std::vector<std::string>{"Stay:coin"}));

    // A body added between the two owns the collider from then on.
    GameObject* bone = GameObject::Create("bone", model->GetTransform());
    part->GetTransform()->SetParent(bone->GetTransform(), true);
    EXPECT_EQ(part->GetAttachedRigidbody(), body);
    Rigidbody* inner = KinematicBody(bone);
    // No step has run since the body was added, so the lookup itself must notice the change.
    EXPECT_EQ(part->GetAttachedRigidbody(), inner);
    Step();
    EXPECT_EQ(modelLog->log.size(), 1u) << "the model's body no longer owns the part";

    // Moved out from under both bodies and back.
    GameObject* loose = GameObject::Create("loose");
    // Creating an unrelated object must not disturb the answer.
    EXPECT_EQ(part->GetAttachedRigidbody(), inner);
    part->GetTransform()->SetParent(loose->GetTransform(), true);
    EXPECT_EQ(part->GetAttachedRigidbody(), nullptr);
    part->GetTransform()->SetParent(bone->GetTransform(), true);
    EXPECT_EQ(part->GetAttachedRigidbody(), inner);

    // Without any body the contact ends, its exit heard by the part's script.
    auto* partLog = part->GetGameObject()->AddComponent<ContactLog>();
    engine::Object::DestroyImmediate(inner);
    // With the inner body gone, the next one up the parents takes over at once.
    EXPECT_EQ(part->GetAttachedRigidbody(), body);
    engine::Object::DestroyImmediate(body);
    EXPECT_EQ(part->GetAttachedRigidbody(), nullptr);
    // No step ran between the changes above, so the physics sees just their final state: a pair
    // without a body, whose contact therefore ends.
    Step();
    EXPECT_EQ(partLog->log, (std::vector<std::string>{"Exit:coin"}));
    Step();
    // The exit is not sent again.
    EXPECT_EQ(partLog->log.size(), 1u);
}

}  // namespace

// Collision contacts: two colliders of which neither is a trigger.
TEST_F(PhysicsContactsTest, CollisionEnterStayExitWithOneOrTwoBodies) {
    struct Case {
        const char* what;
        bool bodyA, bodyB;
        bool dynamicB;  // a body that integrates (without gravity)
    };
    // A body on either side is enough, whichever one moves. The third case makes b dynamic, to
    // show that the messages do not depend on both bodies being kinematic.
    const Case cases[] = {
        {"kinematic mover, static wall", true, false, false},
        {"static mover, kinematic wall", false, true, false},
        {"both bodies", true, true, true},
    };
    for (const Case& c : cases) {
        engine::Player::ResetAll();
        BoxCollider* a = Box("a", {0, 0, -5}, false);
        BoxCollider* b = Box("b", {0, 0, 0}, false);
        if (c.bodyA) KinematicBody(a->GetGameObject());
        if (c.bodyB) {
            Rigidbody* rb = KinematicBody(b->GetGameObject());
            // The helper always starts out kinematic, so this switches it for the dynamic case.
            // Gravity goes off as well, or b would fall away from the place checked below.
            rb->SetKinematic(!c.dynamicB);
            rb->SetUseGravity(false);
        }
        auto* logA = a->GetGameObject()->AddComponent<ContactLog>();
        auto* logB = b->GetGameObject()->AddComponent<ContactLog>();
        // Run while the boxes are five units apart, so the enter belongs to the move that follows.
        Step();
        a->GetTransform()->SetPosition({0, 0, -0.5f});
        Step();
        Step();
        // No response: the overlapping boxes stay where they were put.
        EXPECT_TRUE(Near(a->GetTransform()->GetPosition(), Vector3(0, 0, -0.5f))) << c.what;
        EXPECT_TRUE(Near(b->GetTransform()->GetPosition(), Vector3(0, 0, 0))) << c.what;
        a->GetTransform()->SetPosition({0, 0, 5});
        Step();
        Step();
        // Five steps in all: apart, enter, stay, exit, and a last one that adds nothing.
        EXPECT_EQ(logA->collisions, (std::vector<std::string>{"Enter:b", "Stay:b", "Exit:b"})) << c.what;
        EXPECT_EQ(logB->collisions, (std::vector<std::string>{"Enter:a", "Stay:a", "Exit:a"})) << c.what;
        EXPECT_TRUE(logA->log.empty() && logB->log.empty()) << c.what;  // no trigger messages
    }
}

TEST_F(PhysicsContactsTest, TriggerPairsAndCollisionPairsSendOnlyTheirOwnMessages) {
    BoxCollider* a = Box("a", {0, 0, 0}, false);
    KinematicBody(a->GetGameObject());
    auto* log = a->GetGameObject()->AddComponent<ContactLog>();
    BoxCollider* trigger = Box("trigger", {0.5f, 0, 0}, true);
    // It overlaps a but not the trigger, whose centre is a full unit away, so each of the two
    // contacts stands on its own.
    Box("solid", {-0.5f, 0, 0}, false);
    Box("far", {9, 0, 0}, false);
    Step();
    EXPECT_EQ(log->log, (std::vector<std::string>{"Enter:trigger"}));
    EXPECT_EQ(log->collisions, (std::vector<std::string>{"Enter:solid"}));
    // A pair that stops being a trigger pair ends that contact and begins a collision.
    trigger->SetTrigger(false);
    Step();
    // The trigger contact ends with its own exit, although the boxes never moved apart.
    EXPECT_EQ(log->log, (std::vector<std::string>{"Enter:trigger", "Exit:trigger"}));
    // In this step the enter of the new collision is delivered before the stay of the one already
    // running, and the order is part of the check.
    EXPECT_EQ(log->collisions, (std::vector<std::string>{"Enter:solid", "Enter:trigger", "Stay:solid"}));
}

TEST_F(PhysicsContactsTest, CollisionWithADestroyedObjectIsDropped) {
    BoxCollider* a = Box("a", {0, 0, 0}, false);
    KinematicBody(a->GetGameObject());
    auto* log = a->GetGameObject()->AddComponent<ContactLog>();
    BoxCollider* b = Box("b", {0.5f, 0, 0}, false);
    // Held as a Ref because b's object is destroyed below and the test then asks whether the
    // script is gone.
    engine::Ref<ContactLog> bLog(b->GetGameObject()->AddComponent<ContactLog>());
    BoxCollider* c = Box("c", {-0.5f, 0, 0}, false);
    Step();
    engine::Object::DestroyImmediate(b->GetGameObject());
    Step();
    Step();
    // b vanishes without an exit, since its collider no longer exists to be reported, while the
    // contact with c goes on: one enter and a stay for each of the two later steps.
    EXPECT_EQ(log->collisions, (std::vector<std::string>{"Enter:b", "Enter:c", "Stay:c", "Stay:c"}));
    EXPECT_FALSE(bLog);
    // The receiver's own object goes: the other side hears no exit from it either.
    auto* cLog = c->GetGameObject()->AddComponent<ContactLog>();
    Step();
    engine::Object::DestroyImmediate(a->GetGameObject());
    Step();
    Step();
    // c's script joined while the contact was on, so it heard one stay; after a's destruction two
    // more steps bring nothing.
    EXPECT_EQ(cLog->collisions, (std::vector<std::string>{"Stay:a"}));
}

TEST_F(PhysicsContactsTest, CollisionsRespectIgnoredLayerPairs) {
    // Collision pairs obey the same layer table as trigger pairs.
    Physics::IgnoreLayerCollision(9, 10);
    BoxCollider* a = Box("a", {0, 0, 0}, false);
    KinematicBody(a->GetGameObject());
    a->GetGameObject()->SetLayer(9);
    auto* log = a->GetGameObject()->AddComponent<ContactLog>();
    BoxCollider* b = Box("b", {0.5f, 0, 0}, false);
    b->GetGameObject()->SetLayer(10);
    Step();
    EXPECT_TRUE(log->collisions.empty());
    // With b on a layer that is not ignored, the overlap that was there from the start is reported
    // as a new contact.
    b->GetGameObject()->SetLayer(0);
    Step();
    EXPECT_EQ(log->collisions, (std::vector<std::string>{"Enter:b"}));
}
