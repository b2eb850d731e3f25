// The event camera: notification order, hit ordering by panel and widget
// depth, clipping, multi-touch, rewritten touch records, mouse and hover.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Script.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Input.h"
#include "engine/runtime/Player.h"
#include "engine/ui/IUIEventHandler.h"
#include "engine/ui/UICamera.h"
#include "engine/ui/UIPanel.h"
#include "engine/ui/UIWidget.h"
#include "fixtures/ui_fixture.h"
#include "fixtures/EngineTest.h"

using namespace engine;

namespace {

// One log for all recorders, in the order the notifications arrive. It is global because the
// recorders are created by the engine as components, so tests must clear it between cases.
std::vector<std::string> g_log;

// The %g format drops trailing zeros, so a delta of 30.0 becomes "30" and the expected strings
// stay short.
std::string Fmt(float v) {
    char buf[32];
    snprintf(buf, sizeof buf, "%g", v);
    return buf;
}

// Records the typed notifications as "<object>:<event>".
class UiCamTypedRecorder : public Script, public IUIEventHandler {
    ENGINE_TYPE(UiCamTypedRecorder, Script)
public:
    // Runs inside the notification, right after it is logged. A test can thus read or change the
    // current touch while the camera is still handling it. It may capture a test's locals by
    // reference, so it must not be called after the test body ends.
    std::function<void(const std::string&)> hook;

    void OnPress(bool p) override { Log(p ? "OnPress(true)" : "OnPress(false)"); }
    void OnClick() override { Log("OnClick"); }
    void OnDoubleClick() override { Log("OnDoubleClick"); }
    void OnDragStart() override { Log("OnDragStart"); }
    // The argument is the movement since the last frame, not the distance from the press.
    void OnDrag(Vector2 d) override { Log("OnDrag(" + Fmt(d.x) + "," + Fmt(d.y) + ")"); }
    void OnDragEnd() override { Log("OnDragEnd"); }
    // The argument is the object being dragged; the receiver is the one under the finger.
    void OnDragOver(GameObject* g) override { Log("OnDragOver(" + g->GetName() + ")"); }
    void OnDragOut(GameObject* g) override { Log("OnDragOut(" + g->GetName() + ")"); }
    void OnHover(bool h) override { Log(h ? "OnHover(true)" : "OnHover(false)"); }

private:
    void Log(const std::string& e) {
        // Logged before the hook, so the entry stands even when the hook rewrites the touch.
        g_log.push_back(GetName() + ":" + e);
        if (hook) hook(e);
    }
};
ENGINE_IMPLEMENT_TYPE_EMPTY(UiCamTypedRecorder)

// The same through methods registered by name.
class UiCamNamedRecorder : public Script {
    ENGINE_TYPE(UiCamNamedRecorder, Script)
public:
    void OnPress(bool p) { Log(p ? "OnPress(true)" : "OnPress(false)"); }
    void OnClick() { Log("OnClick"); }
    void OnDragStart() { Log("OnDragStart"); }
    // The method called by name has no parameter, so the delta comes from the current touch.
    // Without one it logs a zero delta, which would fail the comparison and not crash.
    void OnDrag() {
        const Vector2 d = UICamera::currentTouch ? UICamera::currentTouch->delta : Vector2();
        Log("OnDrag(" + Fmt(d.x) + "," + Fmt(d.y) + ")");
    }
    void OnDragEnd() { Log("OnDragEnd"); }

private:
    void Log(const std::string& e) { g_log.push_back(GetName() + ":" + e); }
};
// Without an entry here the camera couldn't find the method, and its event would be absent from
// the log.
void UiCamNamedRecorder::Reflect(TypeBuilder<UiCamNamedRecorder>& b) {
    b.Method("OnPress", &UiCamNamedRecorder::OnPress);
    b.Method("OnClick", &UiCamNamedRecorder::OnClick);
    b.Method("OnDragStart", &UiCamNamedRecorder::OnDragStart);
    b.Method("OnDrag", &UiCamNamedRecorder::OnDrag);
    b.Method("OnDragEnd", &UiCamNamedRecorder::OnDragEnd);
}
ENGINE_IMPLEMENT_TYPE(UiCamNamedRecorder)

using Log = std::vector<std::string>;

class UICameraTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        g_log.clear();
        scene = uitest::BuildUIScene();
        // Panel of depth 0 that holds the widgets unless a test names another parent; tests that
        // need something in front use panels of higher depth.
        page = uitest::AddPanel(scene.root, "Page", 0)->GetGameObject();
    }
    void TearDown() override {
        EngineTest::TearDown();
        Screen::Reset();
    }
    // Makes an object that takes touches and records them. The position counts from the middle of
    // the screen and the size is in pixels at the fixture's scale, so a widget at x = -200 is hit
    // at kCenter + (-200, 0).
    GameObject* Touchable(const std::string& name, Vector2 pos, int w, int h, int depth, GameObject* parent = nullptr) {
        GameObject* go = uitest::AddTouchWidget(parent ? parent : page, name, pos, w, h, depth)->GetGameObject();
        go->AddComponent<UiCamTypedRecorder>();
        return go;
    }
    // Picks one object's events out of the shared log, in order and without the name. Searching
    // only at position 0 and including the colon keeps "A" from matching a longer name or an event
    // argument, as in "B:OnDragOver(A)".
    static Log Of(const std::string& name) {
        Log out;
        for (const auto& e : g_log)
            if (e.rfind(name + ":", 0) == 0) out.push_back(e.substr(name.size() + 1));
        return out;
    }

    uitest::UIScene scene;
    GameObject* page = nullptr;
    // Screen point of a widget at position (0, 0).
    const Vector2 kCenter{667.0f, 375.0f};
};

