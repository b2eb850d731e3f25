/*
 * Presents a sprite as a coloured quad with an ordinary mesh and material. SetSprite puts the
 * sprite's texture on the first material, making a material if there is none; GetDrawnMesh builds
 * the quad when asked and keeps it until the sprite or colour changes. The colour travels in the
 * vertices, so changing the tint does not touch the material.
 */
#include "engine/render/SpriteRenderer.h"

#include <cmath>

#include "engine/core/JsonMath.h"
#include "engine/core/Transform.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture2D.h"
#include "engine/runtime/Debug.h"

namespace engine {

ENGINE_IMPLEMENT_TYPE(SpriteRenderer)

namespace {
// The sprite a "sprite" field names, or null with a warning.
std::shared_ptr<Sprite> SpriteFromField(const nlohmann::json& j, const std::string& source) {
    // The key is checked first because operator[] on a const json must not be given a missing one.
    // An object without "texture" ends up in the warning below.
    const nlohmann::json* texture = j.is_object() && j.contains("texture") ? &j["texture"] : &j;
    if (!texture->is_string()) {
        Debug::LogWarning(source + ": 'sprite' must be a texture path or an object with a \"texture\" path");
        return nullptr;
    }
    std::shared_ptr<Texture2D> tex = Texture2D::Load(texture->get<std::string>());
    if (!tex) return nullptr;
    Rect rect(0.0f, 0.0f, static_cast<float>(tex->GetWidth()), static_cast<float>(tex->GetHeight()));
    Vector2 pivot(0.5f, 0.5f);
    float pixelsPerUnit = 100.0f;
    if (j.is_object()) {
        try {
            if (j.contains("rect")) {
                const std::vector<float> r = j["rect"].get<std::vector<float>>();
                if (r.size() != 4) throw std::invalid_argument("'rect' needs four numbers");
                rect = Rect(r[0], r[1], r[2], r[3]);
            }
            if (j.contains("pivot")) pivot = j["pivot"].get<Vector2>();
            if (j.contains("pixelsPerUnit")) pixelsPerUnit = j["pixelsPerUnit"].get<float>();
        } catch (const std::exception& e) {
            Debug::LogWarning(source + ": unusable 'sprite': " + e.what());
            return nullptr;
        }
    }
    return Sprite::Create(std::move(tex), rect, pivot, pixelsPerUnit);
}
}  // namespace

void SpriteRenderer::Reflect(TypeBuilder<SpriteRenderer>& b) {
    b.FieldSetter("sprite", [](SpriteRenderer& r, const nlohmann::json& j) {
        r.SetSprite(j.is_null() ? nullptr : SpriteFromField(j, "SpriteRenderer on '" + r.GetName() + "'"));
    });
    b.Copy(&SpriteRenderer::mSprite);
    b.Field("color", &SpriteRenderer::mColor);
}

void SpriteRenderer::SetSprite(std::shared_ptr<Sprite> sprite) {
    mSprite = std::move(sprite);
    if (mSprite) UseSpriteTexture();
}

void SpriteRenderer::UseSpriteTexture() {
    if (!GetMaterialAt(0)) {
        Shader* shader = Shader::Find(kDefaultShader);
        if (!shader) return;
        SetMaterial(std::make_shared<Material>(shader));
    }
    Material* m = GetMaterialAt(0);
    // GetMaterialAt just looks, while GetMaterial may make a copy, so a shared material that
    // already shows this texture stays shared. The caller has checked that mSprite is set.
    if (m->GetMainTexture() != mSprite->GetTexture().get()) GetMaterial()->SetMainTexture(mSprite->GetTexture());
}

Mesh* SpriteRenderer::GetDrawnMesh() const {
    const Sprite* s = mSprite.get();
    if (!s) return nullptr;
    const bool sameColor =
        mMeshColor.r == mColor.r && mMeshColor.g == mColor.g && mMeshColor.b == mColor.b && mMeshColor.a == mColor.a;
    // Colours are compared exactly. A rebuild refills the same Mesh object, so a pointer returned
    // earlier shows the new quad.
    if (mMesh && mMeshSprite == s && sameColor) return mMesh.get();
    if (!mMesh) mMesh = std::make_shared<Mesh>();
    // The rectangle in scene units around the pivot, and its texels as
    // texture coordinates.
    const Rect& r = s->GetRect();
    const Vector2 size = s->GetSize();
    // A 200 x 100 rectangle at 100 pixels per unit is 2 x 1 units; a centred pivot gives x from -1
    // to 1 and y from -0.5 to 0.5.
    const float x0 = -s->GetPivot().x * size.x, y0 = -s->GetPivot().y * size.y;
    const float x1 = x0 + size.x, y1 = y0 + size.y;
    const Texture2D& tex = *s->GetTexture();
    const float w = static_cast<float>(tex.GetWidth()), h = static_cast<float>(tex.GetHeight());
    // Texels 64 to 128 of a texture 256 wide become u from 0.25 to 0.5.
    const float u0 = r.x / w, v0 = r.y / h, u1 = (r.x + r.width) / w, v1 = (r.y + r.height) / h;
    mMesh->Clear();
    mMesh->SetVertices({{x0, y0, 0.0f}, {x1, y0, 0.0f}, {x0, y1, 0.0f}, {x1, y1, 0.0f}});
    mMesh->SetUV({{u0, v0}, {u1, v0}, {u0, v1}, {u1, v1}});
    mMesh->SetColors({mColor, mColor, mColor, mColor});
    // The vertices run bottom left, bottom right, top left, top right. Both triangles wind the
    // same way and share the edge between 1 and 2.
    mMesh->SetTriangles({0, 2, 1, 2, 3, 1});
    mMeshSprite = s;
    mMeshColor = mColor;
    return mMesh.get();
}

Bounds SpriteRenderer::GetBounds() const {
    const Mesh* mesh = GetDrawnMesh();
    const Transform* t = GetTransform();
    if (!mesh || !t) return Renderer::GetBounds();
    const Bounds local = mesh->GetBounds();
    const Matrix4x4& m = t->LocalToWorldMatrix();
    Vector3 extents;
    // Absolute values give the axis-aligned box around the turned quad: half sizes 1 and 0.5,
    // turned by 90 degrees about z, become 0.5 and 1. Bounds takes a full size, hence the doubling
    // below.
    for (int row = 0; row < 3; ++row)
        extents[row] = std::fabs(m(row, 0)) * local.extents.x + std::fabs(m(row, 1)) * local.extents.y +
                       std::fabs(m(row, 2)) * local.extents.z;
    return Bounds(m.MultiplyPoint3x4(local.center), extents * 2.0f);
}

}  // namespace engine
