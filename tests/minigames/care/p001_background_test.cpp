// A touch on the background of the princess dress-up page makes the sparkle
// follow the finger until it lifts.
#include "engine/anim/ParticleSystem.h"
#include "tests/minigames/care/p001_test_support.h"

namespace p001test {
namespace {

// The test drives the background's touch delegate directly through begin, move and end, without
// stepping the engine between them. After begin and move it projects the sparkle's world position
// through the UI camera and compares it with the finger's pixel.
class P001BackgroundTest : public P001Test {};

TEST_F(P001BackgroundTest, SparklePlaysWhileTheBackgroundIsTouched) {
    OpenScene();
    auto* touch = engine::GameObject::Find("Art/BackGround")->GetComponent<NORVA::NGUIEventDelegate>();
    auto* sparkle = engine::GameObject::FindObjectOfType<engine::ParticleSystem>();
    ASSERT_NE(touch, nullptr);
    ASSERT_NE(sparkle, nullptr);
    EXPECT_FALSE(sparkle->IsPlaying());

    engine::Camera* ui = engine::UICamera::mainCamera();
    // OnTouchBegin passes only the delegate, so the finger's pixel has to be stored before the
    // event is invoked.
    touch->PixelLastTouchPos = {300.0f, 200.0f};
    touch->OnTouchBegin.Invoke(touch);
    EXPECT_TRUE(sparkle->IsPlaying());
    const engine::Vector3 at = ui->WorldToScreenPoint(sparkle->GetTransform()->GetPosition());
    EXPECT_NEAR(at.x, 300.0f, 0.5f);
    EXPECT_NEAR(at.y, 200.0f, 0.5f);

    touch->PixelLastTouchPos = {500.0f, 260.0f};
    // The delta matches the two stored positions: 500 - 300 = 200 and 260 - 200 = 60.
    touch->OnMoving.Invoke(touch, {200.0f, 60.0f});
    const engine::Vector3 moved = ui->WorldToScreenPoint(sparkle->GetTransform()->GetPosition());
    EXPECT_NEAR(moved.x, 500.0f, 0.5f);
    EXPECT_NEAR(moved.y, 260.0f, 0.5f);

    touch->OnTouchEnd.Invoke(touch);
    EXPECT_FALSE(sparkle->IsPlaying());
}

}  // namespace
}  // namespace p001test
