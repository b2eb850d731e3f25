/*
 * Builds the shop's tiles on waking and puts the selector on the stored choice. The selection
 * takes a round trip: Awake calls ShopItem::Select, which stores the name and calls Select here
 * through Instance().
 */
#include "pipe/ShopManager.h"

#include "engine/core/GameObject.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/scene/JsonRef.h"
#include "engine/scene/Resources.h"
#include "pipe/ShopItem.h"
#include "pipe/ShopItemData.h"

namespace PipeGame {

ENGINE_IMPLEMENT_TYPE(ShopManager)

void ShopManager::Reflect(engine::TypeBuilder<ShopManager>& b) {
    b.Field("itemPrefab", &ShopManager::itemPrefab);
    b.Field("contentTransform", &ShopManager::contentTransform);
    b.Field("selector", &ShopManager::selector);
}

void ShopManager::Awake() {
    // Must come first, because item->Select() in the loop below finds this object through the
    // registered instance.
    SingletonPipe::Awake();
    const auto skins = engine::DataAsset::LoadAll<ShopItemData>("Skins");
    if (skins.empty()) return;
    // With nothing stored, the first loaded skin is taken, and selecting it below also saves it. A
    // stored name that matches no skin leaves the selector where it is.
    const std::string selected = engine::PlayerPrefs::GetString("skin_selected", skins.front()->GetName());
    for (const auto& skin : skins) {
        engine::GameObject* tile = engine::Resources::InstantiateTemplate(itemPrefab, contentTransform.Get());
        ShopItem* item = tile ? tile->GetComponent<ShopItem>() : nullptr;
        if (!item) continue;
        item->SetItem(skin);
        if (skin->GetName() == selected) item->Select();
    }
}

void ShopManager::Select(engine::Transform* target) {
    engine::RectTransform* s = selector.Get();
    if (!s || !target) return;
    s->GetTransform()->SetParent(target, false);
    s->anchorMin = engine::Vector2(0.5f, 0.5f);
    s->anchorMax = engine::Vector2(0.5f, 0.5f);
    s->anchoredPosition = engine::Vector2(0.0f, 0.0f);
    s->GetTransform()->SetLocalScale(engine::Vector3::One());
}

}  // namespace PipeGame
