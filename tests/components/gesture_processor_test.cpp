// The gesture processor driven by scripted raw touches: single-touch
// phases, two-finger begin, pinch distance, lifting one of two fingers, and
// muting by touches that begin on the UI.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "components/touch/GestureProcessor.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/runtime/Input.h"
#include "engine/runtime/Player.h"
#include "engine/ui/UIWidget.h"
#include "fixtures/ui_fixture.h"
#include "fixtures/EngineTest.h"

using engine::Input;
using engine::Player;
using engine::Vector2;
using NORVA::GestureProcessor;

namespace {

// Handlers turn gesture events into short text such as SB(10,20) and append it to log, so a test
// can compare a whole run of events, order included, with one string.
class GestureProcessorTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::GameObject* cam = engine::GameObject::Create("Main Camera");
        cam->SetTag("MainCamera");
        // The processor divides pinch distances by the main camera's pixel size, so the scene
        // needs a camera under this tag.
        cam->AddComponent<engine::Camera>();
        auto p = [](const char* n, Vector2 v) {
            std::ostringstream s;
            s << n << "(" << v.x << "," << v.y << ")";
            return s.str();
        };
        // The lambda p is captured by value because it is a local of SetUp, while the handlers
        // stay registered on gp and run later, during the test body.
        gp.onSingleTouchBegin.Add([this, p](Vector2 v) { log.push_back(p("SB", v)); });
        gp.onSingleMoving.Add([this, p](Vector2 v) { log.push_back(p("SM", v)); });
        gp.onSingleTouchEnd.Add([this, p](Vector2 v) { log.push_back(p("SE", v)); });
        gp.onDoubleTouchBegin.Add([this, p](Vector2 v, float d) { Double(p("DB", v), d); });
        gp.onDoubleMoving.Add([this, p](Vector2 v, float d) { Double(p("DM", v), d); });
        gp.onDoubleTouchEnd.Add([this, p](Vector2 v, float d) { Double(p("DE", v), d); });
    }
    // Two-finger events carry a distance as well as a point. It goes to distances as a number, not
    // into the text, so that it can be compared with a tolerance.
    void Double(const std::string& s, float d) {
        log.push_back(s);
        distances.push_back(d);
    }
    // One frame: the engine applies the fed input, then the owner updates.
    void Frame() {
        Player::Step(1.0f / 60.0f);
        gp.Update();
    }
    // Joins the waiting events with single spaces and empties log, so a later call shows what
    // happened since this one. It leaves distances alone; a test that needs a fresh list must
    // clear that itself.
    std::string Take() {
        std::string out;
        for (const std::string& s : log) out += (out.empty() ? "" : " ") + s;
        log.clear();
        return out;
    }
    GestureProcessor gp;
    std::vector<std::string> log;
    std::vector<float> distances;
};

TEST_F(GestureProcessorTest, SingleTouchPhases) {
    EXPECT_TRUE(gp.UIObstacle);
    Input::TouchDown(0, {10, 20});
    Frame();
    EXPECT_EQ(Take(), "SB(10,20)");
    Frame();  // stationary
    EXPECT_EQ(Take(), "");
    Input::TouchMove(0, {15, 20});
    Frame();
    EXPECT_EQ(Take(), "SM(15,20)");
    // The finger lifts at a point it was not moved to before. The end event carries the lifting
    // point, and no separate move event is reported for the jump.
    Input::TouchUp(0, {15, 25});
    Frame();
    EXPECT_EQ(Take(), "SE(15,25)");
    Frame();
    EXPECT_EQ(Take(), "");
}

TEST_F(GestureProcessorTest, PinchReportsMidpointAndViewportDistance) {
    Input::TouchDown(0, {100, 100});
    // The reported point is the midpoint: (100,100) and (400,500) give (250,300). After the second
    // finger moves to (700,500) it is (400,300).
    Input::TouchDown(1, {400, 500});
    Frame();
    Input::TouchMove(1, {700, 500});
    Frame();
    // This third frame must add neither text nor a distance, which is why exactly two entries are
    // expected below.
    Frame();  // both stationary
    EXPECT_EQ(Take(), "DB(250,300) DM(400,300)");
    ASSERT_EQ(distances.size(), 2u);
    // Each axis divided by the main camera's pixel size (1334 x 750).
    EXPECT_NEAR(distances[0], std::hypot(300.0f / 1334.0f, 400.0f / 750.0f), 1e-6f);
    // The fingers are now 700 - 100 = 600 pixels apart in x and still 400 in y. Each axis is
    // scaled before the length is taken, giving about 0.698 after about 0.579 at the start.
    EXPECT_NEAR(distances[1], std::hypot(600.0f / 1334.0f, 400.0f / 750.0f), 1e-6f);
}

