// The free scroll views driven by scripted touches through a world event
// camera: the spring, the two-finger rule, keeping content in the window,
// axis locks, the absolute limit and views without content.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/runtime/Input.h"
#include "engine/runtime/Player.h"
#include "engine/scene/SceneLoader.h"
#include "engine/ui/UICamera.h"
#include "shell/scroll/FreeScrollMath.h"
#include "shell/scroll/NVScrollview.h"
#include "shell/scroll/NVScrollviewDragItem.h"
#include "shell/scroll/RVScrollview.h"
#include "shell/scroll/RVScrollviewDragItem.h"
#include "fixtures/EngineTest.h"

using engine::GameObject;
using engine::Input;
using engine::Player;
using engine::Vector2;
using engine::Vector3;
using NORVA::FreeScrollMath;
using NORVA::NVScrollview;
using NORVA::NVScrollviewDragItem;
using NORVA::RVScrollview;
using NORVA::RVScrollviewDragItem;

namespace {

// Per-view-kind access to the settings, whose names differ.
template <typename V>
struct Kind;
// The primary template is only declared, so running the typed tests on another view class fails to
// compile until that class has a specialization with Item, Window, Inertia and DragScale.
template <>
struct Kind<RVScrollview> {
    using Item = RVScrollviewDragItem;
    static void Window(RVScrollview* v, Vector2 s) { v->containerSize = s; }
    static void Inertia(RVScrollview* v, float i) { v->inertia = i; }
    static void DragScale(RVScrollview* v, Vector2 s) { v->dragScale = s; }
};
template <>
struct Kind<NVScrollview> {
    using Item = NVScrollviewDragItem;
    static void Window(NVScrollview* v, Vector2 s) { v->ContainerSize = s; }
    static void Inertia(NVScrollview* v, float i) { v->Inertia = i; }
    static void DragScale(NVScrollview* v, Vector2 s) { v->DragScale = s; }
};

// Scripted input is acted on in the next stepped frame, so the tests put a Frame() after each
// touch event. The expected spring steps depend on this 1/60 s: a rate of 3 covers 3/60, or 1/20,
// of the gap per frame.
void Frame(int n = 1) { Player::StepFrames(n, 1.0f / 60.0f); }

// An orthographic main camera with a world event camera: one world unit is
// one pixel and the world origin is the screen centre (1334 x 750).
template <typename V>
class FreeScrollTest : public EngineTest {
protected:
    using Item = typename Kind<V>::Item;
    void SetUp() override {
        EngineTest::SetUp();
        GameObject* cam = GameObject::Create("Main Camera");
        cam->SetTag("MainCamera");
        cam->GetTransform()->SetPosition(Vector3(0, 0, -10));
        auto* c = cam->AddComponent<engine::Camera>();
        c->SetOrthographic(true);
        // The orthographic size is half the visible height, so 375 shows 750 units over 750
        // pixels. Another value would break the one-to-one mapping that Screen() relies on.
        c->SetOrthographicSize(375.0f);
        c->SetFarClipPlane(100.0f);
        cam->AddComponent<engine::UICamera>()->SetEventType(engine::UIEventType::World);
        viewGo = GameObject::Create("Map");
        view = viewGo->AddComponent<V>();
        // The window is centred on the origin, so its edges lie at -100 and 100 on both axes. The
        // edge positions expected below follow from this.
        Kind<V>::Window(view, {200, 200});
    }

    // Pieces at these local positions under the sub-grid, then measured.
    void Pieces(const std::vector<Vector2>& at) {
        GameObject* grid = view->GetSubGrid();
        // A fatal assertion in a helper returns from the helper only, so the calling test carries
        // on after a failure here.
        ASSERT_NE(grid, nullptr);
        for (const Vector2& p : at) {
            GameObject* piece = GameObject::Create("Piece", grid->GetTransform());
            piece->GetTransform()->SetLocalPosition(Vector3(p.x, p.y, 0));
            // Touches find a piece through this collider, so a press must land within 20 units of
            // the piece's centre on either axis.
            piece->AddComponent<engine::BoxCollider>()->SetSize(Vector3(40, 40, 1));
            piece->template AddComponent<Item>();
        }
        // The size and offset are taken from the pieces present at this call, so it has to come
        // after the loop.
        view->Refresh();
        Frame();  // the items find their view
    }
    static Vector2 Screen(Vector2 world) { return world + Vector2(667, 375); }
    float GridX() const { return view->GetSubGrid()->GetTransform()->GetLocalPosition().x; }

