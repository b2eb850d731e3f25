/*
 * Runs one shop tile from its data item: SetItem draws it, and a press leads to Buy or Select by
 * the unlock state. Buy ends in Select, so a bought skin is chosen at once. Select stores the
 * choice and moves the shop's selector to this tile.
 */
#include "pipe/ShopItem.h"

#include <string>

#include "engine/prefs/PlayerPrefs.h"
#include "engine/scene/JsonRef.h"
#include "pipe/GameManagerPipe.h"
#include "pipe/ShopManager.h"

namespace PipeGame {

ENGINE_IMPLEMENT_TYPE(ShopItem)

void ShopItem::Reflect(engine::TypeBuilder<ShopItem>& b) {
    b.Field("priceText", &ShopItem::priceText);
    b.Field("iconImage", &ShopItem::iconImage);
    b.Field("locker", &ShopItem::locker);
    b.Method("HandleButtonPress", &ShopItem::HandleButtonPress);
}

void ShopItem::SetItem(std::shared_ptr<ShopItemData> item) {
    mItem = std::move(item);
    if (!mItem) return;
    if (engine::Text* t = priceText.Get()) t->SetText(std::to_string(mItem->Price()));
    if (engine::Image* i = iconImage.Get()) i->SetSprite(mItem->Icon());
    if (engine::GameObject* l = locker.Get()) l->SetActive(!mItem->IsUnlocked());
}

void ShopItem::HandleButtonPress() {
    if (!mItem) return;
    if (mItem->IsUnlocked()) Select();
    else Buy();
}

void ShopItem::Buy() {
    GameManagerPipe* gm = GameManagerPipe::Instance();
    // Holding exactly the price is enough: 50 coins buy a skin priced 50 and leave 0.
    if (!mItem || !gm || gm->coins < mItem->Price()) return;
    gm->SetCoins(gm->coins - mItem->Price());
    // Spent coins are kept with the unlock, whatever happens to the scene afterwards.
    engine::PlayerPrefs::SetInt("coins", gm->coins);
    // This call also saves the preferences, which writes the coins set above.
    mItem->SetUnlocked(true);
    // Draws the tile again, so that the locker disappears.
    SetItem(mItem);
    Select();
}

void ShopItem::Select() {
    if (!mItem) return;
    // ShopManager compares this name with the skins when it wakes.
    engine::PlayerPrefs::SetString("skin_selected", mItem->GetName());
    engine::PlayerPrefs::Save();
    if (ShopManager* shop = ShopManager::Instance()) shop->Select(GetTransform());
}

}  // namespace PipeGame
