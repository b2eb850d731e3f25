/*
 * Supplies the four-component vector operations that need a square root, a guard or the scalar
 * helpers. Lengths are compared squared where possible. The root is taken only for a true length,
 * and a near-zero length is tested before it is used as a divisor.
 */
#include "engine/math/Vector4.h"

#include <cmath>

#include "engine/math/Mathf.h"

namespace engine {

float Vector4::Magnitude() const { return std::sqrt(SqrMagnitude()); }

Vector4 Vector4::Normalized() const {
    const float mag = Magnitude();
    // Written as a negation so that NaN fails it too; an infinite length, as from overflowing
    // squares, also gives zero.
    if (!(mag >= 1e-5f) || !std::isfinite(mag)) {
        return Zero();
    }
    return *this / mag;
}

float Vector4::Distance(const Vector4& a, const Vector4& b) { return (a - b).Magnitude(); }

Vector4 Vector4::Lerp(const Vector4& a, const Vector4& b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }

Vector4 Vector4::MoveTowards(const Vector4& current, const Vector4& target, float maxDistanceDelta) {
    const Vector4 toTarget = target - current;
    const float sqrDist = toTarget.SqrMagnitude();
    // Exact arrival also avoids dividing by zero. A negative delta skips the second test and moves
    // away from the target.
    if (sqrDist == 0.0f || (maxDistanceDelta >= 0.0f && sqrDist <= maxDistanceDelta * maxDistanceDelta)) {
        return target;
    }
    const float dist = std::sqrt(sqrDist);
    return current + toTarget / dist * maxDistanceDelta;
}

Vector4 Vector4::Project(const Vector4& vector, const Vector4& onNormal) {
    const float sqr = onNormal.SqrMagnitude();
    if (sqr < 1e-15f) {
        return Zero();
    }
    return onNormal * (Dot(vector, onNormal) / sqr);
}

Vector4 Vector4::Min(const Vector4& a, const Vector4& b) {
    return {std::fmin(a.x, b.x), std::fmin(a.y, b.y), std::fmin(a.z, b.z), std::fmin(a.w, b.w)};
}

Vector4 Vector4::Max(const Vector4& a, const Vector4& b) {
    return {std::fmax(a.x, b.x), std::fmax(a.y, b.y), std::fmax(a.z, b.z), std::fmax(a.w, b.w)};
}

Vector4 Vector4::ClampMagnitude(const Vector4& v, float maxLength) {
    // Without this a limit of -2 would square to 4 and act as 2.
    maxLength = Mathf::Max(0.0f, maxLength);
    if (v.SqrMagnitude() > maxLength * maxLength) {
        return v.Normalized() * maxLength;
    }
    return v;
}

}  // namespace engine
