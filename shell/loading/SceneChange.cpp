/*
 * Exposes ChangeScene to the engine by name and passes the build index straight to the scene
 * manager.
 */
#include "shell/loading/SceneChange.h"

#include "engine/scene/SceneManager.h"

namespace NORVA {

ENGINE_IMPLEMENT_TYPE(SceneChange)

void SceneChange::Reflect(engine::TypeBuilder<SceneChange>& b) { b.Method("ChangeScene", &SceneChange::ChangeScene); }

void SceneChange::ChangeScene(int sceneNum) {
    engine::SceneManager::LoadScene(sceneNum, engine::LoadSceneMode::Single);
}

}  // namespace NORVA
