/*
 * Builds, edits, inverts and applies 4x4 transforms over a flat column-major array. Most factories
 * start from the identity that default construction gives and overwrite only the cells they need,
 * while TRS extends the result of Rotate. Determinant and Inverse share one adjugate routine that
 * works in double precision. Failures show in the returned matrix, not in an error code: rejected
 * projection parameters give identity and a failed inverse gives zero.
 */
#include "engine/math/Matrix4x4.h"

#include <cmath>

#include "engine/math/Mathf.h"

namespace engine {

Matrix4x4 Matrix4x4::Zero() {
    // A new matrix is the identity, so the diagonal has to be cleared too.
    Matrix4x4 r;
    for (float& v : r.m) {
        v = 0.0f;
    }
    return r;
}

Vector4 Matrix4x4::GetColumn(int col) const {
    // A column is four adjacent floats: column 2 is m[8] to m[11].
    const int c = Clamp3(col) * 4;
    return {m[c], m[c + 1], m[c + 2], m[c + 3]};
}

Vector4 Matrix4x4::GetRow(int row) const {
    const int r = Clamp3(row);
    // A row is spread out with a stride of four: row 1 is m[1], m[5], m[9], m[13].
    return {m[r], m[4 + r], m[8 + r], m[12 + r]};
}

void Matrix4x4::SetColumn(int col, const Vector4& v) {
    const int c = Clamp3(col) * 4;
    m[c] = v.x;
    m[c + 1] = v.y;
    m[c + 2] = v.z;
    m[c + 3] = v.w;
}

void Matrix4x4::SetRow(int row, const Vector4& v) {
    const int r = Clamp3(row);
    m[r] = v.x;
    m[4 + r] = v.y;
    m[8 + r] = v.z;
    m[12 + r] = v.w;
}

Matrix4x4 Matrix4x4::Translate(const Vector3& t) {
    Matrix4x4 r;
    r.m[12] = t.x;
    r.m[13] = t.y;
    r.m[14] = t.z;
    return r;
}

Matrix4x4 Matrix4x4::Scale(const Vector3& s) {
    Matrix4x4 r;
    // Diagonal element (i, i) sits at index i * 5, hence 0, 5 and 10.
    r.m[0] = s.x;
    r.m[5] = s.y;
    r.m[10] = s.z;
    return r;
}

Matrix4x4 Matrix4x4::Rotate(const Quaternion& rotation) {
    // The formulas below hold only for a unit quaternion. Normalize also turns a zero or
    // non-finite one into identity, which yields the identity matrix.
    const Quaternion q = Quaternion::Normalize(rotation);
    const float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
    const float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
    const float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
    Matrix4x4 r;
    // For 90 degrees about z, zz and wz are both 0.5, so (0, 0) is 0, (0, 1) is -1 and (1, 0) is
    // 1: +x turns into +y.
    r.Set(0, 0, 1.0f - 2.0f * (yy + zz));
    r.Set(0, 1, 2.0f * (xy - wz));
    r.Set(0, 2, 2.0f * (xz + wy));
    r.Set(1, 0, 2.0f * (xy + wz));
    r.Set(1, 1, 1.0f - 2.0f * (xx + zz));
    r.Set(1, 2, 2.0f * (yz - wx));
    r.Set(2, 0, 2.0f * (xz - wy));
    r.Set(2, 1, 2.0f * (yz + wx));
    r.Set(2, 2, 1.0f - 2.0f * (xx + yy));
    return r;
}

Matrix4x4 Matrix4x4::TRS(const Vector3& position, const Quaternion& rotation, const Vector3& scale) {
    // Scaling the columns and then writing the translation gives Translate * Rotate * Scale
    // without two full matrix products. The bottom-row cells touched by the loop are zero, so
    // scaling leaves them zero.
    Matrix4x4 r = Rotate(rotation);
    // R * S scales each rotation column.
    for (int i = 0; i < 4; ++i) {
        r.m[i] *= scale.x;
        r.m[4 + i] *= scale.y;
        r.m[8 + i] *= scale.z;
    }
    r.m[12] = position.x;
    r.m[13] = position.y;
    r.m[14] = position.z;
    return r;
}

Matrix4x4 Matrix4x4::Perspective(float fovYDeg, float aspect, float zNear, float zFar) {
    // The negated comparisons also reject NaN. An angle of 0 would make the tangent below zero and
    // the division meaningless.
    if (!(fovYDeg > 0.0f && fovYDeg < 180.0f) || !(aspect > 0.0f) || !(zNear > 0.0f) || zNear == zFar ||
        !std::isfinite(aspect) || !std::isfinite(zNear) || !std::isfinite(zFar)) {
        return Identity();
    }
    // Cotangent of half the field of view: 90 degrees gives f = 1.
    const float f = 1.0f / std::tan(fovYDeg * Mathf::Deg2Rad * 0.5f);
    const float range = zFar - zNear;
    Matrix4x4 r = Zero();
    r.Set(0, 0, f / aspect);
    r.Set(1, 1, f);
    // These two cells set the depth mapping. With zNear 1 and zFar 3 they are 2 and -3, so z = 1
    // gives (2 - 3) / 1 = -1 and z = 3 gives (6 - 3) / 3 = 1.
    r.Set(2, 2, (zFar + zNear) / range);
    r.Set(2, 3, -2.0f * zFar * zNear / range);
    // Copies view z into clip w for the later divide. Element (3, 3) must stay 0, which is why
    // this starts from Zero and not identity.
    r.Set(3, 2, 1.0f);
    return r;
}

Matrix4x4 Matrix4x4::Ortho(float left, float right, float bottom, float top, float zNear, float zFar) {
    if (left == right || bottom == top || zNear == zFar) {
        return Identity();
    }
    Matrix4x4 r;
    // Scale here and offset in column 3 work as a pair: left 0 and right 10 give 0.2 and -1, so x
    // = 0 maps to -1 and x = 10 to 1. The bottom row stays 0, 0, 0, 1, so w remains 1.
    r.Set(0, 0, 2.0f / (right - left));
    r.Set(1, 1, 2.0f / (top - bottom));
    r.Set(2, 2, 2.0f / (zFar - zNear));
    r.Set(0, 3, -(right + left) / (right - left));
    r.Set(1, 3, -(top + bottom) / (top - bottom));
    r.Set(2, 3, -(zFar + zNear) / (zFar - zNear));
    return r;
}

namespace {

// Cofactor expansion in double precision; fills `inv` with the adjugate and returns the determinant.
double Adjugate(const float* a, double* inv) {
    // Widening first makes every product and sum below run in double, which limits cancellation
    // error in the cofactors.
    const double m0 = a[0], m1 = a[1], m2 = a[2], m3 = a[3], m4 = a[4], m5 = a[5], m6 = a[6], m7 = a[7];
    const double m8 = a[8], m9 = a[9], m10 = a[10], m11 = a[11], m12 = a[12], m13 = a[13], m14 = a[14], m15 = a[15];
    // Each inv[i] divided by the determinant is element i of the inverse, in the same storage
    // order as the input.
    inv[0] = m5 * m10 * m15 - m5 * m11 * m14 - m9 * m6 * m15 + m9 * m7 * m14 + m13 * m6 * m11 - m13 * m7 * m10;
    inv[4] = -m4 * m10 * m15 + m4 * m11 * m14 + m8 * m6 * m15 - m8 * m7 * m14 - m12 * m6 * m11 + m12 * m7 * m10;
    inv[8] = m4 * m9 * m15 - m4 * m11 * m13 - m8 * m5 * m15 + m8 * m7 * m13 + m12 * m5 * m11 - m12 * m7 * m9;
    inv[12] = -m4 * m9 * m14 + m4 * m10 * m13 + m8 * m5 * m14 - m8 * m6 * m13 - m12 * m5 * m10 + m12 * m6 * m9;
    inv[1] = -m1 * m10 * m15 + m1 * m11 * m14 + m9 * m2 * m15 - m9 * m3 * m14 - m13 * m2 * m11 + m13 * m3 * m10;
    inv[5] = m0 * m10 * m15 - m0 * m11 * m14 - m8 * m2 * m15 + m8 * m3 * m14 + m12 * m2 * m11 - m12 * m3 * m10;
    inv[9] = -m0 * m9 * m15 + m0 * m11 * m13 + m8 * m1 * m15 - m8 * m3 * m13 - m12 * m1 * m11 + m12 * m3 * m9;
    inv[13] = m0 * m9 * m14 - m0 * m10 * m13 - m8 * m1 * m14 + m8 * m2 * m13 + m12 * m1 * m10 - m12 * m2 * m9;
    inv[2] = m1 * m6 * m15 - m1 * m7 * m14 - m5 * m2 * m15 + m5 * m3 * m14 + m13 * m2 * m7 - m13 * m3 * m6;
    inv[6] = -m0 * m6 * m15 + m0 * m7 * m14 + m4 * m2 * m15 - m4 * m3 * m14 - m12 * m2 * m7 + m12 * m3 * m6;
    inv[10] = m0 * m5 * m15 - m0 * m7 * m13 - m4 * m1 * m15 + m4 * m3 * m13 + m12 * m1 * m7 - m12 * m3 * m5;
    inv[14] = -m0 * m5 * m14 + m0 * m6 * m13 + m4 * m1 * m14 - m4 * m2 * m13 - m12 * m1 * m6 + m12 * m2 * m5;
    inv[3] = -m1 * m6 * m11 + m1 * m7 * m10 + m5 * m2 * m11 - m5 * m3 * m10 - m9 * m2 * m7 + m9 * m3 * m6;
    inv[7] = m0 * m6 * m11 - m0 * m7 * m10 - m4 * m2 * m11 + m4 * m3 * m10 + m8 * m2 * m7 - m8 * m3 * m6;
    inv[11] = -m0 * m5 * m11 + m0 * m7 * m9 + m4 * m1 * m11 - m4 * m3 * m9 - m8 * m1 * m7 + m8 * m3 * m5;
    inv[15] = m0 * m5 * m10 - m0 * m6 * m9 - m4 * m1 * m10 + m4 * m2 * m9 + m8 * m1 * m6 - m8 * m2 * m5;
    // Expands along the first stored column, reusing four cofactors already computed above.
    return m0 * inv[0] + m1 * inv[4] + m2 * inv[8] + m3 * inv[12];
}

}  // namespace

float Matrix4x4::Determinant() const {
    double adj[16];
    return static_cast<float>(Adjugate(m, adj));
}

Matrix4x4 Matrix4x4::Inverse() const {
    double adj[16];
    const double det = Adjugate(m, adj);
    // Only an exact zero is rejected here; a tiny determinant goes on to the range check on each
    // element.
    if (det == 0.0 || !std::isfinite(det)) {
        return Zero();
    }
    const double invDet = 1.0 / det;
    Matrix4x4 r;
    for (int i = 0; i < 16; ++i) {
        const double v = adj[i] * invDet;
        // The limit lies just under the largest float, about 3.4e38, so the cast below stays in
        // range. One bad element discards the whole inverse.
        if (!std::isfinite(v) || std::fabs(v) > 3.0e38) {
            return Zero();
        }
        r.m[i] = static_cast<float>(v);
    }
    return r;
}

Matrix4x4 Matrix4x4::Transpose() const {
    Matrix4x4 r;
    for (int row = 0; row < 4; ++row) {
        for (int col = 0; col < 4; ++col) {
            r.m[row * 4 + col] = m[col * 4 + row];
        }
    }
    return r;
}

// The comparison is exact, so a matrix that is identity only up to rounding gives false.
bool Matrix4x4::IsIdentity() const { return *this == Identity(); }

Vector3 Matrix4x4::MultiplyPoint(const Vector3& p) const {
    const float x = m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12];
    const float y = m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13];
    const float z = m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14];
    const float w = m[3] * p.x + m[7] * p.y + m[11] * p.z + m[15];
    // Under a perspective matrix w equals view z, so a point in the camera's own plane has w = 0
    // and is returned undivided.
    if (std::fabs(w) < 1e-12f) {
        return {x, y, z};
    }
    const float inv = 1.0f / w;
    return {x * inv, y * inv, z * inv};
}

