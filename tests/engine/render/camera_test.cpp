/*
 * Checks how a camera maps points between world, viewport and screen, and how cameras are listed,
 * chosen as main and filled from JSON. The mapping tests build cameras through one helper on an
 * 800 x 400 screen, then compare separate routes to the same answer: point conversions, rays,
 * matrices and hand-worked frustum edges. The other tests follow state that changes between calls,
 * such as the target texture, the list of enabled cameras and the current camera. The fixture sets
 * the screen size before a test and resets it afterwards, because the expected pixel numbers
 * depend on it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/TypeInfo.h"
#include "engine/math/Vector4.h"
#include "engine/render/Camera.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Player.h"
#include "tests/engine/math/test_util.h"
#include "fixtures/EngineTest.h"

using engine::Camera;
using engine::GameObject;
using engine::Quaternion;
using engine::Rect;
using engine::Screen;
using engine::Vector3;
using engine::testing::Near;

namespace {

class CameraTest : public EngineTest {
protected:
    // The size is set after the base set-up; the screen pixel numbers and the aspect of 2 expected
    // below come from 800 x 400.
    void SetUp() override {
        EngineTest::SetUp();
        Screen::SetResolution(800, 400);
    }
    void TearDown() override {
        EngineTest::TearDown();
        Screen::Reset();
    }

    // The camera belongs to the new game object, so a test removes it by destroying
    // cam->GetGameObject(). Field of view, orthographic size and clip planes keep their defaults
    // unless the test sets them.
    static Camera* MakeCamera(const Vector3& pos, const Vector3& euler, bool ortho, const char* name = "Cam") {
        GameObject* go = GameObject::Create(name);
        go->GetTransform()->SetPosition(pos);
        go->GetTransform()->SetEulerAngles(euler);
        Camera* cam = go->AddComponent<Camera>();
        cam->SetOrthographic(ortho);
        return cam;
    }
};

struct Pose {
    Vector3 position;
    Vector3 euler;
    Rect viewport;
};

// On the 800 x 400 screen the last viewport covers the pixels from (400, 100) to (800, 300), so
// several of the tested pixels fall outside it and must still convert both ways.
const Pose kPoses[] = {
    {{0, 0, 0}, {0, 0, 0}, {0, 0, 1, 1}},
    {{3, -2, 7}, {0, 90, 0}, {0, 0, 1, 1}},
    {{-1, 4, 2}, {30, -45, 10}, {0.5f, 0.25f, 0.5f, 0.5f}},  // rotated, off-centre viewport
};

TEST_F(CameraTest, ScreenWorldScreenRoundTripAndRayAgree) {
    // x and y are pixels, z is a depth in world units, from 0.5 to 100.
    const Vector3 pixels[] = {{400, 200, 5}, {0, 0, 1}, {799, 399, 20}, {123, 321, 0.5f}, {650, 90, 100}};
    for (bool ortho : {false, true}) {
        for (const Pose& pose : kPoses) {
            Camera* cam = MakeCamera(pose.position, pose.euler, ortho);
            cam->SetRect(pose.viewport);
            const engine::Transform* t = cam->GetTransform();
            for (const Vector3& p : pixels) {
                SCOPED_TRACE(::testing::Message() << "ortho=" << ortho << " pose=" << pose.euler.y << " px=(" << p.x
                                                  << "," << p.y << "," << p.z << ")");
                const Vector3 world = cam->ScreenToWorldPoint(p);
                // z is the distance along the camera's forward.
                EXPECT_NEAR(Vector3::Dot(world - t->GetPosition(), t->Forward()), p.z, 1e-3f);
                EXPECT_TRUE(Near(cam->WorldToScreenPoint(world), p, 2e-3f));
                // The ray through that pixel passes through that world point.
                const engine::Ray ray = cam->ScreenPointToRay(p);
                // Projecting the point onto the ray gives the closest spot on its line, so
                // GetPoint(along) equals the point only if the ray really passes through it. This
                // needs a direction of unit length.
                const float along = Vector3::Dot(world - ray.Origin(), ray.Direction());
                EXPECT_TRUE(Near(ray.GetPoint(along), world, 2e-3f));
                // Viewport and screen forms agree.
                EXPECT_TRUE(Near(cam->ViewportToScreenPoint(cam->ScreenToViewportPoint(p)), p, 1e-3f));
                EXPECT_TRUE(Near(cam->ViewportToWorldPoint(cam->ScreenToViewportPoint(p)), world, 1e-3f));
            }
            // Destroyed at once so that cameras do not pile up over the six turns of the loops.
            engine::Object::DestroyImmediate(cam->GetGameObject());
        }
    }
}

TEST_F(CameraTest, PointStraightAheadIsViewportCentreAndCentreRayIsForward) {
    for (bool ortho : {false, true}) {
        for (const Pose& pose : kPoses) {
            Camera* cam = MakeCamera(pose.position, pose.euler, ortho);
            cam->SetRect(pose.viewport);
            const engine::Transform* t = cam->GetTransform();
            const Rect px = cam->GetPixelRect();
            // For the third pose the pixel rect is (400, 100, 400, 200), which puts the centre at
            // (600, 200).
            const Vector3 centre(px.x + px.width * 0.5f, px.y + px.height * 0.5f, 12.0f);

            EXPECT_TRUE(Near(cam->WorldToScreenPoint(t->GetPosition() + t->Forward() * 12.0f), centre, 1e-3f));
            const engine::Ray ray = cam->ScreenPointToRay(centre);
            EXPECT_TRUE(Near(ray.Direction(), t->Forward(), 1e-5f));
            // The ray starts on the near plane, not at the camera, and the depth of 12 in the
            // pixel argument has no say in it.
            EXPECT_TRUE(Near(ray.Origin(), t->GetPosition() + t->Forward() * cam->GetNearClipPlane(), 1e-4f));
            engine::Object::DestroyImmediate(cam->GetGameObject());
        }
    }
}

TEST_F(CameraTest, FrustumEdgesMapToScreenEdges) {
    // 800 x 400 screen: aspect 2. A 90 degree vertical field of view sees
    // y = +-z and x = +-2z; an orthographic size of 5 sees y = +-5, x = +-10.
    Camera* persp = MakeCamera({0, 0, 0}, {0, 0, 0}, false);
    persp->SetFieldOfView(90.0f);
    EXPECT_FLOAT_EQ(persp->GetAspect(), 2.0f);
    // At depth 10 the top edge is at y = 10 and x = 0 is the middle, hence pixel (400, 400).
    EXPECT_TRUE(Near(persp->WorldToScreenPoint({0, 10, 10}), {400, 400, 10}, 1e-2f));
    EXPECT_TRUE(Near(persp->WorldToScreenPoint({-20, -10, 10}), {0, 0, 10}, 1e-2f));
    // The half extents at depth 10 are 20 and 10, so (10, 5) is halfway from the centre to each
    // edge: 0.5 + 0.5 * 0.5 = 0.75.
    EXPECT_TRUE(Near(persp->WorldToViewportPoint({10, 5, 10}), {0.75f, 0.75f, 10}, 1e-5f));

    // No size is set here, so the numbers below hold only while the default orthographic size is
    // 5.
    Camera* ortho = MakeCamera({0, 0, 0}, {0, 0, 0}, true);
    EXPECT_TRUE(Near(ortho->WorldToScreenPoint({10, 5, 3}), {800, 400, 3}, 1e-2f));
    EXPECT_TRUE(Near(ortho->ScreenPointToRay({0, 0, 0}).Direction(), Vector3::Forward()));
    // Pixel (0, 0) is the lower left corner of the view box; 0.3 is the default near plane.
    EXPECT_TRUE(Near(ortho->ScreenPointToRay({0, 0, 0}).Origin(), {-10, -5, 0.3f}, 1e-4f));

    // A camera rotated 90 degrees about y looks along +x; +x of the screen is -z.
    Camera* turned = MakeCamera({1, 0, 0}, {0, 90, 0}, false);
    turned->SetFieldOfView(90.0f);
    // Seen from the camera at x = 1 the point is 10 ahead and 10 to the right. The half width
    // there is 20, so x is 0.5 + 0.5 * 10 / 20 = 0.75.
    EXPECT_TRUE(Near(turned->WorldToViewportPoint({11, 0, -10}), {0.75f, 0.5f, 10}, 1e-4f));
}

TEST_F(CameraTest, MatricesAgreeWithPointMapping) {
    for (bool ortho : {false, true}) {
        Camera* cam = MakeCamera({2, 1, -3}, {20, 35, 0}, ortho);
        // The world-to-camera matrix stands on the right because it is applied to the point first.
        const engine::Matrix4x4 vp = cam->ProjectionMatrix() * cam->WorldToCameraMatrix();
        EXPECT_TRUE(Near(cam->WorldToCameraMatrix().MultiplyPoint(cam->CameraToWorldMatrix().MultiplyPoint({1, 2, 3})),
                         {1, 2, 3}));
        for (const Vector3& w : {Vector3(2, 1, 5), Vector3(4, 3, 1), Vector3(-1, 0, 8)}) {
            // MultiplyPoint divides by w, which leaves x and y in -1..1 across the view; halving
            // and adding 0.5 turns that into the viewport's 0..1.
            const Vector3 ndc = vp.MultiplyPoint(w);
            const Vector3 viewport = cam->WorldToViewportPoint(w);
            EXPECT_NEAR(ndc.x * 0.5f + 0.5f, viewport.x, 1e-4f);
            EXPECT_NEAR(ndc.y * 0.5f + 0.5f, viewport.y, 1e-4f);
            // Camera space has +z pointing forward here, so its z is the viewport depth without a
            // change of sign.
            EXPECT_NEAR(cam->WorldToCameraMatrix().MultiplyPoint3x4(w).z, viewport.z, 1e-4f);
        }
        engine::Object::DestroyImmediate(cam->GetGameObject());
    }
}

TEST_F(CameraTest, PixelRectFollowsViewportAndTargetTexture) {
    Camera* cam = MakeCamera({0, 0, 0}, {0, 0, 0}, false);
    cam->SetRect({0.25f, 0.5f, 0.5f, 0.5f});
    const Rect px = cam->GetPixelRect();
    // 0.25 * 800 = 200 and 0.5 * 400 = 200 for the corner, then 400 x 200 for the size.
    EXPECT_EQ(px, Rect(200, 200, 400, 200));
    EXPECT_FLOAT_EQ(cam->GetAspect(), 2.0f);

    auto texture = std::make_unique<engine::RenderTexture>(100, 300);
    cam->SetTargetTexture(texture.get());
    // The same rect is now measured against 100 x 300, and the aspect follows as 50 / 150.
    EXPECT_EQ(cam->GetPixelRect(), Rect(25, 150, 50, 150));
    EXPECT_FLOAT_EQ(cam->GetAspect(), 1.0f / 3.0f);
    texture.reset();  // a destroyed texture falls back to the screen
    EXPECT_EQ(cam->GetTargetTexture(), nullptr);
    EXPECT_EQ(cam->GetPixelWidth(), 400);

    // A rect reaching outside the target is clipped; an explicit aspect wins until reset.
    cam->SetRect({-0.5f, 0, 1, 2});
    // x runs from -0.5 to 0.5 and keeps only 0 to 0.5, which is 400 pixels; the height of 2 is cut
    // to 1. The aspect after the reset is therefore 400 / 400 = 1.
    EXPECT_EQ(cam->GetPixelRect(), Rect(0, 0, 400, 400));
    cam->SetAspect(1.5f);
    EXPECT_FLOAT_EQ(cam->GetAspect(), 1.5f);
    cam->ResetAspect();
    EXPECT_FLOAT_EQ(cam->GetAspect(), 1.0f);
}

TEST_F(CameraTest, MainAndAllCamerasFollowEnableTagAndDepth) {
    EXPECT_EQ(Camera::Main(), nullptr);
    Camera* a = MakeCamera({}, {}, false, "A");
    Camera* b = MakeCamera({}, {}, false, "B");
    Camera* c = MakeCamera({}, {}, false, "C");
    a->SetDepth(5);
    b->SetDepth(-1);
    c->SetDepth(2);
    // Sorted by rising depth (-1, 2, 5), not by creation. None is tagged yet, so there is no main
    // camera.
    EXPECT_EQ(Camera::AllCameras(), (std::vector<Camera*>{b, c, a}));
    EXPECT_EQ(Camera::Main(), nullptr);

    c->GetGameObject()->SetTag("MainCamera");
    a->GetGameObject()->SetTag("MainCamera");
    // c was tagged first and has the lower depth, yet a wins: neither tagging order nor depth
    // picks the main camera.
    EXPECT_EQ(Camera::Main(), a);  // first enabled
    a->SetEnabled(false);
    EXPECT_EQ(Camera::Main(), c);
    EXPECT_EQ(Camera::AllCameras(), (std::vector<Camera*>{b, c}));
    // An inactive object takes its camera off the list just as disabling the camera does. Only b
    // is left, and it has no tag.
    c->GetGameObject()->SetActive(false);
    EXPECT_EQ(Camera::Main(), nullptr);
    EXPECT_EQ(Camera::AllCamerasCount(), 1);

    a->SetEnabled(true);
    b->SetDepth(10);
    // c is still inactive, and b at depth 10 now sorts behind a at 5.
    EXPECT_EQ(Camera::AllCameras(), (std::vector<Camera*>{a, b}));
    EXPECT_EQ(Camera::Main(), a);

    // Destroying the current camera must clear Current(), or it would be left pointing at a dead
    // object.
    Camera::SetCurrent(b);
    engine::Object::DestroyImmediate(b->GetGameObject());
    EXPECT_EQ(Camera::Current(), nullptr);
    EXPECT_EQ(Camera::AllCameras(), (std::vector<Camera*>{a}));
    engine::Player::ResetAll();
    EXPECT_TRUE(Camera::AllCameras().empty());
}

TEST_F(CameraTest, FieldsSetFromJson) {
    Camera* cam = MakeCamera({}, {}, false);
    const engine::TypeInfo* type = engine::TypeRegistry::Find("Camera");
    ASSERT_NE(type, nullptr);
    const nlohmann::json data = {
        {"fieldOfView", 40},          {"orthographic", true},
        {"orthographicSize", 3.5},    {"nearClipPlane", 0.1},
        {"farClipPlane", 50},         {"depth", -2},
        {"cullingMask", 4294967295u}, {"rect", {0, 0, 0.5, 1}},
        {"clearFlags", "SolidColor"}, {"backgroundColor", {1, 0, 0, 1}},
    };
    // nlohmann::json keeps object keys sorted, so the fields are set in alphabetical order and not
    // as written above.
    for (auto it = data.begin(); it != data.end(); ++it) {
        const engine::FieldEntry* f = type->FindField(it.key());
        ASSERT_NE(f, nullptr) << it.key();
        f->set(cam, it.value());
    }
    EXPECT_FLOAT_EQ(cam->GetFieldOfView(), 40.0f);
    EXPECT_TRUE(cam->IsOrthographic());
    EXPECT_FLOAT_EQ(cam->GetOrthographicSize(), 3.5f);
    EXPECT_FLOAT_EQ(cam->GetNearClipPlane(), 0.1f);
    EXPECT_FLOAT_EQ(cam->GetFarClipPlane(), 50.0f);
    EXPECT_FLOAT_EQ(cam->GetDepth(), -2.0f);
    // 4294967295 has all 32 bits set and is too large for a signed int; the field must keep the
    // bits, which read as -1.
    EXPECT_EQ(cam->GetCullingMask(), ~0);
    EXPECT_EQ(cam->GetRect(), Rect(0, 0, 0.5f, 1));
    EXPECT_EQ(cam->GetClearFlags(), engine::CameraClearFlags::SolidColor);
    EXPECT_EQ(cam->GetBackgroundColor().r, 1.0f);

    // Unknown or mistyped values leave the field as it was.
    type->FindField("clearFlags")->set(cam, "Sparkles");
    type->FindField("fieldOfView")->set(cam, "wide");
    EXPECT_EQ(cam->GetClearFlags(), engine::CameraClearFlags::SolidColor);
    EXPECT_FLOAT_EQ(cam->GetFieldOfView(), 40.0f);
}

}  // namespace
