#pragma once
#include "engine/core/Script.h"
#include "engine/math/Color.h"
#include "engine/tween/Tween.h"

namespace NORVA {

// A press tint for the widget on its object: darkened at once on press,
// back to the release colour over 0.2 seconds on release or drag start.
class QDClickEffect : public engine::Script {
    ENGINE_TYPE(QDClickEffect, engine::Script)
public:
    static constexpr float kReleaseTime = 0.2f;

    QDClickEffect() = default;

    // The event camera's notifications, delivered by name.
    void OnPress(bool isDown);
    void OnDragStart();

    bool IsPressEffectOn() const { return m_isPressEffectOn; }

    engine::Color PressDownColor{0.75f, 0.75f, 0.75f, 1.0f};
    engine::Color PressUpColor{1.0f, 1.0f, 1.0f, 1.0f};

private:
    void Release();

    bool m_isPressEffectOn = false;
    engine::Tween mColorTween;
};

}  // namespace NORVA