TEST_F(UICameraTest, PressDragReleaseOrderIsTheSameTypedAndByName) {
    // Both recorders must write the same lines, which proves that the interface and the named
    // methods get the same events in the same order.
    for (bool typed : {true, false}) {
        SCOPED_TRACE(typed ? "typed" : "by name");
        g_log.clear();
        GameObject* btn = uitest::AddTouchWidget(page, "Btn", {0, 0}, 400, 100, 1)->GetGameObject();
        if (typed) btn->AddComponent<UiCamTypedRecorder>();
        else btn->AddComponent<UiCamNamedRecorder>();

        // 120 pixels in 4 moves are 30 each. The first move already passes the threshold, and its
        // full 30 is reported after OnDragStart. A drag ends before the release is sent, and there
        // is no click.
        uitest::DragTouch(0, kCenter, kCenter + Vector2(120, 0), 4);
        EXPECT_EQ(Of("Btn"), (Log{"OnPress(true)", "OnDragStart", "OnDrag(30,0)", "OnDrag(30,0)", "OnDrag(30,0)",
                                  "OnDrag(30,0)", "OnDragEnd", "OnPress(false)"}));
        EXPECT_EQ(UICamera::GetTouch(0), nullptr) << "the record goes with the finger";
        // Removed so that the next pass doesn't put a second button in the same place.
        Object::DestroyImmediate(btn);
    }
}

