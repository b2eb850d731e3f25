#pragma once
#include <memory>

#include "engine/core/Script.h"
#include "engine/render/Material.h"
#include "engine/render/Texture.h"

namespace NORVA {

// Switches the main texture of a background material among four textures.
class BackgroundChange : public engine::Script {
    ENGINE_TYPE(BackgroundChange, engine::Script)
public:
    // 1 to 4 pick bg, bg1, bg2, bg3; any other value does nothing.
    void Change(int i);

    std::shared_ptr<engine::Texture> bg;
    std::shared_ptr<engine::Texture> bg1;
    std::shared_ptr<engine::Texture> bg2;
    std::shared_ptr<engine::Texture> bg3;
    std::shared_ptr<engine::Material> background;
};

}  // namespace NORVA
