// The drag component on a UI widget: scripted touches through the event
// camera, the event order, the return tween, depth raising, a second finger,
// taps, focus hand-over and removal.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "components/drag/DragObject.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/runtime/Player.h"
#include "engine/ui/IUIEventHandler.h"
#include "engine/ui/UICamera.h"
#include "engine/ui/UIWidget.h"
#include "fixtures/ui_fixture.h"
#include "fixtures/EngineTest.h"

using engine::GameObject;
using engine::Player;
using engine::Quaternion;
using engine::Ref;
using engine::UIWidget;
using engine::Vector2;
using engine::Vector3;
using NORVA::DragObject;

namespace {

// Counts the event camera's own click notifications on an object.
class DragClickProbe : public engine::Behaviour, public engine::IUIEventHandler {
    // The macro must name the same base as the class line, and it pairs with the implementation
    // macro that follows the class.
    ENGINE_TYPE(DragClickProbe, engine::Behaviour)
public:
    int clicks = 0;
    void OnClick() override { ++clicks; }
};
ENGINE_IMPLEMENT_TYPE_EMPTY(DragClickProbe)

// Records a drag component's events; `answers` gives a listener's result by event name.
struct EventLog {
    // One entry per event call in order of arrival; repeated Moving events stay separate here and
    // are folded only in Joined.
    std::vector<std::string> names;
    // In UI units, one entry per Moving event, including those a listener reports as handled.
    std::vector<Vector2> movingDeltas;
    // An event without an entry answers false, so a plain log never changes what the component
    // does by itself.
    std::map<std::string, bool> answers;
    // Run inside the listener, while the component is still raising the event, so an action may
    // call back into it or destroy it.
    std::map<std::string, std::function<void(DragObject*)>> actions;