    GameObject* viewGo = nullptr;
    V* view = nullptr;
};

using ViewKinds = ::testing::Types<RVScrollview, NVScrollview>;
// Each TYPED_TEST below runs once per view kind. Their bodies reach fixture members through this->
// because the base class depends on the type parameter.
TYPED_TEST_SUITE(FreeScrollTest, ViewKinds);

// With the centre at -50, the narrow content spans -100 to 0 and touches the left window edge,
// while the wide content spans -200 to 100 and touches the right one.
TYPED_TEST(FreeScrollTest, ContentRestsAgainstAnEdgeAfterRelease) {
    // Narrow (width 100) and wide (width 300) content in a 200 window,
    // released with its centre at -60, both end at -50.
    const float halfWidths[] = {50.0f, 150.0f};
    for (float hw : halfWidths) {
        SCOPED_TRACE(hw);
        this->SetUp();
        this->Pieces({{-hw, 0}, {hw, 0}});
        // Only the pieces' positions are measured, not their colliders: pieces at -50 and 50 give
        // a width of 100, not 140, and pieces on one line give a height of 0.
        EXPECT_EQ(this->view->GetSubGridSize(), Vector2(2 * hw, 0));
        // Without inertia the release adds no throw, so the resting place comes from the edge rule
        // alone.
        Kind<TypeParam>::Inertia(this->view, 0.0f);
        const Vector2 from = this->Screen({hw, 0});
        Input::TouchDown(0, from);
        Frame();
        for (int i = 1; i <= 3; ++i) {
            Input::TouchMove(0, from + Vector2(-20.0f * i, 0));
            Frame();
        }
        EXPECT_EQ(this->view->GetTouchId(), 0);
        EXPECT_FALSE(this->view->IsAutoScroll());
        // A held drag may pull the content past its edge position of -50; the restriction comes
        // with the release.
        EXPECT_NEAR(this->view->GetPullPoint().x, -60.0f, 1e-3f);
        Input::TouchUp(0, from + Vector2(-60, 0));
        Frame();
        EXPECT_NEAR(this->view->GetPullPoint().x, -50.0f, 1e-3f);
        EXPECT_TRUE(this->view->IsAutoScroll());
        // INT_MIN is the touch id of a view that no finger holds; 0 cannot serve, being a real
        // finger's id.
        EXPECT_EQ(this->view->GetTouchId(), INT_MIN);
        // The pull point jumps to its target on release, while the grid closes a fraction of the
        // remaining gap each frame. It therefore needs many frames and is compared with a
        // tolerance.
        Frame(600);
        EXPECT_NEAR(this->GridX(), -50.0f, 1e-2f);
        this->TearDown();
    }
}

TYPED_TEST(FreeScrollTest, OnlyTheFirstFingerMovesAndThrows) {
    this->Pieces({{-50, 0}, {50, 0}});
    Input::TouchDown(0, this->Screen({-50, 0}));
    // Both fingers land on pieces of the same view in one frame, and finger 0 is the one that gets
    // the hold.
    Input::TouchDown(1, this->Screen({50, 0}));
    Frame();
    for (int i = 1; i <= 3; ++i) {
        Input::TouchMove(1, this->Screen({50.0f + 20.0f * i, 0}));
        Frame();
    }
    // Lifting the second finger must neither end the first one's hold nor throw the content.
    Input::TouchUp(1, this->Screen({110, 0}));
    Frame();
    EXPECT_EQ(this->view->GetPullPoint(), Vector2(0, 0));
    EXPECT_EQ(this->view->GetTouchId(), 0);
    EXPECT_FALSE(this->view->IsAutoScroll());

    // The steps are small on purpose: two of -15 and a throw of -15 end at -45, still inside the
    // limit of -50 for content 100 wide, so the edge rule does not hide the size of the throw.
    for (int i = 1; i <= 2; ++i) {
        Input::TouchMove(0, this->Screen({-50.0f - 15.0f * i, 0}));
        Frame();
    }
    EXPECT_NEAR(this->view->GetPullPoint().x, -30.0f, 1e-3f);
    // The finger lifts where it last moved to, so the release adds no movement of its own and the
    // throw comes from the step before it.
    Input::TouchUp(0, this->Screen({-80, 0}));
    Frame();
    // The throw is the last drag step (-15) times the inertia (1).
    EXPECT_NEAR(this->view->GetPullPoint().x, -45.0f, 1e-3f);
    EXPECT_EQ(this->view->GetTouchId(), INT_MIN);
}

TYPED_TEST(FreeScrollTest, DragScaleLocksAnAxisAndAPlainTapThrowsNothing) {
    this->Pieces({{-50, -50}, {50, 50}});
    // The drag step is multiplied per axis, so a factor of 0 keeps y at exactly 0 while x follows
    // the finger in full.
    Kind<TypeParam>::DragScale(this->view, {1, 0});
    const Vector2 from = this->Screen({50, 50});
    Input::TouchDown(0, from);
    Frame();
    Input::TouchMove(0, from + Vector2(-30, -30));
    Frame();
    EXPECT_NEAR(this->view->GetPullPoint().x, -30.0f, 1e-3f);
    EXPECT_EQ(this->view->GetPullPoint().y, 0.0f);
    // The throw would take x from -30 to -60, and the edge rule brings it back to -50.
    Input::TouchUp(0, from + Vector2(-30, -30));
    Frame();

    // Pressed where the content stands, released at once: the pull point
    // is where the content was at the press.
    Frame(600);
    const Vector2 rest = this->view->GetPullPoint();
    // The piece has moved along with the grid, so the press is aimed at its present place; y is
    // unchanged because that axis was locked.
    const Vector2 piece = this->Screen({50 + this->GridX(), 50});
    Input::TouchDown(0, piece);
    Frame();
    // The press clears the step left by the earlier drag. If it stayed at -30, lifting the finger
    // would throw the content again.
    EXPECT_EQ(this->view->GetLastMoveDir(), Vector2(0, 0));
    Input::TouchUp(0, piece);
    Frame();
    EXPECT_NEAR(this->view->GetPullPoint().x, rest.x, 1e-2f);
    EXPECT_NEAR(this->view->GetPullPoint().y, rest.y, 1e-2f);
}

TYPED_TEST(FreeScrollTest, RemoveEventFocusEndsTheHoldWithoutAThrow) {
    this->Pieces({{-50, 0}, {50, 0}});
    const Vector2 from = this->Screen({50, 0});
    Input::TouchDown(0, from);
    Frame();
    Input::TouchMove(0, from + Vector2(-80, 0));
    Frame();
    this->view->RemoveEventFocus();
    EXPECT_EQ(this->view->GetTouchId(), INT_MIN);
    EXPECT_NEAR(this->view->GetPullPoint().x, -50.0f, 1e-3f);  // restricted, not thrown
    EXPECT_FALSE(this->view->IsAutoScroll());                  // keeps the hold's rate
    // The camera still keeps a record of the finger, but with no pressed object. The later moves
    // and the release of the same finger therefore no longer reach the view.
    const engine::MouseOrTouch* rec = engine::UICamera::GetTouch(0);
    ASSERT_NE(rec, nullptr);
    EXPECT_EQ(rec->pressed.Get(), nullptr);
    Input::TouchMove(0, from + Vector2(-120, 0));
    Frame();
    Input::TouchUp(0, from + Vector2(-120, 0));
    Frame();
    EXPECT_NEAR(this->view->GetPullPoint().x, -50.0f, 1e-3f);
}

TYPED_TEST(FreeScrollTest, EmptyContentStaysFinite) {
    this->view->Refresh();
    EXPECT_TRUE(this->view->IsEmpty());
    EXPECT_EQ(this->view->GetSubGridSize(), Vector2(0, 0));
    EXPECT_EQ(this->view->GetSubGridOffset(), Vector2(0, 0));
    this->viewGo->SendMessage("MoveToTop");
    this->viewGo->SendMessage("MoveToBottom");
    // Sent by name with no receiver required, so the test also runs for a view kind without this
    // method.
    this->viewGo->SendMessage("MoveToLeft", {}, engine::SendMessageOptions::DontRequireReceiver);
    this->viewGo->SendMessage("MoveToRight", {}, engine::SendMessageOptions::DontRequireReceiver);
    this->view->RemoveEventFocus();
    Frame(30);
    const Vector3 grid = this->view->GetSubGrid()->GetTransform()->GetLocalPosition();
    // A non-finite size or offset would spread through the pull point into the grid's position,
    // and NaN fails this comparison.
    EXPECT_EQ(grid, Vector3(0, 0, 0));
    EXPECT_EQ(this->view->GetPullPoint(), Vector2(0, 0));

    // Pieces added later are measured by Refresh.
    this->Pieces({{10, 0}, {30, 0}});
    EXPECT_FALSE(this->view->IsEmpty());
    // The offset is the centre of the measured positions, (10 + 30) / 2 = 20.
    EXPECT_EQ(this->view->GetSubGridOffset(), Vector2(20, 0));
    this->view->MoveToTop();
    // Content of height 0 has its centre on the top edge, 100 - 0 / 2 = 100, and x stays at the
    // measured centre.
    EXPECT_EQ(this->view->GetPullPoint(), Vector2(20, 100));
}

// ---- The arithmetic -------------------------------------------------------------

TEST(FreeScrollMathTest, RestrictInContainerByTheSmallerGap) {
    // Here pull is the content's centre, and each axis is handled by itself. At -60, narrow
    // content spans -110 to -10, which is 10 beyond the left edge and 110 short of the right one;
    // the smaller gap moves it by 10 to -50. Wide content spans -210 to 90, and its right end is
    // the nearer one, again 10 away.
    struct Case {
        Vector2 pull, size, want;
    } cases[] = {
        {{-60, 0}, {100, 0}, {-50, 0}},  // narrow: left end on the left edge
        {{-60, 0}, {300, 0}, {-50, 0}},  // wide: right end on the right edge
        {{60, 0}, {100, 0}, {50, 0}},   {{60, 0}, {300, 0}, {50, 0}},       {{0, -60}, {0, 100}, {0, -50}},
        {{0, 60}, {0, 300}, {0, 50}},   {{-30, 20}, {100, 100}, {-30, 20}},  // inside: unchanged
        {{0, 0}, {300, 300}, {0, 0}},   {{10, 0}, {300, 0}, {10, 0}},
    };
    for (const Case& c : cases) {
        const Vector2 got = FreeScrollMath::RestrictInContainer(c.pull, c.size, {200, 200});
        EXPECT_EQ(got, c.want) << c.pull.x << "," << c.pull.y << " size " << c.size.x << "," << c.size.y;
    }
}

TEST(FreeScrollMathTest, SpringStepFraction) {
    // The step is the gap times rate times time, with that factor kept between 0 and 1. Here 3 /
    // 60 = 0.05; below, 10 * 0.5 = 5 is cut to 1 so the content cannot overshoot, and a negative
    // rate gives no step.
    EXPECT_EQ(FreeScrollMath::SpringStep({-60, 30}, 1.0f / 60.0f, 3.0f), Vector2(-3, 1.5f));
    EXPECT_EQ(FreeScrollMath::SpringStep({-60, 30}, 0.5f, 10.0f), Vector2(-60, 30));  // jumps
    EXPECT_EQ(FreeScrollMath::SpringStep({-60, 30}, 0.1f, -1.0f), Vector2(0, 0));
}

// ---- RVScrollview only ---------------------------------------------------------

class RVScrollTest : public FreeScrollTest<RVScrollview> {};

TEST_F(RVScrollTest, SpringRatesAndTheScrollingEventEveryFrame) {
    Pieces({{-50, 0}, {50, 0}});
    std::vector<Vector2> steps;
    view->onScrolling.Add([&](RVScrollview* sender, Vector2 d) {
        EXPECT_EQ(sender, view);
        steps.push_back(d);
    });
    // The grid is displaced by hand while the pull point stays at 0, which leaves a known gap of
    // -60 for the spring.
    view->GetSubGrid()->GetTransform()->SetLocalPosition(Vector3(60, 0, 0));
    Frame();
    ASSERT_EQ(steps.size(), 1u);
    EXPECT_NEAR(steps[0].x, -3.0f, 1e-4f);  // 1/20 of the gap by itself
    Frame(600);
    EXPECT_EQ(steps.size(), 601u);  // also once the content no longer visibly moves
    float sum = 0.0f;
    for (const Vector2& s : steps) sum += s.x;
    // The reported steps add up to the grid's whole displacement from 60, so a listener can follow
    // the content by summing them.
    EXPECT_NEAR(sum, GridX() - 60.0f, 1e-3f);

    // Held: 1/6 of the gap per frame.
    Input::TouchDown(0, Screen({50 + GridX(), 0}));
    Frame();
    EXPECT_FALSE(view->IsAutoScroll());
    // Displacing the grid during the hold opens a gap of -60 to the pull point, and one sixth of
    // it is the -10 expected below.
    view->GetSubGrid()->GetTransform()->SetLocalPosition(Vector3(GridX() + 60, 0, 0));
    steps.clear();
    Frame();
    EXPECT_NEAR(steps[0].x, -10.0f, 1e-3f);
}

TEST_F(RVScrollTest, LimitSizeBoundsDragsAndReleasesButNotMovesToAnEdge) {
    Pieces({{-300, -50}, {300, 50}});
    // The limit is a full extent centred on 0: 400 allows x from -200 to 200, and 0 pins y. It
    // applies during the drag too, so the third move, to 300, stops at 200.
    view->limitSize = {400, 0};
    const Vector2 from = Screen({-300, -50});
    Input::TouchDown(0, from);
    Frame();
    for (int i = 1; i <= 3; ++i) {
        Input::TouchMove(0, from + Vector2(100.0f * i, 40.0f * i));
        Frame();
        EXPECT_LE(view->GetPullPoint().x, 200.0f);
        EXPECT_EQ(view->GetPullPoint().y, 0.0f);
    }
    EXPECT_EQ(view->GetPullPoint().x, 200.0f);
    Input::TouchUp(0, from + Vector2(300, 120));
    Frame();
    EXPECT_LE(std::fabs(view->GetPullPoint().x), 200.0f);
    EXPECT_EQ(view->GetPullPoint().y, 0.0f);
    // Moves to an edge use the window and content sizes only, so y reaches 50 although the limit
    // pins drags to 0.
    view->MoveToTop();
    EXPECT_EQ(view->GetPullPoint().y, 50.0f);  // 100 - 100 / 2
    view->MoveToRight();
    EXPECT_EQ(view->GetPullPoint().x, -200.0f);  // 100 - 600 / 2
    view->MoveToLeft();
    EXPECT_EQ(view->GetPullPoint().x, 200.0f);
}

TEST_F(RVScrollTest, DragItemsForwardOnlyToAViewAbove) {
    Pieces({{0, 0}});
    GameObject* piece = view->GetSubGrid()->GetTransform()->GetChild(0)->GetGameObject();
    EXPECT_EQ(RVScrollviewDragItem::FindScrollView(piece), view);
    EXPECT_EQ(piece->GetComponent<RVScrollviewDragItem>()->scrollView.Get(), view);
    // The object itself is not looked at.
    EXPECT_EQ(RVScrollviewDragItem::FindScrollView(viewGo), nullptr);

    GameObject* stray = GameObject::Create("Stray");
    stray->AddComponent<engine::BoxCollider>()->SetSize(Vector3(40, 40, 1));
    stray->GetTransform()->SetPosition(Vector3(300, 0, 0));
    stray->AddComponent<RVScrollviewDragItem>();
    // This frame gives the stray item its chance to look for a view. It has no parent, so the drag
    // that follows must leave the view untouched.
    Frame();
    Input::TouchDown(0, Screen({300, 0}));
    Frame();
    Input::TouchMove(0, Screen({360, 0}));
    Frame();
    EXPECT_EQ(view->GetTouchId(), INT_MIN);
    EXPECT_EQ(view->GetPullPoint(), Vector2(0, 0));
}

TEST_F(RVScrollTest, SceneDataSetsTheWindowAndTheContentIsMeasuredOnCreation) {
    // No frame is stepped after Build, so the checks below show the state that creation alone
    // leaves behind.
    const nlohmann::json doc = nlohmann::json::parse(R"({"objects": [{"name": "Hub", "components": [
        {"type": "RVScrollview", "containerSize": [200, 100], "limitSize": [400, 0], "inertia": 0.5}],
        "children": [{"name": "lsv__Grid", "children": [
            {"name": "A", "position": [-120, 10, 0], "components": [{"type": "RVScrollviewDragItem"}]},
            {"name": "B", "position": [80, 30, 0], "components": [{"type": "RVScrollviewDragItem"}]},
            {"name": "C", "active": false, "position": [900, 0, 0], "components": [{"type": "RVScrollviewDragItem"}]}
        ]}]}]})");
    const std::vector<GameObject*> roots = engine::SceneLoader::Build(doc, "test");
    ASSERT_EQ(roots.size(), 1u);
    auto* v = roots[0]->GetComponent<RVScrollview>();
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->containerSize, Vector2(200, 100));
    EXPECT_EQ(v->limitSize, Vector2(400, 0));
    EXPECT_EQ(v->inertia, 0.5f);
    // The child from the scene data serves as the sub-grid, so its pieces are the ones measured.
    EXPECT_EQ(v->GetSubGrid()->GetName(), "lsv__Grid");
    EXPECT_EQ(v->GetSubGrid()->GetTransform()->GetParent(), roots[0]->GetTransform());
    EXPECT_EQ(v->GetSubGridSize(), Vector2(200, 20));  // the inactive piece does not count
    // A and B span -120 to 80 and 10 to 30, so their centre is (-20, 20). Counting C at 900 would
    // shift it and make the content 1020 wide.
    EXPECT_EQ(v->GetSubGridOffset(), Vector2(-20, 20));
    EXPECT_EQ(v->GetPullPoint(), Vector2(-20, 20));
    v->MoveToRight();
    EXPECT_EQ(v->GetPullPoint().x, 0.0f);  // 100 - 200 / 2
}

}  // namespace
