/*
 * Both fragment functions compute a pixel's colour from its uv and the material's colours alone.
 * RegisterColorShaders wraps each in a ShaderProgram and registers it through the link hook at the
 * end. A name that already exists is left as it is, so calling the function again changes nothing.
 */
#include "engine/render/ColorShaders.h"

#include "engine/math/Mathf.h"
#include "engine/render/Material.h"
#include "engine/render/Shader.h"

namespace engine {
namespace {

ShaderProperty ColorProp(const char* name, const Color& c) {
    return {name, ShaderPropertyType::Color, Vector4(c.r, c.g, c.b, c.a)};
}

Color Mix(const Color& a, const Color& b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

Color GradientColor(const FragmentInput& in, const Material& m) {
    const float v = Mathf::Clamp01(in.uv.y);
    const float u = Mathf::Clamp01(in.uv.x);
    const Color base = Mix(m.GetColor("_ColorLow"), m.GetColor("_ColorHigh"), v);
    const Color light = Mix(m.GetColor("_ColorX"), m.GetColor("_ColorY"), u);
    // The light band is strongest across the middle of the face.
    const float band = 1.0f - Mathf::Clamp01(std::fabs(v - 0.5f) * 2.0f);
    // The weight of the light falls from 0.6 at v = 0.5 to 0 at both edges: v = 0.25 gives band
    // 0.5, so 30% light over 70% base.
    return Mix(base, light, 0.6f * band);
}

Color SkyColor(const FragmentInput& in, const Material& m) {
    return Mix(m.GetColor("_Color1"), m.GetColor("_Color2"), Mathf::Clamp01(in.uv.y));
}

}  // namespace

void RegisterColorShaders() {
    if (!Shader::Exists(kGradientShader)) {
        ShaderProgram p;
        p.fragment = GradientColor;
        // Materials copy these defaults when the shader is set; a name missing both here and in
        // the material would read as clear.
        p.properties = {ColorProp("_ColorLow", Color::Gray()), ColorProp("_ColorHigh", Color::White()),
                        ColorProp("_ColorX", Color::White()), ColorProp("_ColorY", Color::Gray())};
        Shader::Register(kGradientShader, std::move(p));
    }
    if (!Shader::Exists(kSkyShader)) {
        ShaderProgram p;
        p.fragment = SkyColor;
        p.renderQueue = Shader::kQueueBackground;
        p.properties = {ColorProp("_Color1", Color::White()), ColorProp("_Color2", Color::Gray())};
        Shader::Register(kSkyShader, std::move(p));
    }
}

ENGINE_ON_LINK(ColorShaders) { RegisterColorShaders(); }

}  // namespace engine
