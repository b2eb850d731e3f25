/*
 * Holds a process-wide table of shaders by name and works out pixel colours in C++. The first
 * lookup or registration fills the table with the built-in programs, each a fragment function with
 * its blend, depth and queue settings. Shade runs a shader's fragment function with a material to
 * get a colour, and BlendColor combines such a colour with the one already on the target. Programs
 * are replaced inside the existing shader and shaders are not removed, so pointers handed out keep
 * working.
 */
#include "engine/render/Shader.h"

#include "engine/math/Mathf.h"

#include <map>
#include <memory>

#include "engine/render/Material.h"
#include "engine/render/Texture.h"
#include "engine/runtime/Debug.h"

namespace engine {
namespace {
// The material's main texture times its colour; an unset texture reads white.
Color TexturedColor(const FragmentInput& in, const Material& m, bool tint, bool vertexColor) {
    Color c = m.SampleTexture(Material::kMainTex, in.uv);
    if (tint) c = c * m.GetColor();
    if (vertexColor) c = c * in.color;
    return c;
}

ShaderProperty ColorProperty(const char* name, const Color& c) {
    return {name, ShaderPropertyType::Color, Vector4(c.r, c.g, c.b, c.a)};
}
ShaderProperty TextureProperty(const char* name) { return {name, ShaderPropertyType::Texture, Vector4()}; }

struct Registry {
    std::map<std::string, std::unique_ptr<Shader>, std::less<>> shaders;
};

void AddBuiltIns(Registry& r) {
    auto add = [&r](const char* name, ShaderProgram p) {
        r.shaders[name] = std::make_unique<Shader>(name, std::move(p));
    };
    {
        ShaderProgram p;
        p.fragment = [](const FragmentInput& in, const Material& m) { return TexturedColor(in, m, false, false); };
        p.properties = {TextureProperty(Material::kMainTex)};
        add("Unlit/Texture", std::move(p));
    }
    {
        ShaderProgram p;
        p.fragment = [](const FragmentInput&, const Material& m) { return m.GetColor(); };
        p.properties = {ColorProperty(Material::kColor, Color::White())};
        add("Unlit/Color", std::move(p));
    }
    {
        ShaderProgram p;
        p.fragment = [](const FragmentInput& in, const Material& m) { return TexturedColor(in, m, false, false); };
        p.blend = BlendMode::AlphaBlend;
        // A see-through surface leaves the depth buffer alone, so something behind it that is
        // drawn later is not cut out. Its queue number is above the geometry one, 3000 against
        // 2000.
        p.zWrite = false;
        p.renderQueue = Shader::kQueueTransparent;
        p.properties = {TextureProperty(Material::kMainTex)};
        add("Unlit/Transparent", std::move(p));
    }
    {
        // A flat colour with alpha, optionally through a picture: the screen
        // fade's quad and the loading cover draw with it.
        ShaderProgram p;
        p.fragment = [](const FragmentInput& in, const Material& m) { return TexturedColor(in, m, true, true); };
        p.blend = BlendMode::AlphaBlend;
        p.zWrite = false;
        // Without the depth test this covers what is already drawn, however near that is.
        p.zTest = false;
        p.renderQueue = Shader::kQueueTransparent;
        p.properties = {ColorProperty(Material::kColor, Color::White()), TextureProperty(Material::kMainTex)};
        add("NVShader/Color", std::move(p));
    }
    {
        // Sprites: the picture times "_Color" and the vertex colour (the
        // sprite renderer's tint), blended over what is behind.
        ShaderProgram p;
        p.fragment = [](const FragmentInput& in, const Material& m) { return TexturedColor(in, m, true, true); };
        p.blend = BlendMode::AlphaBlend;
        p.zWrite = false;
        p.renderQueue = Shader::kQueueTransparent;
        p.properties = {ColorProperty(Material::kColor, Color::White()), TextureProperty(Material::kMainTex)};
        add("Sprites/Default", std::move(p));
    }
    {
        // A skin with a second layer (dirt, a wet look) shown over it: the
        // "_Water" picture covers "_MainTex" by "_Lerp" (0: the skin only, 1:
        // the layer only) times the layer's own alpha, so erased parts of
        // the layer show the skin. The skin's alpha is kept.
        ShaderProgram p;
        p.fragment = [](const FragmentInput& in, const Material& m) {
            const Color skin = m.SampleTexture(Material::kMainTex, in.uv);
            const Color layer = m.SampleTexture(Shader::kWaterTex, in.uv);
            // The clamp keeps a "_Lerp" outside 0 to 1 from overshooting, which LerpUnclamped
            // would let through. With "_Lerp" 0.5 and a layer alpha of 0.6, t is 0.3: 0.7 of the
            // skin plus 0.3 of the layer.
            const float t = Mathf::Clamp01(m.GetFloat(Shader::kLerp)) * layer.a;
            Color c = Color::LerpUnclamped(skin, layer, t);
            c.a = skin.a;
            return c;
        };
        p.properties = {TextureProperty(Material::kMainTex),
                        TextureProperty(Shader::kWaterTex),
                        {Shader::kLerp, ShaderPropertyType::Float, Vector4()}};
        add(Shader::kSkinWater, std::move(p));
    }
}

Registry& Shaders() {
    // A function-local static is set up once, on first use, even with several threads. Code that
    // runs during static initialization can therefore call Register and find the built-ins already
    // in place.
    static Registry* s_registry = [] {
        // Never destroyed: materials may refer to shaders until the very end.
        auto* r = new Registry();
        AddBuiltIns(*r);
        return r;
    }();
    return *s_registry;
}
}  // namespace

ENGINE_IMPLEMENT_TYPE_EMPTY(Shader)

Shader::Shader(std::string name, ShaderProgram program) : mProgram(std::move(program)) { SetName(std::move(name)); }

Shader* Shader::Find(const std::string& name) {
    Registry& r = Shaders();
    auto it = r.shaders.find(name);
    if (it == r.shaders.end()) {
        Debug::LogWarning("Shader.Find: no shader named '" + name + "'");
        return nullptr;
    }
    return it->second.get();
}

bool Shader::Exists(const std::string& name) { return Shaders().shaders.count(name) != 0; }

Shader* Shader::Register(const std::string& name, ShaderProgram program) {
    if (name.empty()) {
        Debug::LogError("Shader.Register: a shader needs a name");
        return nullptr;
    }
    Registry& r = Shaders();
    auto it = r.shaders.find(name);
    if (it != r.shaders.end()) {
        // Swapping the program inside the existing object keeps the Shader pointers held by
        // materials valid. A built-in can be replaced by name in the same way.
        it->second->mProgram = std::move(program);
        return it->second.get();
    }
    auto shader = std::make_unique<Shader>(name, std::move(program));
    Shader* raw = shader.get();
    r.shaders.emplace(name, std::move(shader));
    return raw;
}

// With duplicate names the first property wins. The pointer leads into mProgram, so registering
// this shader's name again invalidates it.
const ShaderProperty* Shader::FindProperty(std::string_view name) const {
    for (const ShaderProperty& p : mProgram.properties)
        if (p.name == name) return &p;
    return nullptr;
}

Color Shader::Shade(const FragmentInput& in, const Material& material) const {
    if (mProgram.fragment) return mProgram.fragment(in, material);
    // Without a fragment function the vertex colour is ignored: the last argument is false.
    return TexturedColor(in, material, true, false);
}

Color BlendColor(BlendMode mode, const Color& src, const Color& dst) {
    switch (mode) {
        case BlendMode::AlphaBlend: {
            // A source alpha of 0.25 over an opaque target takes a quarter of the source and three
            // quarters of the target, and the resulting alpha is 0.25 + 1 * 0.75 = 1.
            const float a = Mathf::Clamp01(src.a);
            return {src.r * a + dst.r * (1.0f - a), src.g * a + dst.g * (1.0f - a), src.b * a + dst.b * (1.0f - a),
                    a + dst.a * (1.0f - a)};
        }
        case BlendMode::Additive: {
            const float a = Mathf::Clamp01(src.a);
            // Colour channels may pass 1 here, for example 0.8 + 1.0 * 0.5 = 1.3; alpha alone is
            // clamped.
            return {dst.r + src.r * a, dst.g + src.g * a, dst.b + src.b * a, Mathf::Clamp01(dst.a + a)};
        }
        case BlendMode::Multiply: return src * dst;
        // A mode value outside the enum is treated as Opaque and overwrites the target, alpha
        // included.
        case BlendMode::Opaque:
        default: return src;
    }
}

}  // namespace engine
