/*
 * Registers the types that scene data may name, in one call: the engine's modules first, with the
 * tween engine last among them, then the game's own components. A fixture calls it before it loads
 * a scene and adds its page's types afterwards. The header keeps no state.
 */
#pragma once
// The type tables both dress-up page fixtures register before loading their
// scene; each fixture adds the few its own page needs after these.
#include "components/RegisterAutoDestroyTypes.h"
#include "components/RegisterDragTypes.h"
#include "components/RegisterEntityTypes.h"
#include "components/RegisterGestureTypes.h"
#include "components/RegisterMotionTypes.h"
#include "engine/anim/AnimTypes.h"
#include "engine/audio/AudioMixer.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/RegisterRenderAssetTypes.h"
#include "engine/scene/CoreTypes.h"
#include "engine/tween/TweenEngine.h"
#include "engine/ui/UITypes.h"
#include "framework/RegisterAdsTypes.h"
#include "framework/RegisterAppTypes.h"
#include "framework/RegisterSoundTypes.h"
#include "framework/RegisterUtilsTypes.h"
#include "shell/RegisterPageTypes.h"
#include "shell/RegisterScrollTypes.h"
#include "shell/RegisterShellTypes.h"

namespace dressuptest {

// Inline because more than one test source includes this header, and a plain definition in each
// would clash at link time. A component type that a dress-up scene newly needs is added here if
// both pages use it.
inline void RegisterDressUpSceneTypes() {
    engine::RegisterCoreTypes();
    engine::RegisterRenderTypes();
    engine::RegisterRenderAssetTypes();
    engine::RegisterPhysicsTypes();
    engine::RegisterAudioTypes();
    engine::RegisterUITypes();
    engine::RegisterAnimTypes();
    engine::TweenEngine::RegisterModule();
    NORVA::RegisterAppTypes();
    NORVA::RegisterSoundTypes();
    NORVA::RegisterAdsTypes();
    NORVA::RegisterUtilsTypes();
    NORVA::RegisterAutoDestroyTypes();
    NORVA::RegisterDragTypes();
    NORVA::RegisterEntityTypes();
    NORVA::RegisterGestureTypes();
    NORVA::RegisterMotionTypes();
    NORVA::RegisterShellTypes();
    NORVA::RegisterPageTypes();
    NORVA::RegisterScrollTypes();
}

}  // namespace dressuptest
