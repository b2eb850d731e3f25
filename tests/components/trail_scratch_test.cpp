// Swipe trails: ribbon geometry and widths, pools of touch and hit trails,
// die-out, the crossing of a target, following a widget, and the picture.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "components/trail/NVScratch.h"
#include "components/trail/NVScratchRender.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Rasterizer.h"
#include "engine/render/RenderTexture.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Input.h"
#include "engine/runtime/Player.h"
#include "engine/ui/UICamera.h"
#include "engine/ui/UIWidget.h"
#include "fixtures/EngineTest.h"
#include "fixtures/ui_fixture.h"

using namespace engine;
using NORVA::NVScratch;
using NORVA::NVScratchRender;

namespace {

float Dist(const Vector3& a, const Vector3& b) { return (a - b).Magnitude(); }

// Uses the trail renderer by itself, without engine, camera or input: points go in as screen
// fractions and the vertices are read back.
TEST(ScratchRenderTest, RibbonGeometryCountsAndWidths) {
    NVScratchRender r;
    r.SetProperties(nullptr, 0.015f, 0.02f, Color::White(), Color::White(), Color::White(), 0.0f, 0.02f, 0.001f);
    for (int i = 0; i < 3; ++i) r.AddNewPoint(Vector2(0.1f * i, 0.5f));
    EXPECT_EQ(r.GenerateVextexes(), 12) << "two tail and two head triangles";
    for (int i = 3; i < 12; ++i) r.AddNewPoint(Vector2(0.1f * i, 0.5f));
    // Each point beyond the third adds 12 vertices: 12 + 9 * 12 = 120. One side of the ribbon
    // takes half of them: 3 for the tail, 54 for nine segments of two triangles, 3 for the head.
    EXPECT_EQ(r.GenerateVextexes(), 120);
    // Vertex 2 is U[1] (the tail's left point); the head's left triangle
    // (P[10], H, U[10]) starts at 3 + 6 * 9 = 57.
    EXPECT_NEAR(Dist(r.VertexAt(2).Vertexes, r.VertexAt(1).Vertexes), 0.00125f, 1e-6f);
    // The ribbon widens evenly towards the head. Both measured half-widths fit 0.015 * i / 12:
    // 0.00125 at point 1 and 0.0125 at point 10.
    EXPECT_NEAR(Dist(r.VertexAt(59).Vertexes, r.VertexAt(57).Vertexes), 0.0125f, 1e-6f);
    EXPECT_NEAR(r.VertexAt(58).Vertexes.x, 1.1f + 0.02f, 1e-5f) << "head tip beyond the newest point";
    // A trail holds 12 points, so the thirteenth pushes out the oldest, at x = 0, and the front
    // becomes 0.1.
    r.AddNewPoint(Vector2(1.2f, 0.5f));
    EXPECT_EQ(r.PointCount(), 12);
    EXPECT_NEAR(r.Points().front().x, 0.1f, 1e-6f);

    // Repeated points: no direction, no NaN.
    NVScratchRender same;
    // Equal neighbours give a direction of length zero, and dividing by that length would spread
    // NaN through the vertices.
    for (int i = 0; i < 5; ++i) same.AddNewPoint(Vector2(0.5f, 0.5f));
    const int n = same.GenerateVextexes();
    for (int i = 0; i < n; ++i) EXPECT_TRUE(std::isfinite(same.VertexAt(i).Vertexes.x));

    // AddScratch: 12 points evenly from start to end.
    r.AddScratch(Vector2(0.1f, 0.5f), Vector2(0.9f, 0.5f));
    // The trail was already full, so the old points must be gone. Twelve points have 11 gaps
    // between them, hence 0.8 / 11.
    ASSERT_EQ(r.PointCount(), 12);
    EXPECT_NEAR(r.Points()[1].x - r.Points()[0].x, 0.8f / 11.0f, 1e-6f);
    EXPECT_NEAR(r.Points().back().x, 0.9f, 1e-6f);
}

// Puts the scratch component on the main camera next to a UICamera, so that simulated touches
// drive it, and records its callbacks for the tests to compare.
class ScratchTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Lets stepped frames draw into the screen buffer that ScreenPixel reads. The switch is
        // static, so TearDown has to turn it off again for later tests.
        Rasterizer::SetAutoRender(true);
        GameObject* go = GameObject::Create("Main Camera");
        go->SetTag("MainCamera");
        cam = go->AddComponent<Camera>();
        cam->SetFieldOfView(60.0f);
        cam->SetBackgroundColor(Color(0, 0, 0, 1));
        go->AddComponent<UICamera>()->SetEventType(UIEventType::World);
        scratch = go->AddComponent<NVScratch>();
        scratch->OnScratchDragBegin.Add([this](NVScratch*) { events.push_back("Begin"); });
        scratch->OnScratchDragEnd.Add([this](NVScratch*) { events.push_back("End"); });
        scratch->OnScratchDragMoving.Add([this](NVScratch*, Vector2) { ++moves; });
        // The target is read when the hit arrives, so a test may set it after the handler was
        // added.
        scratch->OnTriggerHit.Add([this](Vector2, Vector2 at, GameObject* go) {
            hits.push_back(at);
            EXPECT_EQ(go, scratch->HitTarget.Get());
        });
    }
    void TearDown() override {
        Rasterizer::SetAutoRender(false);
        EngineTest::TearDown();
    }
    // Trail points are fractions of the screen while touch input and hit positions are in pixels;
    // tests write fractions and convert here.
    static Vector2 Px(float x, float y) {
        return {x * static_cast<float>(Screen::Width()), y * static_cast<float>(Screen::Height())};
    }
    // Down, `steps` moves from `from` to `to` (fractions of the screen), held.
    static void Drag(int finger, Vector2 from, Vector2 to, int steps) {
        // The press gets a frame of its own before the first move, so a drag takes steps + 1
        // frames. The finger stays down, and the caller has to lift it.
        Input::TouchDown(finger, Px(from.x, from.y));
        uitest::Step();
        for (int i = 1; i <= steps; ++i) {
            // i runs from 1 to steps, so the last move lands on `to`; `from` was covered by the
            // press.
            const Vector2 p = from + (to - from) * (static_cast<float>(i) / static_cast<float>(steps));
            Input::TouchMove(finger, Px(p.x, p.y));
            uitest::Step();
        }
    }
    Color ScreenPixel(Vector2 at) const {
        const Vector2 px = Px(at.x, at.y);
        // Truncates to whole pixels, so both fractions must stay below 1: exactly 1 would be one
        // past the last pixel.
        return RenderTexture::ScreenBuffer().GetPixel(static_cast<int>(px.x), static_cast<int>(px.y));
    }

    Camera* cam = nullptr;
    NVScratch* scratch = nullptr;
    std::vector<std::string> events;
    std::vector<Vector2> hits;
    int moves = 0;
};

