/*
 * Checks the vector types on small inputs whose results can be worked out by hand, such as 3-4-5
 * triangles and unit axes. Comparisons with EXPECT_EQ go through the vectors' own operator==,
 * which allows a small difference, so they are not bit-exact. Zero, tiny and infinite vectors must
 * yield defined results instead of NaN. The damping test differs from the rest in that it feeds
 * position and velocity from each frame into the next.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <type_traits>

#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"
#include "tests/engine/math/test_util.h"

namespace engine {
namespace {

using testing::Near;

// These types must stay copyable as raw bytes; a user-written copy constructor or destructor would
// break the build here.
static_assert(std::is_trivially_copyable_v<Vector2>);
static_assert(std::is_trivially_copyable_v<Vector3>);
static_assert(std::is_trivially_copyable_v<Vector4>);

TEST(MathVector, SafeNormalize) {
    EXPECT_EQ(Vector3(3, 0, 4).Normalized(), Vector3(0.6f, 0, 0.8f));
    EXPECT_EQ(Vector3::Zero().Normalized(), Vector3::Zero());
    // Too short to give a reliable direction, so it is treated like zero.
    EXPECT_EQ(Vector3(1e-6f, 0, 0).Normalized(), Vector3::Zero());
    EXPECT_EQ(Vector2(0, 0).Normalized(), Vector2::Zero());
    EXPECT_EQ(Vector4(0, 0, 2, 0).Normalized(), Vector4(0, 0, 1, 0));
    // Dividing infinity by an infinite length would give NaN; the result is zero instead.
    const float inf = std::numeric_limits<float>::infinity();
    EXPECT_EQ(Vector3(inf, 0, 0).Normalized(), Vector3::Zero());
    Vector3 v{0, -5, 0};
    v.Normalize();
    EXPECT_EQ(v, Vector3::Down());
}

TEST(MathVector, ApproximateEqualityAndIndexing) {
    // Equality tolerates about 1e-6 of difference but not 1e-4.
    EXPECT_TRUE(Vector3(1, 2, 3) == Vector3(1, 2, 3.000001f));
    EXPECT_TRUE(Vector3(1, 2, 3) != Vector3(1, 2, 3.0001f));
    Vector3 v{1, 2, 3};
    EXPECT_EQ(v[0], 1.0f);
    EXPECT_EQ(v[2], 3.0f);
    // An index out of range is clamped to the nearest component: -1 reads x and 7 reads z.
    EXPECT_EQ(v[-1], 1.0f);
    EXPECT_EQ(v[7], 3.0f);
    v[1] = 9.0f;
    EXPECT_EQ(v.y, 9.0f);
    Vector4 h{1, 2, 3, 4};
    EXPECT_EQ(h[100], 4.0f);
    EXPECT_EQ(Vector2(5, 6)[3], 6.0f);
}

TEST(MathVector, ConversionsAndConstants) {
    EXPECT_EQ(Vector3(Vector2(1, 2)), Vector3(1, 2, 0));
    EXPECT_EQ(Vector3(Vector2(1, 2), 5).ToVector2(), Vector2(1, 2));
    EXPECT_EQ(Vector4(Vector3(1, 2, 3), 1).w, 1.0f);
    // This product fixes the axis convention: Right x Up gives Forward.
    EXPECT_EQ(Vector3::Cross(Vector3::Right(), Vector3::Up()), Vector3::Forward());
    EXPECT_EQ(Vector3::Scale({1, 2, 3}, {4, 5, 6}), Vector3(4, 10, 18));
    EXPECT_EQ(-Vector3::Left(), Vector3::Right());
    EXPECT_EQ(Vector3::Back() * 2.0f / 2.0f, -Vector3::Forward());
}

TEST(MathVector, AnglesAndSignedAngles) {
    EXPECT_NEAR(Vector3::Angle(Vector3::Forward(), Vector3::Right()), 90.0f, 1e-4f);
    EXPECT_NEAR(Vector3::Angle(Vector3::Forward(), Vector3::Back()), 180.0f, 1e-4f);
    // 0.001 radians is 0.0572958 degrees. Its cosine is only 5e-7 below 1, a handful of float
    // steps, so this catches an angle that loses precision near zero.
    EXPECT_NEAR(Vector3::Angle({1, 0, 0}, {1, 1e-3f, 0}), 0.0572958f, 1e-4f);
    EXPECT_EQ(Vector3::Angle(Vector3::Zero(), Vector3::Up()), 0.0f);
    EXPECT_EQ(Vector2::Angle(Vector2::Zero(), Vector2::Up()), 0.0f);
    // Same sense as AngleAxis: +90 about Up turns Forward to Right.
    EXPECT_NEAR(Vector3::SignedAngle(Vector3::Forward(), Vector3::Right(), Vector3::Up()), 90.0f, 1e-4f);
    EXPECT_NEAR(Vector3::SignedAngle(Vector3::Forward(), Vector3::Left(), Vector3::Up()), -90.0f, 1e-4f);
    // In the plane, a counter-clockwise turn is positive.
    EXPECT_NEAR(Vector2::SignedAngle(Vector2::Right(), Vector2::Up()), 90.0f, 1e-4f);
    EXPECT_NEAR(Vector2::SignedAngle(Vector2::Up(), Vector2::Right()), -90.0f, 1e-4f);
}

TEST(MathVector, InterpolationAndMovement) {
    const Vector3 a{0, 0, 0}, b{10, 0, 0};
    EXPECT_EQ(Vector3::Lerp(a, b, 2.0f), b);
    EXPECT_EQ(Vector3::Lerp(a, b, -1.0f), a);
    EXPECT_EQ(Vector3::LerpUnclamped(a, b, 1.5f), Vector3(15, 0, 0));
    EXPECT_EQ(Vector3::MoveTowards(a, b, 3.0f), Vector3(3, 0, 0));
    // A step longer than the way left lands on the target, and a start already at the target stays
    // there without dividing by a zero distance.
    EXPECT_EQ(Vector3::MoveTowards(a, b, 30.0f), b);
    EXPECT_EQ(Vector3::MoveTowards(b, b, 1.0f), b);
    EXPECT_EQ(Vector2::MoveTowards({0, 0}, {0, 4}, 1.0f), Vector2(0, 1));
    // Length 10 is cut to 5, which halves each component. A negative limit gives zero, not a
    // reversed vector.
    EXPECT_EQ(Vector3::ClampMagnitude({0, 6, 8}, 5.0f), Vector3(0, 3, 4));
    EXPECT_EQ(Vector3::ClampMagnitude({0, 1, 0}, 5.0f), Vector3(0, 1, 0));
    EXPECT_EQ(Vector3::ClampMagnitude({0, 1, 0}, -1.0f), Vector3::Zero());
}

TEST(MathVector, ProjectionAndReflection) {
    const Vector3 v{3, 4, 5};
    // The length of the axis must cancel out: dot 8 over squared length 4, times {0, 2, 0}, is {0,
    // 4, 0}.
    EXPECT_EQ(Vector3::Project(v, {0, 2, 0}), Vector3(0, 4, 0));
    EXPECT_EQ(Vector3::Project(v, Vector3::Zero()), Vector3::Zero());
    EXPECT_EQ(Vector3::ProjectOnPlane(v, Vector3::Up()), Vector3(3, 0, 5));
    // v - 2 * dot * n with dot = -1: {1, -1, 0} + {0, 2, 0} = {1, 1, 0}.
    EXPECT_EQ(Vector3::Reflect({1, -1, 0}, Vector3::Up()), Vector3(1, 1, 0));
    EXPECT_EQ(Vector2::Reflect({1, -1}, Vector2::Up()), Vector2(1, 1));
    EXPECT_EQ(Vector3::Min({1, 5, -2}, {3, 0, 0}), Vector3(1, 0, -2));
    EXPECT_EQ(Vector3::Max({1, 5, -2}, {3, 0, 0}), Vector3(3, 5, 0));
    EXPECT_FLOAT_EQ(Vector3::Distance({1, 1, 1}, {1, 4, 5}), 5.0f);
}

TEST(MathVector, SmoothDampConvergesWithoutOvershoot) {
    const Vector3 target{10, -5, 2};
    Vector3 pos{0, 0, 0};
    // SmoothDamp reads and updates this velocity, so the same variable must be passed on each
    // frame of one movement.
    Vector3 vel{};
    const Vector3 dir = (target - pos).Normalized();
    float lastRemaining = Vector3::Distance(pos, target);
    for (int i = 0; i < 600; ++i) {
        pos = Vector3::SmoothDamp(pos, target, vel, 0.3f, 1000.0f, 1.0f / 60.0f);
        // Projected on the starting direction, the way left is positive before the target and
        // negative once past it.
        EXPECT_GE(Vector3::Dot(target - pos, dir), -1e-5f) << "overshoot at frame " << i;
        const float remaining = Vector3::Distance(pos, target);
        EXPECT_LE(remaining, lastRemaining + 1e-6f);
        lastRemaining = remaining;
    }
    EXPECT_TRUE(Near(pos, target, 1e-3f));

    // Speed limit: one frame can move at most maxSpeed * dt (plus the spring's own decay).
    Vector3 v2{};
    // The target is 100 away, but at speed 2 for 0.1 s the move may cover at most 0.2.
    const Vector3 moved = Vector3::SmoothDamp({0, 0, 0}, {100, 0, 0}, v2, 0.1f, 2.0f, 0.1f);
    EXPECT_LE(moved.x, 2.0f * 0.1f + 1e-4f);

    Vector2 v2d{};
    Vector2 p2{0, 0};
    for (int i = 0; i < 300; ++i) {
        p2 = Vector2::SmoothDamp(p2, {1, 1}, v2d, 0.2f, 1e9f, 1.0f / 30.0f);
        EXPECT_LE(p2.x, 1.0f + 1e-6f);
    }
    EXPECT_EQ(p2, Vector2(1, 1));
    // Zero delta time leaves the value untouched.
    Vector3 v3{5, 0, 0};
    // The velocity is non-zero here, yet no time passes; deriving a new velocity by dividing by
    // this step would divide by zero.
    EXPECT_EQ(Vector3::SmoothDamp({1, 2, 3}, target, v3, 0.3f, 100.0f, 0.0f), Vector3(1, 2, 3));
}

}  // namespace
}  // namespace engine