    // The listeners keep a pointer to this log, so it must stay at the same address while the
    // component can raise events. Tests attach it before adding listeners of their own, which
    // makes those later ones the last to answer.
    void Attach(DragObject* d) {
        d->OnTouchBegin.Add([this](DragObject* s) { return Note("TouchBegin", s); });
        d->OnTouchEnd.Add([this](DragObject* s) { return Note("TouchEnd", s); });
        d->OnMoveBegin.Add([this](DragObject* s) { return Note("MoveBegin", s); });
        d->OnMoveEnd.Add([this](DragObject* s) { return Note("MoveEnd", s); });
        d->OnMoving.Add([this](DragObject* s, Vector2 delta) {
            movingDeltas.push_back(delta);
            return Note("Moving", s);
        });
        d->OnGoBack.Add([this](DragObject* s) { return Note("GoBack", s); });
        d->OnClick.Add([this](DragObject* s) { return Note("Click", s); });
    }
    bool Note(const std::string& name, DragObject* sender) {
        // Recorded before the action runs, so the event is in the log even when the action
        // destroys the sender.
        names.push_back(name);
        if (auto a = actions.find(name); a != actions.end()) a->second(sender);
        // The answer is looked up after the action and only in the log itself, so it is valid even
        // if the sender is gone by now.
        auto it = answers.find(name);
        return it != answers.end() && it->second;
    }
    // Runs of "Moving" shown once as "Moving*".
    std::string Joined() const {
        // For example TouchBegin, Moving, Moving, TouchEnd gives "TouchBegin Moving* TouchEnd",
        // while a single Moving stays without the star. Tests can then compare the order without
        // counting drag steps.
        std::string out;
        for (size_t i = 0; i < names.size(); ++i) {
            if (names[i] == "Moving" && i > 0 && names[i - 1] == "Moving") continue;
            if (!out.empty()) out += " ";
            // Only the first entry of a run gets here, so one look ahead is enough to tell a run
            // from a single Moving.
            out += names[i] == "Moving" && i + 1 < names.size() && names[i + 1] == "Moving" ? "Moving*" : names[i];
        }
        return out;
    }
};

void ExpectNear(const Vector3& a, const Vector3& b, float eps = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

// A 1334 x 1500 screen: the root shows 750 UI units in 1500 pixels, so one
// pixel of finger movement is 0.5 UI units.
constexpr float kUnitsPerPixel = 0.5f;
// Local position under the UI root, in UI units; the drag tests expect a return to end here.
const Vector3 kStart(100.0f, 50.0f, 0.0f);

// A fresh scene with one draggable 100 x 100 widget at depth 3, its log already attached. Tests
// that loop over cases build one per case, so depth, position and recorded events do not carry
// over.
struct Rig {
    uitest::UIScene scene;
    UIWidget* widget = nullptr;
    DragObject* drag = nullptr;
    EventLog log;

    Rig() {
        // Must come first: the scene and the objects built below belong to the newly reset player.
        Player::ResetAll();
        scene = uitest::BuildUIScene(1334, 1500);
        widget = uitest::AddTouchWidget(scene.root, "Item", Vector2(kStart.x, kStart.y), 100, 100, 3);
        drag = Go()->AddComponent<DragObject>();
        log.Attach(drag);
        uitest::Step();
    }
    GameObject* Go() const { return widget->GetGameObject(); }
    Vector3 Pos() const { return Go()->GetTransform()->GetLocalPosition(); }
    // In screen pixels, computed from where the object is now. Tests store it before the first
    // touch, because it shifts with the object during a drag.
    Vector2 Center() const { return uitest::ScreenOf(scene, Go()); }
};

class DragUITest : public EngineTest {
protected:
};

TEST_F(DragUITest, TapPressesClicksAndReturnsWithoutMoving) {
    Rig r;
    const Vector2 c = r.Center();
    uitest::TouchDown(0, c);
    EXPECT_EQ(r.drag->GetTouchID(), 0);
    // The press raises the depth by one by default, from 3 to 4.
    EXPECT_EQ(r.widget->GetDepth(), 4);
    uitest::Step(12);  // the press effect (0.15 s) has grown the object by 0.1
    ExpectNear(r.Go()->GetTransform()->GetLocalScale(), Vector3(1.1f, 1.1f, 1.0f));

    uitest::TouchUp(0, c);
    // The click comes within the release itself; GoBack has to wait for the return tween to
    // finish.
    EXPECT_EQ(r.log.Joined(), "TouchBegin TouchEnd Click");
    EXPECT_EQ(r.drag->GetTouchID(), DragObject::kNoTouch);
    // False means that a return is still running. It runs even though the object never left its
    // place, since the scale and the depth have to be restored too.
    EXPECT_FALSE(r.drag->IsGoback());

    uitest::Step(20);
    EXPECT_EQ(r.log.Joined(), "TouchBegin TouchEnd Click GoBack");
    EXPECT_TRUE(r.drag->IsGoback());
    ExpectNear(r.Pos(), kStart);
    ExpectNear(r.Go()->GetTransform()->GetLocalScale(), Vector3::One());
    EXPECT_EQ(r.widget->GetDepth(), 3);
}

TEST_F(DragUITest, DragFollowsTheFingerAndTheReturnLandsAtTheStart) {
    Rig r;
    const Vector2 c = r.Center();
    uitest::TouchDown(0, c);
    // Positions are absolute, so the steps add up to 200 pixels right and 80 down, not to the sum
    // of the four offsets.
    for (int i = 1; i <= 4; ++i) uitest::TouchMove(0, c + Vector2(50.0f * i, -20.0f * i));
    // 200 and -80 pixels are 100 and -40 UI units, so the object is expected at (200, 10).
    ExpectNear(r.Pos(), kStart + Vector3(200.0f, -80.0f, 0.0f) * kUnitsPerPixel);
    // Four moves give four deltas: the move that starts the drag also raises Moving, with its full
    // 25 by -10 units, so no distance is lost at the threshold.
    ASSERT_EQ(r.log.movingDeltas.size(), 4u);
    EXPECT_NEAR(r.log.movingDeltas[0].x, 50.0f * kUnitsPerPixel, 1e-4f);
    EXPECT_NEAR(r.log.movingDeltas[0].y, -20.0f * kUnitsPerPixel, 1e-4f);

    uitest::TouchUp(0, c + Vector2(200.0f, -80.0f));
    // Released over the moved object: a click too.
    EXPECT_EQ(r.log.Joined(), "TouchBegin MoveBegin Moving* MoveEnd TouchEnd Click");
    // Nine steps are 0.15 s, that is 60 steps a second; the other step counts in these tests
    // follow from this.
    uitest::Step(9);  // halfway through the 0.3 s return
    EXPECT_FALSE(r.drag->IsGoback());
    // Wide bounds, between 101 and 199, only prove that the object is under way and leave the
    // easing curve free.
    EXPECT_GT(r.Pos().x, kStart.x + 1.0f);
    EXPECT_LT(r.Pos().x, kStart.x + 99.0f);
    uitest::Step(12);
    EXPECT_TRUE(r.drag->IsGoback());
    ExpectNear(r.Pos(), kStart);
    EXPECT_EQ(r.log.names.back(), "GoBack");
}

// True from TouchEnd means the drop was handled and the object stays where it is. The log's own
// listener was added first and answers false, so it decides only in the case without further
// listeners.
TEST_F(DragUITest, LastListenerOfTouchEndDecidesTheReturn) {
    struct Case {
        std::vector<bool> answers;
        bool handled;
    };
    // The two mixed cases tell "last answer wins" from "any true wins": true then false must still
    // return the object.
    const Case cases[] = {{{}, false}, {{true}, true}, {{true, false}, false}, {{false, true}, true}};
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << "listeners " << k.answers.size() << " handled " << k.handled);
        Rig r;
        auto* probe = r.Go()->AddComponent<DragClickProbe>();
        for (bool a : k.answers) r.drag->OnTouchEnd.Add([a](DragObject*) { return a; });
        const Vector2 c = r.Center();
        uitest::TouchDown(0, c);
        uitest::TouchMove(0, c + Vector2(40.0f, 0.0f));
        uitest::TouchMove(0, c + Vector2(60.0f, 0.0f));
        uitest::TouchUp(0, c + Vector2(60.0f, 0.0f));
        uitest::Step(30);
        // 60 pixels are 30 units, so a kept object rests at (130, 50).
        const Vector3 dropped = kStart + Vector3(60.0f * kUnitsPerPixel, 0.0f, 0.0f);
        ExpectNear(r.Pos(), k.handled ? dropped : kStart);
        // The depth is lowered by a completed return, so a kept object remains raised at 4.
        EXPECT_EQ(r.widget->GetDepth(), k.handled ? 4 : 3);
        EXPECT_EQ(r.log.Joined(), k.handled ? "TouchBegin MoveBegin Moving* MoveEnd TouchEnd Click"
                                            : "TouchBegin MoveBegin Moving* MoveEnd TouchEnd Click GoBack");
        EXPECT_EQ(r.drag->GetTouchID(), DragObject::kNoTouch);
        // A kept object leaves the touch record alone, so the event camera
        // still clicks it after a tap; the return releases the touch first.
        uitest::Tap(0, r.Center());
        // The count covers the drag and the tap together, so 1 means that just one of them reached
        // the probe.
        EXPECT_EQ(probe->clicks, k.handled ? 1 : 0);
    }
}

