// The touch forwarders: the one-touch event delegate on a widget, the
// by-name forwarder of event camera notifications, and the raw-touch tap
// reporter of a 3D camera.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <string>
#include <vector>

#include "components/touch/NGUIEventDelegate.h"
#include "components/touch/QDNGUIEventDelegate.h"
#include "components/touch/QDTouchEventDelegate.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Input.h"
#include "engine/runtime/Player.h"
#include "engine/scene/SceneLoader.h"
#include "engine/ui/UICamera.h"
#include "engine/ui/UIWidget.h"
#include "fixtures/ui_fixture.h"
#include "fixtures/EngineTest.h"

using engine::GameObject;
using engine::Player;
using engine::Vector2;
using engine::Vector3;
using NORVA::NGUIEventDelegate;
using NORVA::QDNGUIEventDelegate;
using NORVA::QDTouchEventDelegate;

namespace {

// Game code that receives forwarded calls by name; notes each call, its
// argument and the forwarders' Current objects at that moment.
class GestureReceiver : public engine::Behaviour {
    ENGINE_TYPE(GestureReceiver, engine::Behaviour)
public:
    std::vector<std::string> calls;
    std::vector<GameObject*> currents;

    // The object is noted at the moment of the call, because the forwarders clear Current once the
    // call is over and a later look would find null.
    void Note(const std::string& what, GameObject* current) {
        calls.push_back(what);
        currents.push_back(current);
    }
    void Tapped() { Note("Tapped", QDTouchEventDelegate::Current.Get()); }
    void Began() { Note("Began", QDTouchEventDelegate::Current.Get()); }
    void Clicked() { Note("Clicked", QDNGUIEventDelegate::Current.Get()); }
    void Pressed(bool on) { Note(on ? "Pressed(true)" : "Pressed(false)", QDNGUIEventDelegate::Current.Get()); }
    void Dragged() {
        // The movement has to be read inside the call as well; afterwards DragDelta is back to
        // zero. The casts drop any fraction, so (3, -4) is noted as "Dragged(3,-4)".
        const Vector2 d = QDNGUIEventDelegate::DragDelta();
        Note("Dragged(" + std::to_string(static_cast<int>(d.x)) + "," + std::to_string(static_cast<int>(d.y)) + ")",
             QDNGUIEventDelegate::Current.Get());
    }
    // Over gets its object as an argument and notes null in place of Current, which keeps calls
    // and currents the same length. A null argument is noted as "Over()".
    void Over(GameObject* dragged) { Note("Over(" + (dragged ? dragged->GetName() : "") + ")", nullptr); }
};
ENGINE_IMPLEMENT_TYPE(GestureReceiver)
void GestureReceiver::Reflect(engine::TypeBuilder<GestureReceiver>& b) {
    // These strings are what the forwarders' method settings are matched with. A method that is
    // not registered cannot be reached by name and would be dropped like "NoSuchMethod" below.
    b.Method("Tapped", &GestureReceiver::Tapped);
    b.Method("Began", &GestureReceiver::Began);
    b.Method("Clicked", &GestureReceiver::Clicked);
    b.Method("Pressed", &GestureReceiver::Pressed);
    b.Method("Dragged", &GestureReceiver::Dragged);
    b.Method("Over", &GestureReceiver::Over);
}

class GestureTest : public EngineTest {
protected:
    void SetUp() override { EngineTest::SetUp(); }
};

// ---- NGUIEventDelegate ------------------------------------------------------------

class OneTouchDelegateTest : public GestureTest {
protected:
    // The centre is worked out once, for the resolution in force now. A test that changes the
    // resolution has to ask for the position again.
    void SetUp() override {
        GestureTest::SetUp();
        scene = uitest::BuildUIScene();
        widget = uitest::AddTouchWidget(scene.root, "Button", {0, 0}, 300, 300, 1);
        d = widget->GetGameObject()->AddComponent<NGUIEventDelegate>();
        center = uitest::ScreenOf(scene, widget->GetGameObject());
    }
    // Listening to OnMoving is optional because it changes the delegate itself: the pixel
    // positions follow a drag just when somebody listens. All listeners write to one log, so the
    // order between different events can be checked.
    void Listen(bool moving = true) {
        d->OnTouchBegin.Add([this](NGUIEventDelegate*) { log.push_back("Begin"); });
        d->OnTouchEnd.Add([this](NGUIEventDelegate*) { log.push_back("End"); });
        d->OnClick.Add([this](NGUIEventDelegate*) { log.push_back("Click"); });
        d->OnDoubleTouch.Add([this](NGUIEventDelegate*) { log.push_back("Double"); });
        if (moving)
            d->OnMoving.Add([this](NGUIEventDelegate*, Vector2 delta) {
                log.push_back("Moving");
                deltas.push_back(delta);
            });
    }
    uitest::UIScene scene;
    engine::UIWidget* widget = nullptr;
    NGUIEventDelegate* d = nullptr;
    Vector2 center;
    std::vector<std::string> log;
    std::vector<Vector2> deltas;
};

TEST_F(OneTouchDelegateTest, LongDragReleasedOverTheObjectIsAClickWithPixelPositions) {
    Listen();
    // INT_MIN means that no touch is held. Zero could not serve for that, as it is the id of the
    // first finger.
    EXPECT_EQ(d->GetTouchID(), INT_MIN);
    uitest::TouchDown(0, center);
    EXPECT_EQ(d->GetTouchID(), 0);
    EXPECT_EQ(d->PixelTouchBeginPos, center);
    // Four moves of 25 pixels each. PixelOffsetPos holds the latest one, PixelLastTouchPos the
    // place reached.
    for (int i = 1; i <= 4; ++i) uitest::TouchMove(0, center + Vector2(25.0f * i, 0));
    EXPECT_EQ(d->PixelLastTouchPos, center + Vector2(100, 0));
    EXPECT_EQ(d->PixelOffsetPos, Vector2(25, 0));
    // Still over the widget, which extends 150 to each side of its centre. A click depends on
    // where the finger is lifted and not on how far it has travelled.
    uitest::TouchUp(0, center + Vector2(100, 10));

    // At least a begin, one movement, an end and a click. How many movements are reported is left
    // open, so the entries are checked from both ends of the log.
    ASSERT_GE(log.size(), 4u);
    EXPECT_EQ(log.front(), "Begin");
    EXPECT_EQ(log[log.size() - 2], "End");
    EXPECT_EQ(log.back(), "Click");
    // The event camera's movements, unconverted; the release moved 10 down.
    EXPECT_EQ(deltas.front(), Vector2(25, 0));
    EXPECT_EQ(deltas.back(), Vector2(0, 10));
    EXPECT_EQ(d->PixelTotalOffsetPos, Vector2(100, 10));
    EXPECT_EQ(d->PixelOffsetPos, Vector2(0, 10));
    EXPECT_EQ(d->GetTouchID(), INT_MIN);
}

TEST_F(OneTouchDelegateTest, ReleaseOffTheObjectIsNoClick) {
    Listen();
    // The drag ends 400 pixels to the right, beyond the widget's edge at 150, so End is the last
    // entry and no Click follows it.
    uitest::DragTouch(0, center, center + Vector2(400, 0), 4);
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.back(), "End");
}

