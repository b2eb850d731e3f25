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
// A float default travels in the vector's x, which is where Material::AddDefaults reads it back.
ShaderProperty FloatProp(const char* name, float v) { return {name, ShaderPropertyType::Float, Vector4(v, 0, 0, 0)}; }

// Each block registers its shader only when the name is still free, so a program registered
// earlier under the same name stays in place and a repeated call has no effect.
void RegisterEffectShaders() {
    if (!Shader::Exists("NVShader/Scratch")) {
        // The ribbon: its vertex colours, alpha-blended over the picture.
        ShaderProgram p;
        p.fragment = [](const FragmentInput& in, const Material&) { return in.color; };
        p.blend = BlendMode::AlphaBlend;
        // With depth test and depth write both off, the ribbon is meant to lie over the picture
        // whatever its distance, without leaving a depth that hides later drawing.
        p.zWrite = false;
        p.zTest = false;
        p.renderQueue = Shader::kQueueTransparent;
        Shader::Register("NVShader/Scratch", std::move(p));
    }
    if (!Shader::Exists("NVShader/Fluid Wave")) {
        // The ripple surface: its colour, a little lighter where "_Smooth" is high.
        ShaderProgram p;
        p.fragment = [](const FragmentInput& in, const Material& m) {
            const Color base = m.GetColor() * in.color;
            // The clamp keeps the factor between 1 and 1.2; the default "_Smooth" of 5 gives 1 +
            // 0.02 * 5 = 1.1. Only red, green and blue are scaled, so opacity does not depend on
            // "_Smooth".
            const float light = 1.0f + 0.02f * Mathf::Clamp(m.GetFloat("_Smooth"), 0.0f, 10.0f);
            return Color(Mathf::Clamp01(base.r * light), Mathf::Clamp01(base.g * light), Mathf::Clamp01(base.b * light),
                         base.a);
        };
        p.blend = BlendMode::AlphaBlend;
        p.zWrite = false;
        p.renderQueue = Shader::kQueueTransparent;
        p.properties = {ColorProp(Material::kColor, Color(0.1f, 0.8f, 1.0f, 0.9f)), FloatProp("_Smooth", 5.0f)};
        Shader::Register("NVShader/Fluid Wave", std::move(p));
    }
    if (!Shader::Exists("NVShader/Water")) {
        // The wave water: what lies under the surface ("_RefractionTex", the
        // picture of the scene without water, read at the pixel's screen place)
        // shifted by a travelling wave from the wave properties, tinted by "_Color".
        ShaderProgram p;
        p.fragment = [](const FragmentInput& in, const Material& m) {
            const Vector4 dir = m.GetVector("_GDirectionAB");
            const float amplitude = m.GetVector("_GAmplitude").x;
            const float frequency = m.GetVector("_GFrequency").x;
            const float speed = m.GetVector("_GSpeed").x;
            const Vector3& w = in.worldPosition;
            // Only world x and z enter, so the phase is the same at every height. With the default
            // properties a point at z = 10 has phase 0.1 * 10 * 1 * 10 + 1 = 11.
            const float phase = (dir.x * w.x + dir.y * w.z) * frequency * 10.0f + speed;
            // The shift is a fraction of the texture, not pixels: the default amplitude of 2 moves
            // the lookup by at most 0.004, or 4 pixels in a texture 1000 wide.
            const float shift = Mathf::Sin(phase) * 0.002f * amplitude;
            // This plain blue stands in for the scene as long as the material has no refraction
            // texture.
            Color under(0.2f, 0.4f, 0.6f, 1.0f);
            if (const Texture* refr = m.GetTexture("_RefractionTex")) {
                // A pixel position divided by the texture's own size gives the matching place only
                // when the texture is as large as the render target. With a texture of half that
                // size, uv would run up to 2.
                const Vector2 uv(in.screenPosition.x / static_cast<float>(refr->GetWidth()) + shift,
                                 in.screenPosition.y / static_cast<float>(refr->GetHeight()) + shift);
                under = m.SampleTexture("_RefractionTex", uv);
            }
            const Color tint = m.GetColor();
            // The opacity comes from the tint alone; the alpha sampled from the refraction picture
            // is dropped.
            return Color(under.r * tint.r, under.g * tint.g, under.b * tint.b, tint.a);
        };
        p.blend = BlendMode::AlphaBlend;
        p.zWrite = false;
        p.renderQueue = Shader::kQueueTransparent;
        p.properties = {ColorProp(Material::kColor, Color(0.7f, 0.85f, 1.0f, 0.85f)),
                        TextureProp("_RefractionTex"),
                        VectorProp("_GDirectionAB", Vector4(0, 0.1f, 0, 0)),
                        VectorProp("_GDirectionCD", Vector4()),
                        VectorProp("_GAmplitude", Vector4(2, 0, 0, 0)),
                        VectorProp("_GFrequency", Vector4(1, 0, 0, 0)),
                        VectorProp("_GSteepness", Vector4(10, 0, 0, 0)),
                        VectorProp("_GSpeed", Vector4(1, 0, 0, 0))};
        Shader::Register("NVShader/Water", std::move(p));
    }
}

}  // namespace

ENGINE_ON_LINK(EffectShaders) { RegisterEffectShaders(); }

}  // namespace engine
