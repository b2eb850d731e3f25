#pragma once
#include <string>

#include "engine/core/Script.h"

namespace NORVA {

// The component of the framework's own loading scene "QDLoadingScene", used
// by the fade-based scene show (QDUtilsSceneShow) when the old scene is to be
// released first: before its first frame it loads ToSceneName (replacing
// itself) and ends the show's cover.
class QDLoadingScene : public engine::Script {
    ENGINE_TYPE(QDLoadingScene, engine::Script)
public:
    static inline const std::string kSceneName = "QDLoadingScene";

    // The scene to load; empty for none.
    static inline std::string ToSceneName;

    QDLoadingScene() = default;

protected:
    void Start() override;
};

}  // namespace NORVA
