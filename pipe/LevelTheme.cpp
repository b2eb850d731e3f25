/*
 * Draws colour sets at random and writes them into shader properties: the first for the pipe
 * material and the fill bar, the next for the obstacles, the last for the sky. The materials are
 * loaded from paths in the component's data, and the drawing happens once, in Awake.
 */
#include "pipe/LevelTheme.h"

#include "engine/core/JsonMath.h"
#include "engine/math/Random.h"
#include "engine/render/Material.h"
#include "engine/runtime/Debug.h"
#include "engine/scene/JsonRef.h"

namespace PipeGame {

ENGINE_IMPLEMENT_TYPE(LevelTheme)

void from_json(const nlohmann::json& j, ColorSet& c) {
    // A key left out keeps the colour already in c, which is white for a fresh set.
    if (j.contains("mainColor")) c.mainColor = j["mainColor"].get<engine::Color>();
    if (j.contains("lightColor")) c.lightColor = j["lightColor"].get<engine::Color>();
}

namespace {
// Anything but a string gives null, which UpdateColors and UpdateSky pass over.
std::shared_ptr<engine::Material> MaterialField(const nlohmann::json& j) {
    return j.is_string() ? engine::Material::Load(j.get<std::string>()) : nullptr;
}
}  // namespace

void LevelTheme::Reflect(engine::TypeBuilder<LevelTheme>& b) {
    b.Field("fill", &LevelTheme::fill);
    b.Field("background", &LevelTheme::background,
            [](LevelTheme& t, const nlohmann::json& j) { t.background = MaterialField(j); });
    b.Field("pipe", &LevelTheme::pipe, [](LevelTheme& t, const nlohmann::json& j) { t.pipe = MaterialField(j); });
    b.Field("obstacles", &LevelTheme::obstacles,
            [](LevelTheme& t, const nlohmann::json& j) { t.obstacles = MaterialField(j); });
    b.Field("listOfColors", &LevelTheme::listOfColors);
}

void LevelTheme::UpdateColors(const ColorSet& colorSet, engine::Material* material) {
    if (!material) return;
    material->SetColor("_ColorLow", colorSet.mainColor);
    material->SetColor("_ColorHigh", colorSet.mainColor);
    material->SetColor("_ColorX", colorSet.lightColor);
    material->SetColor("_ColorY", colorSet.lightColor);
}

void LevelTheme::UpdateSky(const ColorSet& colorSet, engine::Material* material) {
    if (!material) return;
    material->SetColor("_Color1", colorSet.lightColor);
    material->SetColor("_Color2", colorSet.mainColor);
}

void LevelTheme::Awake() {
    // Drawing removes entries from this copy, so no entry is used twice and listOfColors stays
    // whole. With too few sets the error is logged and colouring goes on until they run out: two
    // sets colour the blocks and the obstacles and leave the sky as it was.
    std::vector<ColorSet> left = listOfColors;
    if (left.size() < 3)
        engine::Debug::LogError("[LevelTheme] needs three colour sets, has " + std::to_string(left.size()));
    auto draw = [&left](ColorSet& out) {
        if (left.empty()) return false;
        const int i = engine::Random::RangeInt(0, static_cast<int>(left.size()));
        out = left[static_cast<size_t>(i)];
        left.erase(left.begin() + i);
        return true;
    };
    ColorSet set;
    if (!draw(set)) return;
    UpdateColors(set, pipe.get());
    if (engine::Image* image = fill.Get()) image->color = set.mainColor;
    if (!draw(set)) return;
    UpdateColors(set, obstacles.get());
    if (!draw(set)) return;
    UpdateSky(set, background.get());
}

}  // namespace PipeGame
