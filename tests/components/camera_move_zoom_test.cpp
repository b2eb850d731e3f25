// The ground-plane pan-and-zoom camera driven by scripted touches.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "components/camera/NVCameraMoveZoom.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/runtime/Input.h"
#include "engine/runtime/Player.h"
#include "fixtures/EngineTest.h"
#include "fixtures/ui_fixture.h"

using namespace engine;
using NORVA::NVCameraMoveZoom;

namespace {
// Plays scripted touches to an NVCameraMoveZoom and checks where its camera ends up over the plane
// y = 0. A test queues touch changes through Input, and the next Frame lets the component act on
// them, so each change is followed by a Frame before the position is read. Most checks compare the
// ground point under a pixel before and after a move, which does not depend on the screen size.
// The fixture's cam must point to the camera under test, because the position and ground helpers
// read it.
constexpr float kDt = 1.0f / 60.0f;

class CameraMoveZoomTest : public EngineTest {
protected:
    // A camera looking straight down from `height`.
    NVCameraMoveZoom* MakeCamera(float height, float smooth = 0.0f) {
        GameObject* go = GameObject::Create("Main Camera");
        go->SetTag("MainCamera");
        go->GetTransform()->SetPosition(Vector3(0, height, 0));
        // Pitched by 90 degrees the camera looks along -y, so its height equals its distance to
        // the ground along the view, and a zoom shows up in y alone.
        go->GetTransform()->SetRotation(Quaternion::Euler(90, 0, 0));
        cam = go->AddComponent<Camera>();
        cam->SetFieldOfView(60.0f);
        auto* mz = go->AddComponent<NVCameraMoveZoom>();
        mz->MoveSmoothness = smooth;
        return mz;
    }
    Vector3 GroundUnder(Vector2 px) const {
        const Ray r = cam->ScreenPointToRay(Vector3(px.x, px.y, 0));
        // Solves origin.y + e * direction.y = 0 for the plane y = 0; from height 20 straight down,
        // e is -20 / -1 = 20. The ray must point below the horizon: a level one would divide by
        // zero, and a rising one would give a point behind the camera.
        const float e = -r.Origin().y / r.Direction().y;
        return r.GetPoint(e);
    }
    Vector3 Pos() const { return cam->GetTransform()->GetPosition(); }
    static void Frame() { Player::Step(kDt); }
    Vector2 Centre() const { return {cam->GetPixelWidth() / 2.0f, cam->GetPixelHeight() / 2.0f}; }

