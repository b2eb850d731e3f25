#pragma once
#include "engine/core/Script.h"

namespace NORVA {

// The component of the empty intermediate scene "LoadingBlankScene". The
// scene exists so that the old page is released before the target loads;
// the component itself does nothing.
class LoadingBlankScene : public engine::Script {
    ENGINE_TYPE(LoadingBlankScene, engine::Script)
public:
    LoadingBlankScene() = default;

    // A setting of the scene's data; nothing reads it.
    bool usingGC = false;
};

}  // namespace NORVA
