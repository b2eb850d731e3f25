/*
 * Paints brush stamps into a render texture where rays hit the object's own mesh, and records
 * which tiles of a grid were touched. Awake prepares the textures, grid and brush material, and
 * Start clears the board. DrawPoint takes each accepted hit through LimitCoord, StampAt, MarkTile
 * and OnStamped, and the fill queries read the count that MarkTile keeps. Subclasses change the
 * limits, the grid size and the stamping by overriding those steps.
 */
#include "components/paint/NVPaintSurface.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/render/ImmediateDraw.h"
#include "engine/render/Shader.h"

namespace NORVA {

using engine::Color;
using engine::Vector2;

ENGINE_IMPLEMENT_TYPE(NVPaintSurface)

void NVPaintSurface::Reflect(engine::TypeBuilder<NVPaintSurface>& b) {
    b.Copy(&NVPaintSurface::TextureWith);
    b.Copy(&NVPaintSurface::TextureHeigth);
    b.Copy(&NVPaintSurface::PaintBrush);
    b.Copy(&NVPaintSurface::PaintShader);
    b.Copy(&NVPaintSurface::ClearColor);
}

// ReleaseBoard does nothing when the board is already gone, so running after OnDestroy does no
// harm.
NVPaintSurface::~NVPaintSurface() { ReleaseBoard(); }

void NVPaintSurface::Awake() {
    engine::Script::Awake();
    // All of this must be ready before Start, whose Clear draws mNoneTexture into the board and
    // resets the grid.
    CreateNoneTexture();
    CreateBoard();
    CreateFilledSign();
    SetPaintBrushShader(PaintShader);
}

void NVPaintSurface::Start() { Clear(); }

void NVPaintSurface::OnDestroy() {
    ReleaseBoard();
    mNoneTexture.reset();
    engine::Script::OnDestroy();
}

void NVPaintSurface::ReleaseBoard() {
    if (!mRenderTexture) return;
    // Unbinding first keeps the active target from pointing at a texture that is about to be
    // released.
    if (engine::RenderTexture::Active() == mRenderTexture.get()) engine::RenderTexture::SetActive(nullptr);
    mRenderTexture->Release();
    mRenderTexture.reset();
}

void NVPaintSurface::CreateNoneTexture() {
    mNoneTexture = engine::Texture2D::Load("Textures/none_texture");
    if (!mNoneTexture) {
        // Without the picture the clearing draw still needs a source: a plain white one.
        mNoneTexture = std::make_shared<engine::Texture2D>(2, 2);
        mNoneTexture->SetName("none_texture");
        mNoneTexture->Fill(Color::White());
    }
    // A brush set in the data is kept; the default only fills the gap, as stamping without a brush
    // draws nothing.
    if (!PaintBrush) PaintBrush = DefaultBrush();
}

void NVPaintSurface::CreateBoard() {
    // Releasing the old board first lets this be called again, for example after a size change.
    ReleaseBoard();
    mRenderTexture = std::make_shared<engine::RenderTexture>(TextureWith, TextureHeigth, 16);
    mRenderTexture->SetName(GetName() + " Board");
    mRenderTexture->Create();
}

void NVPaintSurface::CreateFilledSign() {
    ComputeTileGrid();
    // At least one column and row keeps the grid from being empty and the tile size from dividing
    // by zero. A 10 by 10 grid gets 100 signs and tiles of 0.1.
    const int columns = std::max(1, TileColumns());
    const int rows = std::max(1, TileRows());
    mFillSign.assign(static_cast<size_t>(columns) * static_cast<size_t>(rows), 0);
    mCurFillCount = 0;
    mTileLocationSize = {1.0f / static_cast<float>(columns), 1.0f / static_cast<float>(rows)};
}

void NVPaintSurface::SetPaintBrushShader(const std::string& name) {
    mPaintMat = std::make_shared<engine::Material>(engine::Shader::Find(name));
    mPaintMat->SetName(name);
}

bool NVPaintSurface::DrawPoint(const engine::Ray& ray, const Color& color, const Vector2& scale) {
    engine::Physics::RaycastNonAlloc(ray, mHits);
    bool drawn = false;
    engine::GameObject* self = GetGameObject();
    for (const engine::RaycastHit& hit : mHits) {
        const auto* mesh = dynamic_cast<const engine::MeshCollider*>(hit.collider);
        // Hits on other objects are skipped, not treated as cover, so they don't stop a later hit
        // in the list from being painted.
        if (!mesh || mesh->IsConvex() || mesh->GetGameObject() != self) continue;
        const Vector2 uv = LimitCoord(hit.textureCoord);
        if (!std::isfinite(uv.x) || !std::isfinite(uv.y)) continue;
        // Texture v runs upward while the pixel matrix has y = 0 at the top, hence the flip: on a
        // 512 square board (0.25, 0.75) becomes pixel (128, 128).
        const Vector2 pixel(uv.x * static_cast<float>(TextureWith), (1.0f - uv.y) * static_cast<float>(TextureHeigth));
        StampAt(pixel, color, scale);
        // The limited uv is used, so the tile marked is the one under the stamp's centre, not
        // under the raw hit. It is not flipped: row 0 lies at v = 0.
        MarkTile(uv);
        OnStamped(ray, hit);
        drawn = true;
    }
    return drawn;
}

void NVPaintSurface::StampAt(Vector2 pixel, const Color& color, const Vector2& scale) {
    RenderToTexture(mRenderTexture.get(), PaintBrush.Get(), pixel, color, scale);
}

void NVPaintSurface::MarkTile(Vector2 uv) {
    if (mFillSign.empty()) return;
    const int columns = std::max(1, TileColumns());
    const int rows = std::max(1, TileRows());
    // Truncation toward zero, then kept inside the grid: a coordinate of 1 or
    // beyond (or below 0) counts in the edge tile instead of another row's.
    const auto cell = [](float coord, float size, int count) {
        const float f = coord / size;
        // The negated test also sends NaN to tile 0, before the cast to int could see it.
        if (!(f > 0.0f)) return 0;
        if (f >= static_cast<float>(count)) return count - 1;
        return std::min(count - 1, static_cast<int>(f));
    };
    const int column = cell(uv.x, mTileLocationSize.x, columns);
    const int row = cell(uv.y, mTileLocationSize.y, rows);
    // Tiles are stored row by row: with 10 columns, (0.35, 0.62) is column 3, row 6, index 63.
    const size_t index = static_cast<size_t>(column) + static_cast<size_t>(columns) * static_cast<size_t>(row);
    // The counts are asked for again on each call and may have grown since the grid was built, so
    // the index is checked against the real size.
    if (index >= mFillSign.size()) return;
    // Counting only the first touch keeps mCurFillCount equal to the number of set signs.
    if (!mFillSign[index]) {
        mFillSign[index] = 1;
        ++mCurFillCount;
    }
}

bool NVPaintSurface::IsTileFilled(int index) const {
    return index >= 0 && static_cast<size_t>(index) < mFillSign.size() && mFillSign[static_cast<size_t>(index)] != 0;
}

float NVPaintSurface::FillFraction() const {
    if (mFillSign.empty()) return 0.0f;
    return static_cast<float>(mCurFillCount) / static_cast<float>(mFillSign.size());
}

// The rate is a fraction, not a percentage: 0.8 on a 100 tile grid needs 80 tiles. A rate of 0
// passes at once, even without a grid.
bool NVPaintSurface::IsFinishDraw(float passingRate) { return FillFraction() >= passingRate; }

// Picture and tile record are reset together; clearing just one would leave FillFraction at odds
// with what is seen.
void NVPaintSurface::Clear() {
    if (mRenderTexture) ClearTexture(mRenderTexture.get(), ClearColor);
    std::fill(mFillSign.begin(), mFillSign.end(), 0);
    mCurFillCount = 0;
}

void NVPaintSurface::ClearTexture(engine::RenderTexture* rtt, const Color& color) {
    if (!rtt) return;
    // Made on first use and then kept, separate from mPaintMat so that clearing doesn't alter the
    // brush colour.
    if (!mCoverMat) mCoverMat = std::make_shared<engine::Material>(engine::Shader::Find("NVShader/CoverDest"));
    mCoverMat->SetColor(color);
    // The caller's target is saved and put back at the end, so drawing that follows doesn't land
    // in the board.
    engine::RenderTexture* previous = engine::RenderTexture::Active();
    engine::RenderTexture::SetActive(rtt);
    engine::ImmediateDraw::PushMatrix();
    const float w = static_cast<float>(rtt->GetWidth()), h = static_cast<float>(rtt->GetHeight());
    // Bottom is h and top is 0, so y counts downward from the top edge in pixels.
    engine::ImmediateDraw::LoadPixelMatrix(0.0f, w, h, 0.0f);
    engine::ImmediateDraw::DrawTexture(engine::Rect(0.0f, 0.0f, w, h), mNoneTexture.get(), mCoverMat.get());
    engine::ImmediateDraw::PopMatrix();
    engine::RenderTexture::SetActive(previous);
}

void NVPaintSurface::RenderToTexture(engine::RenderTexture* dest, engine::Texture* src, Vector2 posInPixel, Color color,
                                     Vector2 scale) {
    if (!dest || !src || !mPaintMat) return;
    mPaintMat->SetColor(color);
    engine::RenderTexture* previous = engine::RenderTexture::Active();
    engine::RenderTexture::SetActive(dest);
    engine::ImmediateDraw::PushMatrix();
    engine::ImmediateDraw::LoadPixelMatrix(0.0f, static_cast<float>(dest->GetWidth()),
                                           static_cast<float>(dest->GetHeight()), 0.0f);
    // Scale multiplies the brush's own size: a 64 pixel brush at 0.5 is 32 wide and, centred on x
    // = 100, covers 84 to 116.
    const float w = scale.x * static_cast<float>(src->GetWidth());
    const float h = scale.y * static_cast<float>(src->GetHeight());
    engine::ImmediateDraw::DrawTexture(engine::Rect(posInPixel.x - w * 0.5f, posInPixel.y - h * 0.5f, w, h), src,
                                       mPaintMat.get());
    engine::ImmediateDraw::PopMatrix();
    engine::RenderTexture::SetActive(previous);
}

}  // namespace NORVA
