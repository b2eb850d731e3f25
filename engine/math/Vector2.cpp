/*
 * Implements the 2D vector operations that need a square root, trigonometry or a guard against
 * degenerate input. Lengths are compared in squared form where possible, and near-zero vectors are
 * caught before a division. The functions keep no state of their own; SmoothDamp carries its
 * motion from call to call in the velocity its caller passes in.
 */
#include "engine/math/Vector2.h"

#include <cmath>

#include "engine/math/Mathf.h"

namespace engine {

float Vector2::Magnitude() const { return std::sqrt(SqrMagnitude()); }

Vector2 Vector2::Normalized() const {
    const float mag = Magnitude();
    // The negated comparison also catches NaN, and isfinite catches a length that overflowed to
    // infinity; both yield zero.
    if (!(mag >= 1e-5f) || !std::isfinite(mag)) {
        return Zero();
    }
    return *this / mag;
}

float Vector2::Distance(const Vector2& a, const Vector2& b) { return (a - b).Magnitude(); }

Vector2 Vector2::Lerp(const Vector2& a, const Vector2& b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }

Vector2 Vector2::MoveTowards(const Vector2& current, const Vector2& target, float maxDistanceDelta) {
    const Vector2 toTarget = target - current;
    const float sqrDist = toTarget.SqrMagnitude();
    // Testing for zero distance first avoids dividing by zero below. A negative step never counts
    // as arrival, so it moves current away from target.
    if (sqrDist == 0.0f || (maxDistanceDelta >= 0.0f && sqrDist <= maxDistanceDelta * maxDistanceDelta)) {
        return target;
    }
    const float dist = std::sqrt(sqrDist);
    return current + toTarget / dist * maxDistanceDelta;
}

float Vector2::Angle(const Vector2& from, const Vector2& to) {
    if (from.SqrMagnitude() < 1e-15f || to.SqrMagnitude() < 1e-15f) {
        return 0.0f;
    }
    const float cross = from.x * to.y - from.y * to.x;
    // atan2 needs no unit-length inputs: (1, 0) to (0, 2) gives cross 2, dot 0 and so 90 degrees.
    return std::atan2(std::fabs(cross), Dot(from, to)) * Mathf::Rad2Deg;
}

float Vector2::SignedAngle(const Vector2& from, const Vector2& to) {
    const float cross = from.x * to.y - from.y * to.x;
    // A cross product of zero takes the positive sign, so opposite vectors give +180 rather than
    // -180.
    return Angle(from, to) * (cross < 0.0f ? -1.0f : 1.0f);
}

Vector2 Vector2::Project(const Vector2& vector, const Vector2& onNormal) {
    const float sqr = onNormal.SqrMagnitude();
    if (sqr < 1e-15f) {
        return Zero();
    }
    return onNormal * (Dot(vector, onNormal) / sqr);
}

Vector2 Vector2::Reflect(const Vector2& direction, const Vector2& normal) {
    // Correct only for a unit normal: (1, -1) against (0, 1) has dot -1 and becomes (1, 1).
    return direction - normal * (2.0f * Dot(normal, direction));
}

// fmin and fmax return the other operand when one is NaN, so a NaN component does not spread.
Vector2 Vector2::Min(const Vector2& a, const Vector2& b) { return {std::fmin(a.x, b.x), std::fmin(a.y, b.y)}; }
Vector2 Vector2::Max(const Vector2& a, const Vector2& b) { return {std::fmax(a.x, b.x), std::fmax(a.y, b.y)}; }

Vector2 Vector2::ClampMagnitude(const Vector2& v, float maxLength) {
    maxLength = Mathf::Max(0.0f, maxLength);
    if (v.SqrMagnitude() > maxLength * maxLength) {
        return v.Normalized() * maxLength;
    }
    return v;
}

Vector2 Vector2::SmoothDamp(const Vector2& current, const Vector2& targetIn, Vector2& currentVelocity, float smoothTime,
                            float maxSpeed, float deltaTime) {
    if (!(deltaTime > 0.0f)) {
        return current;
    }
    smoothTime = Mathf::Max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    // Polynomial approximation of exp(-x): x = 1 gives 1 / 2.715, about 0.368.
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    // Limiting the offset limits the speed. An infinite maxSpeed leaves the offset as it is, since
    // no squared length exceeds infinity.
    const Vector2 change = ClampMagnitude(current - targetIn, Mathf::Max(0.0f, maxSpeed) * smoothTime);
    const Vector2 target = current - change;
    const Vector2 temp = (currentVelocity + change * omega) * deltaTime;
    currentVelocity = (currentVelocity - temp * omega) * decay;
    Vector2 output = target + (change + temp) * decay;
    const Vector2 before = targetIn - current;
    // A positive dot product means output lies beyond targetIn as seen from current, so the result
    // snaps and the velocity is cleared.
    if (before.SqrMagnitude() == 0.0f || Dot(before, output - targetIn) > 0.0f) {
        output = targetIn;
        currentVelocity = Zero();
    }
    return output;
}

}  // namespace engine
