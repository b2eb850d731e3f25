#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/TypeInfo.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"

namespace engine {

class Material;

// What a fragment function is given for one pixel of a triangle.
struct FragmentInput {
    Vector2 uv;
    Color color = Color::White();  // interpolated vertex colour (white when the mesh has none)
    Vector3 worldPosition;
    Vector2 screenPosition;  // pixel centre on the target
    float depth = 0.0f;      // view depth
};

using FragmentFunction = std::function<Color(const FragmentInput&, const Material&)>;

// How a fragment's colour is combined with what the target holds.
enum class BlendMode {
    Opaque,      // replaces the target
    AlphaBlend,  // src * a + dst * (1 - a); the target's alpha becomes a + dst.a * (1 - a)
    Additive,    // src * a + dst
    Multiply,    // src * dst
};

// A fragment's colour combined with what the target holds, by blend mode.
Color BlendColor(BlendMode mode, const Color& src, const Color& dst);

enum class ShaderPropertyType { Color, Float, Vector, Texture };

// A property a shader reads, with the value new materials start with
// (colours and vectors as x, y, z, w = r, g, b, a; floats in x; textures
// have none: an unset texture samples as white).
struct ShaderProperty {
    std::string name;
    ShaderPropertyType type = ShaderPropertyType::Float;
    Vector4 defaultValue;
};

// A shader written in C++: a per-fragment function plus its fixed state.
struct ShaderProgram {
    FragmentFunction fragment;  // null: the material's "_MainTex" times its "_Color"
    // The fragment reads only the material, never the fragment's position or
    // texture coordinates, so a draw may shade once for all its pixels.
    bool uniformFragment = false;
    BlendMode blend = BlendMode::Opaque;
    bool zWrite = true;
    bool zTest = true;
    int renderQueue = 2000;
    std::vector<ShaderProperty> properties;
};

// Shaders by name. The built-ins are "Unlit/Texture", "Unlit/Color",
// "Unlit/Transparent", "NVShader/Color", "Sprites/Default" and
// "Custom/SkinWater" (a skin with a "_Water" layer over "_MainTex" by
// "_Lerp"); the game registers its own with Register. Shaders live for the whole process, so a Shader* stays valid.
class Shader final : public Object {
    ENGINE_TYPE(Shader, Object)
public:
    static constexpr int kQueueBackground = 1000;
    static constexpr int kQueueGeometry = 2000;
    static constexpr int kQueueAlphaTest = 2450;
    static constexpr int kQueueTransparent = 3000;
    static constexpr int kQueueOverlay = 4000;
    // The skin shader and its layer properties.
    static constexpr const char* kSkinWater = "Custom/SkinWater";
    static constexpr const char* kWaterTex = "_Water";
    static constexpr const char* kLerp = "_Lerp";

    // The shader of that name, or null with a warning.
    static Shader* Find(const std::string& name);
    // Whether a shader of that name exists (no warning).
    static bool Exists(const std::string& name);
    // Adds a shader, or replaces the program of the one with that name (its
    // materials then draw with the new program). An empty name is refused
    // with an error (null).
    static Shader* Register(const std::string& name, ShaderProgram program);

    const ShaderProgram& GetProgram() const { return mProgram; }
    int GetRenderQueue() const { return mProgram.renderQueue; }
    BlendMode GetBlendMode() const { return mProgram.blend; }
    const ShaderProperty* FindProperty(std::string_view name) const;
    bool HasProperty(std::string_view name) const { return FindProperty(name) != nullptr; }
    // The fragment's colour for one pixel.
    Color Shade(const FragmentInput& in, const Material& material) const;

    Shader(std::string name, ShaderProgram program);

private:
    ShaderProgram mProgram;
};

}  // namespace engine