TEST_F(UICameraTest, TapClicksUnlessMovedPastTheThreshold) {
    Touchable("Btn", {0, 0}, 400, 100, 1);
    // The drag threshold lies somewhere between the 6 and the 40 pixels tried here. Below it a
    // moved touch still clicks; above it the touch becomes a drag and gives no click.
    struct Case {
        float move;
        Log expected;
    } cases[] = {
        {0.0f, {"OnPress(true)", "OnPress(false)", "OnClick"}},
        {6.0f, {"OnPress(true)", "OnPress(false)", "OnClick"}},
        {40.0f, {"OnPress(true)", "OnDragStart", "OnDrag(40,0)", "OnDragEnd", "OnPress(false)"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.move);
        g_log.clear();
        uitest::TouchDown(0, kCenter);
        // The first case skips the move altogether, so it is a press and release with no motion
        // between.
        if (c.move > 0.0f) uitest::TouchMove(0, kCenter + Vector2(c.move, 0));
        uitest::TouchUp(0, kCenter + Vector2(c.move, 0));
        uitest::Step(30);  // keep the taps apart (no double click)
        EXPECT_EQ(Of("Btn"), c.expected);
    }
}

TEST_F(UICameraTest, ReleaseAwayFromThePressedObjectIsNoClickAndDragVisitsOthers) {
    Touchable("A", {-200, 0}, 200, 100, 1);
    Touchable("B", {200, 0}, 200, 100, 1);
    // Two moves of 200 pixels: the first ends in the gap between the widgets, the second on B. A
    // covers x from -300 to -100 and B from 100 to 300.
    uitest::DragTouch(0, kCenter + Vector2(-200, 0), kCenter + Vector2(200, 0), 2);
    EXPECT_EQ(Of("A"),
              (Log{"OnPress(true)", "OnDragStart", "OnDrag(200,0)", "OnDrag(200,0)", "OnDragEnd", "OnPress(false)"}));
    // B sees only the drag pass over it and leave again at the release. Press, drag and release
    // all stay with A, the object pressed first.
    EXPECT_EQ(Of("B"), (Log{"OnDragOver(A)", "OnDragOut(A)"}));
}

TEST_F(UICameraTest, DoubleClickWithinAQuarterSecond) {
    Touchable("Btn", {0, 0}, 200, 100, 1);
    // Gaps in frames: 3 fall inside the double-click time, 30 outside it.
    for (int gap : {3, 30}) {
        SCOPED_TRACE(gap);
        g_log.clear();
        uitest::Tap(0, kCenter);
        uitest::Step(gap);
        uitest::Tap(0, kCenter);
        uitest::Step(30);
        Log clicks;
        for (const auto& e : Of("Btn"))
            if (e == "OnClick" || e == "OnDoubleClick") clicks.push_back(e);
        // The second tap sends its own OnClick first and OnDoubleClick after it, so a handler for
        // single clicks runs twice.
        EXPECT_EQ(clicks, gap == 3 ? (Log{"OnClick", "OnClick", "OnDoubleClick"}) : (Log{"OnClick", "OnClick"}));
    }
}

TEST_F(UICameraTest, FullScreenMaskPanelOfDepth999TakesTheTouch) {
    // Widget depth 50 is set to show that it doesn't help against a panel of higher depth: panels
    // are compared first, widgets only within the same panel.
    Touchable("Btn", {0, 0}, 200, 100, 50);
    // As the page base builds it: a panel of depth 999 with a widget child
    // carrying a 9999 x 9999 box of zero depth.
    GameObject* mask = uitest::AddPanel(scene.root, "Event Mask", 999)->GetGameObject();
    GameObject* maskWidget = GameObject::Create("Widget", mask->GetTransform());
    maskWidget->SetLayer(uitest::kUILayer);
    maskWidget->AddComponent<UIWidget>();
    // The box is far larger than the screen, so a touch at the centre can't miss it.
    maskWidget->AddComponent<BoxCollider>()->SetSize(Vector3(9999, 9999, 0));
    maskWidget->AddComponent<UiCamTypedRecorder>();

    uitest::Tap(0, kCenter);
    EXPECT_EQ(Of("Widget"), (Log{"OnPress(true)", "OnPress(false)", "OnClick"}));
    EXPECT_TRUE(Of("Btn").empty());

    g_log.clear();
    // An inactive panel must not block: the same tap now reaches the button below.
    mask->SetActive(false);
    uitest::Step(30);
    uitest::Tap(0, kCenter);
    EXPECT_TRUE(Of("Widget").empty());
    EXPECT_EQ(Of("Btn"), (Log{"OnPress(true)", "OnPress(false)", "OnClick"}));
}

TEST_F(UICameraTest, WidgetDepthOrdersHitsWithinAPanel) {
    // Both widgets overlap at the touched point, so the winner is decided by order alone. The case
    // with z -5 for A puts it nearer to the camera and B must still win, as its depth is higher.
    struct Case {
        int depthA, depthB;
        float zA, zB;  // local z: negative is nearer the camera
        const char* winner;
    } cases[] = {
        {1, 2, 0, 0, "B"},
        {2, 1, 0, 0, "A"},
        {1, 2, -5, 0, "B"},  // depth wins over distance
        {3, 3, 0, -5, "B"},  // equal depth: the nearer one
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("winner ") + c.winner);
        g_log.clear();
        GameObject* a = Touchable("A", {0, 0}, 200, 200, c.depthA);
        GameObject* b = Touchable("B", {50, 0}, 200, 200, c.depthB);
        // Keeps the x given above and sets only the distance.
        a->GetTransform()->SetLocalPosition({0, 0, c.zA});
        b->GetTransform()->SetLocalPosition({50, 0, c.zB});
        // A covers x from -100 to 100 and B from -50 to 150, so 25 lies on both.
        uitest::Tap(0, kCenter + Vector2(25, 0));
        const std::string loser = std::string(c.winner) == "A" ? "B" : "A";
        EXPECT_EQ(Of(c.winner), (Log{"OnPress(true)", "OnPress(false)", "OnClick"}));
        EXPECT_TRUE(Of(loser).empty());
        // Both go before the next case, which creates new ones under the same names.
        Object::DestroyImmediate(a);
        Object::DestroyImmediate(b);
        uitest::Step(30);
    }
}

