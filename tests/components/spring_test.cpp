// Spring bones: tips kept out of colliders, bones left alone at dynamic
// ratio 0 or held at rest while disabled, radii scaling, and the rebinding
// used when a separately loaded skinned mesh joins a character's skeleton.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "components/spring/SpringSkeleton.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/math/Quaternion.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/runtime/Player.h"
#include "framework/QDUtils.h"
#include "fixtures/EngineTest.h"

using engine::GameObject;
using engine::Player;
using engine::Quaternion;
using engine::Transform;
using engine::Vector3;
using NORVA::SpringBone;
using NORVA::SpringCollider;
using NORVA::SpringSkeleton;

namespace {

constexpr float kDt = 1.0f / 60.0f;

bool Exactly(const Quaternion& a, const Quaternion& b) { return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w; }

// A model with one bone at the origin whose tip child sits 1 unit above it,
// and an optional collider sphere off to the side of the tip.
class SpringTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        model = GameObject::Create("Model");
        bone = GameObject::Create("Hair", model->GetTransform())->GetTransform();
        tip = GameObject::Create("HairTip", bone)->GetTransform();
        tip->SetLocalPosition({0, 1, 0});
        ball = GameObject::Create("Ball", model->GetTransform())->GetTransform();
        ball->SetPosition({0.3f, 1.0f, 0.0f});
    }

    // Components wake after their data is set, as when loaded from a scene.
    SpringSkeleton* MakeSkeleton(bool withCollider) {
        engine::World::Get().BeginAwakeBatch();
        auto* s = model->AddComponent<SpringSkeleton>();
        SpringBone b;
        b.transform = bone;
        b.FixTransform = tip;
        s->MutableSpringBones().push_back(b);
        if (withCollider) {
            SpringCollider c;
            c.transform = ball;
            s->MutableSpringColliders().push_back(c);
        }
        engine::World::Get().EndAwakeBatch();
        return s;
    }

    GameObject* model = nullptr;
    Transform* bone = nullptr;
    Transform* tip = nullptr;
    Transform* ball = nullptr;
};

TEST_F(SpringTest, CreationRecordsRestPose) {
    SpringSkeleton* s = MakeSkeleton(false);
    const SpringBone& b = s->SpringBones()[0];
    EXPECT_NEAR(b.mInitialSpringLength, 1.0f, 1e-5f);
    EXPECT_NEAR(b.mInitialLocalRecover.y, 1.0f, 1e-5f);
    EXPECT_NEAR(b.mCurrReferencePos.y, 1.0f, 1e-5f);
    EXPECT_TRUE(b.IsEnable);
}

TEST_F(SpringTest, TipInsideColliderIsPushedToItsSurfaceInOneFrame) {
    SpringSkeleton* s = MakeSkeleton(true);
    Player::Step(kDt);
    const SpringBone& b = s->SpringBones()[0];
    const float R = b.Radius + s->SpringColliders()[0].Radius;
    // On the sphere's surface up to the length constraint, at rest length.
    EXPECT_NEAR(Vector3::Distance(b.mCurrReferencePos, ball->GetPosition()), R, 0.02f);
    EXPECT_NEAR(Vector3::Distance(b.mCurrReferencePos, bone->GetPosition()), 1.0f, 1e-4f);
    EXPECT_LT(b.mCurrReferencePos.x, 0.0f);
    // The bone turned so that its tip follows the simulated point.
    EXPECT_NEAR(Vector3::Distance(tip->GetPosition(), b.mCurrReferencePos), 0.0f, 1e-3f);
}

TEST_F(SpringTest, NoColliderMeansNoPush) {
    SpringSkeleton* s = MakeSkeleton(false);
    Player::Step(kDt);
    EXPECT_NEAR(s->SpringBones()[0].mCurrReferencePos.x, 0.0f, 1e-5f);
}

TEST_F(SpringTest, DynamicRatioZeroLeavesTheAnimatedPoseExactly) {
    for (bool onSkeleton : {true, false}) {
        SCOPED_TRACE(onSkeleton ? "skeleton ratio 0" : "bone ratio 0");
        SetUp();
        SpringSkeleton* s = MakeSkeleton(true);
        if (onSkeleton) s->DynamicRatio = 0.0f;
        else s->MutableSpringBones()[0].DynamicRatio = 0.0f;
        for (int i = 0; i < 5; ++i) {
            bone->SetLocalRotation(Quaternion::Euler(0, 0, 30.0f + i));  // the animation's pose of the frame
            const Quaternion posed = bone->GetLocalRotation();
            Player::Step(kDt);
            EXPECT_TRUE(Exactly(bone->GetLocalRotation(), posed));
        }
        EXPECT_EQ(s->SpringBones()[0].mPrevReferencePos, s->SpringBones()[0].mCurrReferencePos);
        TearDown();
    }
}

