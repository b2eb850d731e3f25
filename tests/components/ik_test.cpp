// The IK kit: a CCD chain closing on its target frame by frame, the
// blended variant's start rules, joint limits, and the look-at's angle
// limits and tolerance.
#include <gtest/gtest.h>

#include <vector>

#include "components/ik/IKAnim.h"
#include "components/ik/IKCCD.h"
#include "components/ik/IKLookAt.h"
#include "components/ik/JointRotationLimit.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/runtime/Player.h"
#include "fixtures/EngineTest.h"

using engine::GameObject;
using engine::Player;
using engine::Quaternion;
using engine::Transform;
using engine::Vector3;
using namespace NORVA::NVIK;

namespace {

constexpr float kDt = 1.0f / 60.0f;

class IKTest : public EngineTest {
protected:
    void SetUp() override { EngineTest::SetUp(); }

    // An upright chain of `n` joints one unit apart on `owner`.
    std::vector<Transform*> MakeChain(GameObject* owner, int n) {
        // Each joint is the child of the one before, so turning a joint carries the rest of the
        // chain along. The first sits on the owner and the others one unit above their parent:
        // with n = 3 the tip starts at (0,2,0) and the chain can reach 2 units.
        std::vector<Transform*> joints;
        Transform* parent = owner->GetTransform();
        for (int i = 0; i < n; ++i) {
            Transform* t = GameObject::Create("J" + std::to_string(i), parent)->GetTransform();
            t->SetLocalPosition(i == 0 ? Vector3::Zero() : Vector3{0, 1, 0});
            joints.push_back(t);
            parent = t;
        }
        return joints;
    }
    // Builds a rig with a solver of type P and lists its bones from root to tip. The joints come
    // back through the reference, so the test can read and pose them directly.
    template <typename P>
    P* MakeProcessor(int n, std::vector<Transform*>& joints) {
        GameObject* go = GameObject::Create("Rig");
        joints = MakeChain(go, n);
        auto* p = go->AddComponent<P>();
        for (Transform* t : joints) {
            Bone b;
            b.Trans = t;
            p->Bones.push_back(b);
        }
        return p;
    }
};

TEST_F(IKTest, CCDClosesOnTheTargetFrameByFrameOnlyWhilePlaying) {
    std::vector<Transform*> j;
    auto* ik = MakeProcessor<IKCCD>(3, j);
    ik->TargetType = IKTailType::Position;
    // The target is about 1.8 units from the root, inside the chain's reach of 2, so the tip can
    // really arrive there.
    ik->IKTailPos = {1.5f, 1.0f, 0.0f};
    // A tenth of the weight that the joint limit test uses to turn fully in one frame. The chain
    // therefore closes gradually, and progress can be checked frame by frame.
    ik->Weight = 6.0f;
    const Vector3 start = j.back()->GetPosition();
    // One frame before Play must leave the pose exactly as built.
    Player::Step(kDt);
    EXPECT_FALSE(ik->IsPlaying());
    EXPECT_EQ(j.back()->GetPosition(), start);

    ik->Play();
    float last = Vector3::Distance(j.back()->GetPosition(), ik->IKTailPos);
    for (int i = 0; i < 60; ++i) {
        Player::Step(kDt);
        const float d = Vector3::Distance(j.back()->GetPosition(), ik->IKTailPos);
        // The comparison is strict: a frame that stalls or overshoots to a greater distance fails,
        // not merely a bad final result.
        EXPECT_LT(d, last) << "frame " << i;
        last = d;
    }
    EXPECT_LT(last, 0.1f);
}

TEST_F(IKTest, CCDFollowsTheTargetTransformAndNeedsIterations) {
    std::vector<Transform*> j;
    auto* ik = MakeProcessor<IKCCD>(3, j);
    GameObject* goal = GameObject::Create("Goal");
    goal->GetTransform()->SetPosition({-1.5f, 1.0f, 0.0f});
    ik->IKTailTarget = goal->GetTransform();
    ik->IKTailPos = {5, 5, 5};  // ignored while the target transform is set
    ik->Play();
    // With no iterations the solver makes no pass, even though it is playing and has a target, so
    // the tip must stay exactly where it was.
    ik->IterationNum = 0;
    const Vector3 start = j.back()->GetPosition();
    Player::Step(kDt);
    EXPECT_EQ(j.back()->GetPosition(), start);
    ik->IterationNum = 2;
    Player::Step(kDt);
    // The goal lies at negative x and the ignored position at positive x, so the sign of the
    // movement tells which of the two was followed.
    EXPECT_LT(j.back()->GetPosition().x, -0.01f);
}

TEST_F(IKTest, JointLimitsHoldDuringTheSolve) {
    std::vector<Transform*> j;
    auto* ik = MakeProcessor<IKCCD>(2, j);
    auto* limit = j[0]->GetGameObject()->AddComponent<NORVA::JointAngleLimit>();
    // The tip starts straight above the root and the target lies to the side, which asks the first
    // joint for a turn of 90 degrees. The limit must cut that to 20.
    limit->MaxAngle = 20.0f;
    // The joints still have their unrotated pose here, and the 20 degrees are measured from that
    // same pose below.
    ik->ResetBonesDefaultLocalRotation();
    ik->TargetType = IKTailType::Position;
    ik->IKTailPos = {1, 0, 0};
    ik->Weight = 60.0f;  // would turn all the way in one frame
    ik->Play();
    Player::Step(kDt);
    EXPECT_NEAR(Quaternion::Angle(j[0]->GetLocalRotation(), Quaternion::Identity()), 20.0f, 0.1f);

    auto* hinge = j[1]->GetGameObject()->AddComponent<NORVA::JointHingeLimit>();
    hinge->Axis = {0, 0, 1};
    hinge->MinAngle = -10.0f;
    hinge->MaxAngle = 10.0f;
    // The pose breaks the hinge in two ways: it tilts 30 degrees about x, which is not the hinge
    // axis, and turns 50 about z, where 10 is the maximum. Apply must drop the tilt and clamp the
    // turn, leaving 10 degrees about z. It is called directly, without the solver.
    j[1]->SetLocalRotation(Quaternion::Euler(30, 0, 50));
    hinge->Apply();
    EXPECT_NEAR(Quaternion::Angle(j[1]->GetLocalRotation(), Quaternion::Euler(0, 0, 10)), 0.0f, 0.1f);
}

TEST_F(IKTest, IKAnimPlayWhilePlayingRestartsNothing) {
    std::vector<Transform*> j;
    auto* ik = MakeProcessor<IKAnim>(3, j);
    ik->TargetType = IKTailType::Position;
    ik->IKTailPos = {1.5f, 1.0f, 0.0f};
    // The first argument is the blend time kept in mPlayIKTime, the second a delay before the
    // start pose is taken.
    ik->Play(0.5f, 0.2f);
    // Six frames are 0.1 s, still inside the delay of 0.2 s: time is running, but there is no
    // start pose yet.
    for (int i = 0; i < 6; ++i) Player::Step(kDt);
    const float elapsed = ik->mPlayElapse;
    EXPECT_GT(elapsed, 0.0f);
    EXPECT_FALSE(ik->HasStartPose());
    // A second Play during the first must change neither the blend time nor the elapsed time. Had
    // its delay of 5 s been taken over, the start pose expected below would not be there.
    ik->Play(5.0f, 5.0f);
    EXPECT_FLOAT_EQ(ik->mPlayIKTime, 0.5f);
    EXPECT_FLOAT_EQ(ik->mPlayElapse, elapsed);
    // Before the start pose the animated pose shows untouched.
    EXPECT_NEAR(j.back()->GetPosition().x, 0.0f, 1e-6f);
    // Ten more frames bring the total to 16, about 0.27 s, which is past the first delay of 0.2 s.
    for (int i = 0; i < 10; ++i) Player::Step(kDt);
    EXPECT_TRUE(ik->HasStartPose());  // the first delay held
    EXPECT_GT(j.back()->GetPosition().x, 0.0f);
}

TEST_F(IKTest, IKAnimBlendsOutBackToTheAnimation) {
    std::vector<Transform*> j;
    auto* ik = MakeProcessor<IKAnim>(3, j);
    ik->TargetType = IKTailType::Position;
    ik->IKTailPos = {1.5f, 1.0f, 0.0f};
    ik->Weight = 6.0f;
    // With no blend time and no delay, the solver takes full effect at once.
    ik->Play(0.0f, 0.0f);
    for (int i = 0; i < 30; ++i) {
        for (Transform* t : j) t->SetLocalRotation(Quaternion::Identity());  // the animation's pose
        Player::Step(kDt);
    }
    EXPECT_GT(j.back()->GetPosition().x, 0.5f);
    // The blend out lasts 0.25 s, or 15 frames. The loop below runs 20, so it also covers frames
    // after the blend has ended.
    ik->Stop(0.25f);
    float last = j.back()->GetPosition().x;
    for (int i = 0; i < 20; ++i) {
        for (Transform* t : j) t->SetLocalRotation(Quaternion::Identity());
        Player::Step(kDt);
        // The tip may only move back towards the animated pose or rest. The small allowance covers
        // rounding once it has arrived.
        EXPECT_LE(j.back()->GetPosition().x, last + 1e-5f);
        last = j.back()->GetPosition().x;
    }
    EXPECT_NEAR(j.back()->GetPosition().x, 0.0f, 1e-5f);
}

// Head at the origin looking along +z; the target sits `targetDeg` to the
// side (about the vertical axis).
struct LookCase {
    // All four values are in degrees.
    float tolerance;
    float limit;
    float targetDeg;
    // Angle between the head and straight ahead after the turn.
    float expectedTurn;
};

class IKLookAtLimits : public IKTest, public ::testing::WithParamInterface<LookCase> {};

TEST_P(IKLookAtLimits, LookAtImmediateTurnsWithinLimitAndTolerance) {
    const LookCase c = GetParam();
    GameObject* go = GameObject::Create("Princess");
    Transform* head = GameObject::Create("Head", go->GetTransform())->GetTransform();
    Transform* face = GameObject::Create("Face", head)->GetTransform();
    // The second bone lies one unit in front of the head, so the line from the first bone to the
    // second gives the direction of looking.
    face->SetLocalPosition({0, 0, 1});
    auto* look = go->AddComponent<IKLookAt>();
    look->Bones.resize(2);
    look->Bones[0].Trans = head;
    look->Bones[1].Trans = face;
    look->Tolerance = c.tolerance;
    look->AngleLimit = c.limit;
    look->TargetType = IKTailType::Position;
    // Turning a forward vector of length 5 about the vertical axis puts the target at the wanted
    // angle, at the same distance in each case.
    look->IKTailPos = Quaternion::Euler(0, c.targetDeg, 0) * Vector3{0, 0, 5};
    // No frame is stepped: the turn has to be complete when this call returns.
    look->LookAtImmediate();
    // Quaternion::Angle has no sign, so this checks how far the head turned but not to which side.
    EXPECT_NEAR(Quaternion::Angle(head->GetRotation(), Quaternion::Identity()), c.expectedTurn, 0.05f);
}

// The tolerance is taken off the angle first, then the limit applies. A target at 30 with
// tolerance 10 gives 20; one at 60 gives 50, which a limit of 15 cuts to 15; one at 8 lies inside
// the tolerance and gives 0.
INSTANTIATE_TEST_SUITE_P(Cases, IKLookAtLimits,
                         ::testing::Values(LookCase{0, 45, 90, 45}, LookCase{0, 45, 30, 30}, LookCase{10, 45, 8, 0},
                                           LookCase{10, 45, 30, 20}, LookCase{10, 15, 60, 15}));

TEST_F(IKTest, LookAtFadesInWhilePlayingAndRespectsTolerance) {
    GameObject* go = GameObject::Create("Princess");
    Transform* head = GameObject::Create("Head", go->GetTransform())->GetTransform();
    Transform* face = GameObject::Create("Face", head)->GetTransform();
    face->SetLocalPosition({0, 0, 1});
    GameObject* goal = GameObject::Create("Goal");
    // The goal is 8 degrees to the side, inside the tolerance of 10 set below. The weight must
    // fade in fully while the head stays still.
    goal->GetTransform()->SetPosition(Quaternion::Euler(0, 8, 0) * Vector3{0, 0, 5});
    auto* look = go->AddComponent<IKLookAt>();
    look->Bones.resize(2);
    look->Bones[0].Trans = head;
    look->Bones[1].Trans = face;
    look->IKTailTarget = goal->GetTransform();
    look->Tolerance = 10.0f;
    look->Play();
    for (int i = 0; i < 60; ++i) {
        // Stands in for an animation that writes its pose every frame; without it the solver would
        // start from its own result of the frame before.
        head->SetLocalRotation(Quaternion::Identity());
        Player::Step(kDt);
    }
    EXPECT_FLOAT_EQ(look->mLookAtIKWeight, 1.0f);
    EXPECT_NEAR(Quaternion::Angle(head->GetRotation(), Quaternion::Identity()), 0.0f, 0.01f);

    // At 40 degrees the goal is outside the tolerance, so the head should settle at 40 - 10 = 30.
    goal->GetTransform()->SetPosition(Quaternion::Euler(0, 40, 0) * Vector3{0, 0, 5});
    for (int i = 0; i < 120; ++i) {
        head->SetLocalRotation(Quaternion::Identity());
        Player::Step(kDt);
    }
    EXPECT_NEAR(Quaternion::Angle(head->GetRotation(), Quaternion::Identity()), 30.0f, 0.5f);

    // Stop lets go of the target transform but keeps its last position in IKTailPos, so the
    // look-at still has a point to aim at while its weight fades to zero.
    look->Stop();
    EXPECT_EQ(look->IKTailTarget.Get(), nullptr);
    EXPECT_EQ(look->IKTailPos, goal->GetTransform()->GetPosition());
    for (int i = 0; i < 60; ++i) Player::Step(kDt);
    EXPECT_FLOAT_EQ(look->mLookAtIKWeight, 0.0f);
}

// Covers a chain of one joint, which has no child to swing, and three look-at bones with no
// transform assigned. Reaching the end without a crash is the whole check.
TEST_F(IKTest, ShortChainsAreHarmless) {
    std::vector<Transform*> j;
    auto* ccd = MakeProcessor<IKCCD>(1, j);
    ccd->Play();
    auto* look = GameObject::Create("Eyes")->AddComponent<IKLookAt>();
    look->EyesIKUpdate = true;
    look->Bones.resize(3);
    look->Play();
    look->LookAtImmediate();
    for (int i = 0; i < 3; ++i) Player::Step(kDt);
    SUCCEED();
}

}  // namespace
