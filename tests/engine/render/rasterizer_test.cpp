/*
 * Draws small scenes with the rasterizer and checks single pixels of the result. The base fixture
 * points an orthographic camera at a small render texture, and helpers add quads or sprites in
 * front of it; a test then changes materials, layers, bones or sorting, calls Draw and compares
 * colours. Positions are picked so that the expected pixel can be worked out by hand: the centre
 * of pixel (x, y) lies at world (-2 + (x + 0.5) / 5, -1 + (y + 0.5) / 5), with row 0 at the
 * bottom. Later tests cover submeshes, skinning and baking, sprites and their data fields, and the
 * refusal of malformed mesh data.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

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
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture2D.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Player.h"
#include "fixtures/EngineTest.h"
#include "tests/engine/scene/test_util.h"

namespace {
using engine::Color;
using engine::Material;
using engine::RenderTexture;
using engine::Shader;
using engine::SpriteRenderer;
using engine::Vector3;

// The tolerance is finer than one 8-bit colour step (1/255 is about 0.0039), so a result rounded
// to bytes can fail here. `where` names the probed spot, since a failure is reported at these
// lines and not at the caller's.
void ExpectColorNear(const Color& got, const Color& want, const char* where) {
    EXPECT_NEAR(got.r, want.r, 1e-3f) << where;
    EXPECT_NEAR(got.g, want.g, 1e-3f) << where;
    EXPECT_NEAR(got.b, want.b, 1e-3f) << where;
    EXPECT_NEAR(got.a, want.a, 1e-3f) << where;
}

// An orthographic camera at the origin looking along +z, 2 units high, into a
// 20 x 10 texture: one world unit is 5 pixels, the view spans x in [-2, 2].
class RasterizerTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        mTarget = std::make_unique<RenderTexture>(20, 10, 24);
        mCamera = engine::GameObject::Create("Camera")->AddComponent<engine::Camera>();
        mCamera->SetOrthographic(true);
        mCamera->SetOrthographicSize(1.0f);
        mCamera->SetNearClipPlane(0.1f);
        mCamera->SetFarClipPlane(100.0f);
        mCamera->SetClearFlags(engine::CameraClearFlags::SolidColor);
        mCamera->SetBackgroundColor(kBackground);
        // The camera gets a plain pointer. A test that replaces mTarget has to call this again
        // before it draws.
        mCamera->SetTargetTexture(mTarget.get());
    }
    void TearDown() override {
        // mTarget is left alone here: it goes with the fixture object, after EngineTest::TearDown
        // has run, so the camera's target outlives the base clean-up.
        mCamera = nullptr;
        EngineTest::TearDown();
    }

    // A w x h quad centred at `at`, drawn with the shader and colour.
    engine::MeshRenderer* Quad(const Vector3& at, float w, float h, const char* shader, const Color& color,
                               int layer = 0) {
        engine::GameObject* go = engine::GameObject::Create("Quad");
        go->SetLayer(layer);
        go->GetTransform()->SetPosition(at);
        go->AddComponent<engine::MeshFilter>()->SetSharedMesh(engine::Mesh::Quad(w, h));
        auto* r = go->AddComponent<engine::MeshRenderer>();
        // Each quad has a material of its own, so changing the colour or queue of one leaves the
        // others as they are.
        auto m = std::make_shared<Material>(Shader::Find(shader));
        m->SetColor(color);
        r->SetSharedMaterial(m);
        return r;
    }
    Color Pixel(int x, int y) const { return mTarget->GetPixel(x, y); }
    void Draw() { engine::Rasterizer::DrawCamera(*mCamera); }

    static constexpr Color kBackground{0.1f, 0.2f, 0.3f, 1.0f};
    std::unique_ptr<RenderTexture> mTarget;
    engine::Camera* mCamera = nullptr;
};

TEST_F(RasterizerTest, ClearsToTheBackgroundAndFillsTheCoveredPixels) {
    // The quad spans x from -2 to 0, which is columns 0 to 9. Column 9 has its centre at x = -0.1
    // and column 10 at x = 0.1, so those two probes pin the edge to a single pixel.
    Quad({-1.0f, 0.0f, 5.0f}, 2.0f, 2.0f, "Unlit/Color", Color::Red());  // the left half of the view
    Draw();
    ExpectColorNear(Pixel(2, 5), Color::Red(), "left");
    ExpectColorNear(Pixel(9, 0), Color::Red(), "left edge of the middle");
    ExpectColorNear(Pixel(10, 5), kBackground, "right");
    ExpectColorNear(Pixel(19, 9), kBackground, "corner");
}

TEST_F(RasterizerTest, SkipsLayersOutsideTheCullingMaskAndDisabledRenderers) {
    Quad({0.0f, 0.0f, 5.0f}, 4.0f, 2.0f, "Unlit/Color", Color::Red(), 3);
    // This quad is on layer 0 and passes the mask, so only its disabled state keeps it out. Both
    // quads fill the view, so either one being drawn would show at the probe.
    engine::MeshRenderer* off = Quad({0.0f, 0.0f, 6.0f}, 4.0f, 2.0f, "Unlit/Color", Color::Green());
    off->SetEnabled(false);
    mCamera->SetCullingMask(~(1 << 3));
    Draw();
    ExpectColorNear(Pixel(10, 5), kBackground, "nothing drawn");
}

TEST_F(RasterizerTest, TransparentQuadsBlendFarToNearWhateverTheirCreationOrder) {
    const Color nearC(1.0f, 0.0f, 0.0f, 0.5f), farC(0.0f, 0.0f, 1.0f, 0.5f);
    // The near quad is created first, so drawing in creation order would put blue on top and fail.
    Quad({0.0f, 0.0f, 2.0f}, 4.0f, 2.0f, "NVShader/Color", nearC);
    Quad({0.0f, 0.0f, 8.0f}, 4.0f, 2.0f, "NVShader/Color", farC);
    Draw();
    // bg, then blue at half, then red at half.
    const Color afterFar(kBackground.r * 0.5f, kBackground.g * 0.5f, kBackground.b * 0.5f + 0.5f, 1.0f);
    // With the background (0.1, 0.2, 0.3) the far quad gives (0.05, 0.1, 0.65) and the near one
    // then (0.525, 0.05, 0.325). The opposite order would give (0.275, 0.05, 0.575), well outside
    // the tolerance.
    const Color want(afterFar.r * 0.5f + 0.5f, afterFar.g * 0.5f, afterFar.b * 0.5f, 1.0f);
    ExpectColorNear(Pixel(10, 5), want, "blend");
}

TEST_F(RasterizerTest, RenderQueueComesBeforeDistanceAndDepthHidesFarPixels) {
    // Without depth: painter's order only. The overlay queue draws last though it is far.
    mTarget = std::make_unique<RenderTexture>(20, 10, 0);
    // Assigning mTarget has freed the previous texture, so the camera needs the new pointer before
    // the next Draw.
    mCamera->SetTargetTexture(mTarget.get());
    engine::MeshRenderer* overlay = Quad({0.0f, 0.0f, 9.0f}, 4.0f, 2.0f, "Unlit/Color", Color::Green());
    overlay->GetMaterial()->SetRenderQueue(Shader::kQueueOverlay);
    // Nearer and created later, this quad would win by distance or by creation order; only the
    // queue puts green over it.
    Quad({0.0f, 0.0f, 1.0f}, 4.0f, 2.0f, "Unlit/Color", Color::Red());
    Draw();
    ExpectColorNear(Pixel(10, 5), Color::Green(), "queue order");
    // With depth: a near quad drawn first (lower sorting order) keeps its pixels.
    mTarget = std::make_unique<RenderTexture>(20, 10, 24);
    mCamera->SetTargetTexture(mTarget.get());
    // The overlay queue has to go first, because the queue outranks the sorting order. Green, now
    // with order 1, is still drawn after red, so red can survive only through the depth test.
    overlay->GetMaterial()->SetRenderQueue(-1);
    overlay->SetSortingOrder(1);
    Draw();
    ExpectColorNear(Pixel(10, 5), Color::Red(), "depth test");
}

TEST_F(RasterizerTest, TexturedQuadSamplesItsMainTexture) {
    engine::MeshRenderer* r = Quad({0.0f, 0.0f, 5.0f}, 4.0f, 2.0f, "Unlit/Texture", Color::White());
    auto tex = std::make_shared<engine::Texture2D>(2, 1);
    // Column 3 reads u = 3.5 / 20 = 0.175, a little left of the first texel's centre at 0.25.
    // Bilinear filtering could mix in the other texel there; point filtering gives the pure
    // colour.
    tex->SetFilterMode(engine::FilterMode::Point);
    tex->SetPixel(0, 0, Color::Red());
    tex->SetPixel(1, 0, Color::Blue());
    r->GetMaterial()->SetMainTexture(tex);
    Draw();
    ExpectColorNear(Pixel(3, 5), Color::Red(), "left texel");
    ExpectColorNear(Pixel(16, 5), Color::Blue(), "right texel");
}

TEST_F(RasterizerTest, SkinShaderShowsTheWaterLayerOverTheMainTextureByLerp) {
    engine::MeshRenderer* r = Quad({0.0f, 0.0f, 5.0f}, 4.0f, 2.0f, Shader::kSkinWater, Color::White());
    // A 1 x 1 texture gives the same colour at every coordinate, so the probed pixel depends on
    // the blend alone.
    auto solid = [](const Color& c) {
        auto tex = std::make_shared<engine::Texture2D>(1, 1);
        tex->SetPixel(0, 0, c);
        return tex;
    };
    Material* m = r->GetMaterial();
    m->SetMainTexture(solid(Color::Red()));
    auto water = solid(Color::Blue());
    m->SetTexture(Shader::kWaterTex, water);
    EXPECT_EQ(m->GetTexture(Shader::kWaterTex), water.get());
    struct Case {
        float lerp;
        Color want;
    };
    // The last case goes beyond 1 and expects the same colour as 1: the weight is limited when
    // drawing.
    const Case cases[] = {
        {0.0f, Color::Red()}, {0.5f, Color(0.5f, 0.0f, 0.5f, 1.0f)}, {1.0f, Color::Blue()}, {3.0f, Color::Blue()}};
    for (const Case& c : cases) {
        m->SetFloat(Shader::kLerp, c.lerp);
        // The material returns the value as it was set, 3.0 included, so the limit must not be
        // applied on storing.
        EXPECT_EQ(m->GetFloat(Shader::kLerp), c.lerp);
        Draw();
        ExpectColorNear(Pixel(10, 5), c.want, "lerp");
    }
    // Where the layer is transparent the skin shows.
    m->SetTexture(Shader::kWaterTex, solid(Color(0.0f, 0.0f, 1.0f, 0.0f)));
    // The lerp is still 3.0 from the last case, which showed the layer at full strength. Only the
    // layer's zero alpha can bring the red back.
    Draw();
    ExpectColorNear(Pixel(10, 5), Color::Red(), "transparent layer");
}

TEST_F(RasterizerTest, ViewportClearsOnlyItsRectAndScreenIsTheDefaultTarget) {
    mCamera->SetRect(engine::Rect(0.0f, 0.0f, 0.5f, 1.0f));
    // Black differs from the camera's background, which tells pixels the camera cleared from those
    // it left alone. The half-width rect covers columns 0 to 9, so column 4 is inside and column
    // 15 outside.
    mTarget->Clear(true, true, Color::Black());
    Draw();
    ExpectColorNear(Pixel(4, 5), kBackground, "inside");
    ExpectColorNear(Pixel(15, 5), Color::Black(), "outside");
    mCamera->SetTargetTexture(nullptr);
    engine::Screen::SetResolution(8, 4);
    // The full rect is needed again because the probe at (7, 3), the last pixel of an 8 x 4
    // screen, lies in the right half.
    mCamera->SetRect(engine::Rect(0.0f, 0.0f, 1.0f, 1.0f));
    Draw();
    ExpectColorNear(RenderTexture::ScreenBuffer().GetPixel(7, 3), kBackground, "screen");
}

TEST_F(RasterizerTest, PerspectiveClipsTrianglesCrossingTheNearPlane) {
    mCamera->SetOrthographic(false);
    mCamera->SetFieldOfView(90.0f);
    // A floor that starts behind the camera and runs away from it.
    engine::MeshRenderer* floor = Quad({0.0f, -1.0f, 5.0f}, 10.0f, 20.0f, "Unlit/Color", Color::Red());
    // Turned 90 degrees about x, the quad's height of 20 runs along z from -5 to 15 at y = -1.
    // Each of its two triangles then has corners on both sides of the near plane at 0.1, so
    // dropping or projecting them whole would lose or distort the floor.
    floor->GetTransform()->SetEulerAngles({90.0f, 0.0f, 0.0f});
    Draw();
    ExpectColorNear(Pixel(10, 0), Color::Red(), "floor below");
    ExpectColorNear(Pixel(10, 9), kBackground, "sky above");
}

// Two unit-high quads side by side in one mesh: the left one (x in [-2, -1])
// in submesh 0 bound to bone 0, whose bind place is its centre; the right one
// (x in [1, 2]) in submesh 1 and bound to no bone.
std::shared_ptr<engine::Mesh> TwoQuadMesh() {
    // Triangle indices count over the whole mesh, so submesh 1 uses 4 to 7. A bone index of -1
    // means unbound. A bind pose is a position here, and a bound vertex keeps its offset from it:
    // vertex 0 at (-2, -1, 0) is (-0.5, -1, 0) away from (-1.5, 0, 0).
    const nlohmann::json j = {
        {"vertices", {{-2, -1, 0}, {-1, -1, 0}, {-2, 1, 0}, {-1, 1, 0}, {1, -1, 0}, {2, -1, 0}, {1, 1, 0}, {2, 1, 0}}},
        {"submeshes", {{0, 2, 1, 2, 3, 1}, {4, 6, 5, 6, 7, 5}}},
        {"boneIndices", {0, 0, 0, 0, -1, -1, -1, -1}},
        {"bindposes", {{-1.5, 0, 0}}}};
    return engine::Mesh::FromJson(j, "test");
}

// Makes a new material on each call, so two submeshes given Flat colours don't affect each other.
std::shared_ptr<Material> Flat(const Color& c) {
    auto m = std::make_shared<Material>(Shader::Find("Unlit/Color"));
    m->SetColor(c);
    return m;
}

TEST_F(RasterizerTest, EachSubmeshDrawsWithItsOwnMaterialAndOneWithoutIsSkipped) {
    engine::GameObject* go = engine::GameObject::Create("Two");
    go->GetTransform()->SetPosition({0.0f, 0.0f, 5.0f});
    go->AddComponent<engine::MeshFilter>()->SetSharedMesh(TwoQuadMesh());
    auto* r = go->AddComponent<engine::MeshRenderer>();
    r->SetSharedMaterials({Flat(Color::Red()), Flat(Color::Green())});
    Draw();
    // Columns 2 and 17 have their centres at x = -1.5 and 1.5, the middle of each quad.
    ExpectColorNear(Pixel(2, 5), Color::Red(), "submesh 0");
    ExpectColorNear(Pixel(17, 5), Color::Green(), "submesh 1");
    // With one material for two submeshes, the second is left out and doesn't borrow the first
    // one's. The green of the earlier frame is gone because each Draw clears first.
    r->SetSharedMaterials({Flat(Color::Red())});
    Draw();
    ExpectColorNear(Pixel(17, 5), kBackground, "submesh 1 has no material");
}

TEST_F(RasterizerTest, SkinnedVerticesFollowTheirBoneAndFallBackToTheRendererWithoutIt) {
    engine::GameObject* go = engine::GameObject::Create("Skin");
    go->GetTransform()->SetPosition({0.0f, 0.0f, 5.0f});
    engine::GameObject* bone = engine::GameObject::Create("Bone");
    // This is the renderer's position plus the bind place, (0, 0, 5) + (-1.5, 0, 0), so the first
    // frame shows the mesh unposed.
    bone->GetTransform()->SetPosition({-1.5f, 0.0f, 5.0f});
    auto* skin = go->AddComponent<engine::SkinnedMeshRenderer>();
    skin->SetSharedMesh(TwoQuadMesh());
    skin->SetSharedMaterials({Flat(Color::Red()), Flat(Color::Green())});
    // The list is indexed by the mesh's bone indices; entry 0 moves vertices 0 to 3.
    skin->SetBones({bone->GetTransform()});
    Draw();
    ExpectColorNear(Pixel(2, 5), Color::Red(), "bind pose");
    ExpectColorNear(Pixel(17, 5), Color::Green(), "unbound quad");
    ExpectColorNear(Pixel(10, 5), kBackground, "middle before the move");

    // The bound quad now covers x from -0.5 to 0.5 and y from -0.5 to 1.5. Pixel (10, 7), centred
    // at (0.1, 0.5), falls inside it, and column 2 is left empty.
    bone->GetTransform()->SetPosition({0.0f, 0.5f, 5.0f});
    Draw();
    ExpectColorNear(Pixel(10, 7), Color::Red(), "moved with the bone");
    ExpectColorNear(Pixel(2, 5), kBackground, "left the bind place");
    ExpectColorNear(Pixel(17, 5), Color::Green(), "unbound quad stays");

    // The skin's bone list isn't changed, so the next Draw meets an entry whose object is gone.
    // Vertex 0 then goes through the renderer's transform to (-2, -1, 5), and red is back at
    // column 2.
    engine::Object::DestroyImmediate(bone);
    Draw();
    ExpectColorNear(Pixel(2, 5), Color::Red(), "a destroyed bone leaves the vertex in the renderer's space");
}

// The baked mesh, drawn by a plain renderer on the same transform, covers
// the same pixels as the posed skin.
TEST_F(RasterizerTest, BakeMeshKeepsThePoseTextureCoordinatesAndSubmeshes) {
    engine::GameObject* go = engine::GameObject::Create("Skin");
    go->GetTransform()->SetPosition({0.0f, 0.0f, 5.0f});
    // The uneven scale tells the renderer's space from world space. Bound vertex 1 is posed to
    // world x = 0.5 + 0.5 = 1, which has to be stored as 1 / 0.5 = 2 for a copy with the same
    // scale to land on the same pixels.
    go->GetTransform()->SetLocalScale({0.5f, 1.0f, 1.0f});
    engine::GameObject* bone = engine::GameObject::Create("Bone");
    bone->GetTransform()->SetPosition({0.5f, 0.5f, 5.0f});
    auto* skin = go->AddComponent<engine::SkinnedMeshRenderer>();
    std::shared_ptr<engine::Mesh> shared = TwoQuadMesh();
    std::vector<engine::Vector2> uv(8);
    // Every vertex gets a different u, so coordinates lost or reordered by the bake would show.
    for (size_t i = 0; i < uv.size(); ++i) uv[i] = engine::Vector2(static_cast<float>(i) * 0.1f, 0.5f);
    ASSERT_TRUE(shared->SetUV(uv));
    skin->SetSharedMesh(shared);
    skin->SetBones({bone->GetTransform()});

    engine::Mesh baked;
    skin->BakeMesh(baked);
    ASSERT_EQ(baked.GetVertexCount(), 8);
    // Bound vertex (-2, -1, 0): 0.5 from its bone, which now stands at
    // (0.5, 0.5, 5): world (0, -0.5, 5), the renderer's (0, -0.5, 0); the
    // unbound ones stay.
    EXPECT_NEAR(baked.GetVertices()[0].x, 0.0f, 1e-5f);
    EXPECT_NEAR(baked.GetVertices()[0].y, -0.5f, 1e-5f);
    EXPECT_NEAR(baked.GetVertices()[0].z, 0.0f, 1e-5f);
    // Unbound vertices are expected bit for bit, without a tolerance.
    EXPECT_EQ(baked.GetVertices()[5], shared->GetVertices()[5]);
    EXPECT_EQ(baked.GetUV(), uv);
    ASSERT_EQ(baked.GetSubMeshCount(), 2);
    EXPECT_EQ(baked.GetSubMeshTriangles(1)[0], 4);
    // The pose is already in the vertices; bone indices left in the baked mesh could apply it a
    // second time.
    EXPECT_TRUE(baked.GetBoneIndices().empty());

    skin->SetSharedMaterials({Flat(Color::Red()), Flat(Color::Green())});
    Draw();
    // A copy is needed because the second Draw overwrites the target's buffer.
    const std::vector<Color> posed(mTarget->ColorBuffer().begin(), mTarget->ColorBuffer().end());
    // The skin must not draw in the second frame, or it would hide a copy that is missing or
    // misplaced. Baking below still works while it is disabled.
    skin->SetEnabled(false);
    engine::GameObject* copy = engine::GameObject::Create("Baked");
    copy->GetTransform()->SetPosition({0.0f, 0.0f, 5.0f});
    copy->GetTransform()->SetLocalScale({0.5f, 1.0f, 1.0f});
    auto bakedShared = std::make_shared<engine::Mesh>();
    skin->BakeMesh(*bakedShared);
    copy->AddComponent<engine::MeshFilter>()->SetSharedMesh(bakedShared);
    copy->AddComponent<engine::MeshRenderer>()->SetSharedMaterials({Flat(Color::Red()), Flat(Color::Green())});
    Draw();
    // The red and green quads overlap between x = 0.5 and 1 at the same depth, so equal pictures
    // also need both renderers to treat the submeshes in the same order.
    for (size_t i = 0; i < posed.size(); ++i) ExpectColorNear(mTarget->ColorBuffer()[i], posed[i], "baked pixel");

    // Baking into the shared mesh itself reads it whole first.
    skin->BakeMesh(*shared);
    // Vertex 0 was at y = -1 before. Source and destination are one object here, so clearing the
    // destination first would lose the vertices and coordinates still to be read.
    EXPECT_NEAR(shared->GetVertices()[0].y, -0.5f, 1e-5f);
    EXPECT_EQ(shared->GetUV(), uv);
}

// The rasterizer's camera on a black background, with sprite helpers.
class SpriteRendererTest : public RasterizerTest {
protected:
    void SetUp() override {
        RasterizerTest::SetUp();
        // Has to follow the base SetUp, which sets kBackground. Over black, a blended pixel is
        // simply the sprite's colour times its alpha.
        mCamera->SetBackgroundColor(Color::Black());
    }
    // A picture of red and blue halves, two texels wide.
    static std::shared_ptr<engine::Texture2D> RedBlue() {
        auto tex = std::make_shared<engine::Texture2D>(2, 1);
        tex->SetFilterMode(engine::FilterMode::Point);
        tex->SetPixel(0, 0, Color::Red());
        tex->SetPixel(1, 0, Color::Blue());
        return tex;
    }
    static SpriteRenderer* Sprite(const char* name, const Vector3& at, std::shared_ptr<engine::Sprite> sprite) {
        engine::GameObject* go = engine::GameObject::Create(name);
        go->GetTransform()->SetPosition(at);
        auto* r = go->AddComponent<SpriteRenderer>();
        r->SetSprite(std::move(sprite));
        return r;
    }
};

TEST_F(SpriteRendererTest, DrawsItsRectangleAroundThePivotTintedByItsColour) {
    // The blue texel alone, 1 texel a unit, its bottom-left corner on the object.
    auto sprite = engine::Sprite::Create(RedBlue(), engine::Rect(1, 0, 1, 1), {0.0f, 0.0f}, 1.0f);
    // One texel at 1 texel a unit, with the pivot in its corner, covers x from 0 to 1 and y from
    // -1 to 0: columns 10 to 14, rows 0 to 4. The three probes lie inside, to the left and above.
    SpriteRenderer* r = Sprite("tip", {0.0f, -1.0f, 5.0f}, sprite);
    Draw();
    ExpectColorNear(Pixel(11, 1), Color::Blue(), "inside");
    ExpectColorNear(Pixel(7, 2), Color::Black(), "left of the pivot");
    ExpectColorNear(Pixel(12, 7), Color::Black(), "above the rectangle");
    // Half transparent over the black background.
    r->SetColor(Color(1.0f, 1.0f, 1.0f, 0.5f));
    Draw();
    ExpectColorNear(Pixel(11, 1), Color(0.0f, 0.0f, 0.5f, 1.0f), "half alpha over black");
    // Opaque this time: the tint multiplies blue by 0.5, which over black ends in the same colour
    // as half alpha did.
    r->SetColor(Color(0.5f, 0.5f, 0.5f, 1.0f));
    Draw();
    ExpectColorNear(Pixel(11, 1), Color(0.0f, 0.0f, 0.5f, 1.0f), "grey tint");
}

TEST_F(SpriteRendererTest, HigherSortingOrderDrawsOnTopWhateverTheDistance) {
    auto red = engine::Sprite::Create(RedBlue(), engine::Rect(0, 0, 1, 1), {0.5f, 0.5f}, 1.0f);
    auto blue = engine::Sprite::Create(RedBlue(), engine::Rect(1, 0, 1, 1), {0.5f, 0.5f}, 1.0f);
    SpriteRenderer* near = Sprite("near", {0.0f, 0.0f, 2.0f}, red);
    SpriteRenderer* far = Sprite("far", {0.0f, 0.0f, 9.0f}, blue);
    Draw();
    // With equal sorting orders the distance decides, and the farther sprite is drawn first.
    ExpectColorNear(Pixel(10, 5), Color::Red(), "nearer drawn last");
    // The sorting order is compared before the distance, so blue at z = 9 now covers red at z = 2.
    far->SetSortingOrder(1);
    Draw();
    ExpectColorNear(Pixel(10, 5), Color::Blue(), "higher order on top");
    near->SetSprite(nullptr);
    far->SetSprite(nullptr);
    Draw();
    ExpectColorNear(Pixel(10, 5), Color::Black(), "no sprite draws nothing");
}

TEST_F(SpriteRendererTest, SpriteAndColourComeFromData) {
    scenetest::TempData data;
    std::filesystem::create_directories(data.Path() / "resources" / "Tips");
    const std::vector<uint8_t> png = RedBlue()->EncodeToPNG();
    // The stream is a temporary, closed at the end of this statement, so the file is complete
    // before the sprite field loads it.
    std::ofstream(data.Path() / "resources" / "Tips" / "arrow.png", std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));

    engine::GameObject* go = engine::GameObject::Create("tip");
    go->GetTransform()->SetPosition({0.0f, 0.0f, 5.0f});
    auto* r = go->AddComponent<SpriteRenderer>();
    const engine::TypeInfo& type = r->GetTypeInfo();
    // Values go in through the type's field setters, as JSON, rather than through the component's
    // own methods. At 0.5 pixels per unit the 2 x 1 texels become 4 x 2 units.
    type.FindField("sprite")->set(r, {{"texture", "Tips/arrow"}, {"rect", {0, 0, 2, 1}}, {"pixelsPerUnit", 0.5}});
    type.FindField("color")->set(r, {0, 1, 1, 1});
    type.FindField("sortingOrder")->set(r, 3);
    ASSERT_NE(r->GetSprite(), nullptr);
    EXPECT_EQ(r->GetSortingOrder(), 3);
    // Set on the texture the sprite loaded, so that each half shows one pure texel.
    r->GetSprite()->GetTexture()->SetFilterMode(engine::FilterMode::Point);
    Draw();
    // 4 x 2 units: the whole view; red * cyan is black, blue * cyan blue.
    ExpectColorNear(Pixel(2, 5), Color::Black(), "left half");
    ExpectColorNear(Pixel(17, 5), Color::Blue(), "right half");

    // A whole picture by its path; an unusable field leaves no sprite.
    type.FindField("sprite")->set(r, "Tips/arrow");
    EXPECT_EQ(r->GetSprite()->GetRect().width, 2.0f);
    // The rect is 9 texels wide on a picture of 2. The sprite set just before must be dropped, not
    // kept.
    type.FindField("sprite")->set(r, {{"texture", "Tips/arrow"}, {"rect", {0, 0, 9, 1}}});
    EXPECT_EQ(r->GetSprite(), nullptr);
    type.FindField("sprite")->set(r, 7);
    EXPECT_EQ(r->GetSprite(), nullptr);
}

TEST(MeshData, RejectsBoneDataThatDoesNotFitTheVertices) {
    // This test has no fixture, so it resets the engine itself, before and after.
    engine::Player::ResetAll();
    // Each case breaks one rule for a mesh of one vertex: two bone indices for one vertex, an
    // index below -1, a bind pose of two numbers instead of three, and a triangle index of 3 where
    // only 0 exists. The whole mesh is refused with a null result.
    EXPECT_EQ(engine::Mesh::FromJson({{"vertices", {{0, 0, 0}}}, {"boneIndices", {0, 1}}}, "t"), nullptr);
    EXPECT_EQ(engine::Mesh::FromJson({{"vertices", {{0, 0, 0}}}, {"boneIndices", {-2}}}, "t"), nullptr);
    EXPECT_EQ(engine::Mesh::FromJson({{"vertices", {{0, 0, 0}}}, {"bindposes", {{1, 2}}}}, "t"), nullptr);
    EXPECT_EQ(engine::Mesh::FromJson({{"vertices", {{0, 0, 0}}}, {"submeshes", {{0, 0, 3}}}}, "t"), nullptr);
    engine::Player::ResetAll();
}

}  // namespace
