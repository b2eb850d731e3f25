/*
 * Registers the scene-change components by calling StaticType on each class.
 */
#include "shell/RegisterShellTypes.h"

#include "shell/LoadingBlankScene.h"
#include "shell/LoadingCameraFade.h"
#include "shell/LoadingFade.h"
#include "shell/LoadingFade01.h"
#include "shell/LoadingScene.h"
#include "shell/QDLoadingScene.h"
#include "shell/SceneChange.h"

namespace NORVA {

void RegisterShellTypes() {
    (void)LoadingScene::StaticType();
    (void)LoadingFade::StaticType();
    (void)LoadingFade01::StaticType();
    (void)LoadingCameraFade::StaticType();
    (void)LoadingBlankScene::StaticType();
    (void)SceneChange::StaticType();
    (void)QDLoadingScene::StaticType();
    // Sits here so that the reset of the loading state is in place as soon as the types are
    // registered.
    LoadingScene::InstallReset();
}

}  // namespace NORVA
