#pragma once
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Script.h"

namespace NORVA {

// Watches the object's legacy animation player and, each time playing ends,
// calls OnAnyAnimationCompleteMethod on every component of EventTarget with
// this object as the argument.
class QDAnimationEventDelegate : public engine::Script {
    ENGINE_TYPE(QDAnimationEventDelegate, engine::Script)
public:
    QDAnimationEventDelegate() = default;

    engine::Ref<engine::GameObject> EventTarget;
    std::string OnAnyAnimationCompleteMethod;

    // Forgets the play seen and stops watching for `delay` seconds.
    void PauseCheckOnce(float delay = 0.02f);
    void ResumeCheck();
    bool IsPauseCheck() const { return m_pauseCheck; }

protected:
    void Update() override;

    bool m_isPlaying = false;
    bool m_pauseCheck = false;
};

}  // namespace NORVA
