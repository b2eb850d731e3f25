#pragma once
#include "engine/core/Ref.h"
#include "engine/core/Script.h"

namespace PipeGame {

// The background music object: the first one survives scene loads; any
// later copy destroys itself, so one plays across restarts.
class Music : public engine::Script {
    ENGINE_TYPE(Music, engine::Script)
public:
    static inline engine::Ref<Music> instance;

protected:
    void Awake() override;
};

}  // namespace PipeGame
