/*
 * Checks the geometric value types: rays, planes, bounds, rectangles and the two colour formats.
 * Most tests construct a value with easily computed numbers and compare its queries with results
 * worked out by hand. The ray queries against planes and boxes use tables, which put plain hits
 * next to parallel, reversed and directionless rays. Much of the weight lies on edges: touching
 * faces, negative sizes, zero-length directions and colour channels out of range.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <type_traits>

#include "engine/math/Bounds.h"
#include "engine/math/Color.h"
#include "engine/math/Color32.h"
#include "engine/math/Plane.h"
#include "engine/math/Ray.h"
#include "engine/math/Rect.h"
#include "tests/engine/math/test_util.h"

namespace engine {
namespace {

using testing::Near;

// Trivially copyable types may be copied as raw bytes. A user-written copy constructor or
// destructor added to one of them would stop the build here.
static_assert(std::is_trivially_copyable_v<Bounds>);
static_assert(std::is_trivially_copyable_v<Plane>);
static_assert(std::is_trivially_copyable_v<Ray>);
static_assert(std::is_trivially_copyable_v<Rect>);
static_assert(std::is_trivially_copyable_v<Color>);
static_assert(std::is_trivially_copyable_v<Color32>);

TEST(MathRay, DirectionIsNormalisedSafely) {
    const Ray r({1, 2, 3}, {0, 0, 5});
    EXPECT_EQ(r.Direction(), Vector3::Forward());
    // The direction given has length 5, yet the distance is in world units because it was
    // normalised: z = 3 + 2 = 5.
    EXPECT_EQ(r.GetPoint(2.0f), Vector3(1, 2, 5));
    const Ray zero({0, 0, 0}, Vector3::Zero());
    EXPECT_EQ(zero.Direction(), Vector3::Zero());
    // A zero vector cannot be normalised. It stays zero, without NaN, and every distance along
    // such a ray is its origin.
    EXPECT_EQ(zero.GetPoint(10.0f), Vector3::Zero());
}

TEST(MathPlane, RaycastHitParallelBehind) {
    // Ground plane y = 2, normal up.
    const Plane ground(Vector3::Up(), Vector3{0, 2, 0});
    struct Case {
        Ray ray;
        bool hit;
        float enter;
    };
    // The second ray drops 8 units while moving 8 sideways, so its length is 8 times the root of
    // 2. A plane behind the origin is a miss that still reports its negative distance.
    const Case cases[] = {
        {Ray({0, 10, 0}, {0, -1, 0}), true, 8.0f},  {Ray({0, 10, 0}, {0, -1, 1}), true, 8.0f * std::sqrt(2.0f)},
        {Ray({0, -3, 0}, {0, 1, 0}), true, 5.0f},    // from below
        {Ray({0, 10, 0}, {1, 0, 0}), false, 0.0f},   // parallel
        {Ray({0, 10, 0}, {0, 1, 0}), false, -8.0f},  // plane behind
        {Ray({0, 10, 0}, {0, 0, 0}), false, 0.0f},   // no direction
    };
    for (const Case& c : cases) {
        // The odd starting value proves that enter is written on a miss too, since it is compared
        // in every case.
        float enter = 123.0f;
        EXPECT_EQ(ground.Raycast(c.ray, enter), c.hit);
        EXPECT_NEAR(enter, c.enter, 1e-4f);
    }
}

TEST(MathPlane, ConstructionDistanceAndSides) {
    const Plane p(Vector3{0, 1, 0}, Vector3{1, 0, 0}, Vector3{0, 0, 1});
    // Normal follows Cross(b - a, c - a) = (-1, -1, -1): the origin is on the positive side.
    EXPECT_TRUE(Near(p.normal, Vector3(-1, -1, -1).Normalized()));
    EXPECT_NEAR(p.GetDistanceToPoint({0, 0, 0}), 1.0f / std::sqrt(3.0f), 1e-5f);
    EXPECT_TRUE(p.GetSide({0, 0, 0}));
    EXPECT_FALSE(p.GetSide({1, 1, 1}));
    // The plane is x + y + z = 1. Going from the origin against the normal by the distance 1 /
    // sqrt(3) moves each axis by 1/3.
    EXPECT_TRUE(Near(p.ClosestPointOnPlane({0, 0, 0}), {1.0f / 3, 1.0f / 3, 1.0f / 3}));

    // The signed distance is Dot(normal, point) + distance. With the normal along -z it is 3 - z,
    // which is 0 at z = 3 and 3 at z = 0.
    const Plane wall(Vector3{0, 0, -4}, 3.0f);  // normal back, z = 3
    EXPECT_EQ(wall.normal, Vector3::Back());
    EXPECT_NEAR(wall.GetDistanceToPoint({5, 5, 0}), 3.0f, 1e-6f);
    EXPECT_NEAR(wall.Flipped().GetDistanceToPoint({5, 5, 0}), -3.0f, 1e-6f);
    // The three points lie on one line, so the cross product is zero and no normal exists.
    const Plane degenerate(Vector3{0, 0, 0}, Vector3{1, 1, 1}, Vector3{2, 2, 2});
    EXPECT_EQ(degenerate.normal, Vector3::Zero());
}

TEST(MathBounds, EncapsulateContainsIntersects) {
    Bounds b({0, 0, 0}, {2, 2, 2});
    EXPECT_EQ(b.Min(), Vector3(-1, -1, -1));
    EXPECT_EQ(b.Max(), Vector3(1, 1, 1));
    b.Encapsulate(Vector3{3, 0, 0});
    EXPECT_EQ(b.Min(), Vector3(-1, -1, -1));
    EXPECT_EQ(b.Max(), Vector3(3, 1, 1));
    // The box grows only on the side that needs it, so the centre moves: x now spans -1 to 3 with
    // its middle at 1.
    EXPECT_EQ(b.center, Vector3(1, 0, 0));
    // The arguments are centre and full size, so this box reaches half a unit beyond -10, to
    // -10.5.
    b.Encapsulate(Bounds({0, 0, -10}, {1, 1, 1}));
    EXPECT_EQ(b.Min(), Vector3(-1, -1, -10.5f));

    const Bounds box({0, 0, 0}, {2, 2, 2});
    EXPECT_TRUE(box.Contains({1, 1, 1}));
    EXPECT_TRUE(box.Contains({0, 0.5f, -0.5f}));
    EXPECT_FALSE(box.Contains({1.01f, 0, 0}));
    EXPECT_TRUE(box.Intersects(Bounds({2, 0, 0}, {2, 2, 2})));  // touching faces
    EXPECT_FALSE(box.Intersects(Bounds({2.5f, 0, 0}, {2, 2, 2})));
    EXPECT_TRUE(box.Intersects(Bounds({0, 0, 0}, {0.1f, 0.1f, 0.1f})));
}

TEST(MathBounds, IntersectRaySlabs) {
    const Bounds box({0, 0, 5}, {2, 2, 2});  // z in [4, 6]
    struct Case {
        Ray ray;
        bool hit;
        float distance;
    };
    // A hit needs one stretch of the ray that lies inside all three slabs. The ray from (-8, 0, 0)
    // travels x and z equally: it is within x after 7 to 9 units on each axis but within z after 4
    // to 6, so it misses.
    const Case cases[] = {
        {Ray({0, 0, 0}, Vector3::Forward()), true, 4.0f},
        {Ray({0, 0, 10}, Vector3::Back()), true, 4.0f},
        {Ray({0.5f, 0.5f, 0}, {0, 0, 1}), true, 4.0f},      // parallel to x/y slabs, inside them
        {Ray({2, 0, 0}, Vector3::Forward()), false, 0.0f},  // parallel, outside x slab
        {Ray({0, 0, 0}, Vector3::Back()), false, 0.0f},     // box behind
        {Ray({0, 0, 5}, {1, 1, 1}), true, 0.0f},            // origin inside
        {Ray({-3, 0, 5}, {1, 0, 0}), true, 2.0f},
        {Ray({-8, 0, 0}, {1, 0, 1}), false, 0.0f},  // passes beside the corner
        {Ray({0, 0, 0}, Vector3::Zero()), false, 0.0f},
    };
    for (const Case& c : cases) {
        float d = -1.0f;
        EXPECT_EQ(box.IntersectRay(c.ray, d), c.hit) << c.ray.Origin().x << "," << c.ray.Origin().z;
        // The distance is compared only for hits; on a miss this test demands nothing of it.
        if (c.hit) {
            EXPECT_NEAR(d, c.distance, 1e-4f);
        }
    }
}

TEST(MathRect, AccessorsContainsOverlaps) {
    const Rect r(1, 2, 4, 3);
    EXPECT_EQ(r.XMin(), 1.0f);
    EXPECT_EQ(r.XMax(), 5.0f);
    EXPECT_EQ(r.YMax(), 5.0f);
    EXPECT_EQ(r.Center(), Vector2(3, 3.5f));
    EXPECT_EQ(Rect::MinMaxRect(1, 2, 5, 5), r);
    EXPECT_TRUE(r.Contains({1, 2}));
    // The minimum edge belongs to the rectangle and the maximum edge does not, so rectangles laid
    // side by side never both contain a point on their shared edge.
    EXPECT_FALSE(r.Contains({5, 3}));  // max edge exclusive
    EXPECT_TRUE(r.Overlaps(Rect(4, 4, 10, 10)));
    EXPECT_FALSE(r.Overlaps(Rect(5, 2, 1, 1)));  // touching edge
    const Rect flipped(5, 5, -4, -3);            // same area described from the other corner
    // With a width of -4 the stored x is the right edge, so the minimum is 5 - 4 = 1.
    EXPECT_EQ(flipped.XMin(), 1.0f);
    EXPECT_TRUE(flipped.Contains({2, 3}));
    EXPECT_TRUE(flipped.Overlaps(r));
}

TEST(MathColor, LerpOperatorsAndBytes) {
    EXPECT_EQ(Color::Lerp(Color::Black(), Color::White(), 2.0f), Color::White());
    EXPECT_EQ(Color::Lerp(Color::Black(), Color::White(), 0.5f), Color(0.5f, 0.5f, 0.5f, 1.0f));
    // Sums are not clamped, and alpha is added like the other channels, hence 2.
    EXPECT_EQ(Color::Red() + Color::Green(), Color(1, 1, 0, 2));
    EXPECT_EQ(Color::Yellow() * Color(0.5f, 0.5f, 0.5f, 0.5f), Color(0.5f, 0.5f, 0, 0.5f));
    EXPECT_EQ(Color::White() * 0.25f, Color(0.25f, 0.25f, 0.25f, 0.25f));
    EXPECT_EQ(Color::Clear().a, 0.0f);

    // Bytes are rounded, not cut off: 0.5 * 255 = 127.5 becomes 128.
    EXPECT_EQ(Color32::FromColor(Color(1, 0, 0.5f, 1)), Color32(255, 0, 128, 255));
    // Channels above 1 or below 0 saturate, and NaN becomes 0.
    EXPECT_EQ(Color32::FromColor(Color(2, -1, std::nanf(""), 1)), Color32(255, 0, 0, 255));
    EXPECT_EQ(Color32(255, 0, 51, 0).ToColor(), Color(1, 0, 0.2f, 0));
    EXPECT_EQ(Color32::FromRgba(0x11223344u).ToRgba(), 0x11223344u);
    // Red sits in the highest byte of the packed number, so green is the second one, 0x22.
    EXPECT_EQ(Color32::FromRgba(0x11223344u).g, 0x22);
    EXPECT_EQ(Color32::Lerp(Color32(0, 0, 0, 0), Color32(255, 255, 255, 255), 3.0f), Color32(255, 255, 255, 255));
    // Bytes turned into floats and back must not drift, so all 256 values of a channel are tried.
    for (int i = 0; i < 256; ++i) {
        const Color32 c(static_cast<uint8_t>(i), 0, 0, 0);
        EXPECT_EQ(Color32::FromColor(c.ToColor()), c);
    }
}

}  // namespace
}  // namespace engine
