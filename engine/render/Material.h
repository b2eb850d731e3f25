#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Object.h"
#include "engine/core/TypeInfo.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector4.h"
#include "engine/render/AssetRef.h"
#include "engine/render/Texture.h"

namespace engine {

class Shader;

// A shader plus the values it draws with: colours, vectors, floats and
// textures by property name. Colours and vectors share one store (a colour
// read as a vector gives r, g, b, a). A new material starts with its shader's
// declared defaults. Copying gives a new material with the same shader and
// values (textures are shared, not copied). Materials are assets: usually
// held by std::shared_ptr (see AssetRef).
//
// Material files are JSON below data/resources:
//   {"material": {"shader": "Unlit/Transparent", "renderQueue": 3000,
//                 "color": [r, g, b, a], "colors": {"_TintColor": [...]},
//                 "vectors": {"_Wave": [x, y, z, w]}, "floats": {"_Smooth": 0.5},
//                 "textures": {"_MainTex": "UI/Textures/Logo"
//                              or {"path": ..., "offset": [x, y], "scale": [x, y]}}}}
class Material final : public Object, public std::enable_shared_from_this<Material> {
    ENGINE_TYPE(Material, Object)
public:
    static constexpr const char* kColor = "_Color";
    static constexpr const char* kMainTex = "_MainTex";

    // A null shader is allowed; such a material draws nothing.
    explicit Material(Shader* shader = nullptr);
    Material(const Material& other);

    Shader* GetShader() const { return mShader; }
    // Adds the new shader's defaults for properties this material lacks.
    void SetShader(Shader* shader);

    // Whether the shader declares the property or a value was set on it.
    bool HasProperty(std::string_view name) const;

    // "_Color"; a missing colour reads as transparent black.
    Color GetColor() const { return GetColor(kColor); }
    void SetColor(const Color& c) { SetColor(kColor, c); }
    Color GetColor(std::string_view name) const;
    void SetColor(std::string_view name, const Color& c);
    Vector4 GetVector(std::string_view name) const;
    void SetVector(std::string_view name, const Vector4& v);
    // A missing float reads 0.
    float GetFloat(std::string_view name) const;
    void SetFloat(std::string_view name, float value);
    int GetInt(std::string_view name) const;
    void SetInt(std::string_view name, int value) { SetFloat(name, static_cast<float>(value)); }

    // "_MainTex".
    Texture* GetMainTexture() const { return GetTexture(kMainTex); }
    void SetMainTexture(AssetRef<Texture> texture) { SetTexture(kMainTex, std::move(texture)); }
    Texture* GetTexture(std::string_view name) const;
    // Null clears the texture (the property stays).
    void SetTexture(std::string_view name, AssetRef<Texture> texture);
    Vector2 GetTextureOffset(std::string_view name) const;
    void SetTextureOffset(std::string_view name, const Vector2& offset);
    Vector2 GetTextureScale(std::string_view name) const;
    void SetTextureScale(std::string_view name, const Vector2& scale);
    Vector2 GetMainTextureOffset() const { return GetTextureOffset(kMainTex); }
    void SetMainTextureOffset(const Vector2& o) { SetTextureOffset(kMainTex, o); }
    Vector2 GetMainTextureScale() const { return GetTextureScale(kMainTex); }
    void SetMainTextureScale(const Vector2& s) { SetTextureScale(kMainTex, s); }
    // The texture's colour at uv (after its offset and scale); white when unset.
    Color SampleTexture(std::string_view name, const Vector2& uv) const;

    // The shader's queue unless set (-1 resets to the shader's).
    int GetRenderQueue() const;
    void SetRenderQueue(int queue) { mRenderQueue = queue; }

    // Takes every value of `other` (keeps this material's shader).
    void CopyPropertiesFromMaterial(const Material& other);

    // Builds a material from its JSON form (see above); `source` names it in
    // warnings. Unknown shaders give a material without shader (warned).
    static std::shared_ptr<Material> FromJson(const nlohmann::json& j, const std::string& source);
    // A material file by resource path; the same object while still in use.
    // Missing, unsafe or malformed: an error in the log and null.
    static std::shared_ptr<Material> Load(const std::string& resourcePath);

private:
    struct VectorValue {
        std::string name;
        Vector4 value;
    };
    struct FloatValue {
        std::string name;
        float value;
    };
    struct TextureValue {
        std::string name;
        AssetRef<Texture> texture;
        Vector2 offset{0.0f, 0.0f};
        Vector2 scale{1.0f, 1.0f};
    };
    template <typename V>
    static auto FindIn(V& list, std::string_view name) -> decltype(&*list.begin()) {
        for (auto& e : list)
            if (e.name == name) return &e;
        return nullptr;
    }
    TextureValue& TextureSlot(std::string_view name);
    void AddDefaults();

    Shader* mShader = nullptr;
    int mRenderQueue = -1;
    std::vector<VectorValue> mVectors;
    std::vector<FloatValue> mFloats;
    std::vector<TextureValue> mTextures;
};

}  // namespace engine
