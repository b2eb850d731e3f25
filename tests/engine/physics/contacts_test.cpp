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
#include "engine/runtime/Time.h"
#include "tests/engine/math/test_util.h"
#include "fixtures/EngineTest.h"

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

// Records every contact it hears as "Enter:name", "Stay:name", "Exit:name".
class ContactLog : public engine::Script {
    ENGINE_TYPE(ContactLog, engine::Script)
public:
    std::vector<std::string> log;
    bool destroyOtherOnEnter = false;
    void OnTriggerEnter(Collider* other) override {
        log.push_back("Enter:" + other->GetName());
        if (destroyOtherOnEnter) engine::Object::DestroyImmediate(other->GetGameObject());
    }
    void OnTriggerStay(Collider* other) override { log.push_back("Stay:" + other->GetName()); }
    void OnTriggerExit(Collider* other) override { log.push_back("Exit:" + other->GetName()); }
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
    }

    // One frame that holds exactly one fixed step.
    static void Step() { engine::Player::Step(engine::Time::FixedDeltaTime()); }

    static BoxCollider* Box(const char* name, const Vector3& pos, bool trigger, engine::Transform* parent = nullptr) {
        GameObject* go = GameObject::Create(name, parent);
        go->GetTransform()->SetPosition(pos);
        BoxCollider* b = go->AddComponent<BoxCollider>();
        b->SetTrigger(trigger);
        return b;
    }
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
    EXPECT_TRUE(moverLog->log.empty());
    mover->GetTransform()->SetPosition({0, 0, -0.5f});
    Step();
    Step();
    Step();
    EXPECT_EQ(moverLog->log, (std::vector<std::string>{"Enter:wall", "Stay:wall", "Stay:wall"}));
    EXPECT_EQ(wallLog->log, (std::vector<std::string>{"Enter:mover", "Stay:mover", "Stay:mover"}));
    mover->GetTransform()->SetPosition({0, 0, 5});
    Step();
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

    EXPECT_EQ(boneBox->GetAttachedRigidbody(), model->GetComponent<Rigidbody>());
    // A body further down owns what lies below it: its collider is not the model's.
    GameObject* addition = GameObject::Create("Addition", model->GetTransform());
    Rigidbody* inner = KinematicBody(addition);
    BoxCollider* innerBox = Box("MagnetDistrict", {5, 5, 5}, true, addition->GetTransform());
    EXPECT_EQ(innerBox->GetAttachedRigidbody(), inner);
    Step();
    EXPECT_EQ(modelLog->log, (std::vector<std::string>{"Enter:Coin_1", "Enter:Coin_1"}));
    EXPECT_EQ(boneLog->log, (std::vector<std::string>{"Enter:Coin_1"}));
}

