/*
 * Checks the 4x4 matrix: its storage layout, its products, inverses and transforms, and its
 * projections. Results are mostly tested by their effect on points, compared with the same
 * transform done through vectors and quaternions or with known corners of a view volume. Two
 * helpers judge whole matrices, one for being finite and one for being close to identity. Singular
 * and degenerate input has fixed answers, a zero matrix or identity, so that no NaN travels on.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <type_traits>

#include "engine/math/Mathf.h"
#include "engine/math/Matrix4x4.h"
#include "tests/engine/math/test_util.h"

namespace engine {
namespace {

using testing::Near;

static_assert(std::is_trivially_copyable_v<Matrix4x4>);

bool AllFinite(const Matrix4x4& m) {
    for (float v : m.m) {
        if (!std::isfinite(v)) {
            return false;
        }
    }
    return true;
}

// Used for products with an inverse, where rounding rules out an exact comparison.
void ExpectNearIdentity(const Matrix4x4& m) {
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            EXPECT_NEAR(m.Get(r, c), r == c ? 1.0f : 0.0f, 1e-4f) << "at " << r << "," << c;
        }
    }
}

TEST(MathMatrix, StorageIsColumnMajor) {
    const Matrix4x4 t = Matrix4x4::Translate({1, 2, 3});
    // Row r of column c is stored at index c * 4 + r, so the translation in column 3 starts at 12.
    EXPECT_EQ(t.m[12], 1.0f);
    EXPECT_EQ(t.m[13], 2.0f);
    EXPECT_EQ(t.m[14], 3.0f);
    EXPECT_EQ(t.Get(0, 3), 1.0f);
    EXPECT_EQ(t.GetColumn(3).ToVector3(), Vector3(1, 2, 3));
    EXPECT_EQ(t.GetRow(0).w, 1.0f);

    Matrix4x4 m;
    m.SetColumn(1, {5, 6, 7, 8});
    m.SetRow(2, {9, 10, 11, 12});
    EXPECT_EQ(m.Get(0, 1), 5.0f);
    // The row is set after the column and overwrites the element they share: 7 becomes 10.
    EXPECT_EQ(m.Get(2, 1), 10.0f);
    EXPECT_EQ(m.GetRow(2).z, 11.0f);
    // Out-of-range indices clamp instead of reading past the array.
    EXPECT_EQ(m.Get(-5, 1), 5.0f);
    // Column 99 is read as column 3. Its last element was not set above, so the 1 comes from the
    // default-built matrix.
    EXPECT_EQ(m.GetColumn(99).w, 1.0f);
}

TEST(MathMatrix, TrsAppliesScaleRotateTranslate) {
    const Vector3 pos{1, -2, 3};
    const Quaternion rot = Quaternion::Euler(20, 70, -35);
    const Vector3 scale{2, 0.5f, 3};
    const Matrix4x4 m = Matrix4x4::TRS(pos, rot, scale);
    const Vector3 p{0.7f, 1.1f, -4};
    // The reference result is built without matrices: scale first, then rotate, then translate.
    const Vector3 expected = pos + rot * Vector3::Scale(scale, p);
    EXPECT_TRUE(Near(m.MultiplyPoint3x4(p), expected));
    EXPECT_TRUE(Near(m.MultiplyPoint(p), expected));
    // Directions have no place, so the translation is left out.
    EXPECT_TRUE(Near(m.MultiplyVector(p), rot * Vector3::Scale(scale, p)));
    EXPECT_TRUE(Near((Matrix4x4::Translate(pos) * Matrix4x4::Rotate(rot) * Matrix4x4::Scale(scale)).MultiplyPoint(p),
                     expected));
}

TEST(MathMatrix, InverseRoundTrip) {
    const Matrix4x4 m = Matrix4x4::TRS({4, 5, -6}, Quaternion::Euler(33, -12, 80), {1.5f, 2, 0.25f});
    const Matrix4x4 inv = m.Inverse();
    ExpectNearIdentity(inv * m);
    // Both orders are tried, because an inverse has to work from either side.
    ExpectNearIdentity(m * inv);
    const Vector3 p{-3, 8, 0.5f};
    EXPECT_TRUE(Near(inv.MultiplyPoint(m.MultiplyPoint(p)), p));

    const Matrix4x4 proj = Matrix4x4::Perspective(60, 1.5f, 0.3f, 100);
    ExpectNearIdentity(proj.Inverse() * proj);
}

TEST(MathMatrix, SingularInverseIsZeroWithoutNaN) {
    // Scaling y to 0 flattens space, so the determinant is 0 and the lost height cannot be
    // recovered.
    const Matrix4x4 flat = Matrix4x4::Scale({1, 0, 1});
    const Matrix4x4 inv = flat.Inverse();
    EXPECT_TRUE(AllFinite(inv));
    EXPECT_EQ(inv, Matrix4x4::Zero());
    EXPECT_EQ(Matrix4x4::Zero().Inverse(), Matrix4x4::Zero());
}

TEST(MathMatrix, TransposeAndProductOrder) {
    Matrix4x4 m;
    for (int i = 0; i < 16; ++i) {
        // Sixteen different values make any misplaced element visible.
        m.m[i] = static_cast<float>(i + 1);
    }
    const Matrix4x4 t = m.Transpose();
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            EXPECT_EQ(t.Get(r, c), m.Get(c, r));
        }
    }
    EXPECT_EQ(t.Transpose(), m);
    // (A * B) applies B first.
    const Matrix4x4 a = Matrix4x4::Translate({10, 0, 0});
    const Matrix4x4 b = Matrix4x4::Scale({2, 2, 2});
    // Scaling first gives 2 + 10 = 12 on x; with the factors swapped the point is moved first,
    // giving (1 + 10) * 2 = 22.
    EXPECT_TRUE(Near((a * b).MultiplyPoint({1, 1, 1}), {12, 2, 2}));
    EXPECT_TRUE(Near((b * a).MultiplyPoint({1, 1, 1}), {22, 2, 2}));
    EXPECT_EQ(Matrix4x4::Identity() * m, m);
}

TEST(MathMatrix, RotateMatchesQuaternion) {
    const Quaternion q = Quaternion::Euler(-40, 25, 110);
    const Vector3 v{1, 2, 3};
    EXPECT_TRUE(Near(Matrix4x4::Rotate(q).MultiplyVector(v), q * v));
    const Vector4 h = Matrix4x4::Rotate(q) * Vector4(v, 1.0f);
    EXPECT_TRUE(Near(h.ToVector3(), q * v));
    // A rotation leaves w alone, so a point remains a point.
    EXPECT_FLOAT_EQ(h.w, 1.0f);
}

TEST(MathMatrix, PerspectiveMapsFrustumToNdc) {
    const float fov = 60.0f, aspect = 2.0f, zNear = 0.5f, zFar = 50.0f;
    const Matrix4x4 p = Matrix4x4::Perspective(fov, aspect, zNear, zFar);
    // Half the height of the view at depth 1. At another depth it grows in proportion, and the
    // aspect turns it into half the width.
    const float halfH = std::tan(fov * 0.5f * Mathf::Deg2Rad);
    struct Case {
        Vector3 view;
        Vector3 ndc;
    };
    // The camera looks along +z. The near plane maps to -1 and the far plane to 1, and points on
    // the frustum's edges reach 1 or -1 on x and y at either depth.
    const Case cases[] = {
        {{0, 0, zNear}, {0, 0, -1}},
        {{0, 0, zFar}, {0, 0, 1}},
        {{0, zNear * halfH, zNear}, {0, 1, -1}},
        {{zFar * halfH * aspect, -zFar * halfH, zFar}, {1, -1, 1}},
        {{-zNear * halfH * aspect, 0, zNear}, {-1, 0, -1}},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(Near(p.MultiplyPoint(c.view), c.ndc)) << c.view.x << "," << c.view.y << "," << c.view.z;
    }
    // Clip w is the view depth.
    EXPECT_FLOAT_EQ((p * Vector4(1, 2, 7, 1)).w, 7.0f);
}

TEST(MathMatrix, OrthoMapsBoxToNdc) {
    const Matrix4x4 o = Matrix4x4::Ortho(-4, 8, -2, 4, 1, 21);
    EXPECT_TRUE(Near(o.MultiplyPoint({-4, -2, 1}), {-1, -1, -1}));
    EXPECT_TRUE(Near(o.MultiplyPoint({8, 4, 21}), {1, 1, 1}));
    // The middle of the box maps to the origin: (-4 + 8) / 2 = 2, (-2 + 4) / 2 = 1 and (1 + 21) /
    // 2 = 11.
    EXPECT_TRUE(Near(o.MultiplyPoint({2, 1, 11}), {0, 0, 0}));
}

TEST(MathMatrix, DegenerateProjectionsAreIdentity) {
    // Each of these calls has one value that would lead to a division by zero or a flat volume:
    // near equal to far, no field of view, no aspect, near at 0, and left equal to right.
    EXPECT_TRUE(Matrix4x4::Perspective(60, 1, 1, 1).IsIdentity());
    EXPECT_TRUE(Matrix4x4::Perspective(0, 1, 0.1f, 10).IsIdentity());
    EXPECT_TRUE(Matrix4x4::Perspective(60, 0, 0.1f, 10).IsIdentity());
    EXPECT_TRUE(Matrix4x4::Perspective(60, 1, 0, 10).IsIdentity());
    EXPECT_TRUE(Matrix4x4::Ortho(1, 1, 0, 1, 0, 1).IsIdentity());
    // A point on the camera plane has w == 0; no divide, no NaN.
    const Vector3 r = Matrix4x4::Perspective(60, 1, 0.1f, 10).MultiplyPoint({1, 1, 0});
    EXPECT_TRUE(std::isfinite(r.x) && std::isfinite(r.y) && std::isfinite(r.z));
}

}  // namespace
}  // namespace engine
