#pragma once

#include "engine/math/Vector3.h"

namespace engine {

// Rotation quaternion (x, y, z imaginary, w real), Hamilton product, v' = q v q^-1.
// In the engine's left-handed space a positive angle about an axis turns
// Forward towards Right about Up, and Forward towards Down about Right.
//
// Zero guard: a quaternion whose components are all (near) zero behaves as the
// identity in every operation (rotation, product, Euler extraction, Slerp,
// Inverse, Angle, ...). Non-unit quaternions are normalised where a rotation is needed.
struct Quaternion {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 1.0f;

    constexpr Quaternion() = default;
    constexpr Quaternion(float xValue, float yValue, float zValue, float wValue)
        : x(xValue), y(yValue), z(zValue), w(wValue) {}

    // Index 0..3 -> x..w. Out-of-range indices are clamped into [0, 3].
    float operator[](int index) const { return index <= 0 ? x : (index == 1 ? y : (index == 2 ? z : w)); }
    float& operator[](int index) { return index <= 0 ? x : (index == 1 ? y : (index == 2 ? z : w)); }

    static constexpr Quaternion Identity() { return {0.0f, 0.0f, 0.0f, 1.0f}; }

    // Degrees. Applied to a vector in the order Z, then X, then Y: q = qY * qX * qZ.
    static Quaternion Euler(float xDeg, float yDeg, float zDeg);
    static Quaternion Euler(const Vector3& degrees);
    // Inverse of Euler: each component in degrees within [0, 360). X is taken from
    // [-90, 90] (stored as [0, 90] or [270, 360)); at gimbal lock Z is set to 0.
    Vector3 EulerAngles() const;

    // Rotation of angleDeg degrees about axis (normalised internally). Zero axis -> identity.
    static Quaternion AngleAxis(float angleDeg, const Vector3& axis);
    // angleDeg in [0, 360]; axis is unit length ((1,0,0) for the identity).
    void ToAngleAxis(float& angleDeg, Vector3& axis) const;

    // Rotation whose Forward (+z) maps to `forward` and whose Up lies in the plane of
    // `forward` and `up`. Zero forward -> identity; up parallel to forward falls back
    // to the shortest rotation from Forward.
    static Quaternion LookRotation(const Vector3& forward, const Vector3& up = Vector3::Up());
    // Shortest rotation taking direction `from` to direction `to`. Zero input -> identity.
    static Quaternion FromToRotation(const Vector3& from, const Vector3& to);

    // Interpolation along the shorter arc; t is clamped to [0, 1] except in the Unclamped forms.
    static Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t);
    static Quaternion SlerpUnclamped(const Quaternion& a, const Quaternion& b, float t);
    static Quaternion Lerp(const Quaternion& a, const Quaternion& b, float t);
    static Quaternion LerpUnclamped(const Quaternion& a, const Quaternion& b, float t);
    // Steps from `from` towards `to` by at most maxDegreesDelta, never past `to`.
    static Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegreesDelta);

    // Angle in degrees [0, 180] between the two rotations.
    static float Angle(const Quaternion& a, const Quaternion& b);
    // Inverse rotation (conjugate divided by squared norm). Zero -> identity.
    static Quaternion Inverse(const Quaternion& q);
    static constexpr float Dot(const Quaternion& a, const Quaternion& b) {
        return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    }
    // Unit-length copy; zero quaternion -> identity.
    static Quaternion Normalize(const Quaternion& q);
    Quaternion Normalized() const { return Normalize(*this); }
    void Normalize() { *this = Normalize(*this); }

    // True when all components are (near) zero, i.e. the value is treated as identity.
    constexpr bool IsZero() const { return Dot(*this, *this) < 1e-12f; }
};

// Composition: (a * b) * v == a * (b * v). A zero operand acts as the identity.
Quaternion operator*(const Quaternion& a, const Quaternion& b);
// Rotates v. The quaternion is normalised first; zero quaternion returns v.
Vector3 operator*(const Quaternion& q, const Vector3& v);
inline Quaternion& operator*=(Quaternion& a, const Quaternion& b) { return a = a * b; }
// Approximate: same rotation within about 1e-3 degrees (q and -q compare equal).
bool operator==(const Quaternion& a, const Quaternion& b);
inline bool operator!=(const Quaternion& a, const Quaternion& b) { return !(a == b); }

}  // namespace engine
