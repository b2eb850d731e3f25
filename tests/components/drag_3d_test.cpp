// The drag component on a 3D object: drag planes picked by name or layer
// under a perspective main camera, the object kept under the finger, the
// mesh collider it adds, and the click through the main camera.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "components/drag/DragObject.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/runtime/Player.h"
#include "engine/scene/Layers.h"
#include "engine/ui/UICamera.h"
#include "fixtures/ui_fixture.h"
#include "fixtures/EngineTest.h"

using engine::Camera;
using engine::GameObject;
using engine::Player;
using engine::Vector2;
using engine::Vector3;
using NORVA::DragObject;

namespace {

// Drags a quad in front of a perspective camera and checks how far it follows the finger on the
// screen, depending on which collider planes the drag ray can hit. SetUp builds a UI root, a main
// camera at z = -10 that also sends world events, and the quad at the origin with its DragObject;
// each test then adds the planes it needs. Touches go through the uitest helpers, and the
// callbacks record deltas and clicks in the fixture. Further tests cover steps taken over by a
// callback and the ray hits of the quad's mesh collider.
struct Plane {
    const char* name;
    int layer;
    float z;
};

class Drag3DTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        mDeltas.clear();
        mClicks = 0;
        engine::Layers::ResetToBuiltIn();
        ASSERT_TRUE(engine::Layers::LoadFile(GAME_DATA_DIR "/layers.json"));
        mPlaneLayer = engine::Layers::NameToLayer("DragObjectCollider");
        // The index serves as a shift count in the mask below, so it must not be negative.
        ASSERT_GE(mPlaneLayer, 8);
        // The UI root converts the reported drag delta: 0.5 units per pixel.
        mUI = uitest::BuildUIScene(1334, 1500);

        GameObject* camGo = GameObject::Create("Main Camera");
        camGo->SetTag("MainCamera");
        camGo->GetTransform()->SetPosition(Vector3(0.0f, 0.0f, -10.0f));
        mCamera = camGo->AddComponent<Camera>();
        mCamera->SetFieldOfView(60.0f);
        auto* events = camGo->AddComponent<engine::UICamera>();
        events->SetEventType(engine::UIEventType::World);
        // Every bit but the plane layer's is set. Without this a plane on that layer at z = -5, in
        // front of the quad, would catch the touch meant for it.
        events->SetEventReceiverMask(~(1 << mPlaneLayer));  // drag planes never take touches

        mObject = GameObject::Create("Horse");
        // The mesh has to be there before DragObject is added, because the collider made from it
        // is already expected right after SetUp, with no step in between.
        mObject->AddComponent<engine::MeshFilter>()->SetSharedMesh(engine::Mesh::Quad(2.0f, 2.0f));
        mDrag = mObject->AddComponent<DragObject>();
        mDrag->OnMoving.Add([this](DragObject*, Vector2 d) {
            mDeltas.push_back(d);
            // Returning false leaves the move to the component; true would take it over.
            return false;
        });
        mDrag->OnClick.Add([this](DragObject*) {
            ++mClicks;
            return false;
        });
    }
    void TearDown() override {
        EngineTest::TearDown();
        // Layer names are shared by the whole process, so the loaded ones are dropped again for
        // the tests that follow.
        engine::Layers::ResetToBuiltIn();
    }

    void AddPlane(const Plane& p) {
        GameObject* go = GameObject::Create(p.name);
        // A negative layer in the table stands for the drag plane layer, whose index is known only
        // after the layer file is loaded.
        go->SetLayer(p.layer < 0 ? mPlaneLayer : p.layer);
        go->GetTransform()->SetPosition(Vector3(0.0f, 0.0f, p.z));
        go->AddComponent<engine::BoxCollider>()->SetSize(Vector3(200.0f, 200.0f, 0.01f));
    }
    Vector2 ScreenOfObject() const {
        const Vector3 s = mCamera->WorldToScreenPoint(mObject->GetTransform()->GetPosition());
        return {s.x, s.y};
    }

    uitest::UIScene mUI;
    Camera* mCamera = nullptr;
    GameObject* mObject = nullptr;
    DragObject* mDrag = nullptr;
    int mPlaneLayer = -1;
    std::vector<Vector2> mDeltas;
    int mClicks = 0;
};

TEST_F(Drag3DTest, ObjectWithoutColliderGetsATriggerMeshCollider) {
    auto* mesh = mObject->GetComponent<engine::MeshCollider>();
    ASSERT_NE(mesh, nullptr);
    EXPECT_TRUE(mesh->IsTrigger());
    EXPECT_NE(mesh->GetSharedMesh(), nullptr);
    EXPECT_FALSE(mDrag->IsUIMode());
}

