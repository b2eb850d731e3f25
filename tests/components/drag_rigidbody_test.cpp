// Rigid-body drag: the spring pull at the grab point, the values held while
// dragging and restored after, the anti-shake material, spin damping, event
// order, a second finger, and the force at a point it needs of the physics.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "components/physics/NVDragRigidBody.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicMaterial.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/runtime/Input.h"
#include "engine/runtime/Player.h"
#include "engine/runtime/Time.h"
#include "engine/ui/UICamera.h"
#include "fixtures/EngineTest.h"
#include "fixtures/ui_fixture.h"

using namespace engine;
using NORVA::NVDragRigidBody;

namespace {
constexpr float kStep = 0.02f;  // one physics step a frame

class DragRigidBodyTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Time::SetFixedDeltaTime(kStep);
        GameObject* camGo = GameObject::Create("Main Camera");
        camGo->SetTag("MainCamera");
        camGo->GetTransform()->SetPosition(Vector3(0.0f, 0.0f, -10.0f));
        mCamera = camGo->AddComponent<Camera>();
        mCamera->SetFieldOfView(60.0f);
        camGo->AddComponent<UICamera>()->SetEventType(UIEventType::World);

        mObject = GameObject::Create("Box");
        mCollider = mObject->AddComponent<BoxCollider>();
        mBody = mObject->AddComponent<Rigidbody>();
        mBody->SetMass(2.0f);
        mBody->SetDrag(0.5f);
        mBody->SetAngularDrag(0.25f);
        mDrag = mObject->AddComponent<NVDragRigidBody>();
        for (auto* e : {&mDrag->OnTouchBegin, &mDrag->OnTouchEnd, &mDrag->OnMoving, &mDrag->OnDragging}) {
            const std::string name = e == &mDrag->OnTouchBegin ? "Begin"
                                     : e == &mDrag->OnTouchEnd ? "End"
                                     : e == &mDrag->OnMoving   ? "Moving"
                                                               : "Dragging";
            e->Add([this, name](NVDragRigidBody* s) {
                EXPECT_EQ(s, mDrag);
                // At the end the body has its own values back.
                if (name == "End") {
                    EXPECT_EQ(mBody->GetDrag(), 0.5f);
                }
                mEvents.push_back(name);
            });
        }
    }
    Vector2 ScreenOf(const Vector3& world) const {
        const Vector3 s = mCamera->WorldToScreenPoint(world);
        return {s.x, s.y};
    }
    static void Frame() { Player::Step(kStep); }

    Camera* mCamera = nullptr;
    GameObject* mObject = nullptr;
    BoxCollider* mCollider = nullptr;
    Rigidbody* mBody = nullptr;
    NVDragRigidBody* mDrag = nullptr;
    std::vector<std::string> mEvents;
};

TEST_F(DragRigidBodyTest, ForceAtAPointMovesAndTurns) {
    // Mass 2, impulse 1 at a point 0.5 off the centre.
    mBody->SetDrag(0.0f);
    mBody->SetAngularDrag(0.0f);
    mBody->SetUseGravity(false);
    EXPECT_EQ(mBody->GetWorldCenterOfMass(), Vector3(0, 0, 0));
    mBody->AddForceAtPosition(Vector3(0, 1, 0), Vector3(0.5f, 0, 0), ForceMode::Impulse);
    Frame();
    EXPECT_NEAR(mBody->GetVelocity().y, 0.5f, 1e-5f);
    // Torque (0.5, 0, 0) x (0, 1, 0) = (0, 0, 0.5) over the unit box's inertia 2/6.
    EXPECT_NEAR(mBody->GetAngularVelocity().z, 1.5f, 1e-4f);
    // Through the centre: no turn.
    GameObject* other = GameObject::Create("Ball");
    other->AddComponent<BoxCollider>();
    auto* b = other->AddComponent<Rigidbody>();
    b->SetUseGravity(false);
    b->AddForceAtPosition(Vector3(3, 0, 0), Vector3(0, 0, 0), ForceMode::VelocityChange);
    Frame();
    EXPECT_NEAR(b->GetVelocity().x, 3.0f, 1e-5f);
    EXPECT_EQ(b->GetAngularVelocity(), Vector3(0, 0, 0));
}

