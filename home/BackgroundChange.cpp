/*
 * Switches the main texture of one material between four textures chosen by number. Reflect
 * registers setters that turn resource paths from the scene data into loaded textures and a loaded
 * material, and Change later only picks among them, so it loads nothing itself.
 */
#include "home/BackgroundChange.h"

#include <string>

#include "engine/render/Texture2D.h"
#include "engine/runtime/Debug.h"

namespace NORVA {

ENGINE_IMPLEMENT_TYPE(BackgroundChange)

namespace {
// Textures and the material are given in the scene data by resource path.
std::shared_ptr<engine::Texture> TextureFromField(const nlohmann::json& j) {
    // A value that is not a string gives null, which leaves the field empty rather than failing
    // the load.
    if (!j.is_string()) return nullptr;
    return engine::Texture2D::Load(j.get<std::string>());
}
}  // namespace

void BackgroundChange::Reflect(engine::TypeBuilder<BackgroundChange>& b) {
    b.Method("Change", &BackgroundChange::Change);
    // The scene data holds a path rather than a texture, so each of these fields needs its own
    // setter.
    b.Field("bg", &BackgroundChange::bg,
            [](BackgroundChange& c, const nlohmann::json& j) { c.bg = TextureFromField(j); });
    b.Field("bg1", &BackgroundChange::bg1,
            [](BackgroundChange& c, const nlohmann::json& j) { c.bg1 = TextureFromField(j); });
    b.Field("bg2", &BackgroundChange::bg2,
            [](BackgroundChange& c, const nlohmann::json& j) { c.bg2 = TextureFromField(j); });
    b.Field("bg3", &BackgroundChange::bg3,
            [](BackgroundChange& c, const nlohmann::json& j) { c.bg3 = TextureFromField(j); });
    b.Field("background", &BackgroundChange::background, [](BackgroundChange& c, const nlohmann::json& j) {
        c.background = j.is_string() ? engine::Material::Load(j.get<std::string>()) : nullptr;
    });
}

void BackgroundChange::Change(int i) {
    std::shared_ptr<engine::Texture> pick;
    switch (i) {
        case 1: pick = bg; break;
        case 2: pick = bg1; break;
        case 3: pick = bg2; break;
        case 4: pick = bg3; break;
        // Numbers start at 1, so 1 picks bg and 4 picks bg3; 0 or 5 leaves the material as it is,
        // without a warning.
        default: return;
    }
    if (!background) {
        engine::Debug::LogWarning("BackgroundChange on '" + GetGameObject()->GetName() + "' has no material");
        return;
    }
    background->SetTexture("_MainTex", engine::AssetRef<engine::Texture>(pick));
}

}  // namespace NORVA
