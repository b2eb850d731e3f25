/*
 * Creates, composes, blends and measures rotations held as quaternions. Most operations first pass
 * their input through Normalize, which replaces a zero or non-finite quaternion with identity.
 * Because q and -q describe the same rotation, the blends flip one input when needed and Angle
 * uses |w|, so both follow the shorter way round. LookRotation goes through a rotation matrix and
 * falls back to FromToRotation when up gives no usable right axis, while RotateTowards combines
 * Angle with SlerpUnclamped.
 */
#include "engine/math/Quaternion.h"

#include <cmath>

#include "engine/math/Mathf.h"

namespace engine {

namespace {

constexpr Quaternion Neg(const Quaternion& q) { return {-q.x, -q.y, -q.z, -q.w}; }

// Builds a unit quaternion from an orthonormal basis given as matrix rows
// (rXY = element at row X, column Y of the rotation matrix).
Quaternion FromRotationMatrix(float r00, float r01, float r02, float r10, float r11, float r12, float r20, float r21,
                              float r22) {
    Quaternion q;
    const float trace = r00 + r11 + r22;
    // For a rotation matrix the trace is 4w² - 1, so a positive trace means |w| > 0.5 and is fit
    // to divide by. The other branches pick the largest of x, y and z for the same reason. In
    // each, s is four times the chosen component; identity has trace 3, s = 4 and w = 1.
    if (trace > 0.0f) {
        const float s = std::sqrt(trace + 1.0f) * 2.0f;
        q = {(r21 - r12) / s, (r02 - r20) / s, (r10 - r01) / s, 0.25f * s};
    } else if (r00 > r11 && r00 > r22) {
        const float s = std::sqrt(1.0f + r00 - r11 - r22) * 2.0f;
        q = {0.25f * s, (r01 + r10) / s, (r02 + r20) / s, (r21 - r12) / s};
    } else if (r11 > r22) {
        const float s = std::sqrt(1.0f + r11 - r00 - r22) * 2.0f;
        q = {(r01 + r10) / s, 0.25f * s, (r12 + r21) / s, (r02 - r20) / s};
    } else {
        const float s = std::sqrt(1.0f + r22 - r00 - r11) * 2.0f;
        q = {(r02 + r20) / s, (r12 + r21) / s, 0.25f * s, (r10 - r01) / s};
    }
    return Quaternion::Normalize(q);
}

// Puts Euler angles in [0, 360): -90 becomes 270.
float WrapDegrees360(float deg) {
    float r = Mathf::Repeat(deg, 360.0f);
    if (r >= 360.0f) {
        r = 0.0f;
    }
    return r;
}

}  // namespace

Quaternion Quaternion::Normalize(const Quaternion& q) {
    const float sqr = Dot(q, q);
    // The negated comparison also catches NaN. A length below about 1e-6 counts as zero.
    if (!(sqr >= 1e-12f) || !std::isfinite(sqr)) {
        return Identity();
    }
    const float inv = 1.0f / std::sqrt(sqr);
    return {q.x * inv, q.y * inv, q.z * inv, q.w * inv};
}

Quaternion operator*(const Quaternion& a, const Quaternion& b) {
    // An operand reported as zero acts as identity, so it does not wipe out the other rotation.
    if (a.IsZero()) {
        return b.IsZero() ? Quaternion::Identity() : b;
    }
    if (b.IsZero()) {
        return a;
    }
    // Hamilton product: a * b applies b first, then a. The result is not renormalised.
    return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y + a.y * b.w + a.z * b.x - a.x * b.z,
            a.w * b.z + a.z * b.w + a.x * b.y - a.y * b.x, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}

Vector3 operator*(const Quaternion& qIn, const Vector3& v) {
    const float sqr = Quaternion::Dot(qIn, qIn);
    // Leaves v unrotated in the same cases where Normalize would give identity.
    if (!(sqr >= 1e-12f) || !std::isfinite(sqr)) {
        return v;
    }
    // Skip the square root for already-unit quaternions (the common case).
    const Quaternion q = std::fabs(sqr - 1.0f) > 1e-6f ? Quaternion::Normalize(qIn) : qIn;
    const Vector3 u{q.x, q.y, q.z};
    // Equals q * v * q^-1 with two cross products, but only for unit q. For 90 degrees about z and
    // v = (1, 0, 0), t is (0, 1.414, 0), and v + (0, 1, 0) + (-1, 0, 0) gives (0, 1, 0).
    const Vector3 t = Vector3::Cross(u, v) * 2.0f;
    return v + t * q.w + Vector3::Cross(u, t);
}

// Compares rotations and not components: q equals -q, and rotations less than 0.001 degrees apart
// are equal.
bool operator==(const Quaternion& a, const Quaternion& b) {
    const float d = Quaternion::Dot(Quaternion::Normalize(a), Quaternion::Normalize(b));
    return std::fabs(d) > 1.0f - 1e-10f || Quaternion::Angle(a, b) < 1e-3f;
}

Quaternion Quaternion::AngleAxis(float angleDeg, const Vector3& axis) {
    const Vector3 n = axis.Normalized();
    if (n.SqrMagnitude() == 0.0f) {
        return Identity();
    }
    // A quaternion stores half the angle: 90 degrees about y gives (0, 0.7071, 0, 0.7071).
    const float half = angleDeg * Mathf::Deg2Rad * 0.5f;
    const float s = std::sin(half);
    return {n.x * s, n.y * s, n.z * s, std::cos(half)};
}

void Quaternion::ToAngleAxis(float& angleDeg, Vector3& axis) const {
    const Quaternion q = Normalize(*this);
    const Vector3 v{q.x, q.y, q.z};
    const float s = v.Magnitude();
    angleDeg = 2.0f * std::atan2(s, q.w) * Mathf::Rad2Deg;
    // With almost no vector part the axis is undefined and the division below would magnify noise.
    // This also turns the 360 degrees found for w = -1 into 0.
    if (s < 1e-7f) {
        angleDeg = 0.0f;
        axis = Vector3::Right();
        return;
    }
    axis = v / s;
}

Quaternion Quaternion::Euler(float xDeg, float yDeg, float zDeg) {
    // The rightmost factor acts first: z, then x, then y. EulerAngles decomposes this same order,
    // so the two must change together.
    return AngleAxis(yDeg, Vector3::Up()) * AngleAxis(xDeg, Vector3::Right()) * AngleAxis(zDeg, Vector3::Forward());
}

Quaternion Quaternion::Euler(const Vector3& degrees) { return Euler(degrees.x, degrees.y, degrees.z); }

Vector3 Quaternion::EulerAngles() const {
    const Quaternion q = Normalize(*this);
    const float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
    const float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
    const float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
    // Rotation matrix R = Ry * Rx * Rz; R12 = -sin(x).
    const float r00 = 1.0f - 2.0f * (yy + zz);
    const float r02 = 2.0f * (xz + wy);
    const float r10 = 2.0f * (xy + wz);
    const float r11 = 1.0f - 2.0f * (xx + zz);
    const float r12 = 2.0f * (yz - wx);
    const float r20 = 2.0f * (xz - wy);
    const float r22 = 1.0f - 2.0f * (xx + yy);

    // Rounding can push the value slightly past 1, where asin would return NaN.
    const float sinX = Mathf::Clamp(-r12, -1.0f, 1.0f);
    float ex, ey, ez;
    if (std::fabs(sinX) > 0.99999f) {
        // Gimbal lock: Y and Z rotate about the same axis, fold everything into Y.
        ex = sinX > 0.0f ? 90.0f : -90.0f;
        // Here r02 and r22 both shrink towards zero and no longer carry the y angle. With z taken
        // as 0, r20 is -sin(y) and r00 is cos(y).
        ey = std::atan2(-r20, r00) * Mathf::Rad2Deg;
        ez = 0.0f;
    } else {
        ex = std::asin(sinX) * Mathf::Rad2Deg;
        // r02 and r22 are sin(y) and cos(y), both scaled by cos(x). That factor is positive in
        // this branch and cancels in atan2; z works the same way.
        ey = std::atan2(r02, r22) * Mathf::Rad2Deg;
        ez = std::atan2(r10, r11) * Mathf::Rad2Deg;
    }
    return {WrapDegrees360(ex), WrapDegrees360(ey), WrapDegrees360(ez)};
}

Quaternion Quaternion::LookRotation(const Vector3& forward, const Vector3& up) {
    const Vector3 f = forward.Normalized();
    if (f.SqrMagnitude() == 0.0f) {
        return Identity();
    }
    // The operand order fixes handedness: up +y and forward +z give right +x.
    Vector3 r = Vector3::Cross(up, f);
    // When up is zero or parallel to forward there is no right axis, so the shortest turn from +z
    // is used.
    if (r.SqrMagnitude() < 1e-12f) {
        return FromToRotation(Vector3::Forward(), f);
    }
    r = r.Normalized();
    if (r.SqrMagnitude() == 0.0f) {
        return FromToRotation(Vector3::Forward(), f);
    }
    // Rebuilding up from f and r makes the basis orthonormal, so the caller's up need not be
    // perpendicular to forward.
    const Vector3 u = Vector3::Cross(f, r);
    // Columns of the rotation matrix are the rotated axes (right, up, forward).
    return FromRotationMatrix(r.x, u.x, f.x, r.y, u.y, f.y, r.z, u.z, f.z);
}

Quaternion Quaternion::FromToRotation(const Vector3& fromIn, const Vector3& toIn) {
    const Vector3 from = fromIn.Normalized();
    const Vector3 to = toIn.Normalized();
    if (from.SqrMagnitude() == 0.0f || to.SqrMagnitude() == 0.0f) {
        return Identity();
    }
    const float d = Vector3::Dot(from, to);
    if (d >= 1.0f - 1e-7f) {
        return Identity();
    }
    if (d <= -1.0f + 1e-6f) {
        // Opposite directions: half turn about any axis perpendicular to `from`.
        Vector3 axis = Vector3::Cross(Vector3::Right(), from);
        // The cross product vanishes when from lies along x, so the y axis is used instead.
        if (axis.SqrMagnitude() < 1e-6f) {
            axis = Vector3::Cross(Vector3::Up(), from);
        }
        return AngleAxis(180.0f, axis);
    }
    const Vector3 c = Vector3::Cross(from, to);
    // The cross product has length sin(angle) and 1 + d is 1 + cos(angle), in the same ratio as
    // the sine and cosine of the half angle. From x to y this is (0, 0, 1, 1), which normalises to
    // 90 degrees about z. Opposite vectors would give all zeros, hence the branch above.
    return Normalize({c.x, c.y, c.z, 1.0f + d});
}

Quaternion Quaternion::SlerpUnclamped(const Quaternion& aIn, const Quaternion& bIn, float t) {
    const Quaternion a = Normalize(aIn);
    Quaternion b = Normalize(bIn);
    float d = Dot(a, b);
    // A negative dot means the blend would take the long way round; negating b keeps its rotation
    // and fixes that.
    if (d < 0.0f) {
        b = Neg(b);
        d = -d;
    }
    float wa, wb;
    if (d > 0.9995f) {
        // Nearly identical: linear blend avoids dividing by a tiny sine.
        wa = 1.0f - t;
        wb = t;
    } else {
        const float theta = std::acos(Mathf::Clamp(d, -1.0f, 1.0f));
        const float sinTheta = std::sin(theta);
        wa = std::sin((1.0f - t) * theta) / sinTheta;
        wb = std::sin(t * theta) / sinTheta;
    }
    // The linear branch yields a quaternion slightly shorter than unit length, so the result is
    // normalised.
    return Normalize({a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb});
}

Quaternion Quaternion::Slerp(const Quaternion& a, const Quaternion& b, float t) {
    return SlerpUnclamped(a, b, Mathf::Clamp01(t));
}

Quaternion Quaternion::LerpUnclamped(const Quaternion& aIn, const Quaternion& bIn, float t) {
    const Quaternion a = Normalize(aIn);
    Quaternion b = Normalize(bIn);
    if (Dot(a, b) < 0.0f) {
        b = Neg(b);
    }
    const float s = 1.0f - t;
    return Normalize({a.x * s + b.x * t, a.y * s + b.y * t, a.z * s + b.z * t, a.w * s + b.w * t});
}

Quaternion Quaternion::Lerp(const Quaternion& a, const Quaternion& b, float t) {
    return LerpUnclamped(a, b, Mathf::Clamp01(t));
}

Quaternion Quaternion::RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegreesDelta) {
    const float angle = Angle(from, to);
    // Avoids dividing by zero below when the rotations already coincide.
    if (angle == 0.0f) {
        return Normalize(to);
    }
    // A limit of 30 degrees over an angle of 90 gives t = 1/3; the cap at 1 stops at the target. A
    // negative limit turns away from it.
    return SlerpUnclamped(from, to, Mathf::Min(1.0f, maxDegreesDelta / angle));
}

float Quaternion::Angle(const Quaternion& a, const Quaternion& b) {
    // Relative rotation a^-1 * b; its angle is 2 * atan2(|xyz|, |w|).
    const Quaternion d = Normalize(Inverse(a) * Normalize(b));
    const float s = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    // Taking |w| keeps the result within [0, 180] degrees.
    return 2.0f * std::atan2(s, std::fabs(d.w)) * Mathf::Rad2Deg;
}

Quaternion Quaternion::Inverse(const Quaternion& q) {
    const float sqr = Dot(q, q);
    if (!(sqr >= 1e-12f) || !std::isfinite(sqr)) {
        return Identity();
    }
    // Dividing the conjugate by the squared length gives a true inverse even when q is not unit
    // length.
    const float inv = 1.0f / sqr;
    return {-q.x * inv, -q.y * inv, -q.z * inv, q.w * inv};
}

}  // namespace engine