TEST_F(DragRigidBodyTest, PullHeldValuesAndRestoreInEventOrder) {
    mDrag->IsCenter = false;  // the touched surface point
    const Vector2 grabPx = ScreenOf(Vector3(0.25f, 0.25f, -0.5f));
    uitest::TouchDown(0, grabPx);
    Frame();
    EXPECT_TRUE(mDrag->IsDragging());
    EXPECT_EQ(mDrag->CurrentTouchID(), 0);
    EXPECT_EQ(mBody->GetDrag(), 10.0f);
    EXPECT_EQ(mBody->GetAngularDrag(), 3.0f);
    EXPECT_FALSE(mBody->GetUseGravity());
    EXPECT_NEAR(mDrag->TargetPointWorld().x, 0.25f, 1e-3f);

    // The finger moves right: the grab point is pulled, off-centre, so it turns.
    for (int i = 1; i <= 8; ++i) {
        uitest::TouchMove(0, grabPx + Vector2(10.0f * i, 0));
        Frame();
    }
    EXPECT_GT(mBody->GetVelocity().x, 0.0f);
    EXPECT_GT(mBody->GetAngularVelocity().Magnitude(), 0.0f);
    EXPECT_GT(mDrag->TargetPointWorld().x, 0.25f);

    // A second finger's press, drag and release are ignored.
    const Vector3 target = mDrag->TargetPointWorld();
    uitest::TouchDown(1, grabPx);
    Frame();
    uitest::TouchMove(1, grabPx + Vector2(0, 200));
    Frame();
    uitest::TouchUp(1, grabPx + Vector2(0, 200));
    Frame();
    EXPECT_TRUE(mDrag->IsDragging());
    EXPECT_NEAR(mDrag->TargetPointWorld().y, target.y, 1e-3f);

    uitest::TouchUp(0, grabPx + Vector2(80, 0));
    Frame();
    EXPECT_FALSE(mDrag->IsDragging());
    EXPECT_EQ(mDrag->CurrentTouchID(), NVDragRigidBody::kNoTouch);
    EXPECT_EQ(mBody->GetDrag(), 0.5f);
    EXPECT_EQ(mBody->GetAngularDrag(), 0.25f);
    EXPECT_TRUE(mBody->GetUseGravity());
    // Begin, then a pull every physics step and a move with each drag step, End last.
    ASSERT_GE(mEvents.size(), 4u);
    EXPECT_EQ(mEvents.front(), "Begin");
    EXPECT_EQ(mEvents.back(), "End");
    EXPECT_GE(std::count(mEvents.begin(), mEvents.end(), "Moving"), 6);  // the first step is the drag start
    EXPECT_GE(std::count(mEvents.begin(), mEvents.end(), "Dragging"), 8);
    EXPECT_EQ(std::count(mEvents.begin(), mEvents.end(), "Begin"), 1);
    EXPECT_EQ(std::count(mEvents.begin(), mEvents.end(), "End"), 1);
}

TEST_F(DragRigidBodyTest, SpringImpulseAndMoveScale) {
    // Grab at the centre of mass; the finger's plane is the sphere through it.
    mDrag->MoveScale = Vector3(1, 0, 1);
    mBody->SetUseGravity(false);
    const Vector2 px = ScreenOf(Vector3(0, 0, 0));
    uitest::TouchDown(0, px);
    Frame();
    uitest::TouchMove(0, px + Vector2(30, 40));
    Frame();
    // The target never leaves the grab height.
    EXPECT_NEAR(mDrag->TargetPointWorld().y, 0.0f, 1e-4f);
    EXPECT_GT(mDrag->TargetPointWorld().x, 0.0f);
    // Impulse f * Spring * mass on mass 2 (velocity f), then drag 10 over the step.
    const Vector3 f = mDrag->TargetPointWorld() - mObject->GetTransform()->GetPosition();
    const Vector3 v0 = mBody->GetVelocity();
    Frame();
    const Vector3 expected = (v0 + f) / (1.0f + 10.0f * kStep);
    EXPECT_NEAR(mBody->GetVelocity().x, expected.x, 1e-3f);
    EXPECT_NEAR(mBody->GetVelocity().y, 0.0f, 1e-4f);
}

