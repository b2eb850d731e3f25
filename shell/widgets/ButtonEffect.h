#pragma once
#include "engine/core/Script.h"

namespace NORVA {

// A click bounce and click sound for the button on its object.
class ButtonEffect : public engine::Script {
    ENGINE_TYPE(ButtonEffect, engine::Script)
public:
    static constexpr const char* kClipPath = "UI/Base/Animation/Button";
    static constexpr const char* kClipName = "Button(Clone)";

    ButtonEffect() = default;

    // The click handler: the bounce clip from the start, then "Common:button".
    void OnButtonEffect();

    void Start() override;

    bool NeedAnimation = true;
    bool NeedSoundEffect = true;
};

}  // namespace NORVA
