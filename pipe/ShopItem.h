#pragma once
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Script.h"
#include "engine/ui/Graphic.h"
#include "pipe/ShopItemData.h"

namespace PipeGame {

// A tile of the skin shop: shows a skin's price and icon, a locker while it
// is locked; a press buys a locked skin or selects an unlocked one.
class ShopItem : public engine::Script {
    ENGINE_TYPE(ShopItem, engine::Script)
public:
    engine::Ref<engine::Text> priceText;
    engine::Ref<engine::Image> iconImage;
    engine::Ref<engine::GameObject> locker;

    const std::shared_ptr<ShopItemData>& GetItem() const { return mItem; }
    void SetItem(std::shared_ptr<ShopItemData> item);

    void HandleButtonPress();
    void Buy();
    void Select();

private:
    std::shared_ptr<ShopItemData> mItem;
};

}  // namespace PipeGame