TEST_F(PhysicsContactsTest, PairsThatMakeNoContact) {
    struct Case {
        const char* what;
        bool triggerA, triggerB, bodyA, bodyB;
    };
    const Case cases[] = {
        {"no trigger", false, false, true, true},
        {"no body", true, true, false, false},
    };
    for (const Case& c : cases) {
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
    log->SetEnabled(false);
    Box("b", {0.5f, 0, 0}, false);
    Step();
    EXPECT_EQ(log->Count("Enter:b"), 1);
}

TEST_F(PhysicsContactsTest, ShapesAreTestedExactly) {
    // A unit cube turned 45 degrees about y, placed diagonally off another:
    // their bounds overlap at the corner, the shapes only once it is closer.
    BoxCollider* a = Box("a", {0, 0, 0}, true);
    BoxCollider* b = Box("b", {1.1f, 0, 1.1f}, true);
    b->GetTransform()->SetEulerAngles({0, 45, 0});
    EXPECT_TRUE(a->GetBounds().Intersects(b->GetBounds()));
    EXPECT_FALSE(Physics::Overlap(*a, *b));
    b->GetTransform()->SetPosition({0.8f, 0, 0.8f});
    EXPECT_TRUE(Physics::Overlap(*a, *b));

    GameObject* s = GameObject::Create("s");
    auto* sphere = s->AddComponent<SphereCollider>();
    sphere->SetRadius(0.5f);
    // Near the cube's corner: the bounds touch, the sphere does not.
    s->GetTransform()->SetPosition({0.9f, 0.9f, 0});
    EXPECT_FALSE(Physics::Overlap(*sphere, *a));
    s->GetTransform()->SetPosition({0.9f, 0, 0});
    EXPECT_TRUE(Physics::Overlap(*a, *sphere));

    // A zero-scaled box is a point and breaks nothing.
    a->GetTransform()->SetLocalScale({0, 0, 0});
    s->GetTransform()->SetPosition({0.3f, 0, 0});
    EXPECT_TRUE(Physics::Overlap(*a, *sphere));
}

TEST_F(PhysicsContactsTest, ReceiverDestroyingTheOtherSideIsSafe) {
    BoxCollider* a = Box("a", {0, 0, 0}, true);
    KinematicBody(a->GetGameObject());
    auto* log = a->GetGameObject()->AddComponent<ContactLog>();
    log->destroyOtherOnEnter = true;
    auto* other = Box("b", {0.5f, 0, 0}, true);
    auto* otherLog = other->GetGameObject()->AddComponent<ContactLog>();
    engine::Ref<ContactLog> otherRef(otherLog);
    Step();
    Step();
    EXPECT_EQ(log->log, (std::vector<std::string>{"Enter:b"}));
    EXPECT_FALSE(otherRef);
}

TEST_F(PhysicsContactsTest, NonFinitePositionTouchesNothing) {
    BoxCollider* a = Box("a", {0, 0, 0}, true);
    KinematicBody(a->GetGameObject());
    auto* log = a->GetGameObject()->AddComponent<ContactLog>();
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
    b->SetEnabled(false);
    Step();
    EXPECT_EQ(log->log, (std::vector<std::string>{"Enter:b", "Exit:b"}));
}

TEST_F(PhysicsContactsTest, DynamicBodyFallsUnderGravity) {
    GameObject* go = GameObject::Create("ball");
    Rigidbody* rb = go->AddComponent<Rigidbody>();
    rb->SetDrag(0);
    engine::Player::StepSeconds(1.0f, 0.02f);
    EXPECT_NEAR(rb->GetVelocity().y, -9.81f, 0.05f);
    EXPECT_NEAR(go->GetTransform()->GetPosition().y, -0.5f * 9.81f, 0.25f);
}

TEST_F(PhysicsContactsTest, ForceModes) {
    struct Case {
        ForceMode mode;
        float expectedVelocityX;  // after one 0.02 s step with mass 2 and force 10
    };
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
        rb->SetUseGravity(false);
        rb->SetMass(2.0f);
        rb->AddForce({10, 0, 0}, c.mode);
        Step();
        EXPECT_NEAR(rb->GetVelocity().x, c.expectedVelocityX, 1e-4f) << static_cast<int>(c.mode);
        // Forces last one step only; velocity stays.
        Step();
        EXPECT_NEAR(rb->GetVelocity().x, c.expectedVelocityX, 1e-4f) << static_cast<int>(c.mode);
        EXPECT_NEAR(go->GetTransform()->GetPosition().x, 2 * 0.02f * c.expectedVelocityX, 1e-4f);
    }
}

TEST_F(PhysicsContactsTest, KinematicBodyMovesOnlyWhenTold) {
    GameObject* go = GameObject::Create("k");
    Rigidbody* rb = KinematicBody(go);
    rb->AddForce({100, 0, 0}, ForceMode::VelocityChange);
    rb->SetAngularVelocity({0, 3, 0});
    Step();
    EXPECT_TRUE(Near(go->GetTransform()->GetPosition(), Vector3::Zero()));
    rb->MovePosition({1, 2, 3});
    EXPECT_TRUE(Near(go->GetTransform()->GetPosition(), Vector3::Zero()));  // applied in the step
    Step();
    EXPECT_TRUE(Near(go->GetTransform()->GetPosition(), Vector3(1, 2, 3)));
}

TEST_F(PhysicsContactsTest, AngularVelocityTurnsTheBody) {
    GameObject* go = GameObject::Create("spin");
    Rigidbody* rb = go->AddComponent<Rigidbody>();
    rb->SetUseGravity(false);
    rb->SetAngularDrag(0);
    rb->SetAngularVelocity({0, 3.14159265f, 0});  // half a turn per second
    engine::Player::StepSeconds(0.5f, 0.02f);
    EXPECT_NEAR(go->GetTransform()->GetEulerAngles().y, 90.0f, 0.5f);
    // Non-positive masses stay usable.
    rb->SetMass(0.0f);
    EXPECT_GT(rb->GetMass(), 0.0f);
}

}  // namespace
