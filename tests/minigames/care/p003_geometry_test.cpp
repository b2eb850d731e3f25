// The bath page's tool tilt and the dust brush's point-to-segment distance.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "minigames/care/P003Scene.h"

using engine::Vector2;
using engine::Vector3;
using NORVA::P003Scene;

namespace {

// Pins down two static helpers of P003Scene with tables of inputs and expected results. The tilt
// maps a vertical offset of -30 to 30 px onto 0 to 15 degrees about x and a horizontal offset of
// -100 to 100 px onto 45 down to -45 about y, so the second axis runs backwards. For "half way"
// the offsets are -50 and 15: (15 + 30) / 60 * 15 = 11.25 and 50 / 100 * 45 = 22.5.
TEST(P003FaceToPoint, TiltRunsLinearlyBetweenTheZonesAndClampsBeyond) {
    struct Case {
        const char* name;
        Vector3 object;  // screen position; the reference point is (500, 300)
        float x, y;      // expected Euler angles
    };
    const Case cases[] = {
        {"at the reference point", {500, 300, 0}, 7.5f, 0.0f},
        {"30 px above: 15 about x", {500, 330, 0}, 15.0f, 0.0f},
        {"30 px below: 0 about x", {500, 270, 0}, 0.0f, 0.0f},
        {"far above clamps", {500, 900, 0}, 15.0f, 0.0f},
        {"100 px left: +45 about y", {400, 300, 0}, 7.5f, 45.0f},
        {"100 px right: -45 about y", {600, 300, 0}, 7.5f, -45.0f},
        {"far right and below clamp (corner)", {1300, -500, 0}, 0.0f, -45.0f},
        {"far left and above clamp (corner)", {-800, 800, 0}, 15.0f, 45.0f},
        {"half way", {450, 315, 0}, 11.25f, 22.5f},
    };
    for (const Case& c : cases) {
        const Vector3 e = P003Scene::FaceToPoint({500, 300, 0}, c.object, {-100, 100}, {-30, 30}, {0, 15}, {-45, 45});
        EXPECT_NEAR(e.x, c.x, 1e-4f) << c.name;
        EXPECT_NEAR(e.y, c.y, 1e-4f) << c.name;
        EXPECT_EQ(e.z, 0.0f) << c.name;
    }
}

// A foot outside the segment is replaced by the nearer end, so (13, 4) measures to (10, 0): sqrt(9
// + 16) = 5. A segment whose ends coincide has length 0 and must give the plain distance to that
// point.
TEST(P003PointToSegDist, FootInsideAndBeyondBothEnds) {
    struct Case {
        const char* name;
        int x, y, x1, y1, x2, y2;
        double dist;
    };
    const Case cases[] = {
        {"foot inside", 5, 3, 0, 0, 10, 0, 3.0},
        {"on the segment", 4, 0, 0, 0, 10, 0, 0.0},
        {"beyond the first end", -3, 4, 0, 0, 10, 0, 5.0},
        {"beyond the second end", 13, 4, 0, 0, 10, 0, 5.0},
        {"at the first end", 0, 0, 0, 0, 10, 0, 0.0},
        {"diagonal foot", 0, 2, 0, 0, 2, 2, std::sqrt(2.0)},
        {"a point segment", 3, 4, 1, 1, 1, 1, std::sqrt(13.0)},
        // Products that overflow 32 bits stay exact in 64.
        {"far apart", 100000, 100000, -100000, -100000, 100000, -100000, 200000.0},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(P003Scene::PointToSegDist(c.x, c.y, c.x1, c.y1, c.x2, c.y2), c.dist, 1e-9) << c.name;
}

}  // namespace