TEST_F(DragUITest, SecondFingerIsIgnoredEntirely) {
    Rig r;
    const Vector2 c = r.Center();
    uitest::TouchDown(0, c);
    // Still well inside the object, which is 200 pixels wide, so this finger is ignored because
    // the first one holds the object and not because it misses.
    uitest::TouchDown(1, c + Vector2(10.0f, 10.0f));
    for (int i = 1; i <= 3; ++i) uitest::TouchMove(1, c + Vector2(10.0f + 60.0f * i, 10.0f));
    uitest::TouchUp(1, c + Vector2(190.0f, 10.0f));
    EXPECT_EQ(r.log.Joined(), "TouchBegin");
    EXPECT_EQ(r.drag->GetTouchID(), 0);
    ExpectNear(r.Pos(), kStart);

    // The first finger must still drag normally after the second has come and gone: 100 pixels up
    // are 50 units.
    uitest::TouchMove(0, c + Vector2(0.0f, 100.0f));
    ExpectNear(r.Pos(), kStart + Vector3(0.0f, 50.0f, 0.0f));
    uitest::TouchUp(0, c + Vector2(0.0f, 100.0f));
    uitest::Step(30);
    EXPECT_EQ(r.log.Joined(), "TouchBegin MoveBegin Moving MoveEnd TouchEnd Click GoBack");
    ExpectNear(r.Pos(), kStart);
}

