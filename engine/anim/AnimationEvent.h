#pragma once
#include <string>
#include <vector>

#include "engine/core/Variant.h"

namespace engine {

class GameObject;

// A call by name at a moment of a clip or an animator state: the method
// `functionName` of the animated object's components gets one argument
// (string, float, int or none, as `argument` says).
struct AnimationEvent {
    enum class Argument { None, String, Float, Int };

    float time = 0.0f;
    std::string functionName;
    std::string stringParameter;
    float floatParameter = 0.0f;
    int intParameter = 0;
    Argument argument = Argument::None;

    Variant ArgumentValue() const;

    // Sends every event whose moment lies in the played span (from, to] of a
    // clip of `length` seconds (an event at 0 also fires when `from` is 0);
    // a looping clip repeats its events on every pass. Returns false when the
    // receiver object was destroyed by a handler (the caller must stop).
    static bool FireBetween(const std::vector<AnimationEvent>& events, float from, float to, float length, bool loop,
                            GameObject* target);
};

}  // namespace engine