TEST_F(ScratchTest, HitTrailsAreDrawnAndDieOut) {
    EXPECT_EQ(scratch->RenderCount(), 1) << "the pool starts with one trail";
    scratch->AddScratch(Vector2(0.1f, 0.5f), Vector2(0.9f, 0.5f));
    uitest::Step();
    const Color c = ScreenPixel(Vector2(0.5f, 0.5f));
    EXPECT_GT(c.r, 0.9f);
    EXPECT_GT(c.g, 0.8f);
    EXPECT_LT(c.b, 0.1f);
    EXPECT_LT(ScreenPixel(Vector2(0.5f, 0.7f)).r, 0.01f);
    scratch->AddScratch(Vector2(0.1f, 0.3f), Vector2(0.9f, 0.3f));
    EXPECT_EQ(scratch->HitScratchCount(), 2) << "the first still holds more than 2 points";
    // Die-out 0.03 at 60 frames a second: a point every second frame, 10 points in about 20 frames.
    int frames = 0;
    // The cap ends the loop if the trail fails to die out; the check below then reports it.
    while (scratch->HitScratchAt(0).CanRender() && frames < 100) {
        uitest::Step();
        ++frames;
    }
    // Ten drops at two frames each make 20, and the step before the pixel checks has already used
    // one.
    EXPECT_NEAR(frames, 19, 2);
    EXPECT_EQ(scratch->HitScratchAt(0).PointCount(), 2) << "the last two points stay";
    scratch->AddScratch(Vector2(0.2f, 0.2f), Vector2(0.3f, 0.3f));
    EXPECT_LE(scratch->HitScratchCount(), 2) << "a died-out trail is reused";
}

