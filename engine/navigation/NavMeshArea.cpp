/*
 * Keeps points on walkable polygons in the x-z plane. Enabled areas sit in a shared list; Clamp
 * asks each one for its nearest point through Nearest, which first tries Contains and then
 * searches the edges. Polygon work is done relative to the object's position, with world z stored
 * in the y of a Vector2.
 */
#include "engine/navigation/NavMeshArea.h"

#include "engine/navigation/NavList.h"

#include <limits>

#include "engine/core/Transform.h"
#include "engine/runtime/Debug.h"

namespace engine {

ENGINE_IMPLEMENT_TYPE(NavMeshArea)

void NavMeshArea::Reflect(TypeBuilder<NavMeshArea>& b) {
    // Good pairs are kept in order even when others are dropped. Anything but an array leaves the
    // area with no corners, and so out of use.
    b.Field("points", &NavMeshArea::mPoints, [](NavMeshArea& a, const nlohmann::json& j) {
        std::vector<Vector2> points;
        if (j.is_array())
            for (const nlohmann::json& p : j)
                if (p.is_array() && p.size() == 2 && p[0].is_number() && p[1].is_number())
                    points.emplace_back(p[0].get<float>(), p[1].get<float>());
        if (!j.is_array() || points.size() != j.size())
            Debug::LogWarning("NavMeshArea: points are [x, z] pairs; the ones that are not were left out");
        a.mPoints = std::move(points);
    });
}

namespace {
// Projects p onto the line and limits the result to the segment. For a = (0, 0), b = (4, 0) and p
// = (6, 3), t is 24 / 16 = 1.5, cut to 1, which gives (4, 0).
Vector2 NearestOnSegment(Vector2 p, Vector2 a, Vector2 b) {
    const Vector2 ab = b - a;
    const float len2 = ab.x * ab.x + ab.y * ab.y;
    // Two equal corners make an edge without length, which would divide by zero.
    if (len2 <= 0.0f) return a;
    float t = ((p.x - a.x) * ab.x + (p.y - a.y) * ab.y) / len2;
    t = t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
    return a + ab * t;
}

float Dist2(Vector2 a, Vector2 b) { return (a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y); }
}  // namespace

NavMeshArea::~NavMeshArea() { Unlist(); }

void NavMeshArea::OnEnable() { nav::NavList<NavMeshArea>::Join(this, mListIndex); }

void NavMeshArea::OnDisable() { Unlist(); }

void NavMeshArea::Unlist() { nav::NavList<NavMeshArea>::Leave(mListIndex); }

bool NavMeshArea::Contains(const Vector3& world) const {
    if (mPoints.size() < 3) return false;
    const Vector3 origin = GetTransform()->GetPosition();
    const Vector2 p(world.x - origin.x, world.z - origin.z);
    bool inside = false;
    // j trails i and starts at the last corner, so the closing edge is tested too.
    for (size_t i = 0, j = mPoints.size() - 1; i < mPoints.size(); j = i++) {
        const Vector2 a = mPoints[i], b = mPoints[j];
        // The tolerance is 1e-5 in distance, so a point clamped onto the border still counts as
        // inside after rounding.
        if (Dist2(NearestOnSegment(p, a, b), p) <= 1e-10f) return true;  // on an edge
        // Counts edges crossed toward +x; an odd count means inside. In a square from 0 to 4, the
        // point (1, 1) crosses only the edge at x = 4. The first test also rules out level edges,
        // so the divisor is not zero.
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) inside = !inside;
    }
    return inside;
}

bool NavMeshArea::Nearest(const Vector3& world, Vector2& out) const {
    if (mPoints.size() < 3) return false;
    const Vector3 origin = GetTransform()->GetPosition();
    // An inside point is returned exactly as given, which lets Clamp recognise it by a distance of
    // 0.
    if (Contains(world)) {
        out = Vector2(world.x, world.z);
        return true;
    }
    const Vector2 p(world.x - origin.x, world.z - origin.z);
    float best = std::numeric_limits<float>::infinity();
    Vector2 bestPoint = mPoints[0];
    for (size_t i = 0, j = mPoints.size() - 1; i < mPoints.size(); j = i++) {
        const Vector2 q = NearestOnSegment(p, mPoints[j], mPoints[i]);
        const float d = Dist2(q, p);
        if (d < best) {
            best = d;
            bestPoint = q;
        }
    }
    out = Vector2(bestPoint.x + origin.x, bestPoint.y + origin.z);
    return true;
}

// Areas with fewer than three corners do not count, matching Nearest.
bool NavMeshArea::Any() {
    for (const NavMeshArea* a : nav::NavList<NavMeshArea>::Items())
        if (a->mPoints.size() >= 3) return true;
    return false;
}

Vector3 NavMeshArea::Clamp(const Vector3& world) {
    float best = std::numeric_limits<float>::infinity();
    Vector3 result = world;
    for (const NavMeshArea* a : nav::NavList<NavMeshArea>::Items()) {
        Vector2 q;
        if (!a->Nearest(world, q)) continue;
        const float d = Dist2(q, Vector2(world.x, world.z));
        // Being inside one area is enough; the others need no search.
        if (d <= 0.0f) return world;
        if (d < best) {
            best = d;
            result = Vector3(q.x, world.y, q.y);
        }
    }
    // Still the input when no listed area has a usable polygon.
    return result;
}

}  // namespace engine