TEST_F(DragUITest, TapLimits) {
    struct Case {
        const char* name;
        int holdFrames;
        std::vector<Vector2> moves;  // pixels from the centre; the touch ends at the last
        bool canDragMove;
        const char* events;
    };
    // At 60 steps a second, 180 frames are a hold of 3 s. The object reaches about 100 pixels from
    // its centre, so a release 300 pixels away from a fixed object is clearly off it and gives no
    // Click.
    const Case cases[] = {
        {"a long hold is still a tap", 180, {}, true, "TouchBegin TouchEnd Click GoBack"},
        {"a move under the drag threshold", 0, {{6.0f, 0.0f}}, true, "TouchBegin TouchEnd Click GoBack"},
        {"a drag released over the object clicks",
         0,
         {{40.0f, 0.0f}, {80.0f, 0.0f}},
         true,
         "TouchBegin MoveBegin Moving* MoveEnd TouchEnd Click GoBack"},
        {"a fixed object released elsewhere",
         0,
         {{150.0f, 0.0f}, {300.0f, 0.0f}},
         false,
         "TouchBegin MoveBegin Moving* MoveEnd TouchEnd GoBack"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Rig r;
        r.drag->CanDragMove = k.canDragMove;
        const Vector2 c = r.Center();
        uitest::TouchDown(0, c);
        uitest::Step(k.holdFrames);
        Vector2 at = c;
        // Keeps the last point for the release; without moves the touch ends at the centre where
        // it began.
        for (const Vector2& m : k.moves) uitest::TouchMove(0, at = c + m);
        // Checked before the release, because afterwards the return would bring a wrongly moved
        // object back to the start and hide the error.
        if (!k.canDragMove) ExpectNear(r.Pos(), kStart);
        uitest::TouchUp(0, at);
        uitest::Step(30);
        EXPECT_EQ(r.log.Joined(), k.events);
        ExpectNear(r.Pos(), kStart);
    }
}

// Either a true answer from Moving or CanDragMove being false keeps the object in place, but the
// drag itself goes on and its events are still raised.
TEST_F(DragUITest, MovingListenerOrFixedObjectSuppressesTheMove) {
    struct Case {
        bool handled;
        bool canDragMove;
        bool moves;
    };
    const Case cases[] = {{false, true, true}, {true, true, false}, {false, false, false}};
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << "handled " << k.handled << " canDragMove " << k.canDragMove);
        Rig r;
        r.log.answers["Moving"] = k.handled;
        r.drag->CanDragMove = k.canDragMove;
        const Vector2 c = r.Center();
        uitest::TouchDown(0, c);
        uitest::TouchMove(0, c + Vector2(30.0f, 0.0f));
        uitest::TouchMove(0, c + Vector2(60.0f, 0.0f));
        // Both deltas arrive in all three cases, so a listener can use them to do its own moving.
        EXPECT_EQ(r.log.movingDeltas.size(), 2u);
        ExpectNear(r.Pos(), k.moves ? kStart + Vector3(30.0f, 0.0f, 0.0f) : kStart);
    }
}

TEST_F(DragUITest, TouchBeginListenerSkipsOnlyThePressEffect) {
    Rig r;
    r.log.answers["TouchBegin"] = true;
    // Set before the press, so the start scale recorded by the press can be told from a plain
    // scale of one.
    r.Go()->GetTransform()->SetLocalScale(Vector3(2.0f, 2.0f, 1.0f));
    uitest::TouchDown(0, r.Center());
    // Longer than the 0.15 s press effect, so any growth would be complete and visible by now.
    uitest::Step(20);
    ExpectNear(r.Go()->GetTransform()->GetLocalScale(), Vector3(2.0f, 2.0f, 1.0f));
    EXPECT_EQ(r.widget->GetDepth(), 4);
    ExpectNear(r.drag->GetStartScale(), Vector3(2.0f, 2.0f, 1.0f));
}

