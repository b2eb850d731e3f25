/*
 * Shows the painted render texture on a canvas material and can bake what that material shows into
 * a picture. Stamping and tile counting happen in the base class; this code sizes the tile grid,
 * picks the default brush and turns a world point into a ray. The material and the render texture
 * can arrive in either order, because both paths end in BindToCanvas. Progress is measured in
 * tiles, so wiping the picture with ClearDrawRender doesn't lower it.
 */
#include "components/paint/RVCanvas.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/ImmediateDraw.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderTexturePool.h"
#include "engine/render/Shader.h"
#include "engine/runtime/Debug.h"

namespace NORVA {

ENGINE_IMPLEMENT_TYPE(RVCanvas)

void RVCanvas::Reflect(engine::TypeBuilder<RVCanvas>& b) {
    ReflectPaintSurfaceFields(b);
    b.Field("FillTileSpace", &RVCanvas::FillTileSpace);
    b.Field("FillRate", &RVCanvas::FillRate);
    b.Method("SetDefaultCanvasMaterial", &RVCanvas::SetDefaultCanvasMaterial);
    b.Method("BlendToTarget", &RVCanvas::BlendToTarget);
    b.Method("ClearDrawRender", &RVCanvas::ClearDrawRender);
    b.Method("SetTargetTexture", &RVCanvas::SetTargetTexture);
    b.Method("SetOriginTexture", &RVCanvas::SetOriginTexture);
}

RVCanvas::RVCanvas() { ClearColor = engine::Color(0.0f, 0.0f, 0.0f, 0.0f); }

// When the brush picture can't be loaded, the base class's mNoneTexture serves as the brush.
engine::AssetRef<engine::Texture> RVCanvas::DefaultBrush() {
    if (auto brush = engine::Texture2D::Load("Effect/Texture/Brush")) return engine::AssetRef<engine::Texture>(brush);
    return NVPaintSurface::DefaultBrush();
}

void RVCanvas::ComputeTileGrid() {
    // A tile size below 1 would divide by zero; at least one tile per side.
    const int space = std::max(1, FillTileSpace);
    // The division rounds down: 256 pixels with a tile size of 50 give 5 tiles, not 6. A 30-pixel
    // side gives 0 and is raised to 1.
    mFillNumU = std::max(1, TextureWith / space);
    mFillNumV = std::max(1, TextureHeigth / space);
}

void RVCanvas::CreateBoard() {
    NVPaintSurface::CreateBoard();
    // The base call comes first because BindToCanvas needs mRenderTexture and returns without
    // effect while it is null.
    BindToCanvas();
}

void RVCanvas::BindToCanvas() {
    engine::Material* m = mCanvasMaterial.Get();
    if (!m || !mRenderTexture) return;
    m->SetTexture("_DrawTex", engine::AssetRef<engine::Texture>(mRenderTexture));
    m->SetFloat("_BeginDraw", 1.0f);
}

void RVCanvas::SetCanvasMaterial(engine::AssetRef<engine::Material> material) {
    mCanvasMaterial = std::move(material);
    BindToCanvas();
}

void RVCanvas::SetDefaultCanvasMaterial() {
    auto* renderer = GetComponent<engine::MeshRenderer>();
    if (!renderer) return;
    SetCanvasMaterial(engine::AssetRef<engine::Material>(renderer->GetMaterial()));
}

bool RVCanvas::DrawPoint(const engine::Vector3& worldPos, const engine::Color& color, const engine::Vector2& scale) {
    engine::Camera* camera = engine::Camera::Main();
    if (!camera) return false;
    const engine::Vector3 origin = camera->GetTransform()->GetPosition();
    // worldPos gives only the direction, so the point needn't lie exactly on the mesh.
    return DrawPoint(engine::Ray(origin, (worldPos - origin).Normalized()), color, scale);
}

bool RVCanvas::IsFinishDraw() {
    const float rate = FillFraction();
    engine::Debug::Log(fmt::format("Draw Rate:{}", rate));
    // FillFraction is 0 without tiles, so a FillRate above 0 can't pass then. With the default 1.0
    // and a 5 by 5 grid, 24 touched tiles give 0.96, which isn't enough.
    return FillRate <= rate;
}

bool RVCanvas::IsFinishDraw(float passingRate) {
    engine::Debug::Log(fmt::format("Draw Rate:{}", FillFraction()));
    return NVPaintSurface::IsFinishDraw(passingRate);
}

void RVCanvas::BlendToTarget() {
    if (engine::Material* m = mCanvasMaterial.Get()) m->SetFloat("_IsBlendToTarget", 1.0f);
}

void RVCanvas::ClearDrawRender() {
    if (mRenderTexture) ClearTexture(mRenderTexture.get(), ClearColor);
}

void RVCanvas::SetTargetTexture(const std::string& path) {
    if (engine::Material* m = mCanvasMaterial.Get())
        m->SetTexture("_TargetTex", engine::AssetRef<engine::Texture>(engine::Texture2D::Load(path)));
}

void RVCanvas::SetOriginTexture(const std::string& path) {
    if (engine::Material* m = mCanvasMaterial.Get())
        m->SetTexture("_MainTex", engine::AssetRef<engine::Texture>(engine::Texture2D::Load(path)));
}

void RVCanvas::SaveResultToTexture(engine::Texture2D* savedTexture) {
    engine::Material* canvas = mCanvasMaterial.Get();
    if (!savedTexture || !canvas) return;
    engine::Texture* source = canvas->GetTexture("_MainTex");
    if (!source) return;

    // The bake gets its own material, so the canvas material is only read and keeps its shader and
    // settings.
    auto bake = std::make_shared<engine::Material>(engine::Shader::Find("Custom/CanvasCleanEffectSave"));
    for (const char* name : {"_MainTex", "_TargetTex", "_DrawTex"})
        bake->SetTexture(name, engine::AssetRef<engine::Texture>(canvas->GetTexture(name)));
    bake->SetFloat("_BeginDraw", 1.0f);
    bake->SetFloat("_IsBlendToTarget", canvas->GetFloat("_IsBlendToTarget"));

    // ReadPixels reads the active render texture, so temp stays active until the copy is done. The
    // previous one is put back before temp is released, so a released texture isn't left active.
    engine::RenderTexture* previous = engine::RenderTexture::Active();
    engine::RenderTexture* temp = engine::RenderTexturePool::GetTemporary(source->GetWidth(), source->GetHeight(), 0);
    engine::RenderTexture::SetActive(temp);
    engine::ImmediateDraw::PushMatrix();
    const float w = static_cast<float>(temp->GetWidth()), h = static_cast<float>(temp->GetHeight());
    // One unit is one pixel with y = 0 at the top, so the rectangle drawn below covers the whole
    // of temp.
    engine::ImmediateDraw::LoadPixelMatrix(0.0f, w, h, 0.0f);
    engine::ImmediateDraw::DrawTexture(engine::Rect(0.0f, 0.0f, w, h), source, bake.get());
    engine::ImmediateDraw::PopMatrix();
    // Only the part that fits the picture is read, so a smaller picture is
    // never written past its edges.
    const int readW = std::min(temp->GetWidth(), savedTexture->GetWidth());
    const int readH = std::min(temp->GetHeight(), savedTexture->GetHeight());
    // A 512 by 512 temp and a 256 by 1024 picture give a 256 by 512 read; the picture's upper rows
    // keep their old content.
    savedTexture->ReadPixels(engine::Rect(0.0f, 0.0f, static_cast<float>(readW), static_cast<float>(readH)), 0, 0);
    savedTexture->Apply();
    engine::RenderTexture::SetActive(previous);
    engine::RenderTexturePool::ReleaseTemporary(temp);
}

}  // namespace NORVA
