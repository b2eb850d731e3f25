/*
 * Checks rotation maths by turning unit directions and comparing where they land, or by comparing
 * two rotations by the angle between them. Expected values come from axis turns that can be
 * followed by hand, in a left-handed system where +90 about Up takes Forward to Right. Near
 * compares vectors and SameRotation compares rotations, so q and -q pass as equal. The tests share
 * no state and can run in any order. Degenerate inputs such as zero quaternions, zero axes and
 * opposite directions must give defined results, not NaN.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <type_traits>

#include "engine/math/Mathf.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Quaternion.h"
#include "tests/engine/math/test_util.h"

namespace engine {
namespace {

using testing::Near;
using testing::SameRotation;

// Keeps the type copyable as raw bytes; adding a user-written copy constructor or destructor would
// stop the build here.
static_assert(std::is_trivially_copyable_v<Quaternion>);

// The rotation built from `euler`, in degrees, must carry `input` onto `expected`.
struct EulerCase {
    Vector3 euler;
    Vector3 input;
    Vector3 expected;
};

TEST(MathQuaternion, EulerAxesAndOrder) {
    const EulerCase cases[] = {
        {{90, 0, 0}, Vector3::Forward(), Vector3::Down()},
        {{0, 90, 0}, Vector3::Forward(), Vector3::Right()},
        {{0, 0, 90}, Vector3::Right(), Vector3::Up()},
        {{-90, 0, 0}, Vector3::Forward(), Vector3::Up()},
        // Order Z, then X, then Y: each case gives a different result under any other order.
        {{90, 90, 0}, Vector3::Forward(), Vector3::Down()},
        {{0, 90, 90}, Vector3::Right(), Vector3::Up()},
        {{90, 0, 90}, Vector3::Right(), Vector3::Forward()},
        {{90, 90, 90}, Vector3::Right(), Vector3::Right()},
    };
    // Traced for {90, 90, 90}: Z takes Right to Up, X takes Up to Forward, Y takes Forward back to
    // Right.
    for (const EulerCase& c : cases) {
        EXPECT_TRUE(Near(Quaternion::Euler(c.euler) * c.input, c.expected))
            << "euler " << c.euler.x << "," << c.euler.y << "," << c.euler.z;
    }
}

TEST(MathQuaternion, EulerMatchesAxisComposition) {
    const Quaternion q = Quaternion::Euler(30, 40, 50);
    // A product applies its right operand first, so this turns 50 about Forward, then 30 about
    // Right, then 40 about Up.
    const Quaternion composed = Quaternion::AngleAxis(40, Vector3::Up()) * Quaternion::AngleAxis(30, Vector3::Right()) *
                                Quaternion::AngleAxis(50, Vector3::Forward());
    EXPECT_TRUE(SameRotation(q, composed));
}

TEST(MathQuaternion, EulerAnglesRoundTrip) {
    const Vector3 cases[] = {{0, 0, 0},     {10, 20, 30}, {-45, 170, -120}, {89, 359, 1},
                             {-80, -10, 5}, {0, 180, 0},  {45, 0, 270},     {30, 300, 200}};
    // X stays strictly between -90 and 90 in these cases, the range where a rotation has just one
    // such triple.
    for (const Vector3& e : cases) {
        const Vector3 back = Quaternion::Euler(e).EulerAngles();
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(back[i], 0.0f);
            EXPECT_LT(back[i], 360.0f);
            // Compared around the circle: -45 comes back as 315, and the two differ by 0, not 360.
            EXPECT_NEAR(Mathf::DeltaAngle(back[i], e[i]), 0.0f, 1e-2f)
                << "axis " << i << " of " << e.x << "," << e.y << "," << e.z;
        }
    }
}

TEST(MathQuaternion, EulerAnglesEquivalentOutsideCanonicalRange) {
    // X beyond +-90 and gimbal lock come back as a different but equivalent triple.
    const Vector3 cases[] = {{120, 10, 20}, {90, 30, 40}, {-90, 15, 0}, {270, 45, 45}};
    // For example {120, 10, 20} is the same turn as {60, 190, 200}. At X = 90 only Y minus Z
    // matters, so {90, 30, 40} equals {90, -10, 0}. The rebuilt rotations are therefore compared,
    // not the numbers.
    for (const Vector3& e : cases) {
        const Quaternion q = Quaternion::Euler(e);
        const Vector3 back = q.EulerAngles();
        EXPECT_TRUE(SameRotation(Quaternion::Euler(back), q, 0.05f)) << e.x << "," << e.y << "," << e.z;
    }
}

TEST(MathQuaternion, AngleAxisRoundTrip) {
    const Vector3 axis = Vector3(1, 2, -3).Normalized();
    float angle = 0.0f;
    Vector3 outAxis;
    Quaternion::AngleAxis(75.0f, axis).ToAngleAxis(angle, outAxis);
    EXPECT_NEAR(angle, 75.0f, 1e-3f);
    EXPECT_TRUE(Near(outAxis, axis));

    // The identity has no axis of its own, so the test asks just for some unit vector that callers
    // can use without a check.
    Quaternion::Identity().ToAngleAxis(angle, outAxis);
    EXPECT_EQ(angle, 0.0f);
    EXPECT_NEAR(outAxis.Magnitude(), 1.0f, 1e-6f);
    EXPECT_TRUE(SameRotation(Quaternion::AngleAxis(45.0f, Vector3::Zero()), Quaternion::Identity()));
}

TEST(MathQuaternion, LookRotationPointsForwardAlongDirection) {
    // The inputs are not all unit length, and the last two are vertical, where a cross product
    // with world up vanishes and gives no right axis.
    const Vector3 dirs[] = {{0, 0, 1}, {0, 0, -1}, {1, 0, 0}, {3, 4, 5}, {-2, -7, 0.5f}, {0, 1, 0}, {0, -5, 0}};
    for (const Vector3& d : dirs) {
        const Quaternion q = Quaternion::LookRotation(d);
        EXPECT_TRUE(Near(q * Vector3::Forward(), d.Normalized())) << d.x << "," << d.y << "," << d.z;
        // The dot of a quaternion with itself is its squared length, so this checks that the
        // result is normalised.
        EXPECT_NEAR(Quaternion::Dot(q, q), 1.0f, 1e-5f);
    }
}

TEST(MathQuaternion, LookRotationKeepsUpwardsAndHandedness) {
    const Quaternion q = Quaternion::LookRotation({1, 0, 0}, Vector3::Up());
    EXPECT_TRUE(Near(q * Vector3::Up(), Vector3::Up()));
    // Left-handed: looking right, the camera's right is world back.
    EXPECT_TRUE(Near(q * Vector3::Right(), Vector3::Back()));

    // The upwards hint is perpendicular to the view direction here, so it must be reached exactly
    // apart from its length.
    const Quaternion tilted = Quaternion::LookRotation({0, 0, 1}, {1, 1, 0});
    EXPECT_TRUE(Near(tilted * Vector3::Up(), Vector3(1, 1, 0).Normalized()));
    EXPECT_TRUE(SameRotation(Quaternion::LookRotation(Vector3::Zero()), Quaternion::Identity()));
}

// An all-zero quaternion cannot be normalised, since that divides by a length of 0. Each operation
// here must treat it as the identity, so a Quaternion filled with zeros does no harm.
TEST(MathQuaternion, ZeroQuaternionActsAsIdentity) {
    const Quaternion zero{0, 0, 0, 0};
    const Quaternion q = Quaternion::Euler(10, 20, 30);
    const Vector3 v{1, 2, 3};

    EXPECT_TRUE(Near(zero * v, v));
    EXPECT_TRUE(SameRotation(zero * q, q));
    EXPECT_TRUE(SameRotation(q * zero, q));
    EXPECT_TRUE(SameRotation(zero * zero, Quaternion::Identity()));
    EXPECT_TRUE(Near(zero.EulerAngles(), Vector3::Zero()));
    EXPECT_TRUE(SameRotation(Quaternion::Inverse(zero), Quaternion::Identity()));
    EXPECT_TRUE(SameRotation(Quaternion::Normalize(zero), Quaternion::Identity()));
    // Both ends of the blend are checked: at 0 the zero input itself comes out as the identity,
    // and at 1 it leaves no trace in q.
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(zero, q, 0.0f), Quaternion::Identity()));
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(zero, q, 1.0f), q));
    EXPECT_TRUE(SameRotation(Quaternion::Lerp(q, zero, 1.0f), Quaternion::Identity()));
    EXPECT_NEAR(Quaternion::Angle(zero, Quaternion::Identity()), 0.0f, 1e-5f);
    EXPECT_TRUE(SameRotation(Quaternion::RotateTowards(zero, q, 360.0f), q));
    EXPECT_TRUE(Matrix4x4::Rotate(zero).IsIdentity());
    // Starts at -1 so that the check for 0 proves the call wrote the angle.
    float angle = -1.0f;
    Vector3 axis;
    zero.ToAngleAxis(angle, axis);
    EXPECT_EQ(angle, 0.0f);
}

TEST(MathQuaternion, NonUnitQuaternionRotatesWithoutScaling) {
    const Quaternion q = Quaternion::AngleAxis(90, Vector3::Up());
    // Three times the length, same rotation. Multiplying out q * v * conjugate(q) without
    // normalising would stretch the vector by 9.
    const Quaternion scaled{q.x * 3, q.y * 3, q.z * 3, q.w * 3};
    EXPECT_TRUE(Near(scaled * Vector3::Forward(), Vector3::Right()));
    EXPECT_TRUE(SameRotation(scaled * Quaternion::Inverse(scaled), Quaternion::Identity()));
}

TEST(MathQuaternion, SlerpClampsAndInterpolates) {
    const Quaternion a = Quaternion::Identity();
    const Quaternion b = Quaternion::AngleAxis(90, Vector3::Up());
    // The clamped forms hold t within 0..1, so -1 gives the start and 2 the end. The unclamped
    // form carries on: 2 times 90 degrees is 180.
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, b, -1.0f), a));
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, b, 2.0f), b));
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, b, 0.5f), Quaternion::AngleAxis(45, Vector3::Up())));
    EXPECT_TRUE(SameRotation(Quaternion::SlerpUnclamped(a, b, 2.0f), Quaternion::AngleAxis(180, Vector3::Up())));
    EXPECT_TRUE(SameRotation(Quaternion::Lerp(a, b, 5.0f), b));
    // Shortest arc even when the target's sign is flipped.
    const Quaternion negB{-b.x, -b.y, -b.z, -b.w};
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, negB, 0.5f), Quaternion::AngleAxis(45, Vector3::Up())));
    // Nearly identical inputs stay finite.
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, Quaternion::AngleAxis(1e-4f, Vector3::Up()), 0.5f), a));
}

TEST(MathQuaternion, RotateTowardsStepsWithoutOvershoot) {
    const Quaternion from = Quaternion::Identity();
    const Quaternion to = Quaternion::AngleAxis(90, Vector3::Right());
    // A 30 degree step out of 90 leaves 60, so the two angles checked below also show that the
    // step stays on the direct arc.
    const Quaternion step = Quaternion::RotateTowards(from, to, 30.0f);
    EXPECT_NEAR(Quaternion::Angle(from, step), 30.0f, 1e-3f);
    EXPECT_NEAR(Quaternion::Angle(step, to), 60.0f, 1e-3f);
    EXPECT_TRUE(SameRotation(Quaternion::RotateTowards(from, to, 500.0f), to));
    // With nothing left to turn, the step must not divide by the zero angle between the two.
    EXPECT_TRUE(SameRotation(Quaternion::RotateTowards(to, to, 5.0f), to));
}

TEST(MathQuaternion, FromToRotationMapsDirections) {
    struct Case {
        Vector3 from, to;
    };
    // Covers directions of unequal length, equal directions, and opposite ones. Opposite
    // directions have a zero cross product, so the turn axis must be picked among the
    // perpendiculars.
    const Case cases[] = {{{0, 0, 1}, {1, 0, 0}},  {{1, 2, 3}, {-3, 0.5f, 2}}, {{0, 0, 1}, {0, 0, 1}},
                          {{0, 0, 1}, {0, 0, -1}}, {{1, 0, 0}, {-4, 0, 0}},    {{0, 1, 0}, {0, -1, 0}}};
    for (const Case& c : cases) {
        const Quaternion q = Quaternion::FromToRotation(c.from, c.to);
        EXPECT_TRUE(Near(q * c.from.Normalized(), c.to.Normalized()))
            << c.from.x << "," << c.from.y << "," << c.from.z << " -> " << c.to.x << "," << c.to.y << "," << c.to.z;
    }
    EXPECT_TRUE(SameRotation(Quaternion::FromToRotation(Vector3::Zero(), Vector3::Up()), Quaternion::Identity()));
}

TEST(MathQuaternion, AngleInverseAndComposition) {
    const Quaternion a = Quaternion::Euler(10, 50, -20);
    const Quaternion b = Quaternion::Euler(-30, 5, 80);
    // The axis {1, 1, 0} is not unit length, so AngleAxis must normalise it for the angle to come
    // out as 120.
    EXPECT_NEAR(Quaternion::Angle(Quaternion::Identity(), Quaternion::AngleAxis(120, {1, 1, 0})), 120.0f, 1e-3f);
    EXPECT_NEAR(Quaternion::Angle(a, a), 0.0f, 1e-3f);
    EXPECT_TRUE(SameRotation(a * Quaternion::Inverse(a), Quaternion::Identity()));
    const Vector3 v{0.3f, -2, 5};
    // Composition rule: a * b applies b first, then a.
    EXPECT_TRUE(Near((a * b) * v, a * (b * v)));
    EXPECT_TRUE(Near(Quaternion::Inverse(a) * (a * v), v));
    // Equality is by rotation, not by component: the negated quaternion compares equal.
    EXPECT_TRUE(a == Quaternion(-a.x, -a.y, -a.z, -a.w));
    EXPECT_TRUE(a != b);
}

}  // namespace
}  // namespace engine
