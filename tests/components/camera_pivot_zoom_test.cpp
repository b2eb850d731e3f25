// The pivot pan-and-zoom camera driven by scripted touches: drag threshold,
// fling against settle, the buffered box, pinch clamps, the timed glide and
// the missing-reference and horizon cases.
#include <gtest/gtest.h>

#include <cmath>

#include "components/camera/QDMoveZoomScreen.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/render/Camera.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Debug.h"
#include "engine/runtime/Input.h"
#include "engine/runtime/Player.h"
#include "fixtures/EngineTest.h"

using namespace engine;
using NORVA::QDMoveZoomScreen;

namespace {
constexpr float kDt = 1.0f / 60.0f;

class PivotZoomTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Debug::SetCapture(true);
        Debug::ClearCapture();
        Screen::SetDpi(160.0f);  // one pixel is one density-independent unit
    }
    void TearDown() override {
        EngineTest::TearDown();
        Screen::Reset();
    }
    static GameObject* Marker(const char* name, Vector3 p) {
        GameObject* go = GameObject::Create(name);
        go->GetTransform()->SetPosition(p);
        return go;
    }
    // A camera 20 above the pivot looking straight down; the box is +-50 at
    // height 5 and +-30 at height 30 (+-38 at 20).
    QDMoveZoomScreen* Make(float camHeight = 20.0f, Vector3 camRotation = Vector3(90, 0, 0), float minY = 5.0f,
                           float maxY = 30.0f) {
        pivot = GameObject::Create("Pivot");
        GameObject* bl = Marker("BL", {-50, 0, -50});
        GameObject* tr = Marker("TR", {50, 0, 50});
        GameObject* bl2 = Marker("BL2", {-30, 0, -30});
        GameObject* tr2 = Marker("TR2", {30, 0, 30});
        GameObject* go = GameObject::Create("Main Camera");
        go->SetActive(false);  // references first, then it wakes
        go->GetTransform()->SetPosition(Vector3(0, camHeight, 0));
        go->GetTransform()->SetRotation(Quaternion::Euler(camRotation));
        cam = go->AddComponent<Camera>();
        cam->SetFieldOfView(60.0f);
        auto* s = go->AddComponent<QDMoveZoomScreen>();
        s->Player = pivot;
        s->MoveAbleBottomLeft = bl;
        s->MoveAbleTopRight = tr;
        s->MoveAbleBottomLeftWhenZoomToMaxY = bl2;
        s->MoveAbleTopRightWhenZoomToMaxY = tr2;
        s->ZoomMinY = minY;
        s->ZoomMaxY = maxY;
        go->SetActive(true);
        return s;
    }
    Vector3 PivotPos() const { return pivot->GetTransform()->GetPosition(); }
    Vector3 CamPos() const { return cam->GetTransform()->GetPosition(); }
    static Vector2 Centre() { return {Screen::Width() / 2.0f, Screen::Height() / 2.0f}; }
    static void Frames(int n) {
        for (int i = 0; i < n; ++i) Player::Step(kDt);
    }
    // The ground under a screen point, from the camera where it is.
    Vector3 GroundUnder(Vector2 px) const {
        const Ray r = cam->ScreenPointToRay(Vector3(px.x, px.y, 0));
        return r.GetPoint(-r.Origin().y / r.Direction().y);
    }
    // Down at the centre, `steps` moves of `step` pixels, up.
    void Swipe(Vector2 step, int steps) {
        const Vector2 c = Centre();
        Input::TouchDown(0, c);
        Frames(1);
        for (int i = 1; i <= steps; ++i) {
            Input::TouchMove(0, c + step * static_cast<float>(i));
            Frames(1);
        }
        Input::TouchUp(0, c + step * static_cast<float>(steps));
        Frames(1);
    }

    GameObject* pivot = nullptr;
    Camera* cam = nullptr;
};

TEST_F(PivotZoomTest, DragFollowsTheFingerOnlyPastTheThreshold) {
    QDMoveZoomScreen* s = Make();
    EXPECT_EQ(QDMoveZoomScreen::Current.Get(), s);
    const Vector2 c = Centre();
    Input::TouchDown(0, c);
    Frames(1);
    Input::TouchMove(0, c + Vector2(2, 2));  // squared 8: under the threshold 9
    Frames(1);
    EXPECT_EQ(PivotPos(), Vector3(0, 0, 0));
    const Vector3 a = GroundUnder(c);
    const Vector3 b = GroundUnder(c + Vector2(4, 0));
    Input::TouchMove(0, c + Vector2(3, 0));  // squared 9 is not past it either
    Frames(1);
    EXPECT_EQ(PivotPos(), Vector3(0, 0, 0));
    Input::TouchMove(0, c + Vector2(4, 0));
    Frames(1);
    EXPECT_NEAR(PivotPos().x, -(b.x - a.x), 1e-3f) << "the threshold is not subtracted";
    EXPECT_NEAR(CamPos().x, PivotPos().x, 1e-3f);
    Input::TouchUp(0, c + Vector2(4, 0));
    Frames(30);
}

