/*
 * Puts the static clock state back to the values its initialisers in Time.h give; change both
 * together.
 */
#include "engine/runtime/Time.h"

namespace engine {

void Time::Reset() {
    s_deltaTime = 0.0f;
    s_unscaledDeltaTime = 0.0f;
    s_time = 0.0;
    s_unscaledTime = 0.0;
    s_fixedTime = 0.0;
    s_realtime = 0.0;
    s_fixedDeltaTime = 0.02f;
    s_timeScale = 1.0f;
    s_maximumDeltaTime = 0.3333333f;
    s_frameCount = 0;
    s_inFixedStep = false;
}

}  // namespace engine