TEST_F(GestureProcessorTest, LiftingOneOfTwoFingersEndsAtTheOtherFinger) {
    struct Case {
        int lifted;
        const char* script;
    } cases[] = {
        {0, "DE(400,500) SM(410,500) SE(410,500)"},
        {1, "DE(100,100) SM(110,100) SE(110,100)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lifted);
        Input::TouchDown(0, {100, 100});
        Input::TouchDown(1, {400, 500});
        Frame();
        // Drops the two-finger begin and its distance, so the comparison below starts at the lift.
        Take();
        distances.clear();
        // The finger ids are 0 and 1, so subtracting from 1 yields the other finger.
        const int kept = 1 - c.lifted;
        const Vector2 keptPos = kept == 0 ? Vector2(100, 100) : Vector2(400, 500);
        Input::TouchUp(c.lifted, c.lifted == 0 ? Vector2(100, 100) : Vector2(400, 500));
        Frame();
        Input::TouchMove(kept, keptPos + Vector2(10, 0));  // no single begin for it
        Frame();
        Input::TouchUp(kept, keptPos + Vector2(10, 0));
        Frame();
        EXPECT_EQ(Take(), c.script);
        // The end event reports a distance of zero, as one finger has no partner to measure to. A
        // single entry also shows that no two-finger move came with the lift.
        EXPECT_EQ(distances, (std::vector<float>{0.0f}));
        // An idle frame separates the cases, so the ended touches are gone before the same ids go
        // down again.
        Frame();
    }
}

// All three fingers go down within one frame, so neither a single nor a double gesture starts, and
// moving one of them later stays silent too.
TEST_F(GestureProcessorTest, ThreeTouchesReportNothing) {
    Input::TouchDown(0, {10, 10});
    Input::TouchDown(1, {20, 10});
    Input::TouchDown(2, {30, 10});
    Frame();
    Input::TouchMove(2, {40, 10});
    Frame();
    EXPECT_EQ(Take(), "");
}

TEST_F(GestureProcessorTest, TouchBegunOnTheUIMutesUntilAllTouchesEnd) {
    uitest::UIScene scene = uitest::BuildUIScene();
    engine::UIWidget* w = uitest::AddTouchWidget(scene.root, "Button", {0, 0}, 100, 100, 1);
    const Vector2 onUI = uitest::ScreenOf(scene, w->GetGameObject());
    // The widget is 100 pixels wide, so 300 pixels to the right of its position is clear of it.
    const Vector2 off = onUI + Vector2(300, 0);

    Input::TouchDown(0, onUI);
    Frame();
    EXPECT_TRUE(gp.IsObstacleTouched());
    // The first finger slides off the widget and a second one begins beside it. Both stay muted,
    // because what counts is where the first touch began, not where the fingers are now.
    Input::TouchMove(0, onUI + Vector2(400, 0));
    Input::TouchDown(1, off);
    Frame();
    Input::TouchMove(1, off + Vector2(0, 50));
    Frame();
    EXPECT_EQ(Take(), "");
    Input::TouchUp(0, onUI);
    Input::TouchUp(1, off);
    Frame();
    // The flag is already down after the update that sees both fingers lift; no further idle frame
    // is needed.
    EXPECT_FALSE(gp.IsObstacleTouched());
    // Whatever the lifting frame may have logged is thrown away, so the next check sees nothing
    // but the new touch.
    Take();

    Input::TouchDown(0, off);
    Frame();
    EXPECT_EQ(Take(), "SB(967,375)");
    Input::TouchUp(0, off);
    Frame();

    // Without the obstacle switch a touch on the UI is an ordinary touch.
    gp.UIObstacle = false;
    // Discards the end event of the touch that was just lifted.
    Take();
    Input::TouchDown(0, onUI);
    Frame();
    EXPECT_FALSE(gp.IsObstacleTouched());
    EXPECT_EQ(Take(), "SB(667,375)");
}

}  // namespace
