/*
 * Draws meshes, skinned meshes and sprites in software into the float colour and depth buffers of
 * a RenderTexture. DrawAll hands the cameras one by one to DrawCamera, which picks the target,
 * calls DrawInto and then runs the image and post-render hooks of the camera's scripts. DrawInto
 * builds a sorted list of submeshes, whose triangles are transformed, clipped, projected and
 * filled. The list and the transformed vertices are shared statics, so one pass must be done with
 * them before another starts. Blit is a separate path that fills a whole target without a camera.
 */
#include "engine/render/Rasterizer.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Script.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Shader.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/runtime/Player.h"
#include "engine/core/TypeInfo.h"

namespace engine {
namespace {

// One submesh of a renderer with its material.
struct DrawItem {
    Renderer* renderer;
    SkinnedMeshRenderer* skin;  // null for a MeshRenderer
    Mesh* mesh;
    int submesh;
    Material* material;
    Shader* shader;
    // Sort keys, read once when the item is made: queue first, then order, then distance.
    int queue;
    int order;
    // Distance of the bounds' centre along the camera's forward axis, not in a straight line;
    // negative behind the camera.
    float distance;
};

// A vertex after the camera's view transform.
struct ViewVertex {
    Vector3 view;
    Vector3 world;
    Vector2 uv;
    Color color;
};

// A vertex on the target: pixel position, 1/depth for perspective-correct
// interpolation (1 for orthographic cameras) and the view depth.
struct ScreenVertex {
    float x, y;
    float invZ;
    // Points into DrawClipped's local polygon, so it is valid only during that call.
    const ViewVertex* v;
};

// The camera's settings for one pass, read once by DrawInto so that clipping and filling work on
// plain numbers.
struct View {
    bool ortho;
    float tanHalfFov;
    float orthoSize;
    float aspect;
    float nearClip;
    float farClip;
    Rect pixelRect;
    int x0, y0, x1, y1;  // drawable pixels, [x0, x1) x [y0, y1)
};

// Reused between frames so that drawing does not allocate once warmed up.
std::vector<DrawItem> s_items;
// Consecutive submeshes of one renderer share these, so the contents mean nothing without
// s_vertsFor.
std::vector<ViewVertex> s_viewVerts;
std::vector<Matrix4x4> s_skinMatrices;
const Renderer* s_vertsFor = nullptr;  // whose vertices s_viewVerts holds in this pass
std::vector<Ref<Camera>> s_cameras;
bool s_autoRender = false;
bool s_hooked = false;

// Function-local: modules set it at start-up, before this file's statics may exist.
Rasterizer::OverlayPass& OverlayPassSlot() {
    static Rasterizer::OverlayPass s_overlayPass;
    return s_overlayPass;
}

// Built on the first call, so a module may set the pass during its own static initialisation.
Rasterizer::ExtraPass& ExtraPassSlot() {
    static Rasterizer::ExtraPass s_extraPass;
    return s_extraPass;
}

// Never destroyed by static teardown: objects must not outlive the engine's
// object table at exit. A reset frees them.
std::vector<std::unique_ptr<RenderTexture>>& Temporaries() {
    static auto* s_temporaries = new std::vector<std::unique_ptr<RenderTexture>>();
    return *s_temporaries;
}

// One NaN or infinity blended into the colour buffer would carry on into later blends over that
// pixel, so such colours are dropped before blending.
bool Finite(const Color& c) {
    return std::isfinite(c.r) && std::isfinite(c.g) && std::isfinite(c.b) && std::isfinite(c.a);
}

// Maps a view-space point to target pixels. Half the visible height is tanHalfFov * z in
// perspective and orthoSize at any depth otherwise. With a 90 degree field of view (tangent 1), y
// = 2 at z = 4 gives ny = 0.5, which lands at three quarters of the viewport's height. Perspective
// needs z > 0, which near clipping ensures.
ScreenVertex Project(const View& view, const ViewVertex& v) {
    const float z = v.view.z;
    const float halfH = view.ortho ? view.orthoSize : view.tanHalfFov * z;
    const float halfW = halfH * view.aspect;
    // A view with no extent puts the point at the viewport's centre instead of dividing by zero.
    const float nx = std::fabs(halfW) > 1e-12f ? v.view.x / halfW : 0.0f;
    const float ny = std::fabs(halfH) > 1e-12f ? v.view.y / halfH : 0.0f;
    ScreenVertex s;
    s.x = view.pixelRect.x + (0.5f + 0.5f * nx) * view.pixelRect.width;
    s.y = view.pixelRect.y + (0.5f + 0.5f * ny) * view.pixelRect.height;
    s.invZ = view.ortho ? 1.0f : 1.0f / z;
    s.v = &v;
    return s;
}

// Runs before the perspective divide, where position, uv and colour all vary linearly along an
// edge, so a cut vertex gets its true values.
ViewVertex LerpVertex(const ViewVertex& a, const ViewVertex& b, float t) {
    return {Vector3::LerpUnclamped(a.view, b.view, t), Vector3::LerpUnclamped(a.world, b.world, t),
            Vector2::LerpUnclamped(a.uv, b.uv, t), Color::LerpUnclamped(a.color, b.color, t)};
}

// Fills one projected triangle by testing the centre of each pixel in its bounding box. A pixel
// inside gets its vertex data interpolated, then passes the depth test, the shader and the blend,
// in that order, so hidden pixels cost no shading.
void DrawTriangle(const View& view, RenderTexture& target, const DrawItem& item, const ScreenVertex& a,
                  const ScreenVertex& b, const ScreenVertex& c) {
    // Twice the signed area; the sign tells the winding. Dividing the edge functions by it makes
    // the weights positive inside for both windings. A degenerate or non-finite triangle has no
    // usable weights and stops here.
    const float area = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
    if (!std::isfinite(area) || std::fabs(area) < 1e-12f) return;
    const float minX = std::min({a.x, b.x, c.x}), maxX = std::max({a.x, b.x, c.x});
    const float minY = std::min({a.y, b.y, c.y}), maxY = std::max({a.y, b.y, c.y});
    // Lower bounds round down and upper bounds round up to an exclusive end: a span from 2.3 to
    // 4.1 tries pixels 2, 3 and 4, and the weights decide which are covered.
    const int px0 = std::max(view.x0, static_cast<int>(std::floor(std::max(minX, -1.0e7f))));
    const int px1 = std::min(view.x1, static_cast<int>(std::ceil(std::min(maxX, 1.0e7f))));
    const int py0 = std::max(view.y0, static_cast<int>(std::floor(std::max(minY, -1.0e7f))));
    const int py1 = std::min(view.y1, static_cast<int>(std::ceil(std::min(maxY, 1.0e7f))));
    if (px0 >= px1 || py0 >= py1) return;

    const ShaderProgram& program = item.shader->GetProgram();
    std::span<Color> colors = target.ColorBuffer();
    std::span<float> depths = target.DepthBuffer();
    const bool hasDepth = !depths.empty();
    const int width = target.GetWidth();
    const float invArea = 1.0f / area;
    FragmentInput in;
    for (int py = py0; py < py1; ++py) {
        const float sy = static_cast<float>(py) + 0.5f;
        for (int px = px0; px < px1; ++px) {
            const float sx = static_cast<float>(px) + 0.5f;
            // Barycentric weights from the edge functions; both windings are drawn.
            const float wa = ((b.x - sx) * (c.y - sy) - (b.y - sy) * (c.x - sx)) * invArea;
            const float wb = ((c.x - sx) * (a.y - sy) - (c.y - sy) * (a.x - sx)) * invArea;
            const float wc = 1.0f - wa - wb;
            // Zero weights count as inside, so a pixel centre lying exactly on an edge is covered.
            if (wa < 0.0f || wb < 0.0f || wc < 0.0f) continue;
            const float invZ = wa * a.invZ + wb * b.invZ + wc * c.invZ;
            // Written as a negation so that a NaN is rejected too.
            if (!(invZ > 0.0f)) continue;
            // On screen 1/z varies linearly but uv, colour and depth do not, so the weights are
            // scaled by 1/z and normalised again. Halfway between corners at depths 1 and 3, invZ
            // is 2/3 and the weights become 0.75 and 0.25, giving depth 1.5 and not 2. For
            // orthographic cameras each invZ is 1 and the weights stay as they were.
            const float ka = wa * a.invZ / invZ, kb = wb * b.invZ / invZ, kc = wc * c.invZ / invZ;
            const float depth = ka * a.v->view.z + kb * b.v->view.z + kc * c.v->view.z;
            if (depth > view.farClip || depth < view.nearClip) continue;
            const size_t index = static_cast<size_t>(py) * static_cast<size_t>(width) + static_cast<size_t>(px);
            // Equal depth passes, so of two coplanar surfaces the one later in the draw order is
            // painted on top.
            if (hasDepth && program.zTest && depth > depths[index]) continue;
            in.uv = a.v->uv * ka + b.v->uv * kb + c.v->uv * kc;
            in.color = a.v->color * ka + b.v->color * kb + c.v->color * kc;
            in.worldPosition = a.v->world * ka + b.v->world * kb + c.v->world * kc;
            in.screenPosition = {sx, sy};
            in.depth = depth;
            const Color frag = item.shader->Shade(in, *item.material);
            // Skipping here leaves the depth alone as well, so a dropped colour does not hide what
            // is drawn behind it later.
            if (!Finite(frag)) continue;
            colors[index] = BlendColor(program.blend, frag, colors[index]);
            if (hasDepth && program.zWrite) depths[index] = depth;
        }
    }
}

// Clips a triangle at the near plane (view z >= near) and draws what is left.
void DrawClipped(const View& view, RenderTexture& target, const DrawItem& item, const ViewVertex& a,
                 const ViewVertex& b, const ViewVertex& c) {
    // Walks the three edges, keeping corners in front of the plane and adding a cut point where an
    // edge crosses it. One corner behind leaves four points and two behind leave three, so poly
    // never needs more than four.
    const ViewVertex* in[3] = {&a, &b, &c};
    ViewVertex poly[4];
    int count = 0;
    for (int i = 0; i < 3; ++i) {
        const ViewVertex& cur = *in[i];
        const ViewVertex& next = *in[(i + 1) % 3];
        const bool curIn = cur.view.z >= view.nearClip;
        const bool nextIn = next.view.z >= view.nearClip;
        if (curIn) poly[count++] = cur;
        if (curIn != nextIn) {
            // One end is in front and the other behind, so the divisor cannot be zero. With the
            // near plane at 1, an edge from z = 0 to z = 4 is cut at t = 0.25.
            const float t = (view.nearClip - cur.view.z) / (next.view.z - cur.view.z);
            poly[count++] = LerpVertex(cur, next, t);
        }
    }
    // The triangle lies wholly behind the near plane.
    if (count < 3) return;
    ScreenVertex s[4];
    for (int i = 0; i < count; ++i) s[i] = Project(view, poly[i]);
    // The clipped shape is convex, so a fan from the first point covers it: four points give
    // triangles 0-1-2 and 0-2-3.
    for (int i = 1; i + 1 < count; ++i) DrawTriangle(view, target, item, s[0], s[i], s[i + 1]);
}

// Each vertex in world and view space. A skinned vertex bound to a live bone
// follows it from the bind pose; the rest follow the renderer's transform.
void TransformVertices(const Camera& camera, const DrawItem& item) {
    const Mesh& mesh = *item.mesh;
    const auto& verts = mesh.GetVertices();
    const auto& uv = mesh.GetUV();
    const auto& col = mesh.GetColors();
    const Matrix4x4& toWorld = item.renderer->GetTransform()->LocalToWorldMatrix();
    const Matrix4x4 toView = camera.WorldToCameraMatrix();
    s_skinMatrices.clear();
    if (item.skin) item.skin->GetSkinMatrices(s_skinMatrices);
    s_viewVerts.resize(verts.size());
    for (size_t i = 0; i < verts.size(); ++i) {
        ViewVertex& v = s_viewVerts[i];
        // A skin matrix already leads to world space, so it replaces the renderer's own matrix and
        // is not multiplied with it.
        const Matrix4x4& m = item.skin ? item.skin->SkinMatrixOf(i, s_skinMatrices, toWorld) : toWorld;
        v.world = m.MultiplyPoint3x4(verts[i]);
        v.view = toView.MultiplyPoint3x4(v.world);
        // The uv and colour lists may be shorter than the vertex list; missing entries read as
        // zero and white.
        v.uv = i < uv.size() ? uv[i] : Vector2::Zero();
        v.color = i < col.size() ? col[i] : Color::White();
    }
    s_vertsFor = item.renderer;
}

// Draws the triangles of one submesh. The vertices of the whole mesh are transformed for the first
// item of a renderer and reused while its items follow one another; if the sort puts another
// renderer between them, they are computed again.
void DrawItemMesh(const View& view, const Camera& camera, RenderTexture& target, const DrawItem& item) {
    if (s_vertsFor != item.renderer) TransformVertices(camera, item);
    const std::span<const int> tris = item.mesh->GetSubMeshTriangles(item.submesh);
    const size_t n = s_viewVerts.size();
    // One or two indices left over at the end form no triangle and are ignored.
    for (size_t t = 0; t + 2 < tris.size(); t += 3) {
        const size_t ia = static_cast<size_t>(tris[t]), ib = static_cast<size_t>(tris[t + 1]),
                     ic = static_cast<size_t>(tris[t + 2]);
        // A negative index turns into a huge size_t in the casts above, so this one comparison
        // catches both ends of the range.
        if (ia >= n || ib >= n || ic >= n) continue;  // the mesh changed under its triangles
        DrawClipped(view, target, item, s_viewVerts[ia], s_viewVerts[ib], s_viewVerts[ic]);
    }
}

// Scratch target for the image hooks, created up to the wanted slot on demand. The vector holds
// pointers, so a reference to one slot stays good when a later slot makes the vector grow. At an
// unchanged size the old contents remain, and the caller must clear them if they matter.
RenderTexture& Temporary(size_t slot, int width, int height) {
    auto& temps = Temporaries();
    while (temps.size() <= slot) temps.push_back(std::make_unique<RenderTexture>(width, height, 24));
    RenderTexture& t = *temps[slot];
    t.SetSize(width, height);
    return t;
}

// One camera pass: reads the camera into a View, clears the viewport, collects and sorts the
// visible submeshes, draws them and calls the extra pass. DrawCamera gives it either the real
// target or a scratch picture for the image hooks.
void DrawInto(Camera& camera, RenderTexture& target) {
    View view{};
    view.ortho = camera.IsOrthographic();
    view.tanHalfFov = std::tan(camera.GetFieldOfView() * 0.5f * Mathf::Deg2Rad);
    view.orthoSize = camera.GetOrthographicSize();
    view.aspect = camera.GetAspect();
    view.nearClip = camera.GetNearClipPlane();
    view.farClip = camera.GetFarClipPlane();
    // Perspective depth must stay positive for the divide.
    if (!view.ortho && view.nearClip < 1e-5f) view.nearClip = 1e-5f;
    view.pixelRect = camera.GetPixelRect();
    // The pixel rectangle may reach beyond the target. Clamping here is what keeps the clear loop
    // and DrawTriangle inside the buffers, as neither checks again. Projection still uses the
    // unclamped rectangle, so the picture is cut off and not squeezed.
    view.x0 = std::clamp(static_cast<int>(std::floor(view.pixelRect.XMin())), 0, target.GetWidth());
    view.x1 = std::clamp(static_cast<int>(std::ceil(view.pixelRect.XMax())), 0, target.GetWidth());
    view.y0 = std::clamp(static_cast<int>(std::floor(view.pixelRect.YMin())), 0, target.GetHeight());
    view.y1 = std::clamp(static_cast<int>(std::ceil(view.pixelRect.YMax())), 0, target.GetHeight());

    // Clear the viewport by the camera's flags.
    const CameraClearFlags flags = camera.GetClearFlags();
    const bool clearColor = flags == CameraClearFlags::Skybox || flags == CameraClearFlags::SolidColor;
    const bool clearDepth = flags != CameraClearFlags::Nothing;
    std::span<Color> colors = target.ColorBuffer();
    std::span<float> depths = target.DepthBuffer();
    const Color background = camera.GetBackgroundColor();
    // Only the viewport is cleared, not the whole target, so cameras with separate viewports can
    // share one target.
    for (int y = view.y0; y < view.y1; ++y) {
        const size_t row = static_cast<size_t>(y) * static_cast<size_t>(target.GetWidth());
        for (int x = view.x0; x < view.x1; ++x) {
            if (clearColor) colors[row + static_cast<size_t>(x)] = background;
            if (clearDepth && !depths.empty()) depths[row + static_cast<size_t>(x)] = RenderTexture::kFarDepth;
        }
    }

    // Without a transform the camera counts as standing at the origin and looking along the
    // default forward axis.
    const Transform* camTransform = camera.GetTransform();
    const Vector3 camPos = camTransform ? camTransform->GetPosition() : Vector3::Zero();
    const Vector3 camForward = camTransform ? camTransform->Forward() : Vector3::Forward();
    s_items.clear();
    for (Renderer* r : Renderer::AllEnabled()) {
        if (!camera.DrawsLayer(r->GetGameObject()->GetLayer())) continue;
        auto* skin = dynamic_cast<SkinnedMeshRenderer*>(r);
        Mesh* mesh = nullptr;
        // The shared mesh is in its bind pose here; the bones are applied later, in
        // TransformVertices.
        if (skin) mesh = skin->GetSharedMesh();
        else if (auto* mr = dynamic_cast<MeshRenderer*>(r)) mesh = mr->GetDrawnMesh();
        else if (auto* sr = dynamic_cast<SpriteRenderer*>(r)) mesh = sr->GetDrawnMesh();
        if (!mesh || mesh->GetTriangles().empty()) continue;
        // For a camera at the origin looking along +z, a centre at (5, 0, 10) has distance 10:
        // sideways offset does not count.
        const float distance = Vector3::Dot(r->GetBounds().center - camPos, camForward);
        // Submesh i is drawn with material i; a submesh without one is not drawn.
        for (int i = 0; i < mesh->GetSubMeshCount(); ++i) {
            Material* material = r->GetMaterialAt(i);
            Shader* shader = material ? material->GetShader() : nullptr;
            if (!shader || mesh->GetSubMeshTriangles(i).empty()) continue;
            s_items.push_back(
                {r, skin, mesh, i, material, shader, material->GetRenderQueue(), r->GetSortingOrder(), distance});
        }
    }
    // Blending makes the result depend on the order. The sort is stable so that items equal in all
    // three keys, such as submeshes of one renderer with the same queue, keep the order in which
    // they were added.
    std::stable_sort(s_items.begin(), s_items.end(), [](const DrawItem& a, const DrawItem& b) {
        if (a.queue != b.queue) return a.queue < b.queue;
        if (a.order != b.order) return a.order < b.order;
        return a.distance > b.distance;
    });
    // The cached positions belong to one camera's view. Without this reset, a pass starting with
    // the renderer that was transformed last would draw it as another camera saw it.
    s_vertsFor = nullptr;
    for (const DrawItem& item : s_items) DrawItemMesh(view, camera, target, item);
    s_vertsFor = nullptr;
    if (const Rasterizer::ExtraPass& extra = ExtraPassSlot()) extra(camera, target);
}

}  // namespace

// Scripts on the camera's object that draw over its finished picture.
static void PostRender(Camera& camera, RenderTexture* own) {
    GameObject* go = camera.GetGameObject();
    if (!go) return;
    // A first look without building a list, so a camera that has no such script allocates nothing.
    bool any = false;
    for (Component* c : go->GetAllComponents())
        if (auto* s = dynamic_cast<Script*>(c); s && s->IsActiveAndEnabled() && s->WantsPostRender()) any = true;
    if (!any) return;
    // Handles are gathered before the first call, since a script may change the object's
    // components or destroy a script that is still waiting.
    std::vector<Ref<Script>> scripts;
    for (Component* c : go->GetAllComponents())
        if (auto* s = dynamic_cast<Script*>(c); s && s->IsActiveAndEnabled() && s->WantsPostRender())
            scripts.emplace_back(s);
    RenderTexture* active = RenderTexture::Active();
    // Null stands for the screen here, which is what a camera without a target texture draws to.
    RenderTexture::SetActive(own);
    for (const Ref<Script>& s : scripts)
        if (Script* script = s.Get()) script->OnPostRender();
    RenderTexture::SetActive(active);
}

// Draws one camera straight into its target or, when its object has image hooks, into a scratch
// picture that is passed through them. The current camera is saved and put back, so a hook may
// draw another camera in between.
void Rasterizer::DrawCamera(Camera& camera) {
    RenderTexture* own = camera.GetTargetTexture();
    RenderTexture& target = own ? *own : RenderTexture::ScreenBuffer();
    Camera* previous = Camera::Current();
    Camera::SetCurrent(&camera);

    // Scripts with the image hook get the camera's picture and write the result.
    std::vector<Ref<Script>> hooks;
    if (GameObject* go = camera.GetGameObject())
        for (Component* c : go->GetAllComponents())
            if (auto* s = dynamic_cast<Script*>(c); s && s->IsActiveAndEnabled() && s->WantsRenderImage())
                hooks.emplace_back(s);
    if (hooks.empty()) {
        DrawInto(camera, target);
    } else {
        RenderTexture& first = Temporary(0, target.GetWidth(), target.GetHeight());
        // The scratch picture may hold an earlier camera's result. Its depth starts at far; only
        // colour is taken over from the target.
        first.Clear(true, true, Color::Clear());
        // Start from what the target holds, so cameras that do not clear keep it.
        std::copy(target.ColorBuffer().begin(), target.ColorBuffer().end(), first.ColorBuffer().begin());
        DrawInto(camera, first);
        RenderTexture* source = &first;
        for (size_t i = 0; i < hooks.size(); ++i) {
            const bool last = i + 1 == hooks.size();
            // Middle results alternate between slots 1 and 2, so a hook does not read the texture
            // it writes. Three hooks go from slot 0 to 1, 1 to 2, and 2 to the camera's own
            // target, passed as null for the screen.
            RenderTexture* destination = last ? own : &Temporary(1 + (i % 2), target.GetWidth(), target.GetHeight());
            if (Script* s = hooks[i].Get()) s->OnRenderImage(source, destination);
            if (!last) source = destination;
        }
    }
    // Comes after the image hooks, so what these scripts draw is not altered by them.
    PostRender(camera, own);
    Camera::SetCurrent(previous);
}

void Rasterizer::DrawAll() {
    // Handles, not the list itself: image hooks may enable, disable or destroy
    // cameras. A nested call (from an image hook) gets a list of its own.
    static int s_depth = 0;
    std::vector<Ref<Camera>> nested;
    std::vector<Ref<Camera>>& list = s_depth == 0 ? s_cameras : nested;
    const std::vector<Camera*>& cameras = Camera::AllCameras();
    list.assign(cameras.begin(), cameras.end());
    ++s_depth;
    for (size_t i = 0; i < list.size(); ++i)
        if (Camera* c = list[i].Get(); c && c->IsActiveAndEnabled()) DrawCamera(*c);
    --s_depth;
    list.clear();
    // The depth is back at 0 only in the outermost call, so a nested DrawAll adds no overlay of
    // its own.
    if (s_depth == 0)
        if (const OverlayPass& overlay = OverlayPassSlot()) overlay(RenderTexture::ScreenBuffer());
}

// Visits each pixel of the destination and either shades it with the material or copies the
// source. The viewport and depth buffer play no part.
void Rasterizer::Blit(RenderTexture* source, RenderTexture* destination, Material* material) {
    RenderTexture& dst = destination ? *destination : RenderTexture::ScreenBuffer();
    const int w = dst.GetWidth(), h = dst.GetHeight();
    std::span<Color> out = dst.ColorBuffer();
    Shader* shader = material ? material->GetShader() : nullptr;
    // This stays set on the material after the call.
    if (material) material->SetMainTexture(source);
    FragmentInput in;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const size_t index = static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x);
            // Sampled at pixel centres: in a target 4 wide, x = 0 reads u = 0.125 and x = 3 reads
            // u = 0.875.
            in.uv = {(static_cast<float>(x) + 0.5f) / static_cast<float>(w),
                     (static_cast<float>(y) + 0.5f) / static_cast<float>(h)};
            in.screenPosition = {static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f};
            if (shader) {
                const Color frag = shader->Shade(in, *material);
                if (Finite(frag)) out[index] = BlendColor(shader->GetBlendMode(), frag, out[index]);
            } else if (source == &dst) {
                // A plain copy of a texture onto itself changes nothing.
                continue;
            } else if (source && source->GetWidth() == w && source->GetHeight() == h) {
                // Equal sizes are copied pixel for pixel, without filtering.
                out[index] = source->GetPixel(x, y);
            } else {
                // Without a source the destination is filled with the clear colour.
                out[index] = source ? source->SampleBilinear(in.uv.x, in.uv.y) : Color::Clear();
            }
        }
    }
}

void Rasterizer::RegisterModule() {
    // Registration is reached from several places; a second render hook would draw the cameras
    // twice a frame.
    if (s_hooked) return;
    s_hooked = true;
    // The hook stays installed and reads the flag each frame, so switching drawing on or off needs
    // no change to the hooks.
    Player::AddHook(FramePhase::Render, [] {
        if (s_autoRender) DrawAll();
    });
    // Drops what points at engine objects along with the scratch targets. The extra and overlay
    // passes are kept, so modules need not set them again after a reset.
    Player::AddResetHandler([] {
        s_autoRender = false;
        s_items.clear();
        s_vertsFor = nullptr;
        Temporaries().clear();
    });
}

ENGINE_ON_LINK(Rasterizer) { Rasterizer::RegisterModule(); }

void Rasterizer::SetAutoRender(bool on) {
    RegisterModule();
    s_autoRender = on;
}

bool Rasterizer::AutoRender() { return s_autoRender; }

void Rasterizer::SetExtraPass(ExtraPass pass) { ExtraPassSlot() = std::move(pass); }

void Rasterizer::SetOverlayPass(OverlayPass pass) { OverlayPassSlot() = std::move(pass); }

}  // namespace engine
