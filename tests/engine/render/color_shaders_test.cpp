// The colour-property shaders: blends of material colours only.
#include <gtest/gtest.h>

#include "engine/render/ColorShaders.h"
#include "engine/render/Material.h"
#include "engine/render/Shader.h"
#include "fixtures/EngineTest.h"

namespace {

using namespace engine;

class ColorShadersTest : public EngineTest {};

// Runs the fragment stage for a single uv without drawing anything; the other inputs keep their
// defaults.
Color At(const Material& m, float u, float v) {
    FragmentInput in;
    in.uv = Vector2(u, v);
    return m.GetShader()->Shade(in, m);
}

TEST_F(ColorShadersTest, TheGradientRunsFromLowToHighWithTheLightAcrossItsMiddle) {
    Material m(Shader::Find(kGradientShader));
    // Checked before any colour is set, so the names must come from the shader itself.
    for (const char* p : {"_ColorLow", "_ColorHigh", "_ColorX", "_ColorY"}) EXPECT_TRUE(m.HasProperty(p)) << p;
    m.SetColor("_ColorLow", Color::Red());
    m.SetColor("_ColorHigh", Color::Blue());
    m.SetColor("_ColorX", Color::Green());
    m.SetColor("_ColorY", Color::White());
    // The side light has faded out at both ends, so the plain colours come back exactly.
    EXPECT_EQ(At(m, 0.3f, 0.0f), Color::Red());
    EXPECT_EQ(At(m, 0.3f, 1.0f), Color::Blue());
    // The base is (0.5, 0, 0.5) and the light covers 0.6 of it: red is 0.5 * 0.4 = 0.2 and green
    // is 0.6.
    const Color mid = At(m, 0.0f, 0.5f);  // half red, half blue, lit green
    EXPECT_NEAR(mid.g, 0.6f, 1e-5f);
    EXPECT_NEAR(mid.r, 0.2f, 1e-5f);
    EXPECT_GT(At(m, 1.0f, 0.5f).r, mid.r);  // lit white on the right
}

TEST_F(ColorShadersTest, TheSkyRunsFromColorOneAtTheBottomToColorTwoAtTheTop) {
    Material m(Shader::Find(kSkyShader));
    m.SetColor("_Color1", Color::White());
    m.SetColor("_Color2", Color::Black());
    EXPECT_EQ(At(m, 0.5f, 0.0f), Color::White());
    EXPECT_EQ(At(m, 0.5f, 1.0f), Color::Black());
    EXPECT_NEAR(At(m, 0.5f, 0.5f).r, 0.5f, 1e-5f);
}

}  // namespace
