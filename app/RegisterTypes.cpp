/*
 * Gathers the registration functions of the engine and game modules into a single call. Control
 * runs straight down the list, engine modules first and then the game's, in blocks that largely
 * follow the source folders. Nothing is passed between the calls or checked afterwards here.
 */
#include "app/RegisterTypes.h"

#include "components/RegisterAutoDestroyTypes.h"
#include "components/RegisterDragTypes.h"
#include "components/RegisterEntityTypes.h"
#include "components/RegisterGestureTypes.h"
#include "components/RegisterMotionTypes.h"
#include "components/RegisterPaintTypes.h"
#include "engine/anim/AnimTypes.h"
#include "engine/audio/AudioMixer.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/RegisterRenderAssetTypes.h"
#include "engine/scene/CoreTypes.h"
#include "engine/tween/TweenEngine.h"
#include "engine/ui/UITypes.h"
#include "characters/RegisterItemListTypes.h"
#include "characters/RegisterRoleTypes.h"
#include "framework/RegisterAdsTypes.h"
#include "framework/RegisterAppTypes.h"
#include "framework/RegisterCaptureTypes.h"
#include "framework/RegisterFadeTypes.h"
#include "framework/RegisterSoundTypes.h"
#include "framework/RegisterUtilsTypes.h"
#include "home/RegisterHubTypes.h"
#include "home/RegisterProgressTypes.h"
#include "home/RegisterSignInTypes.h"
#include "home/RegisterTitleTypes.h"
#include "home/RegisterStartupTypes.h"
#include "minigames/care/RegisterP001Types.h"
#include "minigames/care/RegisterP002Types.h"
#include "minigames/race/RegisterRaceSceneTypes.h"
#include "minigames/race/RegisterRunnerTypes.h"
#include "minigames/race/RegisterTrackTypes.h"
#include "shell/RegisterDialogTypes.h"
#include "shell/RegisterMenuTypes.h"
#include "shell/RegisterPageTypes.h"
#include "shell/RegisterScrollTypes.h"
#include "shell/RegisterShellTypes.h"

// A new module needs both its include above and its call here; forgetting the call gives no
// compile error. There is no guard against a second run, which would make each call again.
void RegisterAllTypes() {
    engine::RegisterCoreTypes();
    engine::RegisterRenderTypes();
    engine::RegisterRenderAssetTypes();
    engine::RegisterPhysicsTypes();
    engine::RegisterAudioTypes();
    engine::RegisterUITypes();
    engine::RegisterAnimTypes();
    // The tween module registers through a static member of its class, unlike the free functions
    // around it.
    engine::TweenEngine::RegisterModule();

    // From here on the functions live in the NORVA namespace, whichever folder their headers come
    // from.
    NORVA::RegisterAppTypes();
    NORVA::RegisterSoundTypes();
    NORVA::RegisterFadeTypes();
    NORVA::RegisterAdsTypes();
    NORVA::RegisterUtilsTypes();
    NORVA::RegisterCaptureTypes();

    NORVA::RegisterAutoDestroyTypes();
    NORVA::RegisterDragTypes();
    NORVA::RegisterEntityTypes();
    NORVA::RegisterGestureTypes();
    NORVA::RegisterMotionTypes();
    NORVA::RegisterPaintTypes();

    NORVA::RegisterShellTypes();
    NORVA::RegisterDialogTypes();
    NORVA::RegisterPageTypes();
    NORVA::RegisterMenuTypes();
    NORVA::RegisterScrollTypes();

    // These two come from the characters folder, whose template tables TableDump.cpp reads
    // directly, without this registration.
    NORVA::RegisterRoleTypes();
    NORVA::RegisterItemListTypes();

    NORVA::RegisterProgressTypes();
    NORVA::RegisterStartupTypes();
    NORVA::RegisterSignInTypes();
    NORVA::RegisterHubTypes();
    NORVA::RegisterTitleTypes();

    // The care minigames have one call for each of P001 and P002, while the race is split into
    // three: runner, track and scene. All three are needed to cover the race folder's headers
    // included above.
    NORVA::RegisterP001Types();
    NORVA::RegisterP002Types();
    NORVA::RegisterRunnerTypes();
    NORVA::RegisterTrackTypes();
    NORVA::RegisterRaceSceneTypes();
}