TEST_F(UICameraTest, HitsOutsideAClippingPanelAreIgnored) {
    // Lies under the whole clip region and beyond it, so a touch that the clipped item doesn't
    // take has somewhere to land.
    Touchable("Back", {0, 0}, 800, 400, 0);
    UIPanel* clip = uitest::AddPanel(scene.root, "Clip", 10);
    clip->SetClipping(UIClipping::SoftClip);
    // The vector is centre x, centre y, width, height: -150 plus or minus 150 gives the range.
    clip->SetBaseClipRegion(Vector4(-150, 0, 300, 300));            // covers x in [-300, 0]
    Touchable("Item", {0, 0}, 400, 100, 5, clip->GetGameObject());  // spans x in [-200, 200]

    uitest::Tap(0, kCenter + Vector2(-100, 0));  // inside the clip region
    uitest::Step(30);
    uitest::Tap(0, kCenter + Vector2(100, 0));  // on the item, but clipped away
    // One tap each: the first hit the item, the second passed through its clipped half to the
    // widget behind. A hit on a clipped part must be skipped, not end the search.
    EXPECT_EQ(Of("Item"), (Log{"OnPress(true)", "OnPress(false)", "OnClick"}));
    EXPECT_EQ(Of("Back"), (Log{"OnPress(true)", "OnPress(false)", "OnClick"}));
}

// The second finger goes down, drags and lifts while the first is still held. What the first
// finger sends must be the same with either setting.
TEST_F(UICameraTest, MultiTouchOffIgnoresASecondFinger) {
    for (bool multi : {false, true}) {
        SCOPED_TRACE(multi ? "multi-touch on" : "multi-touch off");
        g_log.clear();
        scene.uiCamera->SetAllowMultiTouch(multi);
        GameObject* a = Touchable("A", {-300, 0}, 200, 200, 1);
        GameObject* b = Touchable("B", {300, 0}, 200, 200, 1);
        const Vector2 pa = kCenter + Vector2(-300, 0), pb = kCenter + Vector2(300, 0);
        uitest::TouchDown(0, pa);
        uitest::TouchDown(1, pb);
        // Forty pixels are past the threshold, so with multi-touch on B gets a drag and no click.
        uitest::TouchMove(1, pb + Vector2(0, 40));
        uitest::TouchUp(1, pb + Vector2(0, 40));
        uitest::TouchUp(0, pa);
        EXPECT_EQ(Of("A"), (Log{"OnPress(true)", "OnPress(false)", "OnClick"}));
        if (multi)
            EXPECT_EQ(Of("B"), (Log{"OnPress(true)", "OnDragStart", "OnDrag(0,40)", "OnDragEnd", "OnPress(false)"}));
        else EXPECT_TRUE(Of("B").empty());

        // Once the first finger is up, another finger is the first again.
        g_log.clear();
        uitest::Step(30);
        // With multi-touch off, what counts is that no other finger is down, not the finger's
        // number: id 1 works as well as 0.
        uitest::Tap(1, pb);
        EXPECT_EQ(Of("B"), (Log{"OnPress(true)", "OnPress(false)", "OnClick"}));
        Object::DestroyImmediate(a);
        Object::DestroyImmediate(b);
        uitest::Step(30);
    }
}

