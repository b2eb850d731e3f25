/*
 * Registers the component's type and exposes its one setting by name.
 */
#include "shell/loading/LoadingBlankScene.h"

namespace NORVA {

ENGINE_IMPLEMENT_TYPE(LoadingBlankScene)

void LoadingBlankScene::Reflect(engine::TypeBuilder<LoadingBlankScene>& b) {
    b.Field("usingGC", &LoadingBlankScene::usingGC);
}

}  // namespace NORVA