TEST_F(SpringTest, DisabledBoneHeldAtRestThenSwingsAgain) {
    SpringSkeleton* s = MakeSkeleton(true);
    const Quaternion rest = s->SpringBones()[0].mInitialLocalRotation;
    s->SetEnable(false);
    for (int i = 0; i < 3; ++i) {
        bone->SetLocalRotation(Quaternion::Euler(40, 0, 0));
        Player::Step(kDt);
        EXPECT_TRUE(Exactly(bone->GetLocalRotation(), rest));
    }
    // The simulation went on: the tip point already sits outside the ball.
    EXPECT_LT(s->SpringBones()[0].mCurrReferencePos.x, 0.0f);
    s->SetEnable(true);
    Player::Step(kDt);
    EXPECT_GT(Quaternion::Angle(bone->GetLocalRotation(), rest), 5.0f);
}

TEST_F(SpringTest, SetScaleCompounds) {
    SpringSkeleton* s = MakeSkeleton(true);
    s->SetScale(0.5f);
    s->SetScale(0.5f);
    EXPECT_FLOAT_EQ(s->SpringBones()[0].Radius, 0.0125f);
    EXPECT_FLOAT_EQ(s->SpringColliders()[0].Radius, 0.125f);
    EXPECT_NEAR(s->SpringBones()[0].mInitialSpringLength, 1.0f, 1e-5f);
}

TEST_F(SpringTest, EmptySkeletonDoesNothing) {
    model->AddComponent<SpringSkeleton>();
    Player::Step(kDt);
    SUCCEED();
}

TEST_F(SpringTest, SkinRebindingMovesSpringBonesAndCollidersToTargets) {
    // The character's skeleton.
    GameObject* character = GameObject::Create("Character");
    Transform* tHair = GameObject::Create("Hair", character->GetTransform())->GetTransform();
    Transform* tBall = GameObject::Create("Ball", character->GetTransform())->GetTransform();
    // The loaded skin: renderer and spring skeleton on a child, with bones
    // of its own that carry the same names.
    GameObject* skin = GameObject::Create("Skin", character->GetTransform());
    GameObject* mesh = GameObject::Create("Mesh", skin->GetTransform());
    auto* r = mesh->AddComponent<engine::SkinnedMeshRenderer>();
    r->SetBones({bone, ball});
    engine::World::Get().BeginAwakeBatch();
    auto* s = mesh->AddComponent<SpringSkeleton>();
    SpringBone b;
    b.transform = bone;
    b.FixTransform = tip;
    s->MutableSpringBones().push_back(b);
    SpringCollider c;
    c.transform = ball;
    s->MutableSpringColliders().push_back(c);
    SpringCollider unmatched;
    unmatched.transform = tip;
    s->MutableSpringColliders().push_back(unmatched);
    engine::World::Get().EndAwakeBatch();

    ASSERT_EQ(NORVA::QDUtils::Skin2Skeleton(skin, {tHair, tBall}), r);
    EXPECT_EQ(s->SpringBones()[0].transform.Get(), tHair);
    EXPECT_EQ(s->SpringBones()[0].FixTransform.Get(), nullptr);
    EXPECT_EQ(s->SpringColliders()[0].transform.Get(), tBall);
    EXPECT_EQ(s->SpringColliders()[1].transform.Get(), tip);  // no same-named target: kept
    // The rest data survives the rebinding, so the bone keeps swinging.
    Player::Step(kDt);
    EXPECT_NEAR(s->SpringBones()[0].mInitialSpringLength, 1.0f, 1e-5f);
}

}  // namespace

namespace {

TEST_F(SpringTest, SettingsLoadFromData) {
    auto* s = model->AddComponent<SpringSkeleton>();
    const engine::TypeInfo& type = s->GetTypeInfo();
    type.FindField("DynamicRatio")->set(s, 0.5);
    type.FindField("mSpringBones")->set(s, nlohmann::json::parse(R"([{"Stiffness": 2, "Radius": 0.1}, {}])"));
    type.FindField("mSpringColliders")->set(s, nlohmann::json::parse(R"([{"Radius": 0.25}])"));
    EXPECT_FLOAT_EQ(s->DynamicRatio, 0.5f);
    ASSERT_EQ(s->SpringBones().size(), 2u);
    EXPECT_FLOAT_EQ(s->SpringBones()[0].Stiffness, 2.0f);
    EXPECT_FLOAT_EQ(s->SpringBones()[0].Radius, 0.1f);
    EXPECT_FLOAT_EQ(s->SpringBones()[1].Radius, 0.05f);
    EXPECT_FLOAT_EQ(s->SpringColliders()[0].Radius, 0.25f);
    // Bones without transforms are skipped by the simulation.
    Player::Step(kDt);
}

}  // namespace