    Camera* cam = nullptr;
};

TEST_F(CameraMoveZoomTest, DistanceClampsAndSmoothing) {
    struct Case {
        float start, smooth, expectAfterOne;
    };
    // Heights are brought into 10 to 50. With smoothness 1 one frame covers 1/60 of the missing
    // 50, so 100 becomes about 99.17.
    const Case cases[] = {
        {100.0f, 0.0f, 50.0f},                 // jumps at once
        {5.0f, 0.0f, 10.0f},                   // backs up
        {100.0f, 1.0f, 100.0f - 50.0f * kDt},  // the fraction dt of the way
        {30.0f, 1.0f, 30.0f},                  // within bounds: still
    };
    for (const Case& c : cases) {
        NVCameraMoveZoom* mz = MakeCamera(c.start, c.smooth);
        Frame();
        EXPECT_NEAR(Pos().y, c.expectAfterOne, 1e-3f) << c.start << " " << c.smooth;
        // The destination is already clamped in full, even in the case where the camera itself has
        // only begun to move.
        EXPECT_NEAR(mz->CalcDistanceOfPointToGround(mz->DestPosition()), std::clamp(c.start, 10.0f, 50.0f), 1e-3f);
        // Removed at once, so that the next case runs with a single camera tagged MainCamera.
        Object::DestroyImmediate(mz->GetGameObject());
    }
}

TEST_F(CameraMoveZoomTest, OneFingerKeepsItsGroundPointAndTwoFingersPinch) {
    NVCameraMoveZoom* mz = MakeCamera(20.0f);
    Frame();
    const Vector2 p0 = Centre() + Vector2(-100, 50);
    // Taken before the finger goes down; at each later finger position the same ground point must
    // lie under the finger.
    const Vector3 grabbed = GroundUnder(p0);
    Input::TouchDown(0, p0);
    Frame();
    for (int i = 1; i <= 5; ++i) {
        Input::TouchMove(0, p0 + Vector2(40.0f * i, -20.0f * i));
        Frame();
        const Vector3 under = GroundUnder(p0 + Vector2(40.0f * i, -20.0f * i));
        EXPECT_NEAR(under.x, grabbed.x, 1e-3f);
        EXPECT_NEAR(under.z, grabbed.z, 1e-3f);
    }
    // A second finger: pinch apart by 0.6 of the screen width about the centre.
    std::vector<float> zooms;
    mz->OnZoom.Add([&](NVCameraMoveZoom* s, float d) {
        EXPECT_EQ(s, mz);
        zooms.push_back(d);
    });
    Input::TouchUp(0, p0 + Vector2(200, -100));
    Frame();
    Frame();
    const float w = static_cast<float>(cam->GetPixelWidth());
    const Vector2 c = Centre();
    const Vector3 before = Pos();
    const Vector3 pinchGround = GroundUnder(c);
    Input::TouchDown(0, c - Vector2(0.1f * w, 0));
    Input::TouchDown(1, c + Vector2(0.1f * w, 0));
    Frame();
    Input::TouchMove(0, c - Vector2(0.4f * w, 0));
    Input::TouchMove(1, c + Vector2(0.4f * w, 0));
    Frame();
    // Only the frame with movement reports a zoom; the one in which both fingers land has no
    // earlier spread to compare with.
    ASSERT_EQ(zooms.size(), 1u);
    // The fingers go from 0.2 to 0.8 of the width apart, a change of 0.6. The event carries the
    // resulting distance, 19.4, not the change.
    EXPECT_NEAR(zooms[0], 20.0f - 0.6f, 1e-3f);
    EXPECT_NEAR(Pos().y, before.y - 0.6f, 1e-3f);
    EXPECT_NEAR(GroundUnder(c).x, pinchGround.x, 1e-3f);

    // Lifting one finger: the other pans on from where it is, without a jump.
    Input::TouchUp(0, c - Vector2(0.4f * w, 0));
    Frame();
    const Vector3 still = Pos();
    const Vector2 stay = c + Vector2(0.4f * w, 0);
    Frame();  // touch 1 stationary alone
    EXPECT_NEAR((Pos() - still).Magnitude(), 0.0f, 1e-4f);
    // The reference is taken afresh under the remaining finger, since the pinch centre no longer
    // matters once it pans alone.
    const Vector3 g = GroundUnder(stay);
    Input::TouchMove(1, stay + Vector2(-30, 0));
    Frame();
    EXPECT_NEAR(GroundUnder(stay + Vector2(-30, 0)).x, g.x, 1e-3f);
}

TEST_F(CameraMoveZoomTest, RegionPolygonKeepsTheViewCentreOnItsEdge) {
    NVCameraMoveZoom* mz = MakeCamera(20.0f);
    // The corners are ground x and z, a square of 5 units to each side of the origin.
    mz->GroundRegionPolys = {{-5, -5}, {-5, 5}, {5, 5}, {5, -5}};
    Frame();
    const Vector2 c = Centre();
    Input::TouchDown(0, c);
    Frame();
    for (int i = 1; i <= 20; ++i) {
        // After 20 moves the finger is 800 pixels to the left, and the view centre must have
        // stopped at x = 5 with z unchanged.
        Input::TouchMove(0, c - Vector2(40.0f * i, 0));  // drags the view to +x
        Frame();
    }
    const Vector3 centreGround = GroundUnder(c);
    EXPECT_NEAR(centreGround.x, 5.0f, 1e-2f);
    EXPECT_NEAR(centreGround.z, 0.0f, 1e-2f);
}

TEST_F(CameraMoveZoomTest, ObstaclesBlockUntilEveryFingerIsUp) {
    NVCameraMoveZoom* mz = MakeCamera(20.0f);
    GameObject* rock = GameObject::Create("Rock");
    rock->SetLayer(9);
    rock->GetTransform()->SetPosition(Vector3(0, 1, 0));
    // Centred at height 1 with side 2, the box stands on the ground right under the view centre,
    // where the first finger lands.
    rock->AddComponent<BoxCollider>()->SetSize(Vector3(2, 2, 2));
    // The field is a bit mask, not a layer index: layer 9 is bit 9.
    mz->ObstacleLayer = 1 << 9;
    Frame();
    const Vector3 start = Pos();
    const Vector2 c = Centre();
    Input::TouchDown(0, c);
    Frame();
    EXPECT_TRUE(mz->IsObstacleTouched());
    for (int i = 1; i <= 5; ++i) {
        Input::TouchMove(0, c + Vector2(50.0f * i, 0));
        Frame();
    }
    Input::TouchDown(1, c + Vector2(0, 100));
    Frame();
    Input::TouchMove(1, c + Vector2(0, 300));
    Frame();
    // Neither the first finger's pan nor the second finger's move may shift the camera, so the
    // positions are compared exactly.
    EXPECT_EQ(Pos(), start);
    Input::TouchUp(0, c);
    Input::TouchUp(1, c);
    Frame();
    Frame();
    EXPECT_FALSE(mz->IsObstacleTouched());
    // Off the rock the finger pans again; a rock of another layer is no obstacle.
    rock->SetLayer(3);
    // The same spot is pressed again with the rock still there; its layer 3 has no bit in the
    // mask, so this time the pan goes through.
    Input::TouchDown(0, c);
    Frame();
    Input::TouchMove(0, c + Vector2(50, 0));
    Frame();
    EXPECT_FALSE(mz->IsObstacleTouched());
    EXPECT_NE(Pos(), start);
}

TEST_F(CameraMoveZoomTest, UiWidgetIsAnObstacle) {
    uitest::UIScene ui = uitest::BuildUIScene();
    uitest::AddTouchWidget(ui.root, "Button", {0, 0}, 200, 200, 1);
    NVCameraMoveZoom* mz = MakeCamera(20.0f);
    Frame();
    const Vector3 start = Pos();
    const Vector2 c = Centre();
    Input::TouchDown(0, c);
    Frame();
    Input::TouchMove(0, c + Vector2(100, 0));
    Frame();
    EXPECT_TRUE(mz->IsObstacleTouched());
    EXPECT_EQ(Pos(), start);
}

TEST_F(CameraMoveZoomTest, HorizonMissesLeaveTheCameraFiniteAndStill) {
    GameObject* go = GameObject::Create("Main Camera");
    go->GetTransform()->SetPosition(Vector3(0, 20, 0));
    // Looking a little downward: the top of the screen is above the horizon.
    go->GetTransform()->SetRotation(Quaternion::Euler(10, 0, 0));
    // Stored in the fixture's field although MakeCamera is not used, because Pos() reads it.
    cam = go->AddComponent<Camera>();
    cam->SetFieldOfView(60.0f);
    auto* mz = go->AddComponent<NVCameraMoveZoom>();
    mz->MoveSmoothness = 0.0f;
    // Along a view 10 degrees down from height 20 the ground is 20 / sin 10, about 115, away. The
    // wide range keeps the distance clamp from moving the camera before the touches start.
    mz->MinCameraDis = 1.0f;
    mz->MaxCameraDis = 1000.0f;
    Frame();
    const Vector3 start = Pos();
    const float w = static_cast<float>(cam->GetPixelWidth());
    const float h = static_cast<float>(cam->GetPixelHeight());
    // A pan and a pinch whose points lie in the sky; a move to the sky's viewport point.
    Input::TouchDown(0, Vector2(w / 2, h - 5));
    Frame();
    Input::TouchMove(0, Vector2(w / 2 + 50, h - 10));
    Frame();
    EXPECT_EQ(Pos(), start);
    Input::TouchDown(1, Vector2(w / 2 + 100, h - 5));
    Frame();
    Input::TouchMove(1, Vector2(w / 2 + 300, h - 5));
    Frame();
    // The pinch may change the position, so here only finite coordinates are required.
    EXPECT_TRUE(std::isfinite(Pos().x) && std::isfinite(Pos().y) && std::isfinite(Pos().z));
    // A viewport height of 0.99 is just under the top edge, where the view ray does not meet the
    // ground.
    mz->MoveToTarget(Vector3(100, 0, 100), Vector2(0.5f, 0.99f));
    mz->FixPositionToDest();
    EXPECT_TRUE(std::isfinite(Pos().x));
    EXPECT_LT(std::abs(Pos().x), 1.0f) << "no shift from the world origin";
}

}  // namespace
