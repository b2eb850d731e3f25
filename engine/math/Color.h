/*
 * A float colour value with its arithmetic, mostly constexpr and inline. Nothing here limits
 * channels to [0, 1] except Clamped, so sums and products can leave that range until the caller
 * clamps them.
 */
#pragma once

namespace engine {

// Linear RGBA colour with float channels, nominally in [0, 1]. Plain, trivially copyable.
struct Color {
    // The default colour is fully transparent black, the same as Clear, whereas the constructor
    // with three channels gives an opaque colour.
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 0.0f;

    constexpr Color() = default;
    constexpr Color(float red, float green, float blue, float alpha = 1.0f) : r(red), g(green), b(blue), a(alpha) {}

    // Index 0..3 -> r..a. Out-of-range indices are clamped into [0, 3].
    float operator[](int index) const { return index <= 0 ? r : (index == 1 ? g : (index == 2 ? b : a)); }
    // Writing through an index outside the range changes r or a, not nothing.
    float& operator[](int index) { return index <= 0 ? r : (index == 1 ? g : (index == 2 ? b : a)); }

    static constexpr Color White() { return {1.0f, 1.0f, 1.0f, 1.0f}; }
    static constexpr Color Black() { return {0.0f, 0.0f, 0.0f, 1.0f}; }
    static constexpr Color Clear() { return {0.0f, 0.0f, 0.0f, 0.0f}; }
    static constexpr Color Red() { return {1.0f, 0.0f, 0.0f, 1.0f}; }
    static constexpr Color Green() { return {0.0f, 1.0f, 0.0f, 1.0f}; }
    static constexpr Color Blue() { return {0.0f, 0.0f, 1.0f, 1.0f}; }
    static constexpr Color Yellow() { return {1.0f, 1.0f, 0.0f, 1.0f}; }
    static constexpr Color Cyan() { return {0.0f, 1.0f, 1.0f, 1.0f}; }
    static constexpr Color Magenta() { return {1.0f, 0.0f, 1.0f, 1.0f}; }
    static constexpr Color Gray() { return {0.5f, 0.5f, 0.5f, 1.0f}; }

    // t clamped to [0, 1].
    static Color Lerp(const Color& from, const Color& to, float t);
    // t may lie outside [0, 1] and then extrapolates: from 0.2 to 0.6 with t = 1.5 gives 0.8.
    static constexpr Color LerpUnclamped(const Color& from, const Color& to, float t) {
        return {from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t, from.b + (to.b - from.b) * t,
                from.a + (to.a - from.a) * t};
    }

    // Copy with the alpha replaced.
    constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
    // Perceptual luminance of the RGB channels.
    constexpr float Grayscale() const { return 0.299f * r + 0.587f * g + 0.114f * b; }
    // All channels clamped to [0, 1].
    Color Clamped() const;
};

// Alpha is added like the other channels, so two opaque colours sum to an alpha of 2.
constexpr Color operator+(const Color& x, const Color& y) { return {x.r + y.r, x.g + y.g, x.b + y.b, x.a + y.a}; }
constexpr Color operator-(const Color& x, const Color& y) { return {x.r - y.r, x.g - y.g, x.b - y.b, x.a - y.a}; }
// Component-wise (tint) product.
constexpr Color operator*(const Color& x, const Color& y) { return {x.r * y.r, x.g * y.g, x.b * y.b, x.a * y.a}; }
// Scales alpha as well; use WithAlpha afterwards to keep the opacity.
constexpr Color operator*(const Color& c, float s) { return {c.r * s, c.g * s, c.b * s, c.a * s}; }
constexpr Color operator*(float s, const Color& c) { return c * s; }
// A zero divisor is not checked and yields infinities or NaN.
constexpr Color operator/(const Color& c, float s) { return {c.r / s, c.g / s, c.b / s, c.a / s}; }
// Approximate: every channel within 1e-5.
bool operator==(const Color& x, const Color& y);
// Built on the approximate equality, so colours that differ by less than the tolerance are not
// unequal.
inline bool operator!=(const Color& x, const Color& y) { return !(x == y); }

}  // namespace engine
