// Stand-in shaders of the effect components: the swipe trail's vertex-coloured
// ribbon, the ripple surface and the wave water.
#include "engine/core/TypeInfo.h"
#include "engine/math/Mathf.h"
#include "engine/render/Material.h"
#include "engine/render/Shader.h"

namespace engine {
namespace {

ShaderProperty ColorProp(const char* name, const Color& c) {
    return {name, ShaderPropertyType::Color, Vector4(c.r, c.g, c.b, c.a)};
}
ShaderProperty TextureProp(const char* name) { return {name, ShaderPropertyType::Texture, Vector4()}; }
ShaderProperty VectorProp(const char* name, const Vector4& v) { return {name, ShaderPropertyType::Vector, v}; }
ShaderProperty FloatProp(const char* name, float v) { return {name, ShaderPropertyType::Float, Vector4(v, 0, 0, 0)}; }

void RegisterEffectShaders() {
    if (!Shader::Exists("NVShader/Scratch")) {
        // The ribbon: its vertex colours, alpha-blended over the picture.
        ShaderProgram p;
        p.fragment = [](const FragmentInput& in, const Material&) { return in.color; };
        p.blend = BlendMode::AlphaBlend;
        p.zWrite = false;
        p.zTest = false;
        p.renderQueue = Shader::kQueueTransparent;
        Shader::Register("NVShader/Scratch", std::move(p));
    }
    if (!Shader::Exists("NVShader/Fluid Wave")) {
        // The ripple surface: its texture lit by the wave normals in the
        // vertex colours (r, g, b = normal * 0.5 + 0.5), tinted by "_Color".
        ShaderProgram p;
        p.fragment = [](const FragmentInput& in, const Material& m) {
            const Color base = m.SampleTexture(Material::kMainTex, in.uv) * m.GetColor();
            const float ny = Mathf::Clamp01(in.color.g * 2.0f - 1.0f);
            const float light = 0.75f + 0.25f * ny;
            return Color(base.r * light, base.g * light, base.b * light, base.a);
        };
        p.blend = BlendMode::AlphaBlend;
        p.zWrite = false;
        p.renderQueue = Shader::kQueueTransparent;
        p.properties = {ColorProp(Material::kColor, Color::White()), TextureProp(Material::kMainTex)};
        Shader::Register("NVShader/Fluid Wave", std::move(p));
    }
    if (!Shader::Exists("NVShader/Wave Water")) {
        // The wave water: the refraction picture ("_RefractionTex") seen through
        // the surface, moved by the wave properties, tinted by "_Color".
        ShaderProgram p;
        p.fragment = [](const FragmentInput& in, const Material& m) {
            const Vector4 wave = m.GetVector("_WaveSpeed");
            const float scale = m.GetFloat("_WaveScale");
            const float t = m.GetFloat("_WaveTime");
            Vector2 uv = in.uv;
            uv.x += Mathf::Sin((in.uv.y * 6.2831853f + t * wave.x) * (1.0f + scale)) * 0.01f;
            uv.y += Mathf::Sin((in.uv.x * 6.2831853f + t * wave.z) * (1.0f + scale)) * 0.01f;
            const Color refr = m.HasProperty("_RefractionTex") && m.GetTexture("_RefractionTex")
                                   ? m.SampleTexture("_RefractionTex", uv)
                                   : Color(0.2f, 0.4f, 0.6f, 1.0f);
            const Color tint = m.GetColor();
            return Color(refr.r * tint.r, refr.g * tint.g, refr.b * tint.b, tint.a);
        };
        p.blend = BlendMode::AlphaBlend;
        p.zWrite = false;
        p.renderQueue = Shader::kQueueTransparent;
        p.properties = {ColorProp(Material::kColor, Color(0.8f, 0.9f, 1.0f, 1.0f)), TextureProp("_RefractionTex"),
                        VectorProp("_WaveSpeed", Vector4(19, 9, -16, -7)), FloatProp("_WaveScale", 0.063f),
                        FloatProp("_WaveTime", 0.0f)};
        Shader::Register("NVShader/Wave Water", std::move(p));
    }
}

}  // namespace

ENGINE_ON_LINK(EffectShaders) { RegisterEffectShaders(); }

}  // namespace engine
