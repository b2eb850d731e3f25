/*
 * Stamps brushes onto quads by rays, world points and screen lines, then reads the texture back
 * pixel by pixel and asks which tiles of a coarse grid count as filled. The uv of the spot that is
 * hit decides both the texel and the tile. AddSurface sets a component's fields before it wakes
 * and steps one frame, so the board is already cleared when a test paints. The save tests put a
 * base picture under the strokes and check the combined result copied into an ordinary texture.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "components/paint/NVDrawingboard.h"
#include "components/paint/RVCanvas.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderTexturePool.h"
#include "engine/render/Shader.h"
#include "engine/runtime/Debug.h"
#include "engine/runtime/Player.h"
#include "fixtures/EngineTest.h"

using engine::Color;
using engine::GameObject;
using engine::Player;
using engine::Ray;
using engine::Vector2;
using engine::Vector3;
using NORVA::NVDrawingboard;
using NORVA::RVCanvas;

namespace {

constexpr float kDt = 1.0f / 60.0f;
const Color kRed(1.0f, 0.0f, 0.0f, 1.0f);

// Compares all four channels, alpha included, because a cleared texel and a painted one may differ
// in alpha.
bool Near(const Color& a, const Color& b, float eps = 1e-3f) {
    return std::fabs(a.r - b.r) < eps && std::fabs(a.g - b.g) < eps && std::fabs(a.b - b.b) < eps &&
           std::fabs(a.a - b.a) < eps;
}

// Used mostly for brushes: a plain white one leaves the stamp colour unchanged, so painted texels
// can be compared with the colour passed in.
std::shared_ptr<engine::Texture2D> SolidTexture(int w, int h, const Color& c) {
    auto t = std::make_shared<engine::Texture2D>(w, h);
    t->Fill(c);
    return t;
}

// A 2 x 2 quad at z = `z` facing a camera at z = -10; world (x, y) maps to
// uv (uvMin + (x + 1) / 2 * uvSpan) on both axes.
GameObject* MakeSurfaceObject(const char* name, float z = 0.0f, float uvMin = 0.0f, float uvSpan = 1.0f) {
    GameObject* go = GameObject::Create(name);
    go->GetTransform()->SetPosition({0.0f, 0.0f, z});
    auto mesh = engine::Mesh::Quad(2.0f, 2.0f);
    const float a = uvMin, b = uvMin + uvSpan;
    // The corners go left to right, bottom row first, matching the order of the quad's vertices.
    // With uvMin = -1 and a span of 3, uv runs from -1 to 2 and the picture repeats or clamps
    // outside 0 to 1.
    mesh->SetUV({{a, a}, {b, a}, {a, b}, {b, b}});
    go->AddComponent<engine::MeshFilter>()->SetSharedMesh(mesh);
    auto* renderer = go->AddComponent<engine::MeshRenderer>();
    renderer->SetSharedMaterial(std::make_shared<engine::Material>(engine::Shader::Find("Unlit/Texture")));
    go->AddComponent<engine::MeshCollider>();
    return go;
}

// A ray along +z through the world point (x, y).
Ray RayAt(float x, float y) { return Ray(Vector3(x, y, -10.0f), Vector3(0.0f, 0.0f, 1.0f)); }
// The world point whose uv is (u, v) on a default quad.
Vector3 WorldAt(float u, float v) { return {u * 2.0f - 1.0f, v * 2.0f - 1.0f, 0.0f}; }

class PaintSurfaceTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Some tests count log messages, so logging is captured, and anything left from an earlier
        // test is dropped first.
        engine::Debug::SetCapture(true);
        engine::Debug::ClearCapture();
        GameObject* cam = GameObject::Create("Main Camera");
        cam->SetTag("MainCamera");
        cam->GetTransform()->SetPosition({0.0f, 0.0f, -10.0f});
        cam->AddComponent<engine::Camera>();
    }

    // Adds a component of type T after `configure` has set its fields.
    template <typename T, typename F>
    T* AddSurface(GameObject* go, F configure) {
        // The batch holds back waking until configure has run, so the component wakes with the
        // test's sizes and brush, not with its defaults.
        engine::World::Get().BeginAwakeBatch();
        T* c = go->AddComponent<T>();
        // A default brush for tests that do not care. It is set before configure, which may
        // replace it.
        c->PaintBrush = SolidTexture(4, 4, Color::White());
        configure(*c);
        engine::World::Get().EndAwakeBatch();
        Player::Step(kDt);  // the first frame clears the board
        return c;
    }
};

TEST_F(PaintSurfaceTest, CanvasStampPaintsPixelsAndCountsTiles) {
    RVCanvas* canvas = AddSurface<RVCanvas>(MakeSurfaceObject("Face"), [](RVCanvas&) {});
    // The default canvas grid is 5 x 5, so one tile spans 0.2 in uv.
    ASSERT_EQ(canvas->GetTileCount(), 25);
    EXPECT_NEAR(canvas->GetTileLocationSize().x, 0.2f, 1e-6f);
    engine::RenderTexture* rt = canvas->GetRenderTexture();
    ASSERT_NE(rt, nullptr);
    EXPECT_EQ(rt->GetDepthBits(), 16);

    EXPECT_TRUE(canvas->DrawPoint(WorldAt(0.5f, 0.5f), kRed, Vector2(1.0f, 1.0f)));
    // Tiles are numbered by column + 5 * row. At (0.5, 0.5) both are 2, since 0.5 * 5 = 2.5 is cut
    // to 2, giving 2 + 10 = 12.
    EXPECT_TRUE(canvas->IsTileFilled(12));
    EXPECT_EQ(canvas->GetCurFillCount(), 1);
    EXPECT_FALSE(canvas->IsFinishDraw());
    // One tile of 25 is a rate of 0.04, logged once for the stamp.
    EXPECT_EQ(engine::Debug::CountContaining("Draw Rate:0.04"), 1);

    // A 4 x 4 brush centred on texel (128, 128): exactly texels 126..129.
    EXPECT_TRUE(Near(rt->GetPixel(126, 126), kRed));
    EXPECT_TRUE(Near(rt->GetPixel(129, 129), kRed));
    EXPECT_TRUE(Near(rt->GetPixel(125, 128), Color(0, 0, 0, 0)));
    EXPECT_TRUE(Near(rt->GetPixel(128, 130), Color(0, 0, 0, 0)));

    // Texture v grows upward: a stamp at (0.25, 0.75) lands in the upper left
    // of the texture and in row 3 of the tiles; a second stamp there counts once.
    EXPECT_TRUE(canvas->DrawPoint(WorldAt(0.25f, 0.75f), kRed, Vector2(1.0f, 1.0f)));
    EXPECT_TRUE(canvas->DrawPoint(WorldAt(0.26f, 0.76f), kRed, Vector2(1.0f, 1.0f)));
    EXPECT_TRUE(Near(rt->GetPixel(64, 192), kRed));
    EXPECT_TRUE(Near(rt->GetPixel(64, 64), Color(0, 0, 0, 0)));
    // Column 1 comes from 0.25 * 5 = 1.25 and row 3 from 0.75 * 5 = 3.75. The second stamp at
    // (0.26, 0.76) falls in the same tile.
    EXPECT_TRUE(canvas->IsTileFilled(1 + 5 * 3));
    EXPECT_EQ(canvas->GetCurFillCount(), 2);

    // A scaled stamp covers scale times the brush.
    EXPECT_TRUE(canvas->DrawPoint(WorldAt(0.1f, 0.1f), kRed, Vector2(2.0f, 1.0f)));
    // The centre is at 25.6. Scaled by 2 in x only, the brush covers about 21.6 to 29.6 across but
    // 23.6 to 27.6 in height, so three texels to the left is painted and three texels below is
    // not.
    const int cx = static_cast<int>(0.1f * 256.0f), cy = static_cast<int>(0.1f * 256.0f);
    EXPECT_TRUE(Near(rt->GetPixel(cx - 3, cy), kRed));
    EXPECT_TRUE(Near(rt->GetPixel(cx, cy - 3), Color(0, 0, 0, 0)));

    // Visits the centres of all 25 tiles, 0.1 to 0.9 in steps of 0.2. Tiles filled earlier are hit
    // again and must not raise the count beyond 25.
    for (int row = 0; row < 5; ++row)
        for (int col = 0; col < 5; ++col)
            canvas->DrawPoint(WorldAt(0.1f + 0.2f * col, 0.1f + 0.2f * row), kRed, Vector2(1.0f, 1.0f));
    EXPECT_EQ(canvas->GetCurFillCount(), 25);
    EXPECT_TRUE(canvas->IsFinishDraw());
    EXPECT_TRUE(canvas->IsFinishDraw(1.0f));
}

TEST_F(PaintSurfaceTest, OnlyOwnNonConvexMeshTakesStamps) {
    GameObject* face = MakeSurfaceObject("Face");
    RVCanvas* canvas = AddSurface<RVCanvas>(face, [](RVCanvas&) {});
    // Another mesh in front does not stop the ray from reaching this one.
    MakeSurfaceObject("Veil", -1.0f);
    EXPECT_TRUE(canvas->DrawPoint(RayAt(0.0f, 0.0f), kRed, Vector2(1.0f, 1.0f)));
    EXPECT_EQ(canvas->GetCurFillCount(), 1);

    // Convex: no stamp.
    face->GetComponent<engine::MeshCollider>()->SetConvex(true);
    // This point has uv (0.05, 0.05), which is tile 0. The first stamp filled tile 12, so a stamp
    // wrongly accepted here would raise the fill count checked at the end.
    EXPECT_FALSE(canvas->DrawPoint(RayAt(-0.9f, -0.9f), kRed, Vector2(1.0f, 1.0f)));

    // Only a box collider on the object: no stamp.
    face->GetComponent<engine::MeshCollider>()->SetEnabled(false);
    face->AddComponent<engine::BoxCollider>()->SetSize({2.0f, 2.0f, 0.1f});
    EXPECT_FALSE(canvas->DrawPoint(RayAt(-0.9f, -0.9f), kRed, Vector2(1.0f, 1.0f)));
    // This ray passes beside every object in the scene.
    EXPECT_FALSE(canvas->DrawPoint(RayAt(5.0f, 5.0f), kRed, Vector2(1.0f, 1.0f)));
    EXPECT_EQ(canvas->GetCurFillCount(), 1);
    EXPECT_TRUE(Near(canvas->GetRenderTexture()->GetPixel(25, 25), Color(0, 0, 0, 0)));
}

// Mesh texture coordinates of 1 or beyond (here the quad spans uv -1..2) are
// counted in the edge tile, never outside the grid.
TEST_F(PaintSurfaceTest, CoordinatesOutsideTheGridCountInEdgeTiles) {
    RVCanvas* canvas = AddSurface<RVCanvas>(MakeSurfaceObject("Face", 0.0f, -1.0f, 3.0f), [](RVCanvas&) {});
    struct Case {
        float u, v;
        int tile;
    };
    // World x = -1 + 2 * (u + 1) / 3.
    const auto worldOf = [](float uv) { return -1.0f + 2.0f * (uv + 1.0f) / 3.0f; };
    // Column and row are clamped separately. For (1.0, 0.5) the column 1.0 * 5 = 5 is held at 4
    // and the row is 2, giving tile 14; (-0.5, -0.5) is raised to 0 on both axes.
    const std::vector<Case> cases = {
        {1.0f, 0.5f, 4 + 5 * 2}, {1.5f, 1.5f, 24}, {0.5f, 1.0f, 2 + 5 * 4}, {-0.5f, -0.5f, 0}, {1.0f, 1.0f, 24}};
    for (const Case& c : cases) {
        // Starts each case from an empty grid, so a count of one belongs to this stamp alone.
        canvas->Clear();
        EXPECT_TRUE(canvas->DrawPoint(RayAt(worldOf(c.u), worldOf(c.v)), kRed, Vector2(1.0f, 1.0f)));
        EXPECT_EQ(canvas->GetCurFillCount(), 1) << c.u << ", " << c.v;
        EXPECT_TRUE(canvas->IsTileFilled(c.tile)) << c.u << ", " << c.v;
    }
}

TEST_F(PaintSurfaceTest, BoardLimitsAndSeamlessStamp) {
    GameObject* go = MakeSurfaceObject("Board");
    NVDrawingboard* board = AddSurface<NVDrawingboard>(go, [](NVDrawingboard&) {});
    // The board shows its own render texture through the renderer's material, so strokes appear on
    // the mesh without further setup.
    EXPECT_EQ(go->GetComponent<engine::MeshRenderer>()->GetMaterial()->GetMainTexture(), board->GetRenderTexture());
    ASSERT_EQ(board->GetTileCount(), 100);
    // Default limits: u = 0.99 is pulled to 0.94, column 9, row 5.
    EXPECT_TRUE(board->DrawPoint(RayAt(WorldAt(0.99f, 0.5f).x, 0.0f), kRed, Vector2(1.0f, 1.0f)));
    EXPECT_TRUE(board->IsTileFilled(9 + 10 * 5));
    EXPECT_TRUE(Near(board->GetRenderTexture()->GetPixel(static_cast<int>(0.94f * 256.0f), 128), kRed));
    // One tile of 100 is a rate of 0.01, which meets the first threshold but not the second.
    EXPECT_TRUE(board->IsFinishDraw(0.01f));
    EXPECT_FALSE(board->IsFinishDraw(0.02f));

    // Seamless: a stamp at the right edge reappears at the left edge.
    GameObject* go2 = MakeSurfaceObject("Wrap", 5.0f);
    NVDrawingboard* wrap = AddSurface<NVDrawingboard>(go2, [](NVDrawingboard& b) {
        b.TextureWith = 64;
        b.TextureHeigth = 32;
        b.IsSeamless = true;
        // A limit of 1 leaves the stamp at u = 0.99. The default limit would pull it inward to
        // 0.94, away from the edge this case is about.
        b.LimitRange = Vector2(1.0f, 1.0f);
        b.PaintBrush = SolidTexture(8, 8, Color::White());
    });
    // The first board stands in front of the new one; switching it off leaves the seamless board
    // alone in the ray's way.
    go->SetActive(false);
    EXPECT_TRUE(wrap->DrawPoint(RayAt(WorldAt(0.99f, 0.5f).x, 0.0f), kRed, Vector2(1.0f, 1.0f)));
    engine::RenderTexture* rt = wrap->GetRenderTexture();
    // The centre is at 0.99 * 64 = 63.4 and the brush is 8 wide, so it spans about 59.4 to 67.4.
    // The part beyond 64 comes back at 0 to 3.4, which paints texel 1 but not texel 10.
    EXPECT_TRUE(Near(rt->GetPixel(63, 16), kRed));
    EXPECT_TRUE(Near(rt->GetPixel(1, 16), kRed));
    // An untouched board texel is white with zero alpha, unlike the canvas, whose cleared texels
    // are all zero.
    EXPECT_TRUE(Near(rt->GetPixel(10, 16), Color(1, 1, 1, 0)));
    EXPECT_TRUE(wrap->IsTileFilled(9 + 10 * 5));
}

TEST_F(PaintSurfaceTest, ClearFillsNonSquareBoardUniformly) {
    const Color clear(0.2f, 0.4f, 0.6f, 1.0f);
    NVDrawingboard* board = AddSurface<NVDrawingboard>(MakeSurfaceObject("Board"), [&](NVDrawingboard& b) {
        b.TextureWith = 40;
        b.TextureHeigth = 24;
        b.ClearColor = clear;
    });
    engine::RenderTexture* rt = board->GetRenderTexture();
    ASSERT_EQ(rt->GetWidth(), 40);
    ASSERT_EQ(rt->GetHeight(), 24);
    // Paints first, so that Clear has something to remove. Scaled by 3, the 4 x 4 brush covers 12
    // x 12 texels around the centre (20, 12).
    EXPECT_TRUE(board->DrawPoint(RayAt(0.0f, 0.0f), kRed, Vector2(3.0f, 3.0f)));
    EXPECT_TRUE(Near(rt->GetPixel(20, 12), kRed));
    board->Clear();
    EXPECT_EQ(board->GetCurFillCount(), 0);
    // Tile 55 is column 5, row 5, where the centre stamp fell. Clear must empty the tile grid
    // along with the picture.
    EXPECT_FALSE(board->IsTileFilled(55));
    // Counts wrong texels over the whole 40 x 24 area instead of checking each one, so a failure
    // gives one number, not hundreds of messages.
    int off = 0;
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 40; ++x) off += Near(rt->GetPixel(x, y), clear) ? 0 : 1;
    EXPECT_EQ(off, 0);
}

TEST_F(PaintSurfaceTest, DrawLineStampsFromOneStepInToOneStepBeyond) {
    // Screen pixels map onto the quad through the main camera; count the
    // columns the stamps reach along a horizontal line.
    NVDrawingboard* board = AddSurface<NVDrawingboard>(MakeSurfaceObject("Board"), [](NVDrawingboard& b) {
        b.TextureWith = 100;
        b.TextureHeigth = 100;
        b.LimitRange = Vector2(1.0f, 1.0f);
        // With a brush of one texel on a board 100 wide, each stamp paints a single column, and
        // the column number is its u in hundredths.
        b.PaintBrush = SolidTexture(1, 1, Color::White());
    });
    engine::Camera* cam = engine::Camera::Main();
    ASSERT_NE(cam, nullptr);
    // DrawLine takes screen points, so the wanted uv goes through the camera first. The values end
    // in 5 thousandths to aim at the middle of a texel, where small rounding errors do not change
    // the column.
    const Vector3 a = cam->WorldToScreenPoint(WorldAt(0.105f, 0.505f));
    const Vector3 b = cam->WorldToScreenPoint(WorldAt(0.505f, 0.505f));
    board->DrawLine(a, b, kRed, Vector2(1.0f, 1.0f));
    engine::RenderTexture* rt = board->GetRenderTexture();
    // Gathers the painted columns in rising order. Rows 49 and 50 are both accepted, and the
    // colour tolerance is wider, because the way through screen space can shift a stamp slightly.
    std::vector<int> painted;
    for (int x = 0; x < 100; ++x)
        if (Near(rt->GetPixel(x, 50), kRed, 0.05f) || Near(rt->GetPixel(x, 49), kRed, 0.05f)) painted.push_back(x);
    // Stamps at u = 0.155, 0.205, ..., 0.555: nine of them, none at the start.
    ASSERT_EQ(painted.size(), 9u);
    // The line is 0.4 long in u and the stamps lie 0.05 apart, which makes eight steps. Stamping
    // runs from step 1 to step 9, so the columns go from 15 to 55 although the line ends at 50.
    EXPECT_EQ(painted.front(), 15);
    EXPECT_EQ(painted.back(), 55);
}

// Adds a canvas with a known picture beneath it, so the save tests can tell stroke, base picture
// and untouched target pixels apart by colour.
class CanvasSaveTest : public PaintSurfaceTest {
protected:
    // A canvas whose material shows a green 16 x 16 base picture; one red
    // stroke in the lower left corner.
    RVCanvas* MakePaintedCanvas() {
        GameObject* go = MakeSurfaceObject("Lips");
        // The material is in place before the canvas is added, so the canvas finds this shader's
        // material on the renderer when it wakes.
        go->GetComponent<engine::MeshRenderer>()->SetSharedMaterial(
            std::make_shared<engine::Material>(engine::Shader::Find("Custom/CanvasCleanEffect")));
        RVCanvas* canvas = AddSurface<RVCanvas>(go, [](RVCanvas& c) {
            c.TextureWith = 16;
            c.TextureHeigth = 16;
            c.FillTileSpace = 4;
        });
        canvas->SetDefaultCanvasMaterial();
        engine::Material* m = canvas->GetCanvasMaterial();
        // The checks in this helper are EXPECT, not ASSERT, because the ASSERT macros return
        // without a value and so need a void function.
        EXPECT_NE(m, nullptr);
        m->SetTexture("_MainTex", SolidTexture(16, 16, Color(0.0f, 1.0f, 0.0f, 1.0f)));
        // Point filtering keeps neighbouring texels from mixing, here and on the stroke texture
        // below, so edge pixels have exact colours.
        m->GetMainTexture()->SetFilterMode(engine::FilterMode::Point);
        // The canvas has to link its stroke texture into the material and switch drawing on;
        // otherwise the saved picture would show the base alone.
        EXPECT_EQ(m->GetTexture("_DrawTex"), canvas->GetRenderTexture());
        EXPECT_EQ(m->GetFloat("_BeginDraw"), 1.0f);
        canvas->GetRenderTexture()->SetFilterMode(engine::FilterMode::Point);
        // The uv of 2/16 is texel position 2, and the 4 x 4 brush around it covers texels 0 to 3
        // on both axes.
        EXPECT_TRUE(canvas->DrawPoint(WorldAt(2.0f / 16.0f, 2.0f / 16.0f), kRed, Vector2(1.0f, 1.0f)));
        return canvas;
    }
};

TEST_F(CanvasSaveTest, SaveCopiesTheCombinedPicture) {
    RVCanvas* canvas = MakePaintedCanvas();
    engine::Texture2D saved(16, 16);
    canvas->SaveResultToTexture(&saved);
    EXPECT_TRUE(Near(saved.GetPixel(1, 1), kRed, 0.01f));
    // Texel (3,3) is the last one inside the stroke, so the saved picture is neither shifted nor
    // scaled.
    EXPECT_TRUE(Near(saved.GetPixel(3, 3), kRed, 0.01f));
    EXPECT_TRUE(Near(saved.GetPixel(8, 8), Color(0, 1, 0, 1), 0.01f));
    EXPECT_TRUE(Near(saved.GetPixel(15, 15), Color(0, 1, 0, 1), 0.01f));
    // Any temporary texture used while saving must be back in the pool. The canvas's own texture
    // is still alive and does not count here.
    EXPECT_EQ(engine::RenderTexturePool::InUseCount(), 0);
}

TEST_F(CanvasSaveTest, SaveIntoSmallerPictureStaysInside) {
    RVCanvas* canvas = MakePaintedCanvas();
    engine::Texture2D saved(8, 4);
    // Blue occurs in neither the stroke nor the base picture, so a pixel that was not written
    // would show.
    saved.Fill(Color(0, 0, 1, 1));
    canvas->SaveResultToTexture(&saved);
    EXPECT_EQ(saved.GetWidth(), 8);
    EXPECT_EQ(saved.GetHeight(), 4);
    EXPECT_EQ(saved.GetPixels32().size(), 32u);
    // The smaller picture receives the lower left part at full size. Were the whole canvas shrunk
    // into it, pixel (1,1) would come from around row 6, above the stroke, and be green.
    EXPECT_TRUE(Near(saved.GetPixel(1, 1), kRed, 0.01f));
    EXPECT_TRUE(Near(saved.GetPixel(7, 3), Color(0, 1, 0, 1), 0.01f));
    // A read reaching outside the target would be logged as a ReadPixels warning, so none may
    // appear.
    EXPECT_EQ(engine::Debug::CountContaining(engine::LogLevel::Warning, "ReadPixels"), 0);
    // Without a picture nothing happens.
    canvas->SaveResultToTexture(nullptr);
}

}  // namespace