// The child widgets are added after the drag component was created, so the component has to find
// them no earlier than the press.
TEST_F(DragUITest, DepthRisesOverTheSubtreeWhileHeldAndDropsAfterTheReturn) {
    for (int rise : {2, 0}) {
        SCOPED_TRACE(testing::Message() << "TouchIncreaseZorder " << rise);
        Rig r;
        r.drag->TouchIncreaseZorder = rise;
        GameObject* child = GameObject::Create("Shadow", r.Go()->GetTransform());
        auto* childWidget = child->AddComponent<UIWidget>();
        childWidget->SetDepth(7);
        GameObject* grandchild = GameObject::Create("Label", child->GetTransform());
        // An inactive object must be raised and lowered as well, or its depth would be wrong
        // relative to the others once it is shown.
        grandchild->SetActive(false);
        auto* grandchildWidget = grandchild->AddComponent<UIWidget>();
        grandchildWidget->SetDepth(-1);

        const Vector2 c = r.Center();
        uitest::TouchDown(0, c);
        uitest::TouchMove(0, c + Vector2(40.0f, 0.0f));
        // With a rise of 2 the depths 3, 7 and -1 become 5, 9 and 1, which keeps their order
        // within the subtree.
        EXPECT_EQ(r.widget->GetDepth(), 3 + rise);
        EXPECT_EQ(childWidget->GetDepth(), 7 + rise);
        EXPECT_EQ(grandchildWidget->GetDepth(), -1 + rise);
        uitest::TouchUp(0, c + Vector2(40.0f, 0.0f));
        EXPECT_EQ(r.widget->GetDepth(), 3 + rise);  // until the return ends
        uitest::Step(30);
        EXPECT_EQ(r.widget->GetDepth(), 3);
        EXPECT_EQ(childWidget->GetDepth(), 7);
        EXPECT_EQ(grandchildWidget->GetDepth(), -1);
    }
}

TEST_F(DragUITest, SmoothMoveFollowsTheTargetPoint) {
    Rig r;
    r.drag->IsSmoothMove = true;
    const Vector2 c = r.Center();
    uitest::TouchDown(0, c);
    uitest::TouchMove(0, c + Vector2(200.0f, 0.0f));
    const Vector3 target = kStart + Vector3(100.0f, 0.0f, 0.0f);
    // The real position is the point the object is heading for and jumps there at once, while the
    // transform catches up over several frames.
    ExpectNear(r.drag->GetRealPos(), target);
    EXPECT_LT(r.Pos().x, target.x - 1.0f);  // still on its way
    uitest::Step(12);
    ExpectNear(r.Pos(), target);
}

// Nothing has recorded a start transform yet, so the return ends at the origin with no rotation
// and unit scale, not at the position the rig gave the widget.
TEST_F(DragUITest, GoBackBeforeAnyPressEndsAtTheCreationTransform) {
    Rig r;
    r.Go()->GetTransform()->SetLocalEulerAngles(Vector3(0.0f, 0.0f, 30.0f));
    r.Go()->GetTransform()->SetLocalScale(Vector3(3.0f, 3.0f, 3.0f));
    r.drag->GoBack();
    uitest::Step(30);
    const Quaternion q = r.Go()->GetTransform()->GetLocalRotation();
    EXPECT_FALSE(std::isnan(q.x) || std::isnan(q.y) || std::isnan(q.z) || std::isnan(q.w));
    // A quaternion and its negative are the same rotation, so w may end as 1 or -1.
    EXPECT_NEAR(std::fabs(q.w), 1.0f, 1e-4f);
    ExpectNear(r.Pos(), Vector3::Zero());
    ExpectNear(r.Go()->GetTransform()->GetLocalScale(), Vector3::One());
    EXPECT_EQ(r.log.Joined(), "GoBack");
    EXPECT_EQ(r.widget->GetDepth(), 2);  // every completed return lowers the depth
}

TEST_F(DragUITest, GoBackDuringAReturnCompletesTheEarlierOneFirst) {
    Rig r;
    // Records the current place as the start without a press, so the returns below have a known
    // end.
    r.drag->SaveCurrentTransform();
    r.Go()->GetTransform()->SetLocalPosition(Vector3::Zero());
    r.drag->GoBack();
    uitest::Step(3);
    r.drag->GoBack(1.0f, 0.0f);
    // The second call jumps the unfinished first return to its end and raises its event before
    // starting its own, so no GoBack event is lost.
    EXPECT_EQ(r.log.Joined(), "GoBack");  // the first return ended at once
    ExpectNear(r.Pos(), kStart);
    EXPECT_FALSE(r.drag->IsGoback());
    // 70 steps are about 1.17 s, enough for the one-second return.
    uitest::Step(70);
    EXPECT_EQ(r.log.Joined(), "GoBack GoBack");
    EXPECT_TRUE(r.drag->IsGoback());
}

