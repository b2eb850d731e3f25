/*
 * Start immediately requests the scene at kSceneBuildIndex; nothing else runs here.
 */
#include "home/loading.h"

#include "engine/scene/SceneManager.h"

namespace NORVA {

ENGINE_IMPLEMENT_TYPE_EMPTY(loading)

void loading::Start() { engine::SceneManager::LoadScene(kSceneBuildIndex); }

}  // namespace NORVA