// The camera must read pressed, dragged and current from the touch record again after each
// notification, not keep copies from before. Both parts depend on a handler changing those fields
// in the middle of its work.
TEST_F(UICameraTest, HandlersMayRewriteTheTouchRecord) {
    GameObject* a = Touchable("A", {-200, 0}, 200, 200, 1);
    GameObject* b = Touchable("B", {200, 0}, 200, 200, 1);
    (void)b;
    auto* rec = a->GetComponent<UiCamTypedRecorder>();
    const Vector2 from = kCenter + Vector2(-200, 0);

    // Taking the touch over: B becomes the pressed and dragged object.
    rec->hook = [&](const std::string& e) {
        // The hook runs for every event of A, so it acts only on the press.
        if (e != "OnPress(true)") return;
        ASSERT_NE(UICamera::currentTouch, nullptr);
        EXPECT_EQ(UICamera::currentTouchID, 0);
        // Both fields are needed: dragged decides who gets the drag events, pressed who gets the
        // release.
        UICamera::currentTouch->pressed = b;
        UICamera::currentTouch->dragged = b;
    };
    uitest::DragTouch(0, from, from + Vector2(0, 60), 2);
    // A, still under the finger, now sees B dragged over it.
    EXPECT_EQ(Of("A"), (Log{"OnPress(true)", "OnDragOver(B)", "OnDragOut(B)"}));
    // B lies outside the finger's path and never gets a press, yet it receives the rest of the
    // touch: two moves of 30 pixels and the release. There is no click because the touch became a
    // drag.
    EXPECT_EQ(Of("B"), (Log{"OnDragStart", "OnDrag(0,30)", "OnDrag(0,30)", "OnDragEnd", "OnPress(false)"}));

    // Dropping it: nothing more is sent for this touch.
    g_log.clear();
    rec->hook = [&](const std::string& e) {
        // Acts on the first move, after the camera has announced the drag but before it sends the
        // delta.
        if (e != "OnDragStart") return;
        MouseOrTouch* t = UICamera::currentTouch;
        // All four are cleared so that no later step finds a receiver: no OnDrag, no OnDragEnd and
        // no OnPress(false), although two more moves and the release still follow.
        t->dragStarted = false;
        t->pressed = nullptr;
        t->dragged = nullptr;
        t->current = nullptr;
    };
    uitest::DragTouch(0, from, from + Vector2(0, 90), 3);
    EXPECT_EQ(Of("A"), (Log{"OnPress(true)", "OnDragStart"}));
    EXPECT_TRUE(Of("B").empty());
    EXPECT_EQ(UICamera::currentTouch, nullptr) << "only set while a touch is processed";
    EXPECT_EQ(UICamera::currentTouchID, UICamera::kNoTouch);
}