TEST_F(ScratchTest, EachFingerOwnsATrailThatDiesOutAfterRelease) {
    // A point a frame while the oldest drops every second frame: full after about 24 steps.
    Drag(0, Vector2(0.1f, 0.5f), Vector2(0.6f, 0.5f), 30);
    // The trail gains one point a frame and loses half of one on average. A count of 11 is
    // accepted because the oldest may just have dropped.
    EXPECT_GE(scratch->RenderAt(0).PointCount(), 11);
    EXPECT_GT(ScreenPixel(Vector2(0.55f, 0.5f)).g, 0.5f) << "the ribbon's white centre is drawn";
    Drag(1, Vector2(0.1f, 0.2f), Vector2(0.6f, 0.2f), 15);
    EXPECT_EQ(scratch->RenderCount(), 2);
    Drag(2, Vector2(0.1f, 0.8f), Vector2(0.6f, 0.8f), 5);
    EXPECT_EQ(scratch->RenderCount(), 3) << "a third finger while both are busy";
    // The tag holds the finger's id, which matches the pool index here because the fingers went
    // down in that order.
    EXPECT_EQ(scratch->RenderAt(0).Tag, 0);
    EXPECT_EQ(scratch->RenderAt(1).Tag, 1);
    EXPECT_EQ(scratch->RenderAt(2).Tag, 2);
    // Finger 0 draws on, then lifts: its 12 points die out one every second
    // frame (die-out 0.02 at 60 frames a second), about 20 frames.
    for (int i = 1; i <= 30; ++i) {
        Input::TouchMove(0, Px(0.6f - 0.012f * i, 0.5f));
        uitest::Step();
    }
    // The die-out time below assumes a nearly full trail, so a shorter one would make that check
    // meaningless.
    ASSERT_GE(scratch->RenderAt(0).PointCount(), 11);
    Input::TouchUp(0, Px(0.24f, 0.5f));  // where the last move was
    uitest::Step();
    // Release frees the trail at once, yet it goes on being drawn until its points have run out.
    EXPECT_FALSE(scratch->RenderAt(0).IsUsed);
    // Starts at 1 because the step that handled the release already counts towards the die-out.
    int frames = 1;
    while (scratch->RenderAt(0).CanRender() && frames < 100) {
        uitest::Step();
        ++frames;
    }
    EXPECT_NEAR(frames, 19, 3);
    Input::TouchUp(1, Px(0.6f, 0.2f));
    Input::TouchUp(2, Px(0.6f, 0.8f));
    uitest::Step();
    // The three drags overlap, so all begins come before the first end.
    EXPECT_EQ(events, (std::vector<std::string>{"Begin", "Begin", "Begin", "End", "End", "End"}));
    // The drags send 30 + 15 + 5 + 30 = 80 moves; the bound is loose and does not fix how many are
    // reported.
    EXPECT_GT(moves, 40);
}

TEST_F(ScratchTest, CrossingTheTargetIsReportedOncePerStep) {
    GameObject* target = GameObject::Create("Target");
    target->GetTransform()->SetPosition(Vector3(0, 0, 150));  // behind the trigger box
    target->AddComponent<BoxCollider>()->SetSize(Vector3(4, 200, 1));
    scratch->HitTarget = target;
    // One step from 0.2 to 0.8 of the width: the target at the centre lies
    // half-way along the step, well past its first eighth.
    Input::TouchDown(0, Px(0.2f, 0.5f));
    uitest::Step();
    // A short step that stops well left of the target, to show that moving alone reports nothing.
    Input::TouchMove(0, Px(0.25f, 0.5f));
    uitest::Step();
    EXPECT_TRUE(hits.empty());
    // This move starts at 0.25, so the centre lies 0.25 / 0.55, or about 0.45, of the way along
    // it.
    Input::TouchMove(0, Px(0.8f, 0.5f));
    uitest::Step();
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_NEAR(hits[0].x, Px(0.5f, 0.5f).x, 10.0f) << "at the target's near edge";
    // Starts beyond the target and moves away, so the earlier crossing must not be reported again.
    Input::TouchMove(0, Px(0.9f, 0.5f));
    uitest::Step();
    EXPECT_EQ(hits.size(), 1u);
    Input::TouchUp(0, Px(0.9f, 0.5f));
    uitest::Step();
}

TEST_F(ScratchTest, FollowingAWidgetEndsWithADragAndDisablingClears) {
    uitest::UIScene ui = uitest::BuildUIScene();
    UIWidget* w = uitest::AddTouchWidget(ui.root, "Star", {100, 50}, 10, 10, 1);
    w->GetGameObject()->GetComponent<BoxCollider>()->SetEnabled(false);
    scratch->Follow2DObject(w);
    for (int i = 0; i < 4; ++i) {
        w->GetTransform()->SetLocalPosition(Vector3(100.0f + 20.0f * i, 50, 0));
        uitest::Step();
    }
    // Used before the drag below, which may add trails; later checks call RenderAt anew.
    NVScratchRender& first = scratch->RenderAt(0);
    ASSERT_GE(first.PointCount(), 3);
    const Vector3 s = UICamera::mainCamera()->WorldToScreenPoint(w->GetTransform()->GetPosition());
    // The followed point is the widget's screen position divided by the screen width, seen through
    // the UI camera and not the main one.
    EXPECT_NEAR(first.Points().back().x, s.x / Screen::Width(), 1e-4f);
    Drag(0, Vector2(0.1f, 0.1f), Vector2(0.2f, 0.1f), 2);
    const int held = scratch->RenderAt(0).PointCount();
    // A large jump would add a point if the trail still followed the widget. The finger is held
    // still, so the count can stay or shrink.
    w->GetTransform()->SetLocalPosition(Vector3(300, 50, 0));
    uitest::Step();
    EXPECT_LE(scratch->RenderAt(0).PointCount(), held) << "no longer following";
    // Disabling empties the trails at once, without die-out, even with the finger still down.
    scratch->SetIsEnable(false);
    for (int i = 0; i < scratch->RenderCount(); ++i) EXPECT_EQ(scratch->RenderAt(i).PointCount(), 0);
    // Lifts the finger while the component is disabled, so that the test ends with no touch held.
    Input::TouchUp(0, Px(0.2f, 0.1f));
    uitest::Step();
}

}  // namespace
