/*
 * Draws coloured triangles and a material rectangle straight into an 8 x 8 texture from the pool
 * and reads single pixels back. The same test follows the matrix stack through nested pushes and
 * pops, then returns the texture and checks that the pool hands it out again, cleared.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/render/ImmediateDraw.h"
#include "engine/render/Material.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/RenderTexturePool.h"
#include "engine/render/Shader.h"
#include "engine/runtime/Player.h"
#include "fixtures/EngineTest.h"

using engine::Color;
using engine::ImmediateDraw;
using engine::RenderTexture;
using engine::Vector3;

namespace {

class PaintImmediateDrawTest : public EngineTest {
protected:
    void SetUp() override { EngineTest::SetUp(); }
};

TEST_F(PaintImmediateDrawTest, VertexColouredTrianglesAndMatrixStack) {
    RenderTexture* target = engine::RenderTexturePool::GetTemporary(8, 8);
    RenderTexture::SetActive(target);
    ImmediateDraw::PushMatrix();
    ImmediateDraw::LoadOrtho();
    // The lower-left half in [0, 1] coordinates (y up), opaque blue.
    const Vector3 tri[3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    const Color blue[3] = {Color(0, 0, 1, 1), Color(0, 0, 1, 1), Color(0, 0, 1, 1)};
    ImmediateDraw::DrawTriangles(tri, blue);
    // Pixel (0,0) lies inside the triangle. Pixel (7,7) is beyond its diagonal and keeps the
    // cleared value.
    EXPECT_EQ(target->GetPixel(0, 0), Color(0, 0, 1, 1));
    EXPECT_EQ(target->GetPixel(7, 7), Color(0, 0, 0, 0));

    // A covering material replaces what is there; pixel rectangles with y down.
    ImmediateDraw::PushMatrix();
    // Bottom is 8 and top is 0, so y runs downward. The rectangle from y = 0 to 2 therefore lands
    // in texture rows 7 and 6, and row 5 stays clear.
    ImmediateDraw::LoadPixelMatrix(0, 8, 8, 0);
    auto cover = std::make_shared<engine::Material>(engine::Shader::Find("NVShader/CoverDest"));
    // Half alpha shows that the colour is written unchanged; ordinary blending over the clear
    // pixel would give a darker red.
    cover->SetColor(Color(1, 0, 0, 0.5f));
    ImmediateDraw::DrawTexture(engine::Rect(0, 0, 8, 2), nullptr, cover.get());
    EXPECT_EQ(target->GetPixel(3, 7), Color(1, 0, 0, 0.5f));  // top row
    EXPECT_EQ(target->GetPixel(3, 5), Color(0, 0, 0, 0));
    ImmediateDraw::PopMatrix();
    // The inner pop must bring back the projection from LoadOrtho, which was current when the
    // inner push was made.
    EXPECT_TRUE(ImmediateDraw::CurrentMatrix() == engine::Matrix4x4::Ortho(0, 1, 0, 1, -1, 1));
    ImmediateDraw::PopMatrix();
    ImmediateDraw::PopMatrix();  // one too many: identity, no harm
    EXPECT_TRUE(ImmediateDraw::CurrentMatrix().IsIdentity());

    // The texture stops being the drawing target before it goes back to the pool.
    RenderTexture::SetActive(nullptr);
    engine::RenderTexturePool::ReleaseTemporary(target);
    EXPECT_EQ(engine::RenderTexturePool::InUseCount(), 0);
    EXPECT_EQ(engine::RenderTexturePool::GetTemporary(8, 8), target);  // reused, cleared
    EXPECT_EQ(target->GetPixel(0, 0), Color(0, 0, 0, 0));
}

}  // namespace