// Matches MultiplyPoint when the bottom row is 0, 0, 0, 1, as in matrices from TRS.
Vector3 Matrix4x4::MultiplyPoint3x4(const Vector3& p) const {
    return {m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12], m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
            m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14]};
}

// Leaving out column 3 treats v as having w = 0, so a pure translation returns it unchanged.
Vector3 Matrix4x4::MultiplyVector(const Vector3& v) const {
    return {m[0] * v.x + m[4] * v.y + m[8] * v.z, m[1] * v.x + m[5] * v.y + m[9] * v.z,
            m[2] * v.x + m[6] * v.y + m[10] * v.z};
}

Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b) {
    Matrix4x4 r;
    for (int col = 0; col < 4; ++col) {
        for (int row = 0; row < 4; ++row) {
            // Each result column is a applied to the matching column of b, so a * b applies b
            // first and then a.
            r.m[col * 4 + row] = a.m[row] * b.m[col * 4] + a.m[4 + row] * b.m[col * 4 + 1] +
                                 a.m[8 + row] * b.m[col * 4 + 2] + a.m[12 + row] * b.m[col * 4 + 3];
        }
    }
    return r;
}

// No perspective divide happens here: w is returned for the caller to use.
Vector4 operator*(const Matrix4x4& a, const Vector4& v) {
    return {a.m[0] * v.x + a.m[4] * v.y + a.m[8] * v.z + a.m[12] * v.w,
            a.m[1] * v.x + a.m[5] * v.y + a.m[9] * v.z + a.m[13] * v.w,
            a.m[2] * v.x + a.m[6] * v.y + a.m[10] * v.z + a.m[14] * v.w,
            a.m[3] * v.x + a.m[7] * v.y + a.m[11] * v.z + a.m[15] * v.w};
}

bool operator==(const Matrix4x4& a, const Matrix4x4& b) {
    for (int i = 0; i < 16; ++i) {
        // NaN is unequal to itself, so a matrix holding one does not even equal itself; 0.0 and
        // -0.0 compare equal.
        if (a.m[i] != b.m[i]) {
            return false;
        }
    }
    return true;
}

}  // namespace engine
