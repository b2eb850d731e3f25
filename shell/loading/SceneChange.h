#pragma once
#include "engine/core/Script.h"

namespace NORVA {

// Loads a scene by build index, for buttons bound by method name in scene data.
class SceneChange : public engine::Script {
    ENGINE_TYPE(SceneChange, engine::Script)
public:
    SceneChange() = default;

    // Replaces the loaded scenes with the scene of build index `sceneNum`
    // (an index outside the build list logs an error and changes nothing).
    void ChangeScene(int sceneNum);
};

}  // namespace NORVA
