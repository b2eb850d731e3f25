#include "engine/physics/Physics.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Script.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/runtime/Player.h"
#include "engine/runtime/Time.h"
#include "engine/core/TypeInfo.h"

namespace engine {
namespace {
// Inserts keeping the list sorted by distance; equal distances stay in
// arrival order. Hit lists are short, and this reuses the vector's capacity.
void InsertSorted(std::vector<RaycastHit>& out, const RaycastHit& hit) {
    auto at = std::upper_bound(out.begin(), out.end(), hit.distance,
                               [](float d, const RaycastHit& h) { return d < h.distance; });
    out.insert(at, hit);
}

// A box in world space: center, unit axes and half extents along them.
struct WorldBox {
    Vector3 center;
    Vector3 axis[3];
    float half[3] = {0.0f, 0.0f, 0.0f};
};

WorldBox MakeWorldBox(const BoxCollider& box) {
    WorldBox w;
    const Transform* t = box.GetTransform();
    const Vector3 size = box.GetSize();
    if (!t) {
        w.center = box.GetCenter();
        w.axis[0] = Vector3::Right();
        w.axis[1] = Vector3::Up();
        w.axis[2] = Vector3::Forward();
        for (int i = 0; i < 3; ++i) w.half[i] = size[i] * 0.5f;
        return w;
    }
    const Matrix4x4& m = t->LocalToWorldMatrix();
    w.center = m.MultiplyPoint3x4(box.GetCenter());
    for (int i = 0; i < 3; ++i) {
        const Vector3 col(m(0, i), m(1, i), m(2, i));
        const float len = col.Magnitude();
        // A zero-scaled axis normalises to zero and adds no extent.
        w.axis[i] = len > 1e-12f ? col / len : Vector3::Zero();
        w.half[i] = size[i] * 0.5f * len;
    }
    return w;
}

float ProjectedRadius(const WorldBox& b, const Vector3& axis) {
    return std::fabs(Vector3::Dot(b.axis[0], axis)) * b.half[0] + std::fabs(Vector3::Dot(b.axis[1], axis)) * b.half[1] +
           std::fabs(Vector3::Dot(b.axis[2], axis)) * b.half[2];
}

// Separating-axis test over the 15 candidate axes of two oriented boxes.
bool BoxesOverlap(const WorldBox& a, const WorldBox& b) {
    const Vector3 d = b.center - a.center;
    auto separated = [&](const Vector3& axisIn) {
        const float len = axisIn.Magnitude();
        if (len < 1e-6f) return false;  // parallel edges: covered by the face axes
        const Vector3 axis = axisIn / len;
        return std::fabs(Vector3::Dot(d, axis)) > ProjectedRadius(a, axis) + ProjectedRadius(b, axis) + 1e-6f;
    };
    for (int i = 0; i < 3; ++i)
        if (separated(a.axis[i]) || separated(b.axis[i])) return false;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            if (separated(Vector3::Cross(a.axis[i], b.axis[j]))) return false;
    return true;
}

bool SphereBoxOverlap(const Vector3& c, float r, const WorldBox& b) {
    const Vector3 d = c - b.center;
    Vector3 closest = b.center;
    for (int i = 0; i < 3; ++i) {
        const float t = std::clamp(Vector3::Dot(d, b.axis[i]), -b.half[i], b.half[i]);
        closest += b.axis[i] * t;
    }
    return (c - closest).SqrMagnitude() <= r * r;
}

bool BoundsTouch(const Bounds& a, const Bounds& b) {
    const Vector3 amin = a.Min(), amax = a.Max(), bmin = b.Min(), bmax = b.Max();
    return amin.x <= bmax.x && bmin.x <= amax.x && amin.y <= bmax.y && bmin.y <= amax.y && amin.z <= bmax.z &&
           bmin.z <= amax.z;
}

void EnsureResetHandler() {
    static bool s_hooked = false;
    if (s_hooked) return;
    s_hooked = true;
    Player::AddResetHandler([] {
        Physics::SetQueriesHitTriggers(true);
        Physics::SetGravity(Vector3(0.0f, -9.81f, 0.0f));
        Physics::ForgetContacts();
    });
    Player::AddHook(FramePhase::FixedStep, [] { Physics::Simulate(Time::DeltaTime()); });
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

void Physics::RegisterBody(Rigidbody* b) {
    if (b->mRegistryIndex >= 0) return;
    EnsureResetHandler();
    b->mRegistryIndex = static_cast<int32_t>(s_bodies.size());
    s_bodies.push_back(b);
}

void Physics::UnregisterBody(Rigidbody* b) {
    const int32_t i = b->mRegistryIndex;
    if (i < 0 || i >= static_cast<int32_t>(s_bodies.size()) || s_bodies[i] != b) {
        b->mRegistryIndex = -1;
        return;
    }
    Rigidbody* last = s_bodies.back();
    s_bodies[i] = last;
    last->mRegistryIndex = i;
    s_bodies.pop_back();
    b->mRegistryIndex = -1;
}

bool Physics::Overlap(const Collider& a, const Collider& b) {
    using Shape = Collider::Shape;
    const auto* boxA = a.GetShape() == Shape::Box ? static_cast<const BoxCollider*>(&a) : nullptr;
    const auto* boxB = b.GetShape() == Shape::Box ? static_cast<const BoxCollider*>(&b) : nullptr;
    const auto* sphA = a.GetShape() == Shape::Sphere ? static_cast<const SphereCollider*>(&a) : nullptr;
    const auto* sphB = b.GetShape() == Shape::Sphere ? static_cast<const SphereCollider*>(&b) : nullptr;
    if (boxA && boxB) return BoxesOverlap(MakeWorldBox(*boxA), MakeWorldBox(*boxB));
    if (sphA && sphB) {
        const float r = sphA->WorldRadius() + sphB->WorldRadius();
        return (sphA->WorldCenter() - sphB->WorldCenter()).SqrMagnitude() <= r * r;
    }
    if (sphA && boxB) return SphereBoxOverlap(sphA->WorldCenter(), sphA->WorldRadius(), MakeWorldBox(*boxB));
    if (boxA && sphB) return SphereBoxOverlap(sphB->WorldCenter(), sphB->WorldRadius(), MakeWorldBox(*boxA));
    return BoundsTouch(a.GetBounds(), b.GetBounds());
}

void Physics::ForgetContacts() {
    s_contacts.clear();
    s_lastContacts.clear();
    s_events.clear();
}

void Physics::Simulate(float dt) {
    // Bodies move first (no scripts run while they do), then contacts.
    for (size_t i = 0; i < s_bodies.size(); ++i) s_bodies[i]->Integrate(dt);
    FindContacts();
    SendContacts();
}

void Physics::FindContacts() {
    s_sweep.clear();
    Vector3 lo(INFINITY, INFINITY, INFINITY), hi(-INFINITY, -INFINITY, -INFINITY);
    for (Collider* c : s_colliders) {
        SweepEntry e;
        e.collider = c;
        e.body = c->GetAttachedRigidbody();
        e.bounds = c->GetBounds();
        // A shape at a non-finite place touches nothing (and would upset the sort).
        const Vector3 bc = e.bounds.center, be = e.bounds.extents;
        if (!std::isfinite(bc.x + bc.y + bc.z + be.x + be.y + be.z)) continue;
        s_sweep.push_back(e);
        for (int k = 0; k < 3; ++k) {
            lo[k] = std::min(lo[k], e.bounds.center[k]);
            hi[k] = std::max(hi[k], e.bounds.center[k]);
        }
    }
    // Sweep along the axis over which the colliders spread most.
    int axis = 0;
    for (int k = 1; k < 3; ++k)
        if (hi[k] - lo[k] > hi[axis] - lo[axis]) axis = k;
    for (SweepEntry& e : s_sweep) {
        e.lo = e.bounds.center[axis] - e.bounds.extents[axis];
        e.hi = e.bounds.center[axis] + e.bounds.extents[axis];
    }
    std::sort(s_sweep.begin(), s_sweep.end(), [](const SweepEntry& x, const SweepEntry& y) { return x.lo < y.lo; });

    s_contacts.clear();
    for (size_t i = 0; i < s_sweep.size(); ++i) {
        const SweepEntry& ei = s_sweep[i];
        for (size_t j = i + 1; j < s_sweep.size() && s_sweep[j].lo <= ei.hi; ++j) {
            const SweepEntry& ej = s_sweep[j];
            if (!ei.collider->IsTrigger() && !ej.collider->IsTrigger()) continue;
            if (!ei.body && !ej.body) continue;
            if (ei.body == ej.body) continue;
            if (!BoundsTouch(ei.bounds, ej.bounds)) continue;
            if (!Overlap(*ei.collider, *ej.collider)) continue;
            Collider* first = ei.collider;
            Collider* second = ej.collider;
            if (second->GetInstanceID() < first->GetInstanceID()) std::swap(first, second);
            s_contacts.push_back({first->GetInstanceID(), second->GetInstanceID(), first, second});
        }
    }
    auto byKey = [](const Contact& x, const Contact& y) { return x.a != y.a ? x.a < y.a : x.b < y.b; };
    std::sort(s_contacts.begin(), s_contacts.end(), byKey);

    // Merge with the previous step: in both lists a stay, only now an enter,
    // only before an exit.
    s_events.clear();
    size_t p = 0, n = 0;
    while (p < s_lastContacts.size() || n < s_contacts.size()) {
        if (n >= s_contacts.size() || (p < s_lastContacts.size() && byKey(s_lastContacts[p], s_contacts[n]))) {
            const Contact& old = s_lastContacts[p++];
            s_events.push_back({ContactPhase::Exit, old.colliderA, old.colliderB});
        } else if (p >= s_lastContacts.size() || byKey(s_contacts[n], s_lastContacts[p])) {
            const Contact& now = s_contacts[n++];
            s_events.push_back({ContactPhase::Enter, now.colliderA, now.colliderB});
        } else {
            const Contact& now = s_contacts[n++];
            ++p;
            s_events.push_back({ContactPhase::Stay, now.colliderA, now.colliderB});
        }
    }
    std::swap(s_contacts, s_lastContacts);
}

void Physics::SendContacts() {
    // Scripts on the collider's object, then on its body's object when that
    // is another one. Receivers are gathered first so that handlers adding or
    // removing components do not disturb the walk; each is re-checked before
    // its call.
    auto send = [](ContactPhase phase, const Ref<Collider>& selfRef, const Ref<Collider>& otherRef) {
        Collider* self = selfRef.Get();
        if (!self || !otherRef.Get()) return;
        s_receivers.clear();
        GameObject* own = self->GetGameObject();
        Rigidbody* body = self->GetAttachedRigidbody();
        GameObject* bodyObject = body ? body->GetGameObject() : nullptr;
        for (GameObject* go : {own, bodyObject == own ? nullptr : bodyObject}) {
            if (!go) continue;
            for (Component* c : go->GetAllComponents())
                if (c->GetTypeInfo().IsA(Script::StaticType())) s_receivers.emplace_back(c);
        }
        for (const Ref<Component>& r : s_receivers) {
            auto* script = static_cast<Script*>(r.Get());
            Collider* other = otherRef.Get();
            if (!script || !other) return;
            switch (phase) {
                case ContactPhase::Enter: script->OnTriggerEnter(other); break;
                case ContactPhase::Stay: script->OnTriggerStay(other); break;
                case ContactPhase::Exit: script->OnTriggerExit(other); break;
            }
        }
    };
    for (size_t i = 0; i < s_events.size(); ++i) {
        const ContactEvent ev = s_events[i];
        send(ev.phase, ev.colliderA, ev.colliderB);
        send(ev.phase, ev.colliderB, ev.colliderA);
    }
    s_events.clear();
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

ENGINE_ON_LINK(Physics) { EnsureResetHandler(); }

}  // namespace engine
