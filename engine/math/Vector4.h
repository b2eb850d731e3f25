/*
 * Defines a four-float value type whose simple arithmetic is constexpr and inline, while
 * operations needing a root or a clamp are only declared here. The free operators build on the
 * component constructor, and the compound forms build on the binary ones. Equality is a distance
 * test, so it tolerates small rounding differences.
 */
#pragma once

#include "engine/math/Vector3.h"

namespace engine {

// 4D vector (homogeneous coordinates, matrix rows/columns). Plain, trivially copyable.
struct Vector4 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 0.0f;

    constexpr Vector4() = default;
    // Leaving out w gives 0, which in homogeneous use means a direction; pass 1 for a point.
    constexpr Vector4(float xValue, float yValue, float zValue, float wValue = 0.0f)
        : x(xValue), y(yValue), z(zValue), w(wValue) {}
    // Explicit, so a Vector3 does not silently become a vector with w = 0.
    constexpr explicit Vector4(const Vector3& v, float wValue = 0.0f) : x(v.x), y(v.y), z(v.z), w(wValue) {}

    constexpr Vector3 ToVector3() const { return {x, y, z}; }
    constexpr Vector2 ToVector2() const { return {x, y}; }

    // Index 0..3 -> x..w. Out-of-range indices are clamped into [0, 3].
    float operator[](int index) const { return index <= 0 ? x : (index == 1 ? y : (index == 2 ? z : w)); }
    // Writes are clamped as well: index -1 changes x and index 7 changes w.
    float& operator[](int index) { return index <= 0 ? x : (index == 1 ? y : (index == 2 ? z : w)); }

    float Magnitude() const;
    // Needs no root, so it suits comparisons against a squared limit. Components near 1e20 already
    // overflow the float sum to infinity.
    constexpr float SqrMagnitude() const { return x * x + y * y + z * z + w * w; }
    // Unit-length copy; zero when the magnitude is below 1e-5.
    Vector4 Normalized() const;
    // A vector too short to normalize becomes zero instead of keeping its value.
    void Normalize() { *this = Normalized(); }

    static constexpr Vector4 Zero() { return {0.0f, 0.0f, 0.0f, 0.0f}; }
    static constexpr Vector4 One() { return {1.0f, 1.0f, 1.0f, 1.0f}; }

    static constexpr float Dot(const Vector4& a, const Vector4& b) {
        return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    }
    static float Distance(const Vector4& a, const Vector4& b);
    static constexpr Vector4 Scale(const Vector4& a, const Vector4& b) {
        return {a.x * b.x, a.y * b.y, a.z * b.z, a.w * b.w};
    }
    static Vector4 Lerp(const Vector4& a, const Vector4& b, float t);
    // t may lie outside 0 to 1 and then extrapolates: from 2 to 6 with t = 1.5 gives 8.
    static constexpr Vector4 LerpUnclamped(const Vector4& a, const Vector4& b, float t) {
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t};
    }
    static Vector4 MoveTowards(const Vector4& current, const Vector4& target, float maxDistanceDelta);
    static Vector4 Project(const Vector4& vector, const Vector4& onNormal);
    static Vector4 Min(const Vector4& a, const Vector4& b);
    static Vector4 Max(const Vector4& a, const Vector4& b);
    static Vector4 ClampMagnitude(const Vector4& v, float maxLength);
};

constexpr Vector4 operator+(const Vector4& a, const Vector4& b) { return {a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w}; }
constexpr Vector4 operator-(const Vector4& a, const Vector4& b) { return {a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w}; }
constexpr Vector4 operator-(const Vector4& a) { return {-a.x, -a.y, -a.z, -a.w}; }
constexpr Vector4 operator*(const Vector4& a, float s) { return {a.x * s, a.y * s, a.z * s, a.w * s}; }
constexpr Vector4 operator*(float s, const Vector4& a) { return {a.x * s, a.y * s, a.z * s, a.w * s}; }
// The divisor is not checked, so callers must rule out zero first.
constexpr Vector4 operator/(const Vector4& a, float s) { return {a.x / s, a.y / s, a.z / s, a.w / s}; }
// The full sum is built before it is assigned, so a += a reads unchanged operands.
inline Vector4& operator+=(Vector4& a, const Vector4& b) { return a = a + b; }
inline Vector4& operator-=(Vector4& a, const Vector4& b) { return a = a - b; }
inline Vector4& operator*=(Vector4& a, float s) { return a = a * s; }
inline Vector4& operator/=(Vector4& a, float s) { return a = a / s; }
// Approximate: equal when the squared distance is below 1e-10 (distance below 1e-5).
constexpr bool operator==(const Vector4& a, const Vector4& b) { return (a - b).SqrMagnitude() < 1e-10f; }
// Closeness does not chain: x values 0, 0.8e-5 and 1.6e-5 are equal as neighbours, yet the first
// and last differ. A vector holding NaN is unequal even to itself.
constexpr bool operator!=(const Vector4& a, const Vector4& b) { return !(a == b); }

}  // namespace engine
