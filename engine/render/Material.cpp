/*
 * A material keeps its values in three lists searched by name: vectors, which also hold colours,
 * floats, and texture slots. Setters overwrite an entry or append one, getters fall back to a
 * neutral value, and AddDefaults fills gaps from the shader's properties. Load checks the path,
 * tries the cache of living materials, then reads the file and passes the document to FromJson,
 * which builds the material and lays the file's values over the shader's defaults.
 */
#include "engine/render/Material.h"

#include <cmath>
#include <unordered_map>

#include "engine/core/JsonMath.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture2D.h"
#include "engine/runtime/Debug.h"
#include "engine/scene/ResourcePath.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneLoader.h"

namespace engine {
namespace {
using nlohmann::json;

// Keyed by resolved file path. The weak pointers do not keep a material alive: once its last owner
// lets go, the next Load reads the file again.
std::unordered_map<std::string, std::weak_ptr<Material>>& LoadedMaterials() {
    static std::unordered_map<std::string, std::weak_ptr<Material>> s_loaded;
    return s_loaded;
}

Vector4 ToVector(const Color& c) { return {c.r, c.g, c.b, c.a}; }
Color ToColor(const Vector4& v) { return {v.x, v.y, v.z, v.w}; }

// A texture value of a material file: a resource path, or {"path", "offset", "scale"}.
void ReadTexture(Material& m, const std::string& name, const json& v, const std::string& source) {
    std::string path;
    if (v.is_string()) {
        path = v.get<std::string>();
    } else if (v.is_object()) {
        if (auto it = v.find("path"); it != v.end() && it->is_string()) path = it->get<std::string>();
        // A malformed offset or scale throws a JSON exception, which FromJson catches and answers
        // by giving up the whole material.
        if (auto it = v.find("offset"); it != v.end()) m.SetTextureOffset(name, it->get<Vector2>());
        if (auto it = v.find("scale"); it != v.end()) m.SetTextureScale(name, it->get<Vector2>());
    } else if (!v.is_null()) {
        Debug::LogWarning(source + ": texture '" + name + "' is neither a path nor an object; skipped");
        return;
    }
    // Null, an empty string and an object without a string path all end here. The slot exists but
    // holds no texture, so sampling it gives white; an offset or scale read above is kept.
    if (path.empty()) {
        m.SetTexture(name, nullptr);
        return;
    }
    m.SetTexture(name, Texture2D::Load(path));
}

// A missing section is normal and passes silently, while one of the wrong type is skipped with a
// warning. Exceptions from fn pass through to the caller.
template <typename Fn>
void ForEachEntry(const json& j, const char* key, const std::string& source, Fn fn) {
    auto it = j.find(key);
    if (it == j.end()) return;
    if (!it->is_object()) {
        Debug::LogWarning(source + ": '" + key + "' must be an object of property values; skipped");
        return;
    }
    for (auto e = it->begin(); e != it->end(); ++e) fn(e.key(), e.value());
}
}  // namespace

ENGINE_IMPLEMENT_TYPE_EMPTY(Material)

Material::Material(Shader* shader) : mShader(shader) {
    SetName(shader ? shader->GetName() : "Material");
    AddDefaults();
}

// The copy gets its own value lists, so changing it leaves the source alone. The shared_from_this
// base starts fresh because the copy belongs to a different owner than the source.
Material::Material(const Material& other)
    : Object(other),
      std::enable_shared_from_this<Material>(),
      mShader(other.mShader),
      mRenderQueue(other.mRenderQueue),
      mVectors(other.mVectors),
      mFloats(other.mFloats),
      mTextures(other.mTextures) {}

// Values set under the former shader stay, even those the new one does not declare; a property
// both shaders name keeps its current value instead of taking the new default.
void Material::SetShader(Shader* shader) {
    mShader = shader;
    AddDefaults();
}

// Only missing entries are added, so this can run again at any time without undoing a value that
// was set.
void Material::AddDefaults() {
    if (!mShader) return;
    for (const ShaderProperty& p : mShader->GetProgram().properties) {
        switch (p.type) {
            case ShaderPropertyType::Color:
            case ShaderPropertyType::Vector:
                if (!FindIn(mVectors, p.name)) mVectors.push_back({p.name, p.defaultValue});
                break;
            case ShaderPropertyType::Float:
                if (!FindIn(mFloats, p.name)) mFloats.push_back({p.name, p.defaultValue.x});
                break;
            case ShaderPropertyType::Texture: TextureSlot(p.name); break;
        }
    }
}

// True for a name the shader declares and also for one that was merely set on this material.
bool Material::HasProperty(std::string_view name) const {
    if (mShader && mShader->HasProperty(name)) return true;
    return FindIn(mVectors, name) || FindIn(mFloats, name) || FindIn(mTextures, name);
}

// Colours and vectors share one list, so a value stored with SetVector reads back here with x, y,
// z, w as r, g, b, a. An unknown name gives the clear colour.
Color Material::GetColor(std::string_view name) const {
    const VectorValue* v = FindIn(mVectors, name);
    return v ? ToColor(v->value) : Color::Clear();
}

void Material::SetColor(std::string_view name, const Color& c) { SetVector(name, ToVector(c)); }

Vector4 Material::GetVector(std::string_view name) const {
    const VectorValue* v = FindIn(mVectors, name);
    return v ? v->value : Vector4();
}

void Material::SetVector(std::string_view name, const Vector4& value) {
    if (VectorValue* v = FindIn(mVectors, name)) {
        v->value = value;
        return;
    }
    mVectors.push_back({std::string(name), value});
}

float Material::GetFloat(std::string_view name) const {
    const FloatValue* f = FindIn(mFloats, name);
    return f ? f->value : 0.0f;
}

void Material::SetFloat(std::string_view name, float value) {
    if (FloatValue* f = FindIn(mFloats, name)) {
        f->value = value;
        return;
    }
    mFloats.push_back({std::string(name), value});
}

int Material::GetInt(std::string_view name) const {
    const float f = GetFloat(name);
    // The check must come before the conversion: 2.0e9 lies just below the largest 32-bit int,
    // 2147483647, and a NaN has no integer value.
    if (!std::isfinite(f) || std::fabs(f) > 2.0e9f) return 0;
    // Rounds to nearest, halves away from zero: 2.5 becomes 3 and -2.5 becomes -3.
    return static_cast<int>(std::lround(f));
}

// Finds the slot or appends one with offset 0 and scale 1. The reference points into a vector, so
// use it at once: adding another slot may move the storage.
Material::TextureValue& Material::TextureSlot(std::string_view name) {
    if (TextureValue* t = FindIn(mTextures, name)) return *t;
    mTextures.push_back({std::string(name), {}, {0.0f, 0.0f}, {1.0f, 1.0f}});
    return mTextures.back();
}

Texture* Material::GetTexture(std::string_view name) const {
    const TextureValue* t = FindIn(mTextures, name);
    return t ? t->texture.Get() : nullptr;
}

void Material::SetTexture(std::string_view name, AssetRef<Texture> texture) {
    TextureSlot(name).texture = std::move(texture);
}

Vector2 Material::GetTextureOffset(std::string_view name) const {
    const TextureValue* t = FindIn(mTextures, name);
    return t ? t->offset : Vector2(0.0f, 0.0f);
}

void Material::SetTextureOffset(std::string_view name, const Vector2& offset) { TextureSlot(name).offset = offset; }

Vector2 Material::GetTextureScale(std::string_view name) const {
    const TextureValue* t = FindIn(mTextures, name);
    return t ? t->scale : Vector2(1.0f, 1.0f);
}

void Material::SetTextureScale(std::string_view name, const Vector2& scale) { TextureSlot(name).scale = scale; }

Color Material::SampleTexture(std::string_view name, const Vector2& uv) const {
    const TextureValue* t = FindIn(mTextures, name);
    const Texture* tex = t ? t->texture.Get() : nullptr;
    // White is neutral when the sample is multiplied by a tint, so a material without a texture
    // shows its plain colour.
    if (!tex) return Color::White();
    // Scale is applied before offset: u = 0.5 with scale 2 and offset 0.25 samples at 1.25.
    return tex->Sample(uv.x * t->scale.x + t->offset.x, uv.y * t->scale.y + t->offset.y);
}

int Material::GetRenderQueue() const {
    // A negative value means no override, so the shader's queue applies.
    if (mRenderQueue >= 0) return mRenderQueue;
    return mShader ? mShader->GetRenderQueue() : Shader::kQueueGeometry;
}

// The shader and name stay as they are; only values and the queue override are taken over.
// AddDefaults then supplies whatever this material's own shader needs and the other material
// lacked.
void Material::CopyPropertiesFromMaterial(const Material& other) {
    if (&other == this) return;
    mVectors = other.mVectors;
    mFloats = other.mFloats;
    mTextures = other.mTextures;
    mRenderQueue = other.mRenderQueue;
    AddDefaults();
}

std::shared_ptr<Material> Material::FromJson(const json& doc, const std::string& source) {
    const json* body = &doc;
    // Both forms are accepted: a document wrapping the body in "material", and the bare body
    // itself.
    if (auto it = doc.find("material"); doc.is_object() && it != doc.end()) body = &*it;
    if (!body->is_object()) {
        Debug::LogError(source + ": a material must be a JSON object");
        return nullptr;
    }
    const json& j = *body;
    // A shader entry that is absent or not a string only causes a warning; the material is then
    // built with a null shader and without defaults.
    Shader* shader = nullptr;
    if (auto it = j.find("shader"); it != j.end()) {
        if (it->is_string()) shader = Shader::Find(it->get<std::string>());
        else Debug::LogWarning(source + ": the material's shader must be a name");
    } else {
        Debug::LogWarning(source + ": the material names no shader");
    }
    // Construction brings in the shader's defaults first, so the values read below replace them.
    auto m = std::make_shared<Material>(shader);
    try {
        if (auto it = j.find("name"); it != j.end() && it->is_string()) m->SetName(it->get<std::string>());
        if (auto it = j.find("renderQueue"); it != j.end() && it->is_number_integer())
            m->SetRenderQueue(it->get<int>());
        if (auto it = j.find("color"); it != j.end()) m->SetColor(it->get<Color>());
        ForEachEntry(j, "colors", source, [&](const std::string& k, const json& v) { m->SetColor(k, v.get<Color>()); });
        ForEachEntry(j, "vectors", source,
                     [&](const std::string& k, const json& v) { m->SetVector(k, v.get<Vector4>()); });
        ForEachEntry(j, "floats", source, [&](const std::string& k, const json& v) {
            if (v.is_number()) m->SetFloat(k, v.get<float>());
            else Debug::LogWarning(source + ": float '" + k + "' is not a number; skipped");
        });
        ForEachEntry(j, "textures", source,
                     [&](const std::string& k, const json& v) { ReadTexture(*m, k, v, source); });
    } catch (const json::exception& e) {
        Debug::LogError(source + ": malformed material: " + e.what());
        return nullptr;
    }
    return m;
}

std::shared_ptr<Material> Material::Load(const std::string& resourcePath) {
    // The path is checked before it is resolved or any file is opened, so a refused path does not
    // reach the disk.
    if (const char* reason = UnsafeDataPathReason(resourcePath)) {
        Debug::LogError("Material.Load: refusing the path '" + ShownPath(resourcePath) + "': " + reason);
        return nullptr;
    }
    static const std::vector<std::string> kExtensions = {".json"};
    const std::filesystem::path file = Resources::ResolvePath(resourcePath, kExtensions);
    if (file.empty()) {
        Debug::LogError("Material.Load: no material at '" + resourcePath + "' (looked for " +
                        (Resources::Root() / resourcePath).string() + ".json)");
        return nullptr;
    }
    auto& loaded = LoadedMaterials();
    const std::string key = file.string();
    if (auto it = loaded.find(key); it != loaded.end()) {
        // Callers loading the same file share one instance, so a change made by one is seen by all
        // of them.
        if (auto alive = it->second.lock()) return alive;
        loaded.erase(it);
    }
    json doc;
    std::string error;
    if (!SceneLoader::ReadJsonFile(file, doc, error)) {
        Debug::LogError("Material.Load: cannot read '" + resourcePath + "': " + error);
        return nullptr;
    }
    // Stricter than FromJson: a file on disk must have the "material" wrapper, which the name
    // lookup further down relies on.
    if (!doc.is_object() || !doc.contains("material")) {
        Debug::LogError("Material.Load: '" + resourcePath + "' is not a material file (no \"material\" object)");
        return nullptr;
    }
    auto m = FromJson(doc, key);
    if (!m) return nullptr;
    // Without a name in the file the material is named after it: "Gold.json" gives "Gold",
    // replacing the shader name set by the constructor.
    if (!doc["material"].contains("name")) m->SetName(file.stem().string());
    // Expired entries are swept on each successful read, so the map does not grow with dead paths.
    // Taking the iterator erase returns keeps the loop valid. Failed loads are not stored, so a
    // later call tries the file again.
    for (auto e = loaded.begin(); e != loaded.end();) e = e->second.expired() ? loaded.erase(e) : std::next(e);
    loaded[key] = m;
    return m;
}

}  // namespace engine