TEST_F(PivotZoomTest, QuickLongSwipeFlingsSlowOneSettles) {
    QDMoveZoomScreen* s = Make();
    // 40 units in 5 frames (about 0.1 s): a fling three times the swiped ground distance.
    const Vector3 a = GroundUnder(Centre());
    const Vector3 b = GroundUnder(Centre() + Vector2(40, 0));
    Swipe(Vector2(8, 0), 5);
    Frames(60);
    EXPECT_NEAR(PivotPos().x, -(b.x - a.x) * 3.0f, 1e-2f);
    EXPECT_FALSE(s->IsSettling());

    // The same swipe over 0.35 s settles in 0.2 s where it is (inside the box).
    const Vector3 start = PivotPos();
    Swipe(Vector2(2, 0), 20);
    EXPECT_TRUE(s->IsSettling());
    const Vector3 released = PivotPos();
    EXPECT_NEAR(released.x, start.x - (b.x - a.x), 1e-2f);
    Frames(13);
    EXPECT_FALSE(s->IsSettling());
    EXPECT_NEAR(PivotPos().x, released.x, 1e-3f);
}

TEST_F(PivotZoomTest, BufferWhileHeldAndSettleIntoTheTightBox) {
    QDMoveZoomScreen* s = Make();
    const Vector2 c = Centre();
    Input::TouchDown(0, c);
    Frames(1);
    // Drag the view far to +x (finger to -x) and hold.
    for (int i = 1; i <= 60; ++i) {
        Input::TouchMove(0, c - Vector2(20.0f * i, 0));
        Frames(1);
    }
    const float tightMaxX = s->MoveAbleNormalBounds().Max().x;
    const float rightEdge = GroundUnder(Vector2(static_cast<float>(Screen::Width()), c.y)).x;
    EXPECT_NEAR(rightEdge, tightMaxX + 5.0f, 1e-2f) << "up to half the buffer past the box";
    Input::TouchUp(0, c - Vector2(1200, 0));
    Frames(1);
    EXPECT_TRUE(s->IsSettling());
    Frames(13);
    EXPECT_FALSE(s->IsSettling());
    EXPECT_NEAR(GroundUnder(Vector2(static_cast<float>(Screen::Width()), c.y)).x, tightMaxX, 1e-2f);
}

TEST_F(PivotZoomTest, PinchClampsTheHeightAndKeepsTheViewDirection) {
    QDMoveZoomScreen* s = Make();
    const Vector2 c = Centre();
    Input::TouchDown(0, c - Vector2(10, 0));
    Input::TouchDown(1, c + Vector2(10, 0));
    Frames(1);
    // Spreading by 400 units lowers by 40: clamped at ZoomMinY.
    Input::TouchMove(0, c - Vector2(210, 0));
    Input::TouchMove(1, c + Vector2(210, 0));
    Frames(1);
    EXPECT_NEAR(CamPos().y, 5.0f, 1e-4f);
    EXPECT_NEAR(s->CameraPlayerOffset().y, 5.0f, 1e-4f);
    // Together again by 600: up to ZoomMaxY at most.
    Input::TouchMove(0, c - Vector2(0, 0));
    Input::TouchMove(1, c + Vector2(0, 0));
    Frames(1);
    Input::TouchMove(0, c - Vector2(300, 0));
    Input::TouchMove(1, c + Vector2(300, 0));
    Frames(1);
    Input::TouchMove(0, c);
    Input::TouchMove(1, c);
    Frames(1);
    EXPECT_NEAR(CamPos().y, 30.0f, 1e-4f);
    Input::TouchUp(0, c);
    Input::TouchUp(1, c);
    Frames(2);
}