TEST_F(UICameraTest, MouseIsTouchMinusOneAndHovers) {
    Touchable("Btn", {0, 0}, 200, 100, 1);
    // Starts at 0, a valid finger id, so the check below fails if the click never came or came as
    // a finger. The id is read inside the hook because it is only set while a touch is processed.
    int seenId = 0;
    GameObject::Find("Btn")->GetComponent<UiCamTypedRecorder>()->hook = [&](const std::string& e) {
        if (e == "OnClick") seenId = UICamera::currentTouchID;
    };
    // Starts 300 pixels above the centre, well off the button, whose half height is 50. Moving
    // onto it then gives a clear hover start. A step follows each input, so each is handled in its
    // own frame.
    Input::MouseMove(kCenter + Vector2(0, 300));
    uitest::Step();
    Input::MouseMove(kCenter);
    uitest::Step();
    Input::MouseDown(0, kCenter);
    uitest::Step();
    Input::MouseUp(0, kCenter);
    uitest::Step();
    Input::MouseMove(kCenter + Vector2(0, 300));
    uitest::Step();
    // Hover starts before the press and ends only when the pointer leaves, so pressing and
    // releasing don't interrupt it.
    EXPECT_EQ(Of("Btn"), (Log{"OnHover(true)", "OnPress(true)", "OnPress(false)", "OnClick", "OnHover(false)"}));
    EXPECT_EQ(seenId, UICamera::kMouseTouchId);
    EXPECT_FALSE(Input::SimulateMouseWithTouches()) << "touch input does not also drive the mouse";
}

TEST_F(UICameraTest, ThreeDObjectsTakeTouchesThroughTheMainCamera) {
    // The UI sits away from the 3D scene, as the game places it.
    scene.root->GetTransform()->SetPosition({1000, 0, 0});
    GameObject* mainGo = GameObject::Create("Main Camera");
    mainGo->SetTag("MainCamera");
    // From z = -10 the box at z = 0 is nearer than the one at z = 5, and both lie on the line
    // through the screen centre. The far one is created first, so creation order can't produce the
    // expected result by chance.
    mainGo->GetTransform()->SetPosition({0, 0, -10});
    Camera* main = mainGo->AddComponent<Camera>();
    main->SetCullingMask(1);  // the Default layer only
    for (float z : {5.0f, 0.0f}) {
        GameObject* box = GameObject::Create(z == 0.0f ? "Near" : "Far");
        box->GetTransform()->SetPosition({0, 0, z});
        box->AddComponent<BoxCollider>();
        box->AddComponent<UiCamTypedRecorder>();
    }
    // There are two ways for a 3D object to get touches: the UI camera also looks through the main
    // camera, or the main camera has an event camera of its own of type World. With neither, the
    // tap must reach no box.
    struct Case {
        const char* how;
        bool also3D;
        bool worldCamera;
        bool hits;
    } cases[] = {{"UI only", false, false, false}, {"also3D", true, false, true}, {"World camera", false, true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        g_log.clear();
        scene.uiCamera->SetAlso3D(c.also3D);
        UICamera* world = nullptr;
        if (c.worldCamera) {
            world = mainGo->AddComponent<UICamera>();
            world->SetEventType(UIEventType::World);
        }
        uitest::Tap(0, kCenter);
        EXPECT_EQ(Of("Near"), c.hits ? (Log{"OnPress(true)", "OnPress(false)", "OnClick"}) : Log{});
        EXPECT_TRUE(Of("Far").empty()) << "the nearest hit only";
        EXPECT_EQ(UICamera::mainCamera(), scene.camera) << "the UI camera stays the main event camera";
        // Removed so that a later case wouldn't hit through it; only the World case needs one.
        if (world) Object::DestroyImmediate(world);
        uitest::Step(30);
    }
}

TEST_F(UICameraTest, ListAndMainCamera) {
    ASSERT_EQ(UICamera::list().size(), 1u);
    EXPECT_EQ(UICamera::mainCamera(), scene.camera);
    EXPECT_EQ(UICamera::eventHandler(), scene.uiCamera);
    EXPECT_EQ(UICamera::FindCameraForLayer(uitest::kUILayer), scene.camera);
    // Disabling takes the camera off the list at once, without a frame between, and with no other
    // event camera there is no main one either.
    scene.uiCamera->SetEnabled(false);
    EXPECT_TRUE(UICamera::list().empty());
    EXPECT_EQ(UICamera::mainCamera(), nullptr);
}

}  // namespace
