// The fluid ripple surface: polar mesh, wall finding, ripples and their
// life, touches, and the settings that would divide by zero.
#include <gtest/gtest.h>

#include <cmath>

#include "components/fluid/NVFluidWave.h"
#include "components/fluid/NVWaveInfo.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/runtime/Debug.h"
#include "engine/runtime/Input.h"
#include "engine/runtime/Player.h"
#include "engine/ui/UICamera.h"
#include "fixtures/EngineTest.h"

using namespace engine;
using NORVA::NVFluidWave;
using NORVA::NVWaveInfo;

namespace {
constexpr float kDt = 1.0f / 60.0f;

class FluidWaveTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Debug::SetCapture(true);
        Debug::ClearCapture();
    }
    // The one frame run here builds the mesh. Walls have to be in place before the call, and a
    // test that needs other mesh settings creates the component itself.
    static NVFluidWave* Make(const char* name = "Liquid") {
        GameObject* go = GameObject::Create(name);
        auto* f = go->AddComponent<NVFluidWave>();
        Player::Step(kDt);
        return f;
    }
    // The size is the full extent: a wall centred at 3.5 with a thickness of 1 has its inner face
    // at 3.
    static void Wall(Vector3 at, Vector3 size) {
        GameObject* w = GameObject::Create("Wall");
        w->GetTransform()->SetPosition(at);
        w->AddComponent<BoxCollider>()->SetSize(size);
    }
    // Distance from the vertical axis, so the height of a vertex does not matter.
    static float Radius(const Vector3& v) { return std::sqrt(v.x * v.x + v.z * v.z); }
};

TEST_F(FluidWaveTest, PolarMeshReachesMaxRadiusWithoutWallsAndTheWallsOfABox) {
    NVFluidWave* f = Make();
    Mesh* m = f->GetMesh();
    ASSERT_NE(m, nullptr);
    // 12 segments in 15 rings give 180 vertices, plus 12 for the bottom edge and 2 centres. The
    // triangle list holds three indices per triangle, so 1152 stands for 384 triangles: 348 on
    // top, 24 on the side and 12 below.
    EXPECT_EQ(m->GetVertexCount(), 194);
    EXPECT_EQ(m->GetTriangles().size(), 1152u);
    // Outer top ring (ring 15) at MaxRadius, at the liquid level; bottom edge at y 0.
    const auto& v = m->GetVertices();
    // Vertex 0 is the top centre, 1 to 180 are the rings from the inside out, 181 to 192 the
    // bottom edge and 193 the bottom centre. Ring 15 therefore starts at 14 * 12 + 1 = 169.
    for (int s = 0; s < 12; ++s) {
        EXPECT_NEAR(Radius(v[static_cast<size_t>(14 * 12 + s + 1)]), 10.0f, 1e-3f);
        EXPECT_NEAR(v[static_cast<size_t>(14 * 12 + s + 1)].y, 1.0f, 1e-4f);
        EXPECT_NEAR(v[static_cast<size_t>(180 + s + 1)].y, 0.0f, 1e-6f);
    }
    EXPECT_EQ(v[0], Vector3(0, 1, 0));
    EXPECT_EQ(v[193], Vector3(0, 0, 0));
    // Bottom vertices are included: their normals point up as well.
    for (const Vector3& n : m->GetNormals()) EXPECT_NEAR(n.y, 1.0f, 1e-4f);
    Object::DestroyImmediate(f->GetGameObject());

    // Inside a box of walls at +-3 the rays stop at them.
    Wall({3.5f, 0, 0}, {1, 10, 20});
    Wall({-3.5f, 0, 0}, {1, 10, 20});
    Wall({0, 0, 3.5f}, {20, 10, 1});
    Wall({0, 0, -3.5f}, {20, 10, 1});
    NVFluidWave* boxed = Make("Boxed");
    const auto& bv = boxed->GetMesh()->GetVertices();
    for (int s = 0; s < 12; ++s) {
        const Vector3& p = bv[static_cast<size_t>(14 * 12 + s + 1)];
        // The outline is a square, so the larger coordinate is 3 and not the radius. A ray 30
        // degrees off an axis runs 3 / cos 30 = 3.46 units before it meets the wall.
        EXPECT_NEAR(std::max(std::abs(p.x), std::abs(p.z)), 3.0f, 1e-3f);
    }
    // Nothing here adds a collider to the surface's object; the component has made one itself, as
    // wide as the space between the walls and centred at the liquid level.
    auto* box = boxed->GetGameObject()->GetComponent<BoxCollider>();
    ASSERT_NE(box, nullptr);
    EXPECT_NEAR(box->GetSize().x, 6.0f, 1e-3f);
    EXPECT_NEAR(box->GetCenter().y, 1.0f, 1e-5f);
}

