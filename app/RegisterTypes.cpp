#include "app/RegisterTypes.h"

#include "engine/audio/AudioMixer.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/scene/CoreTypes.h"
#include "engine/tween/TweenEngine.h"
#include "engine/ui/UITypes.h"

void RegisterAllTypes() {
    engine::RegisterCoreTypes();
    engine::RegisterRenderTypes();
    engine::RegisterPhysicsTypes();
    engine::RegisterAudioTypes();
    engine::RegisterUITypes();
    engine::TweenEngine::RegisterModule();
}