TEST_F(DragUITest, RemoveEventFocusDropsTheTouch) {
    {
        Rig r;
        // With no touch held there is no id to give back, and INT_MIN stands for that.
        EXPECT_EQ(r.drag->RemoveEventFocus(), INT_MIN);
    }
    {
        Rig r;
        int released = 12345;
        r.log.actions["Moving"] = [&released](DragObject* d) {
            // Keeps only the first result; the unlikely start value also shows whether the action
            // ran at all.
            if (released == 12345) released = d->RemoveEventFocus();
        };
        const Vector2 c = r.Center();
        uitest::TouchDown(0, c);
        for (int i = 1; i <= 3; ++i) uitest::TouchMove(0, c + Vector2(40.0f * i, 0.0f));
        uitest::TouchUp(0, c + Vector2(120.0f, 0.0f));
        uitest::Step(30);
        EXPECT_EQ(released, 0);
        // No further drag, release or click for that touch; no return.
        EXPECT_EQ(r.log.Joined(), "TouchBegin MoveBegin Moving");
        // The step in which the focus was dropped still moves the object, by 40 pixels or 20
        // units; the later ones do not.
        ExpectNear(r.Pos(), kStart + Vector3(20.0f, 0.0f, 0.0f));
    }
    {
        Rig r;  // a return started while held drops the touch at the next drag step
        r.log.actions["Moving"] = [](DragObject* d) {
            // IsGoback is true while no return is running, so the guard starts one only if none is
            // under way.
            if (d->IsGoback()) d->GoBack(0.5f, 0.0f, false);
        };
        const Vector2 c = r.Center();
        uitest::TouchDown(0, c);
        uitest::TouchMove(0, c + Vector2(40.0f, 0.0f));
        // Starting the return does not release the touch yet; the next move does, without raising
        // another Moving.
        EXPECT_EQ(r.drag->GetTouchID(), 0);
        uitest::TouchMove(0, c + Vector2(80.0f, 0.0f));
        EXPECT_EQ(r.drag->GetTouchID(), DragObject::kNoTouch);
        uitest::TouchUp(0, c + Vector2(80.0f, 0.0f));
        uitest::Step(40);
        EXPECT_EQ(r.log.Joined(), "TouchBegin MoveBegin Moving GoBack");
        ExpectNear(r.Pos(), kStart);
    }
    {
        Rig r;  // a disabled component drops the touch at the press
        r.drag->SetEnabled(false);
        auto* probe = r.Go()->AddComponent<DragClickProbe>();
        uitest::Tap(0, r.Center());
        EXPECT_TRUE(r.log.names.empty());
        EXPECT_EQ(probe->clicks, 0);
    }
}

// The new owner gets the whole sequence from TouchBegin on and moves by the finger's travel from
// its own place, while the old owner gets nothing after its TouchBegin.
TEST_F(DragUITest, OccupyEventFocusHandsTheTouchOver) {
    for (bool byId : {false, true}) {
        SCOPED_TRACE(byId ? "by touch id, between frames" : "the current touch, during a press");
        Rig r;
        UIWidget* other = uitest::AddTouchWidget(r.scene.root, "Copy", Vector2(-300.0f, -200.0f), 50, 50, 1);
        auto* copy = other->GetGameObject()->AddComponent<DragObject>();
        EventLog copyLog;
        copyLog.Attach(copy);
        // Without an id the current touch is taken, and there is one only while the event camera
        // is handling it, hence the call from inside a listener.
        if (!byId) r.log.actions["TouchBegin"] = [copy](DragObject*) { copy->OccupyEventFocus(); };
        const Vector2 c = r.Center();
        uitest::TouchDown(0, c);
        if (byId) {
            copy->OccupyEventFocus(0);
            // Passing an id must not leave that touch set as the current one between frames.
            EXPECT_EQ(engine::UICamera::currentTouchID, engine::UICamera::kNoTouch);
        }
        EXPECT_EQ(copy->GetTouchID(), 0);
        for (int i = 1; i <= 2; ++i) uitest::TouchMove(0, c + Vector2(0.0f, 40.0f * i));
        // 80 pixels are 40 units, from -200 to -160; the copy does not jump under the finger.
        ExpectNear(other->GetGameObject()->GetTransform()->GetLocalPosition(), Vector3(-300.0f, -160.0f, 0.0f));
        ExpectNear(r.Pos(), kStart);
        uitest::TouchUp(0, c + Vector2(0.0f, 80.0f));
        uitest::Step(30);
        // No Click, because the finger is released far away from the copy.
        EXPECT_EQ(copyLog.Joined(), "TouchBegin MoveBegin Moving* MoveEnd TouchEnd GoBack");
        ExpectNear(other->GetGameObject()->GetTransform()->GetLocalPosition(), Vector3(-300.0f, -200.0f, 0.0f));
        EXPECT_EQ(r.log.Joined(), "TouchBegin");
    }
}

