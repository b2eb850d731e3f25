#pragma once
#include <memory>
#include <string>

#include "engine/render/Sprite.h"
#include "engine/scene/DataAsset.h"

namespace PipeGame {

// A skin of the props: a data asset under "Skins", named by its file.
class ShopItemData : public engine::DataAsset {
    ENGINE_TYPE(ShopItemData, engine::DataAsset)
public:
    int price = 0;
    std::shared_ptr<engine::Sprite> icon;
    bool isPreunlocked = false;
    std::string pipePrefab;  // template path of the prop

    int Price() const { return price; }
    const std::shared_ptr<engine::Sprite>& Icon() const { return icon; }
    const std::string& PipePrefab() const { return pipePrefab; }
    // Pre-unlocked, or the preference name + "_unlocked" is 1.
    bool IsUnlocked() const;
    // Stores the preference as 1 or 0 (saved at once).
    void SetUnlocked(bool unlocked);
};

}  // namespace PipeGame