TEST_F(Drag3DTest, DragPlanePickMovesTheObjectAlongTheRayHit) {
    struct Case {
        const char* what;
        std::vector<Plane> planes;
        float follow;  // object screen movement / finger movement after the drag start
        int clicks;    // released where the finger ends
    };
    const Case cases[] = {
        {"plane by name", {{"DragObjectCollider", 0, 5.0f}}, 1.0f, 1},
        {"plane by layer", {{"Ground", -1, 5.0f}}, 1.0f, 1},
        // The plane nearer the camera wins; the object is farther than it, so
        // it moves as far as the plane point (half the finger's screen way).
        {"nearest plane wins", {{"DragObjectCollider", 0, 5.0f}, {"Ground", -1, -5.0f}}, 0.5f, 1},
        {"no plane", {{"Wall", 0, 5.0f}}, 0.0f, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        // The framework has already run SetUp once, so each case tears that scene down first and
        // starts with new objects, empty deltas and no clicks.
        TearDown();
        SetUp();
        for (const Plane& p : k.planes) AddPlane(p);
        uitest::Step();

        const Vector2 c = ScreenOfObject();
        uitest::TouchDown(0, c);
        ASSERT_EQ(mDrag->GetTouchID(), 0);
        uitest::TouchMove(0, c + Vector2(12.0f, 0.0f));  // the drag starts here
        // Measured after the move that starts the drag, so the first 12 pixels do not count in the
        // ratio.
        const Vector2 from = ScreenOfObject();
        const Vector2 finger0 = c + Vector2(12.0f, 0.0f);
        for (int i = 1; i <= 3; ++i) uitest::TouchMove(0, finger0 + Vector2(60.0f * i, 45.0f * i));
        const Vector2 moved = ScreenOfObject() - from;
        // With the plane at z = -5, 5 from the camera, the quad at distance 10 makes the same
        // world movement look half as long: 90 of 180 pixels. With the plane at z = 5 it keeps
        // pace with the finger, although the plane point itself moves 1.5 times as far as the
        // quad.
        EXPECT_NEAR(moved.x, 180.0f * k.follow, 0.5f);
        EXPECT_NEAR(moved.y, 135.0f * k.follow, 0.5f);
        // Dragging changes x and y only; the quad keeps its depth instead of jumping onto the
        // plane.
        EXPECT_NEAR(mObject->GetTransform()->GetPosition().z, 0.0f, 1e-3f);
        ASSERT_FALSE(mDeltas.empty());
        EXPECT_NEAR(mDeltas.back().x, 30.0f, 1e-3f);  // 60 pixels in UI units

        // A click when released over the object, through the main camera.
        uitest::TouchUp(0, finger0 + Vector2(180.0f, 135.0f));
        EXPECT_EQ(mClicks, k.clicks);
        // The 30 steps give the released quad time to return to where it started.
        uitest::Step(30);
        EXPECT_NEAR(mObject->GetTransform()->GetPosition().x, 0.0f, 1e-3f);
        EXPECT_NEAR(mObject->GetTransform()->GetPosition().y, 0.0f, 1e-3f);
    }
}

TEST_F(Drag3DTest, SuppressedStepsAreMadeUpByTheNextOne) {
    AddPlane({"DragObjectCollider", 0, 5.0f});
    uitest::Step();
    int step = 0;
    // The fixture's callback still returns false, so a single true among the listeners is enough
    // to hold the object back. The move that starts the drag is the first call, the one to 52
    // pixels the second.
    mDrag->OnMoving.Add([&step](DragObject*, Vector2) { return ++step == 2; });  // only the second is taken over
    const Vector2 c = ScreenOfObject();
    uitest::TouchDown(0, c);
    uitest::TouchMove(0, c + Vector2(12.0f, 0.0f));
    const Vector2 from = ScreenOfObject();
    uitest::TouchMove(0, c + Vector2(52.0f, 0.0f));
    EXPECT_NEAR(ScreenOfObject().x - from.x, 0.0f, 0.5f);
    uitest::TouchMove(0, c + Vector2(92.0f, 0.0f));
    // The quad catches up with the finger: 92 - 12 = 80 pixels, not just the last 40.
    EXPECT_NEAR(ScreenOfObject().x - from.x, 80.0f, 0.5f);
}

TEST_F(Drag3DTest, MeshColliderRayHitsReportDistanceAndTextureCoordinate) {
    // Scaled after the collider was made, and rays must see the new size without a step in
    // between.
    mObject->GetTransform()->SetLocalScale(Vector3(2.0f, 1.0f, 1.0f));  // the quad is 4 x 2
    auto* mesh = mObject->GetComponent<engine::MeshCollider>();
    struct Case {
        Vector3 origin;
        bool hit;
        Vector2 uv;
    };
    // On the 4 x 2 quad, x = 1 gives (1 + 2) / 4 = 0.75 and y = -0.5 gives (-0.5 + 1) / 2 = 0.25.
    // A hit from behind reports the same coordinate, not a mirrored one, and x = 2.5 lies past the
    // edge at 2.
    const Case cases[] = {
        {{0.0f, 0.0f, -10.0f}, true, {0.5f, 0.5f}},
        {{1.0f, -0.5f, -10.0f}, true, {0.75f, 0.25f}},
        {{1.0f, -0.5f, 10.0f}, true, {0.75f, 0.25f}},  // from behind
        {{2.5f, 0.0f, -10.0f}, false, {}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << k.origin.x << "," << k.origin.y << "," << k.origin.z);
        engine::RaycastHit hit;
        const engine::Ray ray(k.origin, Vector3(0.0f, 0.0f, k.origin.z < 0.0f ? 1.0f : -1.0f));
        ASSERT_EQ(mesh->Raycast(ray, 100.0f, hit), k.hit);
        if (!k.hit) continue;
        EXPECT_NEAR(hit.distance, 10.0f, 1e-4f);
        EXPECT_NEAR(hit.textureCoord.x, k.uv.x, 1e-4f);
        EXPECT_NEAR(hit.textureCoord.y, k.uv.y, 1e-4f);
        // The normal points against the ray from either side, so a hit from behind gets the
        // flipped one.
        EXPECT_LT(Vector3::Dot(hit.normal, ray.Direction()), 0.0f);
        EXPECT_FALSE(mesh->Raycast(ray, 9.0f, hit));  // beyond the distance limit
    }
}

}  // namespace
