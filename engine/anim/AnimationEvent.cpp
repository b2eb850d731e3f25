/*
 * Finds the events that a step of playback has passed and sends them by name to the animated
 * object. Both players call FireBetween with unwrapped times; it stops at the first event whose
 * handler destroys the object and reports that as false.
 */
#include "engine/anim/AnimationEvent.h"

#include <cmath>

#include "engine/core/GameObject.h"

namespace engine {

// An event without an argument gives an empty Variant.
Variant AnimationEvent::ArgumentValue() const {
    switch (argument) {
        case Argument::String: return stringParameter;
        case Argument::Float: return floatParameter;
        case Argument::Int: return intParameter;
        case Argument::None: break;
    }
    return {};
}

namespace {
// Sends one event; false when the target is gone afterwards.
bool Send(const AnimationEvent& e, const Ref<GameObject>& target) {
    GameObject* go = target.Get();
    if (!go) return false;
    if (!e.functionName.empty())
        go->SendMessage(e.functionName, e.ArgumentValue(), SendMessageOptions::DontRequireReceiver);
    return target.Get() != nullptr;
}
}  // namespace

bool AnimationEvent::FireBetween(const std::vector<AnimationEvent>& events, float from, float to, float length,
                                 bool loop, GameObject* target) {
    // A step that stands still or runs backwards sends nothing and counts as success.
    if (events.empty() || !target || !(to > from)) return true;
    Ref<GameObject> ref(target);
    if (!loop || length <= 0.0f) {
        for (const AnimationEvent& e : events)
            if ((e.time > from || (from == 0.0f && e.time == 0.0f)) && e.time <= to)
                if (!Send(e, ref)) return false;
        return true;
    }
    // Pass by pass; bounded so that a huge step cannot stall the frame.
    const double len = length;
    // With a length of 1 s, a step from 0.8 to 2.3 covers passes 0 to 2. An event at 0.5 falls at
    // 0.5, 1.5 and 2.5, and only 1.5 lies inside the step.
    long long pass = static_cast<long long>(std::floor(from / len));
    const long long last = static_cast<long long>(std::floor(to / len));
    if (last - pass > 64) pass = last - 64;
    for (; pass <= last; ++pass) {
        const double base = static_cast<double>(pass) * len;
        for (const AnimationEvent& e : events) {
            // An event outside the clip would land in a neighbouring pass, so looping playback
            // leaves it out.
            if (e.time < 0.0f || e.time > length) continue;
            const double at = base + e.time;
            const bool after = at > from || (from == 0.0f && at == 0.0);
            if (after && at <= to)
                if (!Send(e, ref)) return false;
        }
    }
    return true;
}

}  // namespace engine
