/*
 * Steps two sprite components through fixed frames and checks what reaches the material and the
 * mesh. FrameAnimation shows a cell by changing the main texture's scale and offset, while
 * NVSpriteSheet cuts the texture into tile textures, swaps them in turn, rolls the offset and
 * waves the vertices. The fixture captures the log, so bad grids and missing parts are checked by
 * counting messages. The last test loads both components from scene data and steps no frame.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include <nlohmann/json.hpp>

#include "components/sprite/FrameAnimation.h"
#include "components/sprite/NVSpriteSheet.h"
#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture2D.h"
#include "engine/runtime/Debug.h"
#include "engine/runtime/Player.h"
#include "engine/scene/SceneLoader.h"
#include "fixtures/EngineTest.h"

using namespace engine;
using NORVA::FrameAnimation;
using NORVA::NVSpriteSheet;

namespace {
// The expected frame counts below are worked out from this step, so changing it means recounting
// them.
constexpr float kDt = 0.05f;

class SpriteSheetTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Capture starts empty for each test, because the message checks expect a count of exactly
        // one.
        Debug::SetCapture(true);
        Debug::ClearCapture();
    }
    // A quad whose material's main texture is `w` x `h`, each texel's red the
    // column and green the row (in 1/255 steps), so tiles can be told apart.
    GameObject* TexturedQuad(int w, int h) {
        GameObject* go = GameObject::Create("Sheet");
        go->AddComponent<MeshFilter>()->SetSharedMesh(Mesh::Quad(1.0f, 1.0f));
        auto* r = go->AddComponent<MeshRenderer>();
        auto mat = std::make_shared<Material>(Shader::Find("Unlit/Texture"));
        mTexture = std::make_shared<Texture2D>(w, h);
        // The encoding suits textures up to 256 texels a side; beyond that x / 255 would exceed 1.
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) mTexture->SetPixel(x, y, Color(x / 255.0f, y / 255.0f, 0, 1));
        mat->SetMainTexture(AssetRef<Texture>(mTexture));
        r->SetSharedMaterial(mat);
        return go;
    }
    std::shared_ptr<Texture2D> mTexture;
};

TEST_F(SpriteSheetTest, FrameAnimationWalksTheCellsFromTheTopLeft) {
    auto mat = std::make_shared<Material>(Shader::Find("Unlit/Texture"));
    GameObject* go = GameObject::Create("Cells");
    auto* fa = go->AddComponent<FrameAnimation>();
    fa->colCount = 4;
    fa->rowCount = 2;
    fa->interval = 0.1f;
    fa->curMaterial = mat;
    fa->Play();
    // Frames of 0.05 s: mPassTime reaches 0.1 after two, is past it after three,
    // and the step comes in the fourth.
    const Vector2 expected[] = {{0.25f, 0.5f}, {0.5f, 0.5f},  {0.75f, 0.5f}, {0.0f, 0.0f}, {0.25f, 0.0f},
                                {0.5f, 0.0f},  {0.75f, 0.0f}, {0.0f, 0.5f},  {0.25f, 0.5f}};
    // Still within the first interval: three frames pass before the first change is due.
    Player::Step(kDt);
    Player::Step(kDt);
    Player::Step(kDt);
    EXPECT_EQ(fa->FrameIndex(), 0);
    // One pass covers a whole period: the first step changes the cell and the next three do not.
    // With 4 columns and 2 rows a cell is 0.25 x 0.5, and offset y 0.5 is the top row. Cell 3 ends
    // that row at x 0.75, cell 4 starts the lower one at (0, 0), and cell 8 wraps to cell 0.
    for (const Vector2& e : expected) {
        Player::Step(kDt);
        const Vector2 o = mat->GetMainTextureOffset();
        EXPECT_NEAR(o.x, e.x, 1e-5f);
        EXPECT_NEAR(o.y, e.y, 1e-5f);
        EXPECT_NEAR(mat->GetMainTextureScale().x, 0.25f, 1e-6f);
        EXPECT_NEAR(mat->GetMainTextureScale().y, 0.5f, 1e-6f);
        for (int i = 0; i < 3; ++i) Player::Step(kDt);  // no step between
    }
    // Three steps have passed since the last change, so the very next one would move the cell if
    // the pause did not hold.
    fa->Pause();
    const int kept = fa->FrameIndex();
    for (int i = 0; i < 10; ++i) Player::Step(kDt);
    EXPECT_EQ(fa->FrameIndex(), kept);
    // Nine changes over 8 cells left index 1, so a return to 0 shows that stopping rewinds, unlike
    // pausing.
    fa->Stop();
    EXPECT_EQ(fa->FrameIndex(), 0);
}

TEST_F(SpriteSheetTest, FrameAnimationSingleCellAndBadGrid) {
    auto mat = std::make_shared<Material>(Shader::Find("Unlit/Texture"));
    GameObject* go = GameObject::Create("Cells");
    auto* fa = go->AddComponent<FrameAnimation>();
    fa->curMaterial = mat;
    fa->Play();
    // The grid is left at its default, a single cell that fills the texture, so the index has
    // nowhere to go but back to 0.
    for (int i = 0; i < 20; ++i) Player::Step(kDt);
    EXPECT_EQ(fa->FrameIndex(), 0);
    EXPECT_EQ(mat->GetMainTextureOffset(), Vector2(0.0f, 0.0f));
    EXPECT_EQ(mat->GetMainTextureScale(), Vector2(1.0f, 1.0f));

    fa->colCount = 0;  // would divide by zero
    fa->rowCount = -3;
    for (int i = 0; i < 20; ++i) Player::Step(kDt);
    // The corrected size is written back to the fields, and twenty further frames still give a
    // single warning.
    EXPECT_EQ(fa->colCount, 1);
    EXPECT_EQ(fa->rowCount, 1);
    EXPECT_EQ(Debug::CountContaining(LogLevel::Warning, "counts as at least 1 x 1"), 1);

    fa->curMaterial = nullptr;  // nothing to step: said once
    for (int i = 0; i < 20; ++i) Player::Step(kDt);
    EXPECT_EQ(Debug::CountContaining(LogLevel::Error, "no curMaterial"), 1);
}

TEST_F(SpriteSheetTest, TilesAreCutFromTheTopRowAndShownInTurn) {
    GameObject* go = TexturedQuad(10, 4);  // 10 is no multiple of 4 columns: tiles 2 wide
    auto* s = go->AddComponent<NVSpriteSheet>();
    s->TileX = 4;
    s->TileY = 2;
    s->Frames = 10.0f;
    s->WaveRange = 0.0f;
    // The first step already cuts the tiles. Sizes use whole-number division: 10 / 4 = 2 wide and
    // 4 / 2 = 2 high, giving 4 x 2 = 8 tiles.
    Player::Step(kDt);
    ASSERT_EQ(s->TileCount(), 8);
    Texture2D* t0 = s->TileAt(0);
    ASSERT_EQ(t0->GetWidth(), 2);
    ASSERT_EQ(t0->GetHeight(), 2);
    // Tile 0 is the top-left block: columns 0-1, rows 2-3 of the texture.
    EXPECT_NEAR(t0->GetPixel(0, 0).g, 2 / 255.0f, 1e-4f);
    EXPECT_NEAR(t0->GetPixel(1, 1).r, 1 / 255.0f, 1e-4f);
    // Tile 7 (bottom right) ends at column 7: columns 8 and 9 are lost.
    Texture2D* t7 = s->TileAt(7);
    // Tile 7 is in the fourth column, which starts at 3 * 2 = 6, so its second texel comes from
    // column 7; its row is the texture's lowest, hence green 0.
    EXPECT_NEAR(t7->GetPixel(1, 0).r, 7 / 255.0f, 1e-4f);
    EXPECT_NEAR(t7->GetPixel(1, 0).g, 0.0f, 1e-4f);

    // 10 tiles a second at 0.05 s a frame: the second tile after two frames.
    Material* mat = go->GetComponent<MeshRenderer>()->GetSharedMaterial();
    EXPECT_EQ(mat->GetMainTexture(), s->TileAt(0));
    Player::Step(kDt);
    EXPECT_EQ(mat->GetMainTexture(), s->TileAt(1));
    // Sixteen frames in all make 0.8 s, or 8 tiles at 10 a second, which is one full round.
    for (int i = 0; i < 14; ++i) Player::Step(kDt);
    EXPECT_EQ(mat->GetMainTexture(), s->TileAt(0));  // wrapped after 8 tiles
}

TEST_F(SpriteSheetTest, WaveMovesOnlyHeightsAndRangeZeroLeavesTheMesh) {
    for (float range : {0.0f, 0.5f}) {
        GameObject* go = TexturedQuad(8, 8);
        auto* s = go->AddComponent<NVSpriteSheet>();
        s->WaveRange = range;
        s->WaveFrequency = 90.0f;
        s->RollingSpeedX = 1.0f;
        // A second, identical quad supplies the rest heights, since the object's own mesh is the
        // one being waved.
        const std::vector<Vector3> rest = Mesh::Quad(1.0f, 1.0f)->GetVertices();
        for (int i = 0; i < 5; ++i) Player::Step(kDt);
        const std::vector<Vector3>& now = go->GetComponent<MeshFilter>()->GetMesh()->GetVertices();
        ASSERT_EQ(now.size(), rest.size());
        // The range check alone would also pass for a mesh that stood still, so at least one
        // vertex must have moved when the range is not zero.
        bool moved = false;
        for (size_t i = 0; i < rest.size(); ++i) {
            EXPECT_EQ(now[i].x, rest[i].x);
            EXPECT_EQ(now[i].z, rest[i].z);
            EXPECT_LE(std::abs(now[i].y - rest[i].y), range + 1e-6f);
            moved = moved || now[i].y != rest[i].y;
        }
        EXPECT_EQ(moved, range != 0.0f);
        // Rolling does not depend on the wave: 1 a second over 5 frames of 0.05 s gives 0.25 for
        // both ranges.
        EXPECT_NEAR(go->GetComponent<MeshRenderer>()->GetSharedMaterial()->GetMainTextureOffset().x, 5 * kDt, 1e-5f);
        GameObject::DestroyImmediate(go);
    }
}

TEST_F(SpriteSheetTest, BadGridsAndMissingPartsAreRefusedSafely) {
    {
        GameObject* go = TexturedQuad(8, 8);
        auto* s = go->AddComponent<NVSpriteSheet>();
        s->TileX = 0;  // counts as one column
        s->TileY = 2;
        Player::Step(kDt);
        // Zero columns become one, so 1 x 2 gives two tiles.
        EXPECT_EQ(s->TileCount(), 2);
        EXPECT_EQ(Debug::CountContaining(LogLevel::Warning, "counts as at least 1 x 1"), 1);
        // Removed at once, so that it takes no part in the frames of the next cases, which share
        // the same captured log.
        GameObject::DestroyImmediate(go);
    }
    {
        GameObject* go = TexturedQuad(3, 3);  // smaller than its 8 x 8 tiles
        auto* s = go->AddComponent<NVSpriteSheet>();
        Player::Step(kDt);
        // 3 / 8 is 0 in whole numbers, so a tile would have no width and none is made.
        EXPECT_EQ(s->TileCount(), 0);
        EXPECT_EQ(Debug::CountContaining(LogLevel::Error, "is smaller than its 8 x 8 tiles"), 1);
        // Steps once more with an empty tile list, where there is no current tile to show.
        Player::Step(kDt);
        GameObject::DestroyImmediate(go);
    }
    GameObject* bare = GameObject::Create("Bare");
    bare->AddComponent<NVSpriteSheet>();
    // Both parts are missing and both are reported, so the first error does not hide the second.
    // The second frame must not repeat them.
    Player::Step(kDt);
    Player::Step(kDt);
    EXPECT_EQ(Debug::CountContaining(LogLevel::Error, "Need a MeshRender and material!!!!"), 1);
    EXPECT_EQ(Debug::CountContaining(LogLevel::Error, "Need a mMeshFilter and mesh!!!!"), 1);
}

TEST_F(SpriteSheetTest, SettingsAreBoundByNameInSceneData) {
    const auto doc = nlohmann::json::parse(R"({"objects": [
        {"name": "Flip", "components": [
            {"type": "NVSpriteSheet", "TileX": 3, "TileY": 5, "RollingSpeedX": 0.5, "RollingSpeedY": 0.25,
             "WaveRange": 0, "WaveFrequency": 2, "Frames": 12},
            {"type": "FrameAnimation", "interval": 0.2, "rowCount": 2, "colCount": 3, "isRun": true,
             "curMaterial": {"material": {"shader": "Unlit/Texture"}}}]}]})");
    const std::vector<GameObject*> roots = SceneLoader::Build(doc, "test");
    ASSERT_EQ(roots.size(), 1u);
    auto* s = roots[0]->GetComponent<NVSpriteSheet>();
    auto* f = roots[0]->GetComponent<FrameAnimation>();
    ASSERT_NE(s, nullptr);
    ASSERT_NE(f, nullptr);
    // Columns and rows get different numbers, here and in the other component, so that swapped
    // names would show.
    EXPECT_EQ(s->TileX, 3);
    EXPECT_EQ(s->TileY, 5);
    EXPECT_EQ(s->RollingSpeedY, 0.25f);
    EXPECT_EQ(s->Frames, 12.0f);
    EXPECT_EQ(f->interval, 0.2f);
    EXPECT_EQ(f->colCount, 3);
    EXPECT_TRUE(f->isRun);
    // The material is described inline in the data, so loading has to create one instead of
    // looking up an object.
    EXPECT_NE(f->curMaterial.Get(), nullptr);
}

}  // namespace