TEST_F(PivotZoomTest, PinchScalesAnObliqueOffsetAndEqualHeightsGiveTZero) {
    // Looking down at 45 degrees from (0, 20, -20) over a pivot at the origin.
    QDMoveZoomScreen* s = Make(20.0f, Vector3(45, 0, 0), 10.0f, 10.0f);
    cam->GetTransform()->SetPosition(Vector3(0, 20, -20));
    s->SetCameraPosition(Vector3(0, 20, -20));
    // Equal zoom heights: the box of the lower height, no division by zero.
    EXPECT_NEAR(s->MoveAbleNormalBounds().Max().x, 50.0f, 1e-4f);
    const Vector2 c = Centre();
    Input::TouchDown(0, c - Vector2(10, 0));
    Input::TouchDown(1, c + Vector2(10, 0));
    Frames(1);
    const Vector3 before = s->CameraPlayerOffset();
    Input::TouchMove(0, c - Vector2(200, 0));
    Input::TouchMove(1, c + Vector2(200, 0));
    Frames(1);
    const Vector3 after = s->CameraPlayerOffset();
    EXPECT_NEAR(after.y + PivotPos().y, 10.0f, 1e-4f);
    EXPECT_NEAR(after.z / after.y, before.z / before.y, 1e-4f);
    // The pivot at the lowest height itself: the offset's height stays above 0.
    for (int i = 0; i < 3; ++i) {
        Input::TouchMove(0, c - Vector2(10.0f + 100.0f * (i % 2), 0));
        Input::TouchMove(1, c + Vector2(10.0f + 100.0f * (i % 2), 0));
        Frames(1);
    }
    pivot->GetTransform()->SetPosition(Vector3(0, 10, 0));
    for (int i = 0; i < 3; ++i) {
        Input::TouchMove(0, c - Vector2(50.0f + 100.0f * (i % 2), 0));
        Input::TouchMove(1, c + Vector2(50.0f + 100.0f * (i % 2), 0));
        Frames(1);
        EXPECT_NE(s->CameraPlayerOffset().y, 0.0f);
        EXPECT_TRUE(std::isfinite(s->CameraPlayerOffset().z));
    }
}

TEST_F(PivotZoomTest, GlideLastsAtLeastOneSecondAndFollowMe) {
    QDMoveZoomScreen* s = Make();
    GameObject* follower = GameObject::Create("Follower");
    s->FollowMe(follower->GetTransform(), 0.5f);
    s->MoveScreenCenterTo(Vector3(50, 7, 0), 0.01f);  // 0.5 s by speed: 1 s
    Frames(30);
    EXPECT_LT(PivotPos().x, 49.0f);
    EXPECT_EQ(PivotPos().y, 0.0f) << "the pivot keeps its height";
    Frames(31);
    EXPECT_NEAR(PivotPos().x, 50.0f, 1e-3f);
    // Halfway between the camera and the ground under the screen centre.
    EXPECT_NEAR(follower->GetTransform()->GetPosition().y, 10.0f, 1e-2f);
    EXPECT_NEAR(follower->GetTransform()->GetPosition().x, CamPos().x, 1e-2f);
    Object::DestroyImmediate(s->GetGameObject());
    EXPECT_EQ(QDMoveZoomScreen::Current.Get(), nullptr);
}

TEST_F(PivotZoomTest, MissingReferencesAndTheHorizon) {
    GameObject* go = GameObject::Create("Main Camera");
    go->AddComponent<Camera>();
    go->AddComponent<QDMoveZoomScreen>();
    Input::TouchDown(0, Centre());
    Frames(2);
    Input::TouchUp(0, Centre());
    Frames(2);
    EXPECT_EQ(Debug::CountContaining(LogLevel::Error, "must all be set"), 1);
    Object::DestroyImmediate(go);

    // Looking a little down: the top of the screen is sky.
    QDMoveZoomScreen* s = Make(20.0f, Vector3(10, 0, 0));
    const Vector3 start = CamPos();
    const Vector2 sky(Screen::Width() / 2.0f, Screen::Height() - 5.0f);
    Input::TouchDown(0, sky);
    Frames(1);
    Input::TouchMove(0, sky + Vector2(100, -1));
    Frames(1);
    Input::TouchUp(0, sky + Vector2(100, -1));
    Frames(20);
    EXPECT_TRUE(std::isfinite(CamPos().x) && std::isfinite(CamPos().z));
    EXPECT_EQ(CamPos(), start);
    s->MoveScreenCenterTo(Vector3(5, 0, 5), 1.0f);
    Frames(5);
    EXPECT_TRUE(std::isfinite(CamPos().x));
}

}  // namespace
