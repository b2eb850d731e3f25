// A foam blob: washed away by a collision contact with the shower's
// "WaterCollider" only.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/runtime/Player.h"
#include "engine/runtime/Time.h"
#include "minigames/care/P003Bubble.h"
#include "fixtures/EngineTest.h"

using engine::GameObject;
using engine::Player;
using engine::Vector3;
using NORVA::P003Bubble;

namespace {

class P003BubbleTest : public EngineTest {
protected:
    // Layer collision settings are global, so they are reset to keep a setting from an earlier
    // test from deciding whether the boxes touch the blob.
    void SetUp() override {
        EngineTest::SetUp();
        engine::Physics::ResetLayerCollisions();
    }
    // A kinematic box far away, moved onto the blob by the test.
    static GameObject* Mover(const char* name) {
        GameObject* go = GameObject::Create(name);
        go->GetTransform()->SetPosition({0.0f, 0.0f, -10.0f});
        go->AddComponent<engine::BoxCollider>();
        go->AddComponent<engine::Rigidbody>()->SetKinematic(true);
        return go;
    }
    // One frame lasts exactly one fixed physics step, so a box that was just moved can be tested
    // for contact in that frame.
    static void Frame() { Player::Step(engine::Time::FixedDeltaTime()); }
};

TEST_F(P003BubbleTest, ShrinksAndDiesOnAWaterColliderContactOnly) {
    GameObject* blob = GameObject::Create("bubble");
    blob->GetTransform()->SetLocalScale({0.3f, 0.3f, 0.3f});
    auto* sphere = blob->AddComponent<engine::SphereCollider>();
    auto* bubble = blob->AddComponent<P003Bubble>();
    // Tells later whether the blob still exists; the raw pointer cannot be used for that once the
    // object is destroyed.
    engine::Ref<GameObject> ref(blob);

    GameObject* other = Mover("Brush");
    other->GetTransform()->SetPosition(Vector3::Zero());
    // The brush overlaps the blob for ten physics steps without effect, which shows that contact
    // alone does not start the washing.
    for (int i = 0; i < 10; ++i) Frame();
    EXPECT_FALSE(bubble->IsWashing());
    EXPECT_TRUE(sphere->IsEnabled());
    EXPECT_EQ(blob->GetTransform()->GetLocalScale(), Vector3(0.3f, 0.3f, 0.3f));
    // Moved away again so that the water box is the only one touching the blob in the next part.
    other->GetTransform()->SetPosition({0.0f, 0.0f, -10.0f});

    GameObject* water = Mover("WaterCollider");
    water->GetTransform()->SetPosition(Vector3::Zero());
    Frame();
    EXPECT_TRUE(bubble->IsWashing());
    // The collider goes off in the contact frame, before the shrinking is over.
    EXPECT_FALSE(sphere->IsEnabled());
    Player::StepSeconds(0.25f, 0.02f);
    ASSERT_TRUE(ref.Get());
    const float half = blob->GetTransform()->GetLocalScale().x;
    EXPECT_GT(half, 0.0f);
    EXPECT_LT(half, 0.3f);
    // About 0.55 s after the contact the blob is gone, while at 0.25 s it was still there at a
    // scale between 0 and 0.3.
    Player::StepSeconds(0.3f, 0.02f);
    EXPECT_FALSE(ref.Get());
}

}  // namespace