TEST_F(OneTouchDelegateTest, SecondFingerMovesButNeverBeginsOrEnds) {
    Listen();
    uitest::TouchDown(0, center);
    uitest::TouchDown(1, center + Vector2(50, 50));
    uitest::TouchMove(1, center + Vector2(80, 50));
    uitest::TouchUp(1, center + Vector2(80, 50));
    // The second finger's movement from 50 to 80 arrives as a delta of 30, but its press and
    // release leave no entry. The delegate still holds touch 0, and lifting that one completes the
    // click.
    EXPECT_EQ(log, (std::vector<std::string>{"Begin", "Moving"}));
    EXPECT_EQ(deltas, (std::vector<Vector2>{Vector2(30, 0)}));
    EXPECT_EQ(d->GetTouchID(), 0);
    uitest::TouchUp(0, center);
    EXPECT_EQ(log.back(), "Click");
}

TEST_F(OneTouchDelegateTest, WithoutMovingListenersDragsLeaveThePositionsAlone) {
    Listen(false);
    uitest::TouchDown(0, center);
    for (int i = 1; i <= 4; ++i) uitest::TouchMove(0, center + Vector2(25.0f * i, 0));
    // The position stays at the place of the press and the total at zero, although the finger has
    // moved 100 pixels.
    EXPECT_EQ(d->PixelLastTouchPos, center);
    EXPECT_EQ(d->PixelTotalOffsetPos, Vector2(0, 0));
}

