#pragma once

#include <cstdint>

#include "engine/math/Color.h"

namespace engine {

// RGBA colour with 8-bit channels (0..255). Plain, trivially copyable.
struct Color32 {
    uint8_t r = 0;
    uint8_t g = 0;
    uint8_t b = 0;
    uint8_t a = 0;

    constexpr Color32() = default;
    constexpr Color32(uint8_t red, uint8_t green, uint8_t blue, uint8_t alpha = 255)
        : r(red), g(green), b(blue), a(alpha) {}

    // Channels are clamped to [0, 1] and rounded to the nearest byte; NaN maps to 0.
    static Color32 FromColor(const Color& c);
    // Each byte divided by 255.
    constexpr Color ToColor() const { return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f}; }

    // Packed as 0xRRGGBBAA.
    constexpr uint32_t ToRgba() const {
        return (static_cast<uint32_t>(r) << 24) | (static_cast<uint32_t>(g) << 16) | (static_cast<uint32_t>(b) << 8) |
               static_cast<uint32_t>(a);
    }
    static constexpr Color32 FromRgba(uint32_t rgba) {
        return {static_cast<uint8_t>(rgba >> 24), static_cast<uint8_t>(rgba >> 16), static_cast<uint8_t>(rgba >> 8),
                static_cast<uint8_t>(rgba)};
    }

    // t clamped to [0, 1]; channels rounded to the nearest byte.
    static Color32 Lerp(const Color32& from, const Color32& to, float t);
};

constexpr bool operator==(const Color32& x, const Color32& y) {
    return x.r == y.r && x.g == y.g && x.b == y.b && x.a == y.a;
}
constexpr bool operator!=(const Color32& x, const Color32& y) { return !(x == y); }

}  // namespace engine
