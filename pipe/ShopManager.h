#pragma once
#include <string>

#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"
#include "pipe/SingletonPipe.h"

namespace PipeGame {

// The skin shop: a tile per skin asset under "Skins", and the selector on
// the selected one.
class ShopManager : public SingletonPipe<ShopManager> {
    ENGINE_TYPE(ShopManager, SingletonPipe<ShopManager>)
public:
    std::string itemPrefab;  // template path of a tile
    engine::Ref<engine::Transform> contentTransform;
    engine::Ref<engine::RectTransform> selector;

    // Puts the selector centred on the target tile.
    void Select(engine::Transform* target);

protected:
    void Awake() override;
};

}  // namespace PipeGame
