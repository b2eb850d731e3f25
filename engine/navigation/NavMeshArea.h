#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {

// The walkable ground of a scene for navigation agents: a flat polygon on the
// x-z plane. Its corners are given in data as [x, z] pairs, offset by the
// object's world position (rotation and scale are not applied). Agents never
// leave the union of the enabled areas; with no area at all the ground is
// unbounded.
class NavMeshArea : public Behaviour {
    ENGINE_TYPE(NavMeshArea, Behaviour)
public:
    NavMeshArea() = default;
    ~NavMeshArea() override;

    // Corners in order (either winding), relative to the object's position.
    const std::vector<Vector2>& GetPoints() const { return mPoints; }
    void SetPoints(std::vector<Vector2> points) { mPoints = std::move(points); }

    // Whether the world point's x-z lies inside the polygon (edges count as inside).
    bool Contains(const Vector3& world) const;
    // The polygon point nearest to the world point's x-z (itself when
    // inside), as (x, z). False for a polygon of fewer than three corners.
    bool Nearest(const Vector3& world, Vector2& out) const;

    // The point moved onto the nearest enabled area, its y kept; unchanged
    // when it lies inside one or when no area is enabled.
    static Vector3 Clamp(const Vector3& world);
    static bool Any();

protected:
    void OnEnable() override;
    void OnDisable() override;

public:
    // Its place in the list of enabled members (-1 while not listed).
    static int32_t& Place(NavMeshArea& self) { return self.mListIndex; }

private:
    void Unlist();

    std::vector<Vector2> mPoints;
    int32_t mListIndex = -1;
};

}  // namespace engine
