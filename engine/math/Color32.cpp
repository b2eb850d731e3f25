/*
 * Converts float colours to bytes and blends byte colours, limiting values to the byte range
 * before each narrowing cast.
 */
#include "engine/math/Color32.h"

#include <cmath>

#include "engine/math/Mathf.h"

namespace engine {

namespace {
uint8_t ToByte(float channel) {
    if (!(channel > 0.0f)) {
        return 0;  // also catches NaN
    }
    if (channel >= 1.0f) {
        return 255;
    }
    // lround takes halves away from zero: 0.5 becomes 127.5 and then 128.
    return static_cast<uint8_t>(std::lround(channel * 255.0f));
}

uint8_t LerpByte(uint8_t from, uint8_t to, float t) {
    // Worked out in float, as the difference may be negative: from 200 to 100 with t = 0.25 gives
    // 175.
    const float v = static_cast<float>(from) + (static_cast<float>(to) - static_cast<float>(from)) * t;
    return static_cast<uint8_t>(std::lround(Mathf::Clamp(v, 0.0f, 255.0f)));
}
}  // namespace

Color32 Color32::FromColor(const Color& c) { return {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)}; }

Color32 Color32::Lerp(const Color32& from, const Color32& to, float t) {
    t = Mathf::Clamp01(t);
    return {LerpByte(from.r, to.r, t), LerpByte(from.g, to.g, t), LerpByte(from.b, to.b, t), LerpByte(from.a, to.a, t)};
}

}  // namespace engine
