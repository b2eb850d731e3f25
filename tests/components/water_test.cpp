// Wave-mesh water: the grid, the wave properties, and the refraction camera
// that is found or made by name and renders the scene without water.
#include <gtest/gtest.h>

#include <memory>

#include "components/water/Water.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Rasterizer.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Shader.h"
#include "engine/runtime/Debug.h"
#include "engine/runtime/Player.h"
#include "engine/scene/Layers.h"
#include "fixtures/EngineTest.h"

using namespace engine;
using NORVA::Water;

namespace {
constexpr float kDt = 1.0f / 60.0f;

// Gives each test a tagged main camera and captured logs, and leaves the water to MakeWater so
// that a test can prepare the scene before any water wakes.
class WaterTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Capture is on and emptied before any water exists, so a warning count taken later holds
        // only this test's lines.
        Debug::SetCapture(true);
        Debug::ClearCapture();
        GameObject* camGo = GameObject::Create("Main Camera");
        camGo->SetTag("MainCamera");
        camGo->GetTransform()->SetPosition(Vector3(0, 5, -10));
        // Pitched 20 degrees down from height 5, the middle of the view meets y = 0 at about z =
        // 3.7, inside the 10 x 10 water.
        camGo->GetTransform()->SetRotation(Quaternion::Euler(20, 0, 0));
        main = camGo->AddComponent<Camera>();
        main->SetClearFlags(CameraClearFlags::SolidColor);
        main->SetBackgroundColor(Color(0, 0, 0, 1));
        main->SetFieldOfView(50.0f);
    }
    // The object stays inactive until material and tile counts are set, so the mesh built on
    // activation already uses them. No MeshFilter is added here; the tests expect the water to
    // bring its own.
    GameObject* MakeWater(const char* name, int tilesX = 10, int tilesZ = 10) {
        GameObject* go = GameObject::Create(name);
        go->SetActive(false);
        auto* r = go->AddComponent<MeshRenderer>();
        r->SetSharedMaterial(std::make_shared<Material>(Shader::Find("NVShader/Water")));
        auto* w = go->AddComponent<Water>();
        w->TileWidth = tilesX;
        w->TileHeight = tilesZ;
        go->SetActive(true);
        return go;
    }
    Camera* main = nullptr;
};

TEST_F(WaterTest, GridMeshAndWaveProperties) {
    GameObject* go = MakeWater("Pond");
    Mesh* mesh = go->GetComponent<MeshFilter>()->GetSharedMesh();
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(mesh->GetName(), "_flat");
    // 10 tiles need 11 vertices a side, 11 * 11 = 121; 100 tiles of two triangles give 600
    // indices.
    EXPECT_EQ(mesh->GetVertexCount(), 121);
    EXPECT_EQ(mesh->GetTriangles().size(), 600u);
    EXPECT_EQ(mesh->GetVertices().front(), Vector3(-5, 0, -5));
    EXPECT_EQ(mesh->GetVertices().back(), Vector3(5, 0, 5));
    // Rows hold 11 vertices, so index 12 is the second vertex of the second row, one tenth along
    // both axes.
    EXPECT_EQ(mesh->GetUV()[12], Vector2(0.1f, 0.1f));
    const std::vector<int> first(mesh->GetTriangles().begin(), mesh->GetTriangles().begin() + 6);
    EXPECT_EQ(first, (std::vector<int>{0, 12, 1, 0, 11, 12}));
    EXPECT_EQ(go->GetLayer(), Layers::NameToLayer("Water"));
    // The fixture never asks for depth, so this bit must come from the water.
    EXPECT_NE(main->GetDepthTextureMode() & static_cast<int>(DepthTextureMode::Depth), 0);

    Water* w = go->GetComponent<Water>();
    Material* m = go->GetComponent<MeshRenderer>()->GetSharedMaterial();
    w->WaveDirection = 90.0f;
    w->WaveAmplitude = 3.0f;
    w->ResetWave();
    // At 90 degrees the first wave points wholly along x; the tolerance allows for float rounding
    // in y.
    const Vector4 ab = m->GetVector("_GDirectionAB");
    EXPECT_NEAR(ab.x, 0.1f, 1e-6f);
    EXPECT_NEAR(ab.y, 0.0f, 1e-6f);
    EXPECT_EQ(m->GetVector("_GAmplitude"), Vector4(3, 0, 0, 0));
    EXPECT_EQ(m->GetVector("_GDirectionCD"), Vector4(0, 0, 0, 0));

    // Tiles below 1 count as 1.
    w->TileWidth = 0;
    // The rebuild has to refill the same Mesh object, because the pointer fetched at the start is
    // read again below. Width 0 becomes 1, giving 2 by 11 vertices.
    w->ResetMesh();
    EXPECT_EQ(mesh->GetVertexCount(), 2 * 11);
    EXPECT_EQ(Debug::CountContaining(LogLevel::Warning, "counts as at least 1 x 1"), 1);
    // A width of 0 used as a divisor would show up here as NaN or infinity.
    for (const Vector2& uv : mesh->GetUV()) EXPECT_TRUE(std::isfinite(uv.x));
}

