#pragma once
#include <cstdint>
#include <limits>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/math/Ray.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Collider.h"

namespace engine {

class Rigidbody;

// Scene queries against the enabled colliders on active objects, and the
// physics step (bodies and trigger contacts).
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
    // Rigid bodies on active objects, in no particular order.
    static const std::vector<Rigidbody*>& Bodies() { return s_bodies; }

    // Acceleration of dynamic bodies that use gravity (default (0, -9.81, 0)).
    static Vector3 GetGravity() { return s_gravity; }
    static void SetGravity(const Vector3& g) { s_gravity = g; }

    // Whether two colliders' shapes overlap now (touching counts). Boxes and
    // spheres are tested exactly; other shapes by their world bounds.
    static bool Overlap(const Collider& a, const Collider& b);

    // One physics step: moves the bodies, then finds the trigger contacts and
    // sends OnTriggerEnter (the step a contact begins), OnTriggerStay (every
    // later step it lasts) and OnTriggerExit (the step it ends) to every
    // script, enabled or not, on each collider's object and on the object of
    // the body the collider belongs to. A contact needs at least one trigger
    // and at least one body, and never joins two colliders of the same body.
    // The frame loop runs it after every FixedUpdate.
    static void Simulate(float dt);
    // Drops the memory of current contacts (no exits are sent); used on reset.
    static void ForgetContacts();

private:
    friend class Collider;
    friend class Rigidbody;
    static void Register(Collider* c);
    static void Unregister(Collider* c);
    static void RegisterBody(Rigidbody* b);
    static void UnregisterBody(Rigidbody* b);
    static bool Accepts(const Collider* c, int layerMask);
    static void FindContacts();
    static void SendContacts();

    // A touching pair, keyed by the colliders' instance ids (lower first).
    struct Contact {
        uint64_t a = 0;
        uint64_t b = 0;
        Ref<Collider> colliderA;
        Ref<Collider> colliderB;
    };
    enum class ContactPhase : uint8_t { Enter, Stay, Exit };
    struct ContactEvent {
        ContactPhase phase;
        Ref<Collider> colliderA;
        Ref<Collider> colliderB;
    };
    // Collider with its world bounds, for the sweep along one axis.
    struct SweepEntry {
        float lo = 0.0f;
        float hi = 0.0f;
        Bounds bounds;
        Collider* collider = nullptr;
        Rigidbody* body = nullptr;
    };

    static inline std::vector<Collider*> s_colliders;
    static inline std::vector<Rigidbody*> s_bodies;
    static inline bool s_queriesHitTriggers = true;
    static inline Vector3 s_gravity{0.0f, -9.81f, 0.0f};
    // Working storage reused every step, so a steady scene does not allocate.
    static inline std::vector<SweepEntry> s_sweep;
    static inline std::vector<Contact> s_contacts;      // this step, sorted by key
    static inline std::vector<Contact> s_lastContacts;  // the previous step, sorted
    static inline std::vector<ContactEvent> s_events;
    static inline std::vector<Ref<Component>> s_receivers;
};

}  // namespace engine
