#include "engine/physics/Physics.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/runtime/Player.h"

namespace engine {
namespace {
// Inserts keeping the list sorted by distance; equal distances stay in
// arrival order. Hit lists are short, and this reuses the vector's capacity.
void InsertSorted(std::vector<RaycastHit>& out, const RaycastHit& hit) {
    auto at = std::upper_bound(out.begin(), out.end(), hit.distance,
                               [](float d, const RaycastHit& h) { return d < h.distance; });
    out.insert(at, hit);
}

void EnsureResetHandler() {
    static bool s_hooked = false;
    if (s_hooked) return;
    s_hooked = true;
    Player::AddResetHandler([] { Physics::SetQueriesHitTriggers(true); });
}
}  // namespace

void Physics::Register(Collider* c) {
    if (c->mRegistryIndex >= 0) return;
    EnsureResetHandler();
    c->mRegistryIndex = static_cast<int32_t>(s_colliders.size());
    s_colliders.push_back(c);
}

void Physics::Unregister(Collider* c) {
    const int32_t i = c->mRegistryIndex;
    if (i < 0 || i >= static_cast<int32_t>(s_colliders.size()) || s_colliders[i] != c) {
        c->mRegistryIndex = -1;
        return;
    }
    Collider* last = s_colliders.back();
    s_colliders[i] = last;
    last->mRegistryIndex = i;
    s_colliders.pop_back();
    c->mRegistryIndex = -1;
}

bool Physics::Accepts(const Collider* c, int layerMask) {
    if (c->IsTrigger() && !s_queriesHitTriggers) return false;
    const GameObject* go = c->GetGameObject();
    if (!go) return false;
    const int layer = go->GetLayer();
    if (layer < 0 || layer > 31) return false;
    return (static_cast<uint32_t>(layerMask) >> layer) & 1u;
}

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask) {
    bool found = false;
    float best = maxDistance;
    RaycastHit candidate;
    for (Collider* c : s_colliders) {
        if (!Accepts(c, layerMask)) continue;
        if (c->Raycast(ray, best, candidate) && (!found || candidate.distance < hit.distance)) {
            hit = candidate;
            best = candidate.distance;
            found = true;
        }
    }
    return found;
}

bool Physics::Raycast(const Ray& ray, float maxDistance, int layerMask) {
    RaycastHit ignored;
    return Raycast(ray, ignored, maxDistance, layerMask);
}

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance,
                      int layerMask) {
    return Raycast(Ray(origin, direction), hit, maxDistance, layerMask);
}

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, int layerMask) {
    return Raycast(Ray(origin, direction), maxDistance, layerMask);
}

int Physics::RaycastNonAlloc(const Ray& ray, std::vector<RaycastHit>& results, float maxDistance, int layerMask) {
    results.clear();
    RaycastHit candidate;
    for (Collider* c : s_colliders)
        if (Accepts(c, layerMask) && c->Raycast(ray, maxDistance, candidate)) InsertSorted(results, candidate);
    return static_cast<int>(results.size());
}

std::vector<RaycastHit> Physics::RaycastAll(const Ray& ray, float maxDistance, int layerMask) {
    std::vector<RaycastHit> out;
    RaycastNonAlloc(ray, out, maxDistance, layerMask);
    return out;
}

std::vector<RaycastHit> Physics::RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance,
                                            int layerMask) {
    return RaycastAll(Ray(origin, direction), maxDistance, layerMask);
}

void RegisterPhysicsTypes() {
    BoxCollider::StaticType();
    SphereCollider::StaticType();
    EnsureResetHandler();
}

}  // namespace engine