TEST_F(OneTouchDelegateTest, DoubleTapRaisesDoubleTouch) {
    Listen();
    uitest::Tap(0, center);
    uitest::Tap(0, center);
    // Exactly one: the first tap on its own must not raise the event.
    EXPECT_EQ(std::count(log.begin(), log.end(), "Double"), 1);
}

TEST_F(OneTouchDelegateTest, RemoveEventFocusDropsTheTouch) {
    Listen();
    // The return value is the id of the touch that was dropped, or INT_MIN if none was held.
    EXPECT_EQ(d->RemoveEventFocus(), INT_MIN);
    uitest::TouchDown(0, center);
    EXPECT_EQ(d->RemoveEventFocus(), 0);
    const engine::MouseOrTouch* rec = engine::UICamera::GetTouch(0);
    ASSERT_NE(rec, nullptr);
    // The event camera still has its record of the finger, but the pressed object in it is
    // cleared. The release then has nobody to notify, so neither End nor Click follows.
    EXPECT_EQ(rec->pressed.Get(), nullptr);
    uitest::TouchUp(0, center);
    EXPECT_EQ(log, (std::vector<std::string>{"Begin"}));  // the release reaches nobody
}

TEST_F(OneTouchDelegateTest, NguiGettersConvertToUIUnits) {
    engine::Screen::SetResolution(667, 375);  // two UI units per pixel
    Listen();
    // Asked for again because the member center was worked out for the earlier resolution.
    const Vector2 c = uitest::ScreenOf(scene, widget->GetGameObject());
    // The drag is 20 pixels long, which is 40 UI units at two units per pixel. The position of the
    // press is doubled in the same way.
    uitest::DragTouch(0, c, c + Vector2(20, 0), 2);
    EXPECT_EQ(d->PixelTotalOffsetPos, Vector2(20, 0));
    EXPECT_EQ(d->NguiTotalOffsetPos(), Vector2(40, 0));
    EXPECT_EQ(d->NguiTouchBeginPos(), c * 2.0f);
}

// ---- QDNGUIEventDelegate ------------------------------------------------------------

TEST_F(GestureTest, ForwarderCallsTheNamedMethodsOnTheTarget) {
    GameObject* target = GameObject::Create("Target");
    GestureReceiver* r = target->AddComponent<GestureReceiver>();
    // A second receiver on the same object shows that a call goes to each component that has the
    // method and does not stop at the first.
    GestureReceiver* r2 = target->AddComponent<GestureReceiver>();
    GameObject* src = GameObject::Create("Source");
    auto* f = src->AddComponent<QDNGUIEventDelegate>();
    f->EventTarget = target;
    f->OnClickMethod = "Clicked";
    f->OnPressMethod = "Pressed";
    f->OnDragMethod = "Dragged";
    f->OnDragOverMethod = "Over";
    f->OnDoubleClickMethod = "NoSuchMethod";
    GameObject* dragged = GameObject::Create("Piece");

    f->OnPress(true);
    f->OnDrag(Vector2(3, -4));
    f->OnDragOver(dragged);
    f->OnDoubleClick();  // nobody has it: dropped silently
    f->OnDragStart();    // no name: not forwarded
    f->OnClick();
    const std::vector<std::string> want{"Pressed(true)", "Dragged(3,-4)", "Over(Piece)", "Clicked"};
    EXPECT_EQ(r->calls, want);
    EXPECT_EQ(r2->calls, want);  // every component of the target
    // During the call Current is the object that carries the forwarder, not the target.
    EXPECT_EQ(r->currents[0], src);
    EXPECT_EQ(QDNGUIEventDelegate::Current.Get(), nullptr);
    EXPECT_EQ(QDNGUIEventDelegate::DragDelta(), Vector2(0, 0));

    // A Current set by a caller is kept for the call, then cleared.
    GameObject* other = GameObject::Create("Other");
    // Current is filled with the forwarder's own object just when it is empty, so a caller can
    // stand in another one. It is cleared after the call even then, and the next call starts
    // afresh.
    QDNGUIEventDelegate::Current = other;
    f->OnClick();
    EXPECT_EQ(r->currents.back(), other);
    EXPECT_EQ(QDNGUIEventDelegate::Current.Get(), nullptr);

    // With no target the call does nothing. The one entry more than in want comes from the click
    // with Other.
    f->EventTarget = nullptr;
    f->OnClick();
    EXPECT_EQ(r->calls.size(), want.size() + 1);
}

