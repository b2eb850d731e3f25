#include "shell/loading/QDLoadingScene.h"

#include "engine/scene/SceneManager.h"
#include "shell/loading/QDUtilsSceneShow.h"

namespace NORVA {

ENGINE_IMPLEMENT_TYPE_EMPTY(QDLoadingScene)

void QDLoadingScene::Start() {
    // Textures, materials and templates are reference-counted: whatever the
    // released scene alone used is already freed at this point, so there is
    // no separate sweep of unused resources to run.
    if (ToSceneName.empty()) return;
    engine::SceneManager::LoadScene(ToSceneName, engine::LoadSceneMode::Single);
    QDUtilsSceneShow::SharedInstance().HideSceneLoading(nullptr);
}

}  // namespace NORVA
