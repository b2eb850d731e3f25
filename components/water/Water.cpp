/*
 * Builds a flat grid of tiles, passes wave settings to its material and supplies that material
 * with a picture of the scene without the water. Awake prepares the mesh, the layer and the
 * material once. Update then makes a second camera follow the main one and hands its texture to
 * the material. The Reset methods apply changed fields afterwards; without a material or a camera,
 * the wave and texture ones return quietly.
 */
#include "components/water/Water.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/RenderTexturePool.h"
#include "engine/runtime/Debug.h"
#include "engine/scene/Layers.h"

namespace NORVA {

using engine::Vector2;
using engine::Vector3;
using engine::Vector4;

ENGINE_IMPLEMENT_TYPE(Water)

void Water::Reflect(engine::TypeBuilder<Water>& b) {
    b.Field("TileWidth", &Water::TileWidth);
    b.Field("TileHeight", &Water::TileHeight);
    b.Field("TileScale", &Water::TileScale);
    b.Field("WaveAmplitude", &Water::WaveAmplitude);
    b.Field("WaveFrequency", &Water::WaveFrequency);
    b.Field("WaveSteepness", &Water::WaveSteepness);
    b.Field("WaveSpeed", &Water::WaveSpeed);
    b.Field("WaveDirection", &Water::WaveDirection);
    b.Field("RenderTexturePrecision", &Water::RenderTexturePrecision);
    b.Method("ResetMesh", &Water::ResetMesh);
    b.Method("ResetWave", &Water::ResetWave);
    b.Method("ResetRefractionTexture", &Water::ResetRefractionTexture);
}

void Water::Awake() {
    ResetMesh();
    const int waterLayer = engine::Layers::NameToLayer("Water");
    if (waterLayer >= 0) GetGameObject()->SetLayer(waterLayer);
    else engine::Debug::LogWarning("Water on '" + GetName() + "': no layer named \"Water\"");
    // OR the depth flag in, so modes already set on the main camera are kept.
    if (engine::Camera* main = engine::Camera::Main())
        main->SetDepthTextureMode(main->GetDepthTextureMode() | static_cast<int>(engine::DepthTextureMode::Depth));
    auto* renderer = GetComponent<engine::MeshRenderer>();
    // This has to precede ResetWave, which does nothing without a material. The material is the
    // shared one, so other renderers using it get the same waves.
    mMaterial = renderer ? renderer->GetSharedMaterial() : nullptr;
    if (!mMaterial) engine::Debug::LogError("Water on '" + GetName() + "': needs a mesh renderer with a material");
    ResetWave();
}

void Water::ResetMesh() {
    // A grid below one cell would divide by zero in its texture coordinates.
    if (TileWidth < 1 || TileHeight < 1) {
        engine::Debug::LogWarning(fmt::format("Water on '{}': a grid of {} x {} tiles counts as at least 1 x 1",
                                              GetName(), TileWidth, TileHeight));
        TileWidth = std::max(1, TileWidth);
        TileHeight = std::max(1, TileHeight);
    }
    auto* filter = GetComponent<engine::MeshFilter>();
    if (!filter) filter = GetGameObject()->AddComponent<engine::MeshFilter>();
    // An existing mesh is refilled in place, so whatever else uses it changes too.
    engine::Mesh* mesh = filter->GetSharedMesh();
    if (!mesh) {
        auto made = std::make_shared<engine::Mesh>();
        filter->SetMesh(made);
        mesh = made.get();
    }
    const int w = TileWidth;
    const int h = TileHeight;
    const float s = TileScale;
    std::vector<Vector3> vertices;
    std::vector<Vector2> uv;
    vertices.reserve(static_cast<size_t>((w + 1) * (h + 1)));
    uv.reserve(vertices.capacity());
    // Vertices run row by row, centred on the origin in the XZ plane. For 2 x 1 tiles of scale 1,
    // i = 4 is column 1 of row 1: position (0, 0, 0.5) and texture coordinate (0.5, 1).
    for (int i = 0; i < (w + 1) * (h + 1); ++i) {
        const int c = i % (w + 1);
        const int r = i / (w + 1);
        vertices.emplace_back(-w * s / 2.0f + c * s, 0.0f, -h * s / 2.0f + r * s);
        uv.emplace_back(static_cast<float>(c) / w, static_cast<float>(r) / h);
    }
    std::vector<int> triangles;
    triangles.reserve(static_cast<size_t>(w * h * 6));
    for (int r = 0; r < h; ++r) {
        for (int c = 0; c < w; ++c) {
            // d is the cell's first corner and d + w + 1 the one a row further. With w = 2 the
            // first cell gives (0, 4, 1) and (0, 3, 4); both wind the same way, so their normals
            // agree.
            const int d = r * (w + 1) + c;
            triangles.insert(triangles.end(), {d, d + w + 2, d + 1, d, d + w + 1, d + w + 2});
        }
    }
    // Empty the mesh first: after a change to a smaller grid the old triangles would point past
    // the new vertices.
    mesh->Clear();
    mesh->SetName("_flat");
    mesh->SetVertices(std::move(vertices));
    mesh->SetUV(std::move(uv));
    mesh->SetTriangles(std::move(triangles));
    // Needs the vertices and the triangles in place, as the normals follow from both.
    mesh->RecalculateNormals();
}

void Water::ResetWave() {
    engine::Material* m = mMaterial.Get();
    if (!m) return;
    // Degrees to radians. 0 degrees gives the direction (0, 0.1) and 90 degrees gives (0.1, 0).
    const float d = WaveDirection * 0.017453292f;
    m->SetVector("_GDirectionAB", Vector4(std::sin(d) * 0.1f, std::cos(d) * 0.1f, 0.0f, 0.0f));
    m->SetVector("_GDirectionCD", Vector4(0.0f, 0.0f, 0.0f, 0.0f));
    // One wave is described: the remaining components stay zero here and in the vectors below.
    m->SetVector("_GAmplitude", Vector4(WaveAmplitude, 0.0f, 0.0f, 0.0f));
    m->SetVector("_GFrequency", Vector4(WaveFrequency, 0.0f, 0.0f, 0.0f));
    m->SetVector("_GSteepness", Vector4(WaveSteepness, 0.0f, 0.0f, 0.0f));
    m->SetVector("_GSpeed", Vector4(WaveSpeed, 0.0f, 0.0f, 0.0f));
}

// Gives the refraction camera a texture sized as a share of the main camera's picture, rounded
// down: a precision of 0.5 turns 1125 pixels into 562.
void Water::ResetRefractionTexture() {
    engine::Camera* cam = mRefractionCamera.Get();
    engine::Camera* main = engine::Camera::Main();
    if (!cam || !main) return;
    // At least 1 x 1 whatever the precision.
    const int w = std::max(1, static_cast<int>(std::floor(RenderTexturePrecision * main->GetPixelWidth())));
    const int h = std::max(1, static_cast<int>(std::floor(RenderTexturePrecision * main->GetPixelHeight())));
    // The pool keeps the texture alive as long as the camera that is left
    // behind for other water of this name.
    engine::RenderTexture* texture = engine::RenderTexturePool::GetTemporary(w, h, 24);
    texture->SetDontSave(true);
    texture->SetName(GetGameObject()->GetName() + kCameraSuffix);
    cam->SetTargetTexture(texture);
    // Render at once, so the new texture has a picture before the material samples it.
    cam->Render();
}

// Looks the camera up by a name derived from this object, so water objects of the same name share
// one. Without a main camera to copy from, it leaves mRefractionCamera empty.
void Water::FindOrMakeRefractionCamera() {
    const std::string name = GetGameObject()->GetName() + kCameraSuffix;
    if (engine::GameObject* found = engine::GameObject::Find(name)) {
        if (auto* c = found->GetComponent<engine::Camera>()) mRefractionCamera = c;
        else engine::Object::DestroyImmediate(found);
    }
    if (mRefractionCamera) return;
    engine::Camera* main = engine::Camera::Main();
    if (!main) return;
    engine::GameObject* go = engine::GameObject::Create(name);
    auto* cam = go->AddComponent<engine::Camera>();
    // These settings are copied when the camera is created. Update follows just the position and
    // rotation, so a later change to the main camera's field of view does not carry over.
    cam->SetClearFlags(main->GetClearFlags());
    cam->SetBackgroundColor(main->GetBackgroundColor());
    cam->SetFieldOfView(main->GetFieldOfView());
    cam->SetNearClipPlane(main->GetNearClipPlane());
    cam->SetFarClipPlane(main->GetFarClipPlane());
    cam->SetRenderingPath(engine::RenderingPath::Forward);
    const int waterLayer = engine::Layers::NameToLayer("Water");
    // Leave the water's own layer out, so the surface does not appear in its own refraction
    // picture. For layer 4 the mask is ~16; without such a layer everything is drawn.
    cam->SetCullingMask(waterLayer >= 0 ? ~(1 << waterLayer) : ~0);
    mRefractionCamera = cam;
}

void Water::Update() {
    engine::Camera* main = engine::Camera::Main();
    if (!main) {
        if (!mWarnedNoMainCamera) engine::Debug::LogError("Water on '" + GetName() + "': no main camera to follow");
        // Remember the report, so a missing camera does not log an error in each frame.
        mWarnedNoMainCamera = true;
        return;
    }
    // Tried again in each frame until a camera is there, so a main camera may turn up late.
    if (!mRefractionCamera) FindOrMakeRefractionCamera();
    engine::Camera* cam = mRefractionCamera.Get();
    if (!cam) return;
    // Made just when there is none; a changed precision or screen size takes effect through a call
    // to ResetRefractionTexture.
    if (!cam->GetTargetTexture()) ResetRefractionTexture();
    engine::Transform* t = cam->GetTransform();
    t->SetPosition(main->GetTransform()->GetPosition());
    t->SetRotation(main->GetTransform()->GetRotation());
    // Set in each frame, so the material picks up a texture replaced by ResetRefractionTexture.
    if (engine::Material* m = mMaterial.Get(); m && cam->GetTargetTexture())
        m->SetTexture("_RefractionTex", engine::AssetRef<engine::Texture>(cam->GetTargetTexture()));
}

// Takes the grid off the filter; the refraction camera is not removed here.
void Water::OnDestroy() {
    if (auto* filter = GetComponent<engine::MeshFilter>()) filter->SetMesh(nullptr);
}

}  // namespace NORVA