TEST_F(DragRigidBodyTest, AntiShakeMaterialAndSpinDamping) {
    auto own = std::make_shared<PhysicMaterial>();
    mCollider->SetSharedMaterial(own);
    mDrag->IsOpenAntiShake = true;
    mDrag->OpenAngularLimit = true;
    mBody->SetAngularDrag(0.0f);
    const Vector2 px = ScreenOf(Vector3(0, 0, 0));
    uitest::TouchDown(0, px);
    Frame();
    PhysicMaterial* anti = NVDragRigidBody::AntiShakeMaterial();
    ASSERT_NE(anti, nullptr);
    EXPECT_EQ(mCollider->GetSharedMaterial(), anti);
    EXPECT_EQ(anti->dynamicFriction, 0.0f);
    EXPECT_EQ(anti->bounceCombine, PhysicMaterialCombine::Minimum);
    // At the target (|f| < 0.1) the spin loses 15 x 0.02 of itself a step
    // (the body's angular drag 3 while held then divides it).
    mBody->SetAngularVelocity(Vector3(0, 0, 10));
    Frame();
    EXPECT_NEAR(mBody->GetAngularVelocity().z, 10.0f * 0.7f / (1.0f + 3.0f * kStep), 1e-3f);
    uitest::TouchUp(0, px);
    Frame();
    EXPECT_EQ(mCollider->GetSharedMaterial(), own.get());

    // Without anti-shake the material is never touched.
    mDrag->IsOpenAntiShake = false;
    uitest::TouchDown(0, px);
    Frame();
    EXPECT_EQ(mCollider->GetSharedMaterial(), own.get());
    uitest::TouchUp(0, px);
    Frame();
}

TEST_F(DragRigidBodyTest, RemoveFoucsAndMisses) {
    // Idle: nothing changes.
    mDrag->RemoveFoucs();
    EXPECT_EQ(mBody->GetDrag(), 0.5f);
    EXPECT_TRUE(mBody->GetUseGravity());

    // Held, then ended from code: restored, no event, and the release goes nowhere.
    const Vector2 px = ScreenOf(Vector3(0, 0, 0));
    uitest::TouchDown(0, px);
    Frame();
    mEvents.clear();
    mDrag->RemoveFoucs();
    EXPECT_FALSE(mDrag->IsDragging());
    EXPECT_EQ(mBody->GetDrag(), 0.5f);
    uitest::TouchMove(0, px + Vector2(50, 0));
    Frame();
    uitest::TouchUp(0, px + Vector2(50, 0));
    Frame();
    EXPECT_TRUE(mEvents.empty());

    // A press that misses the object (called directly, as by a forwarder)
    // starts no pull from a stale grab point.
    mObject->GetTransform()->SetPosition(Vector3(100, 0, 0));
    mBody->SetVelocity(Vector3::Zero());
    mBody->SetAngularVelocity(Vector3::Zero());
    UICamera::currentTouchID = 3;
    mDrag->OnPress(true);
    EXPECT_FALSE(mDrag->IsDragging());
    const Vector3 before = mObject->GetTransform()->GetPosition();
    Frame();
    EXPECT_EQ(mObject->GetTransform()->GetPosition(), before);
    mDrag->OnPress(false);
    UICamera::currentTouchID = UICamera::kNoTouch;
    mObject->GetTransform()->SetPosition(Vector3::Zero());
    mBody->SetVelocity(Vector3::Zero());

    // A near plane at the camera: the ratio stays finite.
    mCamera->SetNearClipPlane(0.0f);
    uitest::TouchDown(0, px);
    Frame();
    uitest::TouchMove(0, px + Vector2(20, 0));
    Frame();
    EXPECT_TRUE(std::isfinite(mDrag->TargetPointWorld().x));
    EXPECT_TRUE(std::isfinite(mBody->GetVelocity().x));
    EXPECT_GT(mDrag->TargetPointWorld().x, 0.0f);
}

}  // namespace
