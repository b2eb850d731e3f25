#include "app/RegisterTypes.h"

#include "components/RegisterAutoDestroyTypes.h"
#include "engine/audio/AudioMixer.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/RegisterRenderAssetTypes.h"
#include "engine/scene/CoreTypes.h"
#include "engine/tween/TweenEngine.h"
#include "engine/ui/UITypes.h"
#include "framework/RegisterAppTypes.h"
#include "framework/RegisterFadeTypes.h"
#include "framework/RegisterSoundTypes.h"

void RegisterAllTypes() {
    engine::RegisterCoreTypes();
    engine::RegisterRenderTypes();
    engine::RegisterRenderAssetTypes();
    engine::RegisterPhysicsTypes();
    engine::RegisterAudioTypes();
    engine::RegisterUITypes();
    engine::TweenEngine::RegisterModule();

    NORVA::RegisterAppTypes();
    NORVA::RegisterSoundTypes();
    NORVA::RegisterFadeTypes();
    NORVA::RegisterAutoDestroyTypes();
}