TEST_F(FluidWaveTest, RipplesRiseFadeAndAreRemovedOnePerFrame) {
    NVWaveInfo w;
    w.MoveSpeed = 5, w.MaxRange = 1, w.Frequency = 3, w.Duration = 1, w.Damping = 0.1f, w.DestoryDamping = 0.5f;
    w.DestoryDelay = 6;
    w.Time = 1.0f;  // the front is 5 units out
    EXPECT_EQ(w.CalcWaveDepth(Vector2(6, 0)), 0.0f) << "before the front";
    EXPECT_NEAR(w.CalcWaveDepth(Vector2(0, 0)), 0.9999f * std::sin(3.0f), 1e-3f);
    w.Time = 2.0f;  // past Duration at the centre: fading
    // The phase is Frequency * Time = 3 * 2 = 6, and one second past Duration the strength is down
    // to 0.5.
    EXPECT_NEAR(w.CalcWaveDepth(Vector2(0, 0)), 0.5f * std::sin(6.0f), 1e-4f);
    // With no speed and no distance, an arrival time taken as distance over speed would be 0 / 0,
    // which is NaN and would spread into the mesh.
    w.MoveSpeed = 0.0f;
    EXPECT_TRUE(std::isfinite(w.CalcWaveDepth(Vector2(0, 0))));

    NVFluidWave* f = Make();
    for (int i = 0; i < 11; ++i) f->AddWaveInLocalPosition(Vector2(0, 0));
    EXPECT_EQ(f->WaveCount(), 10) << "the eleventh is ignored";
    Player::Step(kDt);  // the surface is raised before the ripples age: flat at time 0
    Player::Step(kDt);
    bool moved = false;
    // Indices 0 to 180 are the top of the surface. One vertex off the rest level of 1 is enough.
    for (int i = 0; i <= 180; ++i) moved = moved || f->GetMesh()->GetVertices()[static_cast<size_t>(i)].y != 1.0f;
    EXPECT_TRUE(moved);
    // A trough may not reach through the bottom at y 0.
    for (const Vector3& p : f->GetMesh()->GetVertices()) EXPECT_GE(p.y, 0.0f);
    // All ten are due together at 7 s: one goes per frame from then on.
    int frames = 2;
    // The bound ends the loop if no ripple is ever removed; 7 s are only about 420 frames. The
    // count starts at 2 for the two frames already run.
    while (f->WaveCount() == 10 && frames < 1000) {
        Player::Step(kDt);
        ++frames;
    }
    EXPECT_NEAR(frames * kDt, 7.0f, 2 * kDt);
    EXPECT_EQ(f->WaveCount(), 9);
    Player::Step(kDt);
    EXPECT_EQ(f->WaveCount(), 8);
    // A negative duration never ends.
    f->AddWaveInLocalPosition(Vector2(1, 1), 5, 1, 3, 0.1f, -1, 0.5f, 6);
    // 900 frames are 15 s, enough for the eight old ripples to leave one by one and far beyond the
    // 7 s after which a ripple with a set duration went. The one left has the duration of -1.
    for (int i = 0; i < 900; ++i) Player::Step(kDt);
    EXPECT_EQ(f->WaveCount(), 1);
    EXPECT_LT(f->WaveAt(0).Duration, 0.0f);
}

