/*
 * Provides tolerant comparisons for vectors and rotations that return gtest assertion results, so
 * a failing EXPECT_TRUE prints the values involved. Both comparisons reject a non-finite actual
 * value before measuring the difference, then compare one number, a distance or an angle in
 * degrees, with the tolerance.
 */
#pragma once

#include <gtest/gtest.h>

#include <cmath>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine::testing {

inline ::testing::AssertionResult Near(const Vector3& actual, const Vector3& expected, float tolerance = 1e-4f) {
    // Checked first so that NaN or infinity is reported as such and not as an ordinary mismatch.
    if (!std::isfinite(actual.x) || !std::isfinite(actual.y) || !std::isfinite(actual.z)) {
        return ::testing::AssertionFailure()
               << "non-finite (" << actual.x << ", " << actual.y << ", " << actual.z << ")";
    }
    // The tolerance bounds the straight-line distance, not each component on its own.
    if (Vector3::Distance(actual, expected) <= tolerance) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "(" << actual.x << ", " << actual.y << ", " << actual.z << ") != ("
                                         << expected.x << ", " << expected.y << ", " << expected.z << ")";
}

inline bool IsFinite(const Quaternion& q) {
    return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}

// Same rotation within a small angle (q and -q are the same rotation).
inline ::testing::AssertionResult SameRotation(const Quaternion& actual, const Quaternion& expected,
                                               float toleranceDeg = 0.01f) {
    if (!IsFinite(actual)) {
        return ::testing::AssertionFailure() << "non-finite quaternion";
    }
    // Measured as an angle because component values differ between q and -q although both turn
    // alike.
    const float angle = Quaternion::Angle(actual, expected);
    if (angle <= toleranceDeg) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "rotations differ by " << angle << " degrees: (" << actual.x << ", "
                                         << actual.y << ", " << actual.z << ", " << actual.w << ") vs (" << expected.x
                                         << ", " << expected.y << ", " << expected.z << ", " << expected.w << ")";
}

}  // namespace engine::testing
