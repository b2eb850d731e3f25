/*
 * Implements the 3D vector operations that need a square root, trigonometry or checks for
 * degenerate input. Angles come from cross and dot products, so inputs need not be normalised,
 * while projection divides by the squared length of its axis. Damped motion keeps its only memory
 * in the caller's velocity, which must survive from one step to the next.
 */
#include "engine/math/Vector3.h"

#include <cmath>

#include "engine/math/Mathf.h"

namespace engine {

float Vector3::Magnitude() const { return std::sqrt(SqrMagnitude()); }

Vector3 Vector3::Normalized() const {
    const float mag = Magnitude();
    // Written as a negation so that a NaN length fails the test and gives zero instead of
    // spreading through the division.
    if (!(mag >= 1e-5f) || !std::isfinite(mag)) {
        return Zero();
    }
    return *this / mag;
}

float Vector3::Distance(const Vector3& a, const Vector3& b) { return (a - b).Magnitude(); }

Vector3 Vector3::Lerp(const Vector3& a, const Vector3& b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }

Vector3 Vector3::MoveTowards(const Vector3& current, const Vector3& target, float maxDistanceDelta) {
    const Vector3 toTarget = target - current;
    const float sqrDist = toTarget.SqrMagnitude();
    // Squared lengths decide arrival, so the root is taken only when a partial step remains, and
    // by then the distance is not zero.
    if (sqrDist == 0.0f || (maxDistanceDelta >= 0.0f && sqrDist <= maxDistanceDelta * maxDistanceDelta)) {
        return target;
    }
    const float dist = std::sqrt(sqrDist);
    return current + toTarget / dist * maxDistanceDelta;
}

float Vector3::Angle(const Vector3& from, const Vector3& to) {
    if (from.SqrMagnitude() < 1e-15f || to.SqrMagnitude() < 1e-15f) {
        return 0.0f;
    }
    // atan2 of |cross| and dot stays precise for both tiny and near-180 angles.
    return std::atan2(Cross(from, to).Magnitude(), Dot(from, to)) * Mathf::Rad2Deg;
}

float Vector3::SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis) {
    // The axis only picks the sign; the size is the full angle between the vectors, not one
    // measured around the axis. A perpendicular axis gives plus.
    const float sign = Dot(axis, Cross(from, to)) < 0.0f ? -1.0f : 1.0f;
    return Angle(from, to) * sign;
}

Vector3 Vector3::Project(const Vector3& vector, const Vector3& onNormal) {
    const float sqr = onNormal.SqrMagnitude();
    if (sqr < 1e-15f) {
        return Zero();
    }
    // Dividing by the squared length lets onNormal have any length: (2, 3, 0) on (0, 2, 0) is 6 /
    // 4 times the axis, or (0, 3, 0).
    return onNormal * (Dot(vector, onNormal) / sqr);
}

Vector3 Vector3::ProjectOnPlane(const Vector3& vector, const Vector3& planeNormal) {
    // With a near-zero normal the projection is zero, so vector comes back unchanged.
    return vector - Project(vector, planeNormal);
}

Vector3 Vector3::Reflect(const Vector3& direction, const Vector3& normal) {
    return direction - normal * (2.0f * Dot(normal, direction));
}

Vector3 Vector3::Min(const Vector3& a, const Vector3& b) {
    return {std::fmin(a.x, b.x), std::fmin(a.y, b.y), std::fmin(a.z, b.z)};
}

Vector3 Vector3::Max(const Vector3& a, const Vector3& b) {
    return {std::fmax(a.x, b.x), std::fmax(a.y, b.y), std::fmax(a.z, b.z)};
}

Vector3 Vector3::ClampMagnitude(const Vector3& v, float maxLength) {
    // A negative limit would turn positive when squared and flip the result, so it is raised to
    // zero first.
    maxLength = Mathf::Max(0.0f, maxLength);
    if (v.SqrMagnitude() > maxLength * maxLength) {
        return v.Normalized() * maxLength;
    }
    return v;
}

Vector3 Vector3::SmoothDamp(const Vector3& current, const Vector3& targetIn, Vector3& currentVelocity, float smoothTime,
                            float maxSpeed, float deltaTime) {
    if (!(deltaTime > 0.0f)) {
        return current;
    }
    // The lower bound keeps omega finite when smoothTime is zero or negative.
    smoothTime = Mathf::Max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    // Caps the remaining offset: maxSpeed 4 with smoothTime 0.5 allows at most 2 units.
    const Vector3 change = ClampMagnitude(current - targetIn, Mathf::Max(0.0f, maxSpeed) * smoothTime);
    const Vector3 target = current - change;
    // Must be computed before currentVelocity is overwritten, since the position below uses it
    // too. From x = 10 at rest towards 0, with smoothTime 1 and deltaTime 0.5, temp is 10, the
    // velocity becomes about -7.37 and the output about 7.37.
    const Vector3 temp = (currentVelocity + change * omega) * deltaTime;
    currentVelocity = (currentVelocity - temp * omega) * decay;
    Vector3 output = target + (change + temp) * decay;
    // Snap instead of passing the target.
    const Vector3 before = targetIn - current;
    // Starting exactly on the target also snaps, which discards any leftover velocity.
    if (before.SqrMagnitude() == 0.0f || Dot(before, output - targetIn) > 0.0f) {
        output = targetIn;
        currentVelocity = Zero();
    }
    return output;
}

}  // namespace engine