TEST_F(DragUITest, PointsUnderTheTouch) {
    Rig r;
    Vector3 realPos, hit;
    // Both points are read from the current touch, so they are asked for inside the press.
    r.log.actions["TouchBegin"] = [&](DragObject* d) {
        d->RunToTouchPos();
        realPos = d->GetRealPos();
        hit = d->CalcHitPosInWorld();
    };
    uitest::TouchDown(0, r.Center() + Vector2(40.0f, 20.0f));
    // The press is 40 by 20 pixels off centre, so moving the object to the finger shifts it by 20
    // by 10 units, to (120, 60).
    const Vector3 expected = kStart + Vector3(20.0f, 10.0f, 0.0f);
    ExpectNear(realPos, expected);
    // The hit is a world point, so it is brought into the root's space, where the widget's
    // position is measured.
    ExpectNear(r.scene.root->GetTransform()->InverseTransformPoint(hit), expected, 0.05f);
}

TEST_F(DragUITest, RemoveSelfFadesMovesAndDestroys) {
    Rig r;
    // The raw pointers in the rig dangle once the object is destroyed; the reference then reads as
    // null.
    const Ref<GameObject> go(r.Go());
    uitest::TouchDown(0, r.Center());
    r.drag->RemoveSelf(Vector3(0.0f, 100.0f, 0.0f));
    EXPECT_FALSE(r.drag->IsEnabled());
    EXPECT_EQ(r.drag->GetTouchID(), DragObject::kNoTouch);
    uitest::Step(9);
    EXPECT_GT(r.Pos().y, kStart.y + 10.0f);
    EXPECT_LT(r.widget->GetAlpha(), 0.9f);
    // Sent while the object still exists, since Center reads its transform. The touch was already
    // dropped, so no TouchEnd is logged.
    uitest::TouchUp(0, r.Center());
    uitest::Step(12);
    EXPECT_EQ(go.Get(), nullptr);
    EXPECT_EQ(r.log.Joined(), "TouchBegin");
}

// The component is destroyed while it is still raising an event, so it must not go on to use
// itself or raise further events, which the last log entry proves.
TEST_F(DragUITest, ListenersMayDestroyTheObject) {
    for (const char* event : {"TouchBegin", "MoveBegin", "Moving", "MoveEnd", "TouchEnd", "Click", "GoBack"}) {
        SCOPED_TRACE(event);
        Rig r;
        const Ref<GameObject> go(r.Go());
        r.log.actions[event] = [](DragObject* d) { engine::Object::DestroyImmediate(d->GetGameObject()); };
        const Vector2 c = r.Center();
        uitest::TouchDown(0, c);
        // Stops once the object is gone; the release below is still sent, so the camera also has
        // to cope with a touch whose target has vanished.
        for (int i = 1; i <= 2 && go.Get(); ++i) uitest::TouchMove(0, c + Vector2(30.0f * i, 0.0f));
        uitest::TouchUp(0, c + Vector2(60.0f, 0.0f));
        uitest::Step(30);
        EXPECT_EQ(go.Get(), nullptr);
        EXPECT_EQ(r.log.names.back(), event);
    }
}

TEST_F(DragUITest, CreationAddsAWidgetColliderWhenThereIsNone) {
    Rig r;
    GameObject* bare = GameObject::Create("Bare", r.scene.root->GetTransform());
    // Sized before the drag component is added, since the collider takes its size from the widget
    // at that moment.
    bare->AddComponent<UIWidget>()->SetDimensions(80, 40);
    bare->AddComponent<DragObject>();
    auto* box = bare->GetComponent<engine::BoxCollider>();
    ASSERT_NE(box, nullptr);
    EXPECT_NEAR(box->GetSize().x, 80.0f, 1e-4f);
    EXPECT_NEAR(box->GetSize().y, 40.0f, 1e-4f);
    // A collider already there is kept as the only one.
    EXPECT_EQ(r.Go()->GetComponents<engine::Collider>().size(), 1u);
}

}  // namespace
