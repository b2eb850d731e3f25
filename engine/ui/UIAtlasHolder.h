#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/ui/UIAtlas.h"

namespace engine {

// The component that makes an object an atlas: it names the atlas data by
// resource path, loaded on first use (from a loaded asset bundle first).
class UIAtlasHolder : public Component {
    ENGINE_TYPE(UIAtlasHolder, Component)
public:
    // The atlas, or null (with an error) when the path names none.
    UIAtlasPtr GetAtlas();

    std::string atlas;

private:
    UIAtlasPtr mAtlas;
};

}  // namespace engine