TEST_F(GestureTest, ForwarderSettingsComeFromSceneData) {
    const nlohmann::json doc = nlohmann::json::parse(R"({"objects": [
        {"name": "Target", "components": [{"type": "GestureReceiver"}]},
        {"name": "Button", "components": [
            {"type": "QDNGUIEventDelegate", "EventTarget": {"ref": "Target"}, "OnClickMethod": "Clicked"}]}]})");
    // The root objects come back in the order of the document, so roots[0] is Target. The
    // reference in the data names it, and the loaded forwarder must point to that same object.
    const std::vector<GameObject*> roots = engine::SceneLoader::Build(doc, "test");
    ASSERT_EQ(roots.size(), 2u);
    auto* f = roots[1]->GetComponent<QDNGUIEventDelegate>();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->EventTarget.Get(), roots[0]);
    f->OnClick();
    EXPECT_EQ(roots[0]->GetComponent<GestureReceiver>()->calls, (std::vector<std::string>{"Clicked"}));
}

TEST_F(GestureTest, ForwarderIsReachedByTheEventCamera) {
    uitest::UIScene scene = uitest::BuildUIScene();
    engine::UIWidget* w = uitest::AddTouchWidget(scene.root, "Button", {0, 0}, 100, 100, 1);
    auto* f = w->GetGameObject()->AddComponent<QDNGUIEventDelegate>();
    GameObject* target = GameObject::Create("Target");
    GestureReceiver* r = target->AddComponent<GestureReceiver>();
    f->EventTarget = target;
    f->OnPressMethod = "Pressed";
    f->OnClickMethod = "Clicked";
    // One tap arrives as a press, a release and then the click, in this order. Code that reacts to
    // a click has already seen Pressed(false).
    uitest::Tap(0, uitest::ScreenOf(scene, w->GetGameObject()));
    EXPECT_EQ(r->calls, (std::vector<std::string>{"Pressed(true)", "Pressed(false)", "Clicked"}));
}

// ---- QDTouchEventDelegate -------------------------------------------------------------

class TouchDelegateTest : public GestureTest {
protected:
    // The camera looks along z at a box 20 units ahead, so a touch at kCenter hits the box.
    // EventTarget is an object of its own, which keeps the receiver of the calls apart from the
    // object that is hit.
    void SetUp() override {
        GestureTest::SetUp();
        camGo = GameObject::Create("Camera3D");
        camGo->GetTransform()->SetPosition(Vector3(1000, 0, 0));  // away from any UI
        camGo->AddComponent<engine::Camera>();
        td = camGo->AddComponent<QDTouchEventDelegate>();
        target = GameObject::Create("Target");
        receiver = target->AddComponent<GestureReceiver>();
        td->EventTarget = target;
        td->OnScreenClickMethod = "Tapped";
        td->OnScreenTouchBeginMethod = "Began";
        box = GameObject::Create("Box");
        // The same x as the camera, so the box lies straight ahead of it.
        box->GetTransform()->SetPosition(Vector3(1000, 0, 20));
        box->AddComponent<engine::BoxCollider>()->SetSize(Vector3(10, 10, 1));
    }
    const Vector2 kCenter{667, 375};
    GameObject* camGo = nullptr;
    QDTouchEventDelegate* td = nullptr;
    GameObject* target = nullptr;
    GestureReceiver* receiver = nullptr;
    GameObject* box = nullptr;
};

