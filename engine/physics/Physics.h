#pragma once
#include <limits>
#include <vector>

#include "engine/math/Ray.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Collider.h"

namespace engine {

// Scene queries against the enabled colliders on active objects.
//
// Layer masks: a collider takes part when bit (1 << its object's layer) is set.
// Triggers are hit unless QueriesHitTriggers() is false.
class Physics {
public:
    static constexpr int kIgnoreRaycastLayer = 2;
    static constexpr int AllLayers = ~0;
    // Every layer but "Ignore Raycast".
    static constexpr int DefaultRaycastLayers = ~(1 << kIgnoreRaycastLayer);
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();

    // Nearest hit along the ray within maxDistance.
    static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = kInfinity,
                        int layerMask = DefaultRaycastLayers);
    static bool Raycast(const Ray& ray, float maxDistance = kInfinity, int layerMask = DefaultRaycastLayers);
    static bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit,
                        float maxDistance = kInfinity, int layerMask = DefaultRaycastLayers);
    static bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance = kInfinity,
                        int layerMask = DefaultRaycastLayers);

    // Every collider the ray hits (one hit each), sorted by distance,
    // nearest first; equal distances keep registry order.
    static std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance = kInfinity,
                                              int layerMask = DefaultRaycastLayers);
    static std::vector<RaycastHit> RaycastAll(const Vector3& origin, const Vector3& direction,
                                              float maxDistance = kInfinity,
                                              int layerMask = DefaultRaycastLayers);
    // The same into a caller-owned buffer (cleared first; its capacity is
    // reused, so per-frame callers do not allocate). Returns the hit count.
    static int RaycastNonAlloc(const Ray& ray, std::vector<RaycastHit>& results,
                               float maxDistance = kInfinity, int layerMask = DefaultRaycastLayers);

    // Whether ray casts hit trigger colliders (default true).
    static bool QueriesHitTriggers() { return s_queriesHitTriggers; }
    static void SetQueriesHitTriggers(bool hit) { s_queriesHitTriggers = hit; }

    // Enabled colliders on active objects, in no particular order.
    static const std::vector<Collider*>& EnabledColliders() { return s_colliders; }

private:
    friend class Collider;
    static void Register(Collider* c);
    static void Unregister(Collider* c);
    static bool Accepts(const Collider* c, int layerMask);

    static inline std::vector<Collider*> s_colliders;
    static inline bool s_queriesHitTriggers = true;
};

// Makes the physics component types known to the scene loader.
void RegisterPhysicsTypes();

}  // namespace engine
