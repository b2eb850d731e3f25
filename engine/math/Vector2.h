/*
 * Defines the 2D value type with its small constexpr operations inline; those needing a square
 * root or trigonometry are only declared. Operations return new values, and the in-place forms are
 * written in terms of them, so each formula exists once. Equality is approximate, which matters
 * wherever vectors are compared after arithmetic.
 */
#pragma once

namespace engine {

// 2D vector. Plain, trivially copyable value type.
struct Vector2 {
    float x = 0.0f;
    float y = 0.0f;

    constexpr Vector2() = default;
    constexpr Vector2(float xValue, float yValue) : x(xValue), y(yValue) {}

    // Index 0 -> x, 1 -> y. Out-of-range indices are clamped into [0, 1].
    float operator[](int index) const { return index <= 0 ? x : y; }
    // Returns a reference into this vector, so writing through an out-of-range index changes x or
    // y: v[5] = 1 sets y.
    float& operator[](int index) { return index <= 0 ? x : y; }

    float Magnitude() const;
    // Avoids the square root; compare it with a squared limit, as (3, 4) gives 25, not 5.
    constexpr float SqrMagnitude() const { return x * x + y * y; }
    // Unit-length copy; zero when the magnitude is below 1e-5.
    Vector2 Normalized() const;
    void Normalize() { *this = Normalized(); }

    static constexpr Vector2 Zero() { return {0.0f, 0.0f}; }
    static constexpr Vector2 One() { return {1.0f, 1.0f}; }
    static constexpr Vector2 Up() { return {0.0f, 1.0f}; }
    static constexpr Vector2 Down() { return {0.0f, -1.0f}; }
    static constexpr Vector2 Left() { return {-1.0f, 0.0f}; }
    static constexpr Vector2 Right() { return {1.0f, 0.0f}; }

    static constexpr float Dot(const Vector2& a, const Vector2& b) { return a.x * b.x + a.y * b.y; }
    static float Distance(const Vector2& a, const Vector2& b);
    static constexpr Vector2 Scale(const Vector2& a, const Vector2& b) { return {a.x * b.x, a.y * b.y}; }
    // t is clamped to [0, 1], so the result stays between a and b; LerpUnclamped extrapolates,
    // with t = 2 giving a point as far past b as b is from a.
    static Vector2 Lerp(const Vector2& a, const Vector2& b, float t);
    static constexpr Vector2 LerpUnclamped(const Vector2& a, const Vector2& b, float t) {
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
    }
    // Returns target exactly once it is within maxDistanceDelta, so repeated calls settle there. A
    // negative delta moves away from target.
    static Vector2 MoveTowards(const Vector2& current, const Vector2& target, float maxDistanceDelta);
    // Unsigned angle in degrees [0, 180]; 0 when either vector is zero.
    static float Angle(const Vector2& from, const Vector2& to);
    // Signed angle in degrees (-180, 180]; positive is counter-clockwise (+x towards +y).
    static float SignedAngle(const Vector2& from, const Vector2& to);
    // onNormal may have any length; one that is nearly zero gives a zero result.
    static Vector2 Project(const Vector2& vector, const Vector2& onNormal);
    // normal must be unit length, because its length is not divided out.
    static Vector2 Reflect(const Vector2& direction, const Vector2& normal);
    // Rotated by +90 degrees (counter-clockwise).
    static constexpr Vector2 Perpendicular(const Vector2& v) { return {-v.y, v.x}; }
    static Vector2 Min(const Vector2& a, const Vector2& b);
    static Vector2 Max(const Vector2& a, const Vector2& b);
    // Shortens v to maxLength while keeping its direction; shorter vectors come back unchanged,
    // and a negative maxLength counts as zero.
    static Vector2 ClampMagnitude(const Vector2& v, float maxLength);
    // currentVelocity is both input and output: keep it between calls and pass the same variable
    // for the same motion. When deltaTime is not positive, current is returned and the velocity is
    // left alone.
    static Vector2 SmoothDamp(const Vector2& current, const Vector2& target, Vector2& currentVelocity, float smoothTime,
                              float maxSpeed, float deltaTime);
};

constexpr Vector2 operator+(const Vector2& a, const Vector2& b) { return {a.x + b.x, a.y + b.y}; }
constexpr Vector2 operator-(const Vector2& a, const Vector2& b) { return {a.x - b.x, a.y - b.y}; }
constexpr Vector2 operator-(const Vector2& a) { return {-a.x, -a.y}; }
constexpr Vector2 operator*(const Vector2& a, float s) { return {a.x * s, a.y * s}; }
constexpr Vector2 operator*(float s, const Vector2& a) { return {a.x * s, a.y * s}; }
// Divides without testing s, so a zero divisor gives infinities or NaN; Normalized checks the
// length before it gets here.
constexpr Vector2 operator/(const Vector2& a, float s) { return {a.x / s, a.y / s}; }
inline Vector2& operator+=(Vector2& a, const Vector2& b) { return a = a + b; }
inline Vector2& operator-=(Vector2& a, const Vector2& b) { return a = a - b; }
inline Vector2& operator*=(Vector2& a, float s) { return a = a * s; }
inline Vector2& operator/=(Vector2& a, float s) { return a = a / s; }
// Approximate: equal when the squared distance is below 1e-10 (distance below 1e-5).
constexpr bool operator==(const Vector2& a, const Vector2& b) { return (a - b).SqrMagnitude() < 1e-10f; }
// Exact negation of the approximate comparison: vectors 9e-6 apart are not unequal, while one
// holding NaN is unequal even to itself.
constexpr bool operator!=(const Vector2& a, const Vector2& b) { return !(a == b); }

}  // namespace engine