// The limit of 15 pixels holds for each axis by itself: (15, 15) is about 21 pixels away and is
// still a tap, while 16 on one axis is not. In time, 18 frames are 0.3 s and pass; 19 are about
// 0.317 s and do not.
TEST_F(TouchDelegateTest, TapLimitsInPixelsAndRealTime) {
    struct Case {
        Vector2 moved;
        int frames;  // frames from the begin to the end, 1/60 s each
        bool tap;
    } cases[] = {
        {{15, 0}, 1, true},  {{0, -15}, 1, true}, {{15, 15}, 1, true}, {{16, 0}, 1, false},
        {{0, 16}, 1, false}, {{0, 0}, 18, true},  {{0, 0}, 19, false},
    };
    for (const Case& c : cases) {
        // The receiver lives through all the rows, so calls left from the row before would be
        // taken for this one's.
        receiver->calls.clear();
        receiver->currents.clear();
        uitest::TouchDown(0, kCenter);
        // The release brings the last frame itself, so one fewer is run here; with frames at 1
        // none is.
        uitest::Step(c.frames - 1);
        uitest::TouchUp(0, kCenter + c.moved);
        SCOPED_TRACE(testing::Message() << "moved " << c.moved.x << "," << c.moved.y << " frames " << c.frames);
        ASSERT_FALSE(receiver->calls.empty());
        EXPECT_EQ(receiver->calls.front(), "Began");
        EXPECT_EQ(receiver->currents.front(), box);
        // Two calls, the second being Tapped. A touch beyond a limit still leaves its Began, so
        // the number of calls alone tells the cases apart.
        const bool tapped = receiver->calls.size() == 2 && receiver->calls[1] == "Tapped";
        EXPECT_EQ(tapped, c.tap);
        if (tapped) {
            EXPECT_EQ(receiver->currents[1], box);  // the object hit at the beginning
        }
        // Current is null again after the calls, whether a tap was reported or not.
        EXPECT_EQ(QDTouchEventDelegate::Current.Get(), nullptr);
    }
}

TEST_F(TouchDelegateTest, TouchBeginOnEmptySpaceWithoutOwnCamera) {
    // Destroyed at once, so that the camera is gone before the tap. The box is still in its place,
    // but no object is found without the camera: both calls are made and Current is null.
    engine::Object::DestroyImmediate(camGo->GetComponent<engine::Camera>());
    uitest::Tap(0, kCenter);
    EXPECT_EQ(receiver->calls, (std::vector<std::string>{"Began", "Tapped"}));
    EXPECT_EQ(receiver->currents[0], nullptr);
    EXPECT_FALSE(td->TouchBeganOnUI());
}

TEST_F(TouchDelegateTest, TouchesOnTheUIAndSecondFingersAreIgnored) {
    uitest::UIScene scene = uitest::BuildUIScene();
    engine::UIWidget* w = uitest::AddTouchWidget(scene.root, "Button", {0, 0}, 100, 100, 1);
    uitest::Tap(0, uitest::ScreenOf(scene, w->GetGameObject()));
    EXPECT_TRUE(receiver->calls.empty());
    // The answer outlasts the touch: the finger has been lifted by now.
    EXPECT_TRUE(td->TouchBeganOnUI());

    // Off the widget: a begin; lifted while a second finger is down, no tap.
    const Vector2 off = kCenter + Vector2(300, 0);
    // 300 pixels from the middle is outside the widget, which ends at 50, and beside the box as
    // well, hence the null object below.
    uitest::TouchDown(0, off);
    uitest::TouchDown(1, off + Vector2(50, 0));
    // The first finger has not moved, yet its release is no tap because the second finger is still
    // down. Lifting that one afterwards adds no call either.
    uitest::TouchUp(0, off);
    uitest::TouchUp(1, off + Vector2(50, 0));
    EXPECT_EQ(receiver->calls, (std::vector<std::string>{"Began"}));
    EXPECT_EQ(receiver->currents[0], nullptr);
}

}  // namespace
