/*
 * Registers the shaders used for painting on textures, each as a fragment function with its draw
 * state and default properties. The two canvas shaders share CanvasColor and differ only in
 * blending, depth writing and queue.
 */
#include "engine/render/PaintShaders.h"

#include "engine/math/Mathf.h"
#include "engine/render/Material.h"
#include "engine/render/Shader.h"
#include "engine/core/TypeInfo.h"

namespace engine {
namespace {

ShaderProperty ColorProp(const char* name, const Color& c) {
    return {name, ShaderPropertyType::Color, Vector4(c.r, c.g, c.b, c.a)};
}
ShaderProperty TextureProp(const char* name) { return {name, ShaderPropertyType::Texture, Vector4()}; }
// The number travels in x, the other components being unused for a float.
ShaderProperty FloatProp(const char* name, float v) { return {name, ShaderPropertyType::Float, Vector4(v, 0, 0, 0)}; }

Color CanvasColor(const FragmentInput& in, const Material& m) {
    const Color base = m.SampleTexture("_MainTex", in.uv);
    // The property defaults to 0, so a material shows only its main texture until this is set
    // above 0.
    if (m.GetFloat("_BeginDraw") <= 0.0f) return base;
    const Color draw = m.SampleTexture("_DrawTex", in.uv);
    // The target texture replaces only the colour; the drawn texture's alpha still decides how
    // much of it shows.
    const Color over = m.GetFloat("_IsBlendToTarget") > 0.0f ? m.SampleTexture("_TargetTex", in.uv) : draw;
    const float a = Mathf::Clamp01(draw.a);
    // With a = 0.25, a red of 0.2 under 1.0 gives 0.2 + 0.8 * 0.25 = 0.4, and a base alpha of 0.8
    // gives 0.25 + 0.8 * 0.75 = 0.85.
    return {base.r + (over.r - base.r) * a, base.g + (over.g - base.g) * a, base.b + (over.b - base.b) * a,
            a + base.a * (1.0f - a)};
}

ShaderProgram CanvasProgram(BlendMode blend) {
    ShaderProgram p;
    p.fragment = CanvasColor;
    p.blend = blend;
    // Only the opaque form writes depth; the blended one goes into the transparent queue and
    // leaves depth alone.
    p.zWrite = blend == BlendMode::Opaque;
    p.renderQueue = blend == BlendMode::Opaque ? Shader::kQueueGeometry : Shader::kQueueTransparent;
    p.properties = {TextureProp("_MainTex"), TextureProp("_TargetTex"), TextureProp("_DrawTex"),
                    FloatProp("_BeginDraw", 0.0f), FloatProp("_IsBlendToTarget", 0.0f)};
    return p;
}

}  // namespace

// Each name is tested first, so a repeated call changes nothing and a shader already registered
// under one of these names is kept.
void RegisterPaintShaders() {
    if (!Shader::Exists("NVShader/Draw Texture")) {
        ShaderProgram p;
        p.fragment = [](const FragmentInput& in, const Material& m) {
            return m.SampleTexture(Material::kMainTex, in.uv) * m.GetColor();
        };
        p.blend = BlendMode::AlphaBlend;
        p.zWrite = false;
        p.zTest = false;
        p.renderQueue = Shader::kQueueTransparent;
        p.properties = {ColorProp(Material::kColor, Color::White()), TextureProp(Material::kMainTex)};
        Shader::Register("NVShader/Draw Texture", std::move(p));
    }
    if (!Shader::Exists("NVShader/CoverDest")) {
        ShaderProgram p;
        p.fragment = [](const FragmentInput&, const Material& m) { return m.GetColor(); };
        // Allowed because the fragment ignores its input and gives one colour for the whole draw.
        // A fragment that reads uv must not set this.
        p.uniformFragment = true;
        p.blend = BlendMode::Opaque;
        p.zTest = false;
        p.properties = {ColorProp(Material::kColor, Color::White()), TextureProp(Material::kMainTex)};
        Shader::Register("NVShader/CoverDest", std::move(p));
    }
    if (!Shader::Exists("Custom/CanvasCleanEffect"))
        Shader::Register("Custom/CanvasCleanEffect", CanvasProgram(BlendMode::AlphaBlend));
    if (!Shader::Exists("Custom/CanvasCleanEffectSave"))
        Shader::Register("Custom/CanvasCleanEffectSave", CanvasProgram(BlendMode::Opaque));
}

ENGINE_ON_LINK(PaintShaders) { RegisterPaintShaders(); }

}  // namespace engine