TEST_F(FluidWaveTest, TouchOnTheSurfaceStartsARippleAndAnotherObjectDoesNot) {
    GameObject* camGo = GameObject::Create("Main Camera");
    camGo->SetTag("MainCamera");
    camGo->GetTransform()->SetPosition(Vector3(0, 20, 0));
    // Turned to look straight down from y 20, so the surface lies in view and a lid can be put
    // between the two.
    camGo->GetTransform()->SetRotation(Quaternion::Euler(90, 0, 0));
    auto* cam = camGo->AddComponent<Camera>();
    camGo->AddComponent<UICamera>()->SetEventType(UIEventType::World);
    NVFluidWave* f = Make();
    int touched = 0;
    f->OnTouch.Add([&](NVFluidWave* s) {
        EXPECT_EQ(s, f);
        ++touched;
    });
    // The point lies on the surface at its level of 1. Projecting it to pixels and touching there
    // must lead back to a ripple at x 2.
    const Vector3 centre = cam->WorldToScreenPoint(Vector3(2, 1, 0));
    Input::TouchDown(0, Vector2(centre.x, centre.y));
    // The press gets a frame of its own before the release, so the event camera sees the two one
    // after the other.
    Player::Step(kDt);
    Input::TouchUp(0, Vector2(centre.x, centre.y));
    Player::Step(kDt);
    ASSERT_EQ(f->WaveCount(), 1);
    EXPECT_NEAR(f->WaveAt(0).Position.x, 2.0f, 1e-2f);
    EXPECT_EQ(touched, 1);
    // A lid over the surface takes the touch.
    GameObject* lid = GameObject::Create("Lid");
    // At y 5 the lid is between the camera and the surface and covers x from 1 to 3, so the same
    // pixel now hits the lid first.
    lid->GetTransform()->SetPosition(Vector3(2, 5, 0));
    lid->AddComponent<BoxCollider>()->SetSize(Vector3(2, 1, 2));
    Input::TouchDown(0, Vector2(centre.x, centre.y));
    Player::Step(kDt);
    Input::TouchUp(0, Vector2(centre.x, centre.y));
    Player::Step(kDt);
    // Pressed directly (as a forwarder would) while the lid is over it: no ripple.
    f->OnPress(true);
    EXPECT_EQ(f->WaveCount(), 1);
    EXPECT_EQ(touched, 1);
}

TEST_F(FluidWaveTest, BadSettingsAndAMeshAlreadyThere) {
    GameObject* go = GameObject::Create("Tiny");
    go->AddComponent<MeshFilter>();
    auto* f = go->AddComponent<NVFluidWave>();
    // Set before the first frame, because that is when the mesh is built from them.
    f->Precision = 1;
    f->PrecisionCircle = 0;
    f->MoveSpeed = 0.0f;
    Player::Step(kDt);
    EXPECT_EQ(Debug::CountContaining(LogLevel::Warning, "count as at least 3 and 1"), 1);
    EXPECT_EQ(Debug::CountContaining(LogLevel::Warning, "already there"), 1);
    // The counts are raised to 3 segments and 1 ring: 3 ring vertices, 3 for the bottom edge and 2
    // centres make 8.
    EXPECT_EQ(f->GetMesh()->GetVertexCount(), 3 * 1 + 3 + 2);
    // The filter that was there before is kept and now shows the surface's own mesh.
    EXPECT_EQ(go->GetComponent<MeshFilter>()->GetSharedMesh(), f->GetMesh());
    f->AddWaveInLocalPosition(Vector2(0, 0));
    for (int i = 0; i < 10; ++i) Player::Step(kDt);
    for (const Vector3& p : f->GetMesh()->GetVertices()) EXPECT_TRUE(std::isfinite(p.y));
    // Normals are checked too, since one height that is not finite would spoil those worked out
    // from it.
    for (const Vector3& n : f->GetMesh()->GetNormals()) EXPECT_TRUE(std::isfinite(n.x));
    // A new level rebuilds the top in the next frame.
    f->SetBaseHeight(2.0f);
    Player::Step(kDt);
    EXPECT_NEAR(f->GetMesh()->GetVertices()[0].y, 2.0f, 1e-4f);
}

}  // namespace
