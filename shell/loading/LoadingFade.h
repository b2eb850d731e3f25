#pragma once
#include "engine/core/Script.h"
#include "engine/tween/TweenTypes.h"

namespace NORVA {

// An overlay fade the loading scene can run over a scene change: FadeIn
// covers, FadeOut uncovers; each calls `callback` when it is done.
class LoadingFade : public engine::Script {
    ENGINE_TYPE(LoadingFade, engine::Script)
public:
    LoadingFade() = default;

    virtual void FadeIn(float duration, engine::TweenCallback callback) = 0;
    virtual void FadeOut(float duration, engine::TweenCallback callback) = 0;
};

}  // namespace NORVA