TEST_F(WaterTest, RefractionCameraIsSharedByNameAndRendersNoWater) {
    // An object of the camera's name without a camera is replaced.
    GameObject* impostor = GameObject::Create(std::string("Pond") + Water::kCameraSuffix);
    // The raw pointer must not be used once the object is destroyed; the Ref turns false instead,
    // which is what the check after the step reads.
    const Ref<GameObject> impostorRef(impostor);
    GameObject* a = MakeWater("Pond");
    GameObject* b = MakeWater("Pond");
    // Something bright under the water's plane, seen by the main camera.
    GameObject* rock = GameObject::Create("Rock");
    rock->GetTransform()->SetPosition(Vector3(0, -1, 0));
    rock->AddComponent<MeshFilter>()->SetSharedMesh(Mesh::Quad(20, 20));
    rock->GetTransform()->SetRotation(Quaternion::Euler(90, 0, 0));
    auto* rr = rock->AddComponent<MeshRenderer>();
    auto red = std::make_shared<Material>(Shader::Find("Unlit/Color"));
    red->SetColor(Color(1, 0, 0, 1));
    rr->SetSharedMaterial(red);
    Player::Step(kDt);
    EXPECT_FALSE(impostorRef);
    Camera* ca = a->GetComponent<Water>()->RefractionCamera();
    ASSERT_NE(ca, nullptr);
    // Both waters are called Pond, so they must end up with one camera, not one each.
    EXPECT_EQ(ca, b->GetComponent<Water>()->RefractionCamera());
    EXPECT_EQ(ca->GetGameObject()->GetName(), std::string("Pond") + Water::kCameraSuffix);
    EXPECT_EQ(ca->GetRenderingPath(), RenderingPath::Forward);
    // Water puts itself on this layer, so clearing the bit keeps it out of the picture it samples.
    EXPECT_EQ(ca->GetCullingMask() & (1 << Layers::NameToLayer("Water")), 0);
    RenderTexture* rt = ca->GetTargetTexture();
    ASSERT_NE(rt, nullptr);
    EXPECT_EQ(rt->GetWidth(), main->GetPixelWidth());
    EXPECT_EQ(rt->GetDepthBits(), 24);
    EXPECT_TRUE(rt->IsDontSave());
    EXPECT_EQ(ca->GetTransform()->GetPosition(), main->GetTransform()->GetPosition());
    Material* m = a->GetComponent<MeshRenderer>()->GetSharedMaterial();
    EXPECT_EQ(m->GetTexture("_RefractionTex"), rt);

    // The refraction picture: the red rock, no water over it.
    ca->Render();
    // A third of the way up, the view ray falls about 29 degrees and crosses both the water near z
    // = -0.9 and the rock near z = 0.9. Water drawn by mistake would therefore cover this pixel.
    const Color c = rt->GetPixel(rt->GetWidth() / 2, rt->GetHeight() / 3);
    EXPECT_GT(c.r, 0.9f);
    EXPECT_LT(c.b, 0.1f);

    // Destroyed water leaves the camera behind for the next of that name.
    Object::DestroyImmediate(a);
    Object::DestroyImmediate(b);
    // No water is alive at this point, so getting the same camera back proves it was found by
    // name.
    GameObject* again = MakeWater("Pond");
    Player::Step(kDt);
    EXPECT_EQ(again->GetComponent<Water>()->RefractionCamera(), ca);
}

}  // namespace
