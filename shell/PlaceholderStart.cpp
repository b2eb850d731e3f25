/*
 * Start schedules GoNext by its string name, so the name listed in Reflect has to match it; GoNext
 * then hands nextScene to LoadingScene.
 */
#include "shell/PlaceholderStart.h"

#include "shell/LoadingScene.h"

namespace NORVA {

ENGINE_IMPLEMENT_TYPE(PlaceholderStart)

void PlaceholderStart::Reflect(engine::TypeBuilder<PlaceholderStart>& b) {
    b.Field("nextScene", &PlaceholderStart::nextScene);
    b.Field("delay", &PlaceholderStart::delay);
    b.Method("GoNext", &PlaceholderStart::GoNext);
}

void PlaceholderStart::Start() { Invoke("GoNext", delay); }

void PlaceholderStart::GoNext() { LoadingScene::GotoScene(nextScene, "LoadingScene", 0.5f); }

}  // namespace NORVA
