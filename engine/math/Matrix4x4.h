#pragma once

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"

namespace engine {

// 4x4 float matrix, column-major storage: element (row, col) is m[col * 4 + row].
// Column vectors: a point p is transformed as M * (p, 1). Default-constructs to identity.
//
// Projection convention: view space is the engine's left-handed space (camera at
// the origin looking along +z, +y up, +x right); no z flip is applied. Perspective
// and Ortho map view z in [near, far] to NDC z in [-1, 1] (near -> -1, far -> +1)
// and x/y to [-1, 1] with +x right and +y up; perspective clip w equals view z.
struct Matrix4x4 {
    float m[16] = {1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f};

    static Matrix4x4 Identity() { return Matrix4x4{}; }
    static Matrix4x4 Zero();

    // Element access by (row, col). Out-of-range indices are clamped into [0, 3].
    float Get(int row, int col) const { return m[Index(row, col)]; }
    void Set(int row, int col, float value) { m[Index(row, col)] = value; }
    float operator()(int row, int col) const { return m[Index(row, col)]; }
    float& operator()(int row, int col) { return m[Index(row, col)]; }

    // Columns/rows 0..3; out-of-range indices are clamped into [0, 3].
    Vector4 GetColumn(int col) const;
    Vector4 GetRow(int row) const;
    void SetColumn(int col, const Vector4& v);
    void SetRow(int row, const Vector4& v);
    // Translation part (column 3).
    Vector3 GetPosition() const { return {m[12], m[13], m[14]}; }

    // Translation * Rotation * Scale: scales first, then rotates, then translates.
    static Matrix4x4 TRS(const Vector3& position, const Quaternion& rotation, const Vector3& scale);
    static Matrix4x4 Translate(const Vector3& translation);
    static Matrix4x4 Rotate(const Quaternion& rotation);
    static Matrix4x4 Scale(const Vector3& scale);
    // fovYDeg: vertical field of view in degrees; aspect = width / height.
    // Invalid parameters (fov outside (0, 180), aspect <= 0, near == far, near <= 0) give identity.
    static Matrix4x4 Perspective(float fovYDeg, float aspect, float zNear, float zFar);
    // Degenerate extents (left == right, bottom == top, near == far) give identity.
    static Matrix4x4 Ortho(float left, float right, float bottom, float top, float zNear, float zFar);

    float Determinant() const;
    // General inverse. A singular (or non-finite) matrix returns the zero matrix.
    Matrix4x4 Inverse() const;
    Matrix4x4 Transpose() const;
    bool IsIdentity() const;

    // Full transform with perspective divide; the divide is skipped when |w| is near zero.
    Vector3 MultiplyPoint(const Vector3& point) const;
    // Affine transform (ignores the bottom row), cheaper than MultiplyPoint.
    Vector3 MultiplyPoint3x4(const Vector3& point) const;
    // Direction transform: upper 3x3 only, no translation.
    Vector3 MultiplyVector(const Vector3& vector) const;

private:
    static constexpr int Clamp3(int i) { return i < 0 ? 0 : (i > 3 ? 3 : i); }
    static constexpr int Index(int row, int col) { return Clamp3(col) * 4 + Clamp3(row); }
};

Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b);
Vector4 operator*(const Matrix4x4& a, const Vector4& v);
// Exact element-wise comparison.
bool operator==(const Matrix4x4& a, const Matrix4x4& b);
inline bool operator!=(const Matrix4x4& a, const Matrix4x4& b) { return !(a == b); }

}  // namespace engine
