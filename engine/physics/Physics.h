#pragma once
#include <cstdint>
#include <filesystem>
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
//
// Layer pairs: colliders on two layers can touch unless the pair is ignored
// (every pair touches by default). Ray casts do not read the pairs.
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
    static bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance = kInfinity,
                        int layerMask = DefaultRaycastLayers);
    static bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance = kInfinity,
                        int layerMask = DefaultRaycastLayers);

    // Every collider the ray hits (one hit each), sorted by distance,
    // nearest first; equal distances keep registry order.
    static std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance = kInfinity,
                                              int layerMask = DefaultRaycastLayers);
    static std::vector<RaycastHit> RaycastAll(const Vector3& origin, const Vector3& direction,
                                              float maxDistance = kInfinity, int layerMask = DefaultRaycastLayers);
    // The same into a caller-owned buffer (cleared first; its capacity is
    // reused, so per-frame callers do not allocate). Returns the hit count.
    static int RaycastNonAlloc(const Ray& ray, std::vector<RaycastHit>& results, float maxDistance = kInfinity,
                               int layerMask = DefaultRaycastLayers);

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

    // Whether colliders on these layers can touch (layers 0 to 31; other
    // numbers pair with every layer and cannot be ignored).
    static void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layer1, int layer2);
    // Every pair touches again.
    static void ResetLayerCollisions();
    // Every pair touches but those listed in a file {"ignore": [["a", "b"],
    // ...]} (layer names or numbers). A missing file is not an error; a file
    // or entry that cannot be used is logged and makes it return false (the
    // usable entries are applied).
    static bool LoadLayerCollisionFile(const std::filesystem::path& file);

    // Whether two colliders' shapes overlap now (touching counts). Boxes and
    // spheres are tested exactly; other shapes by their world bounds.
    static bool Overlap(const Collider& a, const Collider& b);

    // One physics step: moves the bodies, then finds the contacts and sends
    // OnTriggerEnter (the step a contact begins), OnTriggerStay (every later
    // step it lasts) and OnTriggerExit (the step it ends) to every script,
    // enabled or not, on each collider's object and on the object of the body
    // the collider belongs to. A pair of which neither is a trigger sends
    // OnCollisionEnter, OnCollisionStay and OnCollisionExit instead, to the
    // same receivers; the bodies are not pushed apart. A contact needs at
    // least one body, never joins two colliders of the same body, and needs
    // their layers to pair. A contact whose collider was destroyed ends
    // without an exit. A scene where no pair can touch costs nothing here.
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
    // The collider's shape in world space, kept on it while its transform
    // and local values are unchanged, and the kind it is tested as.
    static const ColliderWorldShape& WorldShapeOf(const Collider& c);
    static Collider::Shape ShapeKind(const Collider& c);
    // Whether some body's collider is on a layer that pairs with a layer in use.
    static bool PairsPossible();
    static void FindContacts();
    static void SendContacts();
    // The scripts that hear a collider's contacts, kept on the collider until
    // the world's structure changes.
    static const Collider::ReceiverList& ReceiversOf(Collider* c);

    // A touching pair, keyed by the colliders' instance ids (lower first)
    // and its kind (a pair that stops or starts being a trigger pair ends one
    // contact and begins the other).
    struct Contact {
        uint64_t a = 0;
        uint64_t b = 0;
        bool collision = false;  // neither collider is a trigger
        Ref<Collider> colliderA;
        Ref<Collider> colliderB;
    };
    enum class ContactPhase : uint8_t { Enter, Stay, Exit };
    struct ContactEvent {
        ContactPhase phase;
        bool collision = false;
        Ref<Collider> colliderA;
        Ref<Collider> colliderB;
    };
    static inline std::vector<Collider*> s_colliders;
    static inline std::vector<Rigidbody*> s_bodies;
    static inline bool s_queriesHitTriggers = true;
    static inline Vector3 s_gravity{0.0f, -9.81f, 0.0f};
    // Bit j of entry i: layers i and j pair.
    static inline uint32_t s_layerPairs[32] = {~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u,
                                               ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u,
                                               ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u};
    // The answer of PairsPossible, kept while the registries, the pairs and
    // the world's structure stay as they were.
    static inline bool s_pairsPossible = false;
    static inline bool s_pairsDirty = true;
    static inline uint64_t s_pairsStamp = 0;
    // Working storage reused every step, so a steady scene does not allocate.
    static inline std::vector<Contact> s_contacts;      // this step, sorted by key
    static inline std::vector<Contact> s_lastContacts;  // the previous step, sorted
    static inline std::vector<ContactEvent> s_events;
};

}  // namespace engine
