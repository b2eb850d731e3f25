// The foam and rinse steps: foam only on the body band, blocked by blobs of
// the visible flank, mirrored onto the other flank, capped at 400; the shower
// washes blobs away by contact and the wet look is full once none is left.
#include "engine/core/Transform.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Material.h"
#include "minigames/care/P003Bubble.h"
#include "minigames/care/P003Horse.h"
#include "shell/widgets/TrayContainer.h"
#include "tests/minigames/care/p003_test_support.h"

using engine::GameObject;
using engine::Vector3;
using NORVA::P003Bubble;

namespace p003test {
namespace {

constexpr float kNearYaw = 235.0f;  // the horse at -125 degrees shows its near flank

class P003FoamRinseTest : public P003Test {
protected:
    void SetUp() override {
        P003Test::SetUp();
        ASSERT_NE(LoadAndArrive(), nullptr);
        mPage->GetHorse()->RefreshMeshCollider("Horse");
        GameObject* body = mPage->GetHorse()->GetTransform()->Find("Horse")->GetGameObject();
        mBody = body->GetComponent<engine::MeshCollider>();
        ASSERT_NE(mBody, nullptr);
    }
    int Blobs() const { return mPage->GetBubbleRoot()->GetTransform()->GetChildCount(); }
    P003Bubble* Blob(bool isLeft) {
        GameObject* go = GameObject::Create("bubble", mPage->GetBubbleRoot()->GetTransform());
        go->AddComponent<engine::SphereCollider>();
        auto* blob = go->AddComponent<P003Bubble>();
        blob->IsLeft = isLeft;
        return blob;
    }
    engine::RaycastHit BodyAt(float y) const { return Hit(mBody, {-0.35f, y, 0.2f}); }
    static engine::RaycastHit BlobHit(P003Bubble* b) {
        return Hit(b->GetGameObject()->GetComponent<engine::Collider>(), b->GetTransform()->GetPosition());
    }

    engine::MeshCollider* mBody = nullptr;
};

TEST_F(P003FoamRinseTest, FoamOnlyInsideTheBodyBand) {
    const struct {
        float y;
        bool foam;
    } cases[] = {{0.95f, false}, {0.96f, true}, {1.6f, true}, {1.99f, true}, {2.0f, false}};
    for (const auto& c : cases) {
        const int before = Blobs();
        mPage->FoamAtHits({BodyAt(c.y)}, kNearYaw);
        EXPECT_EQ(Blobs() - before, c.foam ? 2 : 0) << c.y;
    }
}

TEST_F(P003FoamRinseTest, BlobOnTheVisibleFlankBlocksAFarOneDoesNot) {
    P003Bubble* visible = Blob(false);  // made while the near flank showed
    P003Bubble* far = Blob(true);
    const int start = Blobs();
    mPage->FoamAtHits({BlobHit(visible), BodyAt(1.5f)}, kNearYaw);
    EXPECT_EQ(Blobs(), start);
    mPage->FoamAtHits({BlobHit(far), BodyAt(1.5f)}, kNearYaw);
    EXPECT_EQ(Blobs(), start + 2);
    // From the other side the roles swap; facing the camera head-on every blob blocks.
    mPage->FoamAtHits({BlobHit(visible), BodyAt(1.5f)}, 125.0f);
    EXPECT_EQ(Blobs(), start + 4);
    mPage->FoamAtHits({BlobHit(far), BodyAt(1.5f)}, 0.0f);
    EXPECT_EQ(Blobs(), start + 4);
}

TEST_F(P003FoamRinseTest, EachFoamMoveMakesABlobAndItsMirror) {
    const float before = mPage->GetBubbleCount();
    mPage->FoamAtHits({BodyAt(1.5f)}, kNearYaw);
    ASSERT_EQ(Blobs(), 2);
    engine::Transform* root = mPage->GetBubbleRoot()->GetTransform();
    engine::Transform* first = root->GetChild(0);
    engine::Transform* mirror = root->GetChild(1);
    EXPECT_EQ(first->GetGameObject()->GetName(), "bubble");
    EXPECT_NEAR((first->GetPosition() - Vector3(-0.35f, 1.5f, 0.2f)).Magnitude(), 0.0f, 1e-4f);
    const Vector3 a = first->GetLocalPosition(), b = mirror->GetLocalPosition();
    EXPECT_NEAR(b.x, -a.x, 1e-5f);
    EXPECT_NEAR(b.y, a.y, 1e-5f);
    EXPECT_NEAR(b.z, a.z, 1e-5f);
    EXPECT_FALSE(first->GetGameObject()->GetComponent<P003Bubble>()->IsLeft);
    EXPECT_TRUE(mirror->GetGameObject()->GetComponent<P003Bubble>()->IsLeft);
    // Both grow to their own scale within the range, and both scales count.
    StepSeconds(0.3f);
    const float sa = first->GetLocalScale().x, sb = mirror->GetLocalScale().x;
    for (float s : {sa, sb}) {
        EXPECT_GE(s, mPage->BubbleMinScale);
        EXPECT_LE(s, mPage->BubbleMaxScale);
    }
    EXPECT_NEAR(mPage->GetBubbleCount() - before, sa + sb, 1e-4f);
}

TEST_F(P003FoamRinseTest, FoamEndsTheStepAt150AndStopsAt400) {
    float last = -1.0f;
    for (int i = 0; i < 400 && mPage->GetBubbleCount() != last; ++i) {
        last = mPage->GetBubbleCount();
        mPage->FoamAtHits({BodyAt(1.5f)}, kNearYaw);
        if (mPage->GetBubbleCount() < 150.0f) {
            EXPECT_FALSE(Tray(State::Bubble)->mIsFinish);
        }
    }
    EXPECT_TRUE(Tray(State::Bubble)->mIsFinish);
    EXPECT_GE(mPage->GetBubbleCount(), 400.0f);
    EXPECT_LT(mPage->GetBubbleCount(), 400.0f + 2 * mPage->BubbleMaxScale);
}

TEST_F(P003FoamRinseTest, ShowerWashesBlobsByContactUntilTheWetLookIsFull) {
    for (float y : {1.3f, 1.6f, 1.9f}) mPage->FoamAtHits({BodyAt(y)}, kNearYaw);
    ASSERT_EQ(Blobs(), 6);
    engine::Material* skin = mPage->GetHorseSkinMaterial();
    engine::Transform* root = mPage->GetBubbleRoot()->GetTransform();
    // The water collider jumps onto a blob; the contact washes it (and those near) away in 0.5 s.
    P003Bubble* target = root->GetChild(0)->GetGameObject()->GetComponent<P003Bubble>();
    mPage->WaterAtHits({BlobHit(target)});
    EXPECT_LT(skin->GetFloat("_Lerp"), 1.0f);
    Steps(3);
    EXPECT_TRUE(target->IsWashing());
    StepSeconds(0.6f);
    EXPECT_LT(Blobs(), 6);
    while (Blobs() > 0) {
        P003Bubble* next = root->GetChild(0)->GetGameObject()->GetComponent<P003Bubble>();
        mPage->WaterAtHits({BlobHit(next)});
        StepSeconds(0.7f);
    }
    EXPECT_FALSE(Tray(State::Water)->mIsFinish);
    mPage->WaterAtHits({});
    EXPECT_EQ(skin->GetFloat("_Lerp"), 1.0f);  // exactly
    EXPECT_TRUE(Tray(State::Water)->mIsFinish);
}

}  // namespace
}  // namespace p003test
