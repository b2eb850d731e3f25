// The princess of the dress-up page: drag turning, idle poses and the return
// to the standing idle after an item animation.
#include "components/drag/DragObject.h"
#include "engine/math/Random.h"
#include "tests/minigames/care/p001_test_support.h"

namespace p001test {
namespace {

// Drags are invoked on the role's DragObject and read back as yaw, while item taps and the idle
// timer are judged by which animation plays. Frames are stepped after each trigger, because turns
// and animations are checked only once time has passed.
class P001RoleTest : public P001Test {
protected:
    static float Yaw() {
        // Angles above 180 are brought down by full turns, so 350 reads as -10 and small turns
        // across zero stay comparable.
        float y = Role()->GetTransform()->GetLocalEulerAngles().y;
        while (y > 180.0f) y -= 360.0f;
        return y;
    }
    static NORVA::AnimatorEntity* Anim() { return Role()->OldAnimatorEntity(); }
};

TEST_F(P001RoleTest, DragTurnsAboutTheVerticalAxisAtMostFifteenDegreesPerMove) {
    OpenScene();
    auto* drag = Role()->GetComponent<NORVA::DragObject>();
    ASSERT_NE(drag, nullptr);
    EXPECT_FALSE(drag->CanDragMove);
    const float start = Yaw();
    drag->OnMoving.Invoke(drag, {20.0f, 5.0f});  // right: the yaw goes down
    Seconds(0.2f);
    EXPECT_NEAR(Yaw(), start - 5.0f, 0.01f);
    // -200 is cut to -60, and -60 * -0.25 = +15 degrees, which takes the yaw from start - 5 to
    // start + 10.
    drag->OnMoving.Invoke(drag, {-200.0f, 0.0f});  // clamped to 60 units
    Seconds(0.2f);
    EXPECT_NEAR(Yaw(), start + 10.0f, 0.01f);
    // Lifting the finger is handled: she stays turned.
    EXPECT_TRUE(drag->OnTouchEnd.Invoke(drag));
    Seconds(0.5f);
    EXPECT_NEAR(Yaw(), start + 10.0f, 0.01f);
}

TEST_F(P001RoleTest, ItemAnimationPlaysThenReturnsToIdle) {
    OpenScene();
    EXPECT_TRUE(Anim()->IsPlaying("aniDressUpIdle"));
    Click("Dress", "Dress_05");
    Seconds(0.2f);
    EXPECT_TRUE(Anim()->IsPlaying("aniDress"));
    EXPECT_FALSE(Page()->GetComponent<NORVA::RandomIdleController>()->GetIsEnable());
    // This is 1.8 s after the tap; by then the idle timer, off during the item animation, must be
    // on again.
    Seconds(1.6f);
    EXPECT_TRUE(Anim()->IsPlaying("aniDressUpIdle"));
    EXPECT_TRUE(Page()->GetComponent<NORVA::RandomIdleController>()->GetIsEnable());
}

TEST_F(P001RoleTest, IdleTimerPlaysAPoseFromTheIdleList) {
    engine::ScriptedRandom source;
    // Declared after the source, so it is destroyed first and the global generator never points at
    // a dead object, even when an assertion returns early.
    struct Restore {
        ~Restore() { engine::Random::SetGlobal(nullptr); }
    } restore;
    OpenScene();
    // Installed only after the scene is open, so draws made while loading cannot use up the
    // scripted value.
    engine::Random::SetGlobal(&source);
    auto* idle = Page()->GetComponent<NORVA::RandomIdleController>();
    idle->SetIsEnable(true);
    source.PushInt(3);  // "aniWow"
    Seconds(10.1f);
    EXPECT_TRUE(Anim()->IsPlaying("aniWow"));
    Seconds(2.2f);
    EXPECT_TRUE(Anim()->IsPlaying("aniDressUpIdle"));
    EXPECT_TRUE(idle->GetIsEnable());
}

}  // namespace
}  // namespace p001test
