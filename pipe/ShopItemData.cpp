/*
 * Reads a skin's data and keeps its unlocked state in the preferences, not in the asset, under a
 * key built from the skin's name.
 */
#include "pipe/ShopItemData.h"

#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/Graphic.h"

namespace PipeGame {

ENGINE_IMPLEMENT_TYPE(ShopItemData)

void ShopItemData::Reflect(engine::TypeBuilder<ShopItemData>& b) {
    b.Field("price", &ShopItemData::price);
    b.Field("icon", &ShopItemData::icon, [](ShopItemData& d, const nlohmann::json& j) {
        d.icon = engine::Image::SpriteFromJson(j, "ShopItemData '" + d.GetName() + "'");
    });
    b.Field("isPreunlocked", &ShopItemData::isPreunlocked);
    b.Field("pipePrefab", &ShopItemData::pipePrefab);
}

bool ShopItemData::IsUnlocked() const {
    // A skin named Gold uses the key Gold_unlocked, and a key never written reads as locked.
    // Renaming a skin therefore loses its stored unlock.
    return isPreunlocked || engine::PlayerPrefs::GetInt(GetName() + "_unlocked", 0) == 1;
}

void ShopItemData::SetUnlocked(bool unlocked) {
    engine::PlayerPrefs::SetInt(GetName() + "_unlocked", unlocked ? 1 : 0);
    engine::PlayerPrefs::Save();
}

}  // namespace PipeGame
