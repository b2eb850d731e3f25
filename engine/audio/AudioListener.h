#pragma once
#include <cstdint>

#include "engine/core/Component.h"

namespace engine {

// The ear of the scene: distance roll-off is measured from the first enabled
// listener on an active object. With no listener nothing is heard (sources
// still play and keep time, at effective volume 0).
//
// The global volume (0..1) scales everything heard; the global pause holds
// every source and one-shot where it is until it is lifted.
class AudioListener : public Behaviour {
    ENGINE_TYPE(AudioListener, Behaviour)
public:
    AudioListener() = default;
    ~AudioListener() override;

    static float GetVolume() { return s_volume; }
    static void SetVolume(float volume);
    static bool GetPause() { return s_pause; }
    static void SetPause(bool pause);

    // The listener that hears, or null.
    static AudioListener* Active();
    static int ActiveCount();

    // Back to volume 1, not paused (a reset does it).
    static void ResetGlobals();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Unregister();
    static inline float s_volume = 1.0f;
    static inline bool s_pause = false;
    int32_t mIndex = -1;
};

}  // namespace engine
