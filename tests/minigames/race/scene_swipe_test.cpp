// Swipes on the race's control layer: thresholds, the 0.5 s limit and one
// command per touch, through real touches on the loaded race scene.
#include <vector>

#include "tests/minigames/race/scene_test_support.h"

namespace racescenetest {
namespace {

using NORVA::E_ControllerType;

// Records the commands raised by the control layer, so a test can compare what was sent with what
// the player's lane did.
class RaceSwipeTest : public RaceSceneTest {
protected:
    // Call it once per test and only after the scene is open: a second call would record each
    // command twice.
    void Listen() {
        Controller()->onControllerEvent.Add([this](E_ControllerType t) { mEvents.push_back(t); });
    }
    std::vector<E_ControllerType> mEvents;
};

struct SwipeCase {
    const char* name;
    // Measured from the start of the touch, with positive y upward.
    engine::Vector2 offset;
    float gap;  // seconds between the half and the full move
    E_ControllerType expected;
};

// Limits are strict: 30 sideways or 45 upward is not enough. Upward is decided first, so 50 and 50
// gives up, while 40 up misses its limit and leaves 35 right to count.
TEST_F(RaceSwipeTest, DirectionsThresholdsAndTimeLimit) {
    // In the timed cases the half move is 28, below 30, so only the full move can raise the
    // command, and it comes 0.4 or 0.5 s into the gap.
    const SwipeCase cases[] = {
        {"right beyond 30", {31, 0}, kFrame, E_ControllerType::eRight},
        {"right at 30", {30, 0}, kFrame, E_ControllerType::eNone},
        {"left beyond -30", {-31, 0}, kFrame, E_ControllerType::eLeft},
        {"left at -30", {-30, 0}, kFrame, E_ControllerType::eNone},
        {"up beyond 45", {0, 46}, kFrame, E_ControllerType::eUp},
        {"up at 45", {0, 45}, kFrame, E_ControllerType::eNone},
        {"40 up 35 right is right", {35, 40}, kFrame, E_ControllerType::eRight},
        {"50 up 50 right is up", {50, 50}, kFrame, E_ControllerType::eUp},
        {"up wins over left", {-50, 50}, kFrame, E_ControllerType::eUp},
        {"no downward swipe", {0, -120}, kFrame, E_ControllerType::eNone},
        {"within 0.5 s", {56, 0}, 0.4f, E_ControllerType::eRight},
        {"0.5 s or later", {56, 0}, 0.5f, E_ControllerType::eNone},
    };
    OpenAndStart();
    ASSERT_TRUE(Controller()->IsControllerEnable());
    Listen();
    for (const SwipeCase& c : cases) {
        mEvents.clear();
        Swipe(c.offset, c.gap);
        // eNone stands for no event at all, so it turns into an empty list.
        const std::vector<E_ControllerType> expected = c.expected == E_ControllerType::eNone
                                                           ? std::vector<E_ControllerType>{}
                                                           : std::vector<E_ControllerType>{c.expected};
        EXPECT_EQ(mEvents, expected) << c.name;
        Seconds(0.6f);  // the lane change settles
    }
}

TEST_F(RaceSwipeTest, OneCommandPerTouch) {
    OpenAndStart();
    Listen();
    ASSERT_EQ(Player()->GetCurSplinePathIndex(), 1);
    engine::Input::TouchDown(0, kSwipeStart);
    engine::Player::Step(kFrame);
    // 40 to the right passes the limit and uses up this touch; the later moves would otherwise
    // count as left and up.
    engine::Input::TouchMove(0, kSwipeStart + engine::Vector2(40, 0));
    engine::Player::Step(kFrame);
    // The same finger goes on far to the left and upward: nothing more.
    engine::Input::TouchMove(0, kSwipeStart + engine::Vector2(-80, 0));
    engine::Player::Step(kFrame);
    engine::Input::TouchMove(0, kSwipeStart + engine::Vector2(-80, 200));
    engine::Player::Step(kFrame);
    engine::Input::TouchUp(0, kSwipeStart + engine::Vector2(-80, 200));
    engine::Player::Step(kFrame);
    EXPECT_EQ(mEvents, std::vector<E_ControllerType>{E_ControllerType::eRight});
    EXPECT_EQ(Player()->GetCurSplinePathIndex(), 2);

    // The next touch is heard again.
    Swipe({-40, 0});
    // The list was not cleared, so it holds the commands of both touches. The extra parentheses
    // keep the macro from splitting its argument at the comma.
    EXPECT_EQ(mEvents, (std::vector<E_ControllerType>{E_ControllerType::eRight, E_ControllerType::eLeft}));
    EXPECT_EQ(Player()->GetCurSplinePathIndex(), 1);
}

// 60 is twice the sideways limit, so only the disabled controller can explain the silence.
TEST_F(RaceSwipeTest, NothingBeforeTheCountdownEnds) {
    OpenScene();
    Listen();
    Swipe({60, 0});
    EXPECT_TRUE(mEvents.empty());
    EXPECT_EQ(Player()->GetCurSplinePathIndex(), 1);
}

}  // namespace
}  // namespace racescenetest
