#pragma once
#include <memory>
#include <string>

#include "engine/core/Ref.h"
#include "engine/core/Script.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Graphic.h"

namespace PipeGame {

// An on/off setting button kept in the preference `settingName` (1 on, 0 off; on when never saved).
class UISettings : public engine::Script {
    ENGINE_TYPE(UISettings, engine::Script)
public:
    engine::Ref<engine::Image> targetImage;
    std::shared_ptr<engine::Sprite> activaSprite;
    std::shared_ptr<engine::Sprite> inactiveSprite;
    std::string settingName;
    bool isActive = true;

    void SetSettings();
    void UpdateState();

protected:
    void Start() override;
};

}  // namespace PipeGame
