/*
 * Keeps the registries of live colliders and bodies, answers ray casts by walking the collider
 * list, and runs the fixed physics step. A step integrates the bodies, sweeps the colliders' world
 * bounds along one axis to find touching pairs, merges the sorted pairs with those of the previous
 * step into enter, stay and exit events, and only then calls scripts. World shapes and script
 * receivers are cached on the colliders and rebuilt when a stamp or local value differs. The layer
 * table filters contacts, while ray casts use the caller's mask instead. Changes to the registries
 * or the table set a dirty flag that makes the step re-check whether contacts are possible.
 */
#include "engine/physics/Physics.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Script.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/runtime/Debug.h"
#include "engine/runtime/Player.h"
#include "engine/runtime/Time.h"
#include "engine/scene/Layers.h"
#include "engine/core/TypeInfo.h"

namespace engine {
namespace {
// Inserts keeping the list sorted by distance; equal distances stay in
// arrival order. Hit lists are short, and this reuses the vector's capacity.
void InsertSorted(std::vector<RaycastHit>& out, const RaycastHit& hit) {
    // Finds the first place with a strictly greater distance, so a new 5 put into 2, 5, 5, 9 lands
    // just before the 9, behind its equals.
    auto at = std::upper_bound(out.begin(), out.end(), hit.distance,
                               [](float d, const RaycastHit& h) { return d < h.distance; });
    out.insert(at, hit);
}

using WorldShape = ColliderWorldShape;

// Squared lengths below this are zero-scaled axes: they add no extent and
// separate nothing.
constexpr float kZeroSq = 1e-24f;

// The axes are the matrix columns with their scale left in, while the half sizes stay local. A box
// of size 2 scaled by 3 has half 1 and an axis of length 3, so it reaches 3 from its centre. The
// overlap tests rely on this split and divide by axisSq where they need a local coordinate.
void MakeBoxShape(const BoxCollider& box, const Transform& t, WorldShape& w) {
    const Matrix4x4& m = t.LocalToWorldMatrix();
    const Vector3 e = box.GetSize() * 0.5f;
    w.center = m.MultiplyPoint3x4(box.GetCenter());
    for (int i = 0; i < 3; ++i) {
        w.axis[i] = Vector3(m(0, i), m(1, i), m(2, i));
        w.axisSq[i] = w.axis[i].SqrMagnitude();
        w.half[i] = e[i];
    }
    // True only when the matrix has no off-diagonal terms. A box turned by 90 degrees does not
    // qualify and simply goes through the longer edge test.
    w.aligned =
        m(1, 0) == 0.0f && m(2, 0) == 0.0f && m(0, 1) == 0.0f && m(2, 1) == 0.0f && m(0, 2) == 0.0f && m(1, 2) == 0.0f;
    // The same sum as BoxCollider::GetBounds, from the matrix already at hand.
    w.bounds.center = w.center;
    for (int r = 0; r < 3; ++r)
        w.bounds.extents[r] = std::fabs(m(r, 0)) * e.x + std::fabs(m(r, 1)) * e.y + std::fabs(m(r, 2)) * e.z;
}

// Exact equality (Vector3's == allows a small difference).
bool Same(const Vector3& a, const Vector3& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }

void MakeSphereShape(const SphereCollider& sphere, WorldShape& w) {
    w.center = sphere.WorldCenter();
    w.radius = sphere.WorldRadius();
    // Bounds is built from a full size, hence the doubled radius.
    w.bounds = Bounds(w.center, Vector3(w.radius, w.radius, w.radius) * 2.0f);
}

// Half the length of the box's shadow on the line along L, times |L|.
float ProjectedRadius(const WorldShape& b, const Vector3& l) {
    return std::fabs(Vector3::Dot(b.axis[0], l)) * b.half[0] + std::fabs(Vector3::Dot(b.axis[1], l)) * b.half[1] +
           std::fabs(Vector3::Dot(b.axis[2], l)) * b.half[2];
}

// Separating-axis test over the 15 candidate axes of two oriented boxes. The
// axes are not normalised: every term of the test scales with |L|, and so
// does the tolerance (1e-6 along a unit axis), compared squared.
bool BoxesOverlap(const WorldShape& a, const WorldShape& b) {
    constexpr float kTolerance = 1e-6f;
    const Vector3 d = b.center - a.center;
    auto separated = [&](const Vector3& l, float lengthSq) {
        const float gap = std::fabs(Vector3::Dot(d, l)) - ProjectedRadius(a, l) - ProjectedRadius(b, l);
        // The sign has to be checked before squaring, or a deep overlap (a large negative gap)
        // would pass for a separation.
        return gap > 0.0f && gap * gap > kTolerance * kTolerance * lengthSq;
    };
    for (int i = 0; i < 3; ++i) {
        // Face directions come first: they are cheap, and one separating axis is enough to end the
        // test.
        if (a.axisSq[i] > kZeroSq && separated(a.axis[i], a.axisSq[i])) return false;
        if (b.axisSq[i] > kZeroSq && separated(b.axis[i], b.axisSq[i])) return false;
    }
    // Two boxes along the world axes have only those three directions; their
    // edge products are along them too.
    if (a.aligned && b.aligned) return true;
    // Edge pairs; nearly parallel edges (sine below 1e-6) are covered by the face axes.
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            const Vector3 l = Vector3::Cross(a.axis[i], b.axis[j]);
            const float lengthSq = l.SqrMagnitude();
            // Both sides are squared: |a x b|² is |a|²|b|² times the squared sine, so 1e-12 stands
            // for a sine of 1e-6. Written as a negated >=, the test also skips a NaN length.
            if (!(lengthSq >= 1e-12f * a.axisSq[i] * b.axisSq[j]) || lengthSq <= kZeroSq) continue;
            if (separated(l, lengthSq)) return false;
        }
    return true;
}

// Finds the box point nearest the sphere's centre by clamping along each axis separately, which
// relies on the axes being perpendicular, then compares squared distances so that no root is
// needed. Touching counts.
bool SphereBoxOverlap(const Vector3& c, float r, const WorldShape& b) {
    const Vector3 d = c - b.center;
    Vector3 closest = b.center;
    for (int i = 0; i < 3; ++i) {
        if (!(b.axisSq[i] > kZeroSq)) continue;
        // Dividing by the squared axis length gives a local coordinate. With an axis of length 2,
        // half 0.5 and the centre 3 away along it, 6 / 4 = 1.5 is clamped to 0.5, which puts the
        // nearest point 1 from the box's centre; a radius of 2 then just touches.
        const float t = std::clamp(Vector3::Dot(d, b.axis[i]) / b.axisSq[i], -b.half[i], b.half[i]);
        closest += b.axis[i] * t;
    }
    return (c - closest).SqrMagnitude() <= r * r;
}

// Inclusive on every side, so bounds that share only a face, edge or corner still reach the exact
// tests, which count touching too.
bool BoundsTouch(const Bounds& a, const Bounds& b) {
    const Vector3 amin = a.Min(), amax = a.Max(), bmin = b.Min(), bmax = b.Max();
    return amin.x <= bmax.x && bmin.x <= amax.x && amin.y <= bmax.y && bmin.y <= amax.y && amin.z <= bmax.z &&
           bmin.z <= amax.z;
}

// Boxes and spheres exactly; other shapes by their bounds.
bool ShapesOverlap(Collider::Shape ka, const WorldShape& a, Collider::Shape kb, const WorldShape& b) {
    using Shape = Collider::Shape;
    // Each branch reads only the members its kind fills in: axes and halves for a box, the radius
    // for a sphere. The kinds must therefore come from ShapeKind, in step with WorldShapeOf.
    if (ka == Shape::Box && kb == Shape::Box) return BoxesOverlap(a, b);
    if (ka == Shape::Sphere && kb == Shape::Sphere) {
        const float r = a.radius + b.radius;
        return (a.center - b.center).SqrMagnitude() <= r * r;
    }
    if (ka == Shape::Sphere && kb == Shape::Box) return SphereBoxOverlap(a.center, a.radius, b);
    if (ka == Shape::Box && kb == Shape::Sphere) return SphereBoxOverlap(b.center, b.radius, a);
    return BoundsTouch(a.bounds, b.bounds);
}

// A collider in the sweep along one axis, with what the pair tests read.
struct SweepEntry {
    // The interval on the sweep axis, filled in a second pass because the axis is chosen from all
    // the entries.
    float lo = 0.0f;
    float hi = 0.0f;
    Collider* collider = nullptr;
    Rigidbody* body = nullptr;
    // Points into the collider's own cached shape, so growing s_sweep does not disturb it. It is
    // meant for the current FindContacts run; the next run clears the list before reading it.
    const WorldShape* shape = nullptr;
    uint32_t layerBit = 0;  // 0 for a layer outside 0..31
    Collider::Shape kind = Collider::Shape::Other;
    bool trigger = false;
};
std::vector<SweepEntry> s_sweep;
// Places in s_sweep by layer (in sweep order); the last group is every
// layer outside 0..31.
constexpr int kGroups = 33;
// Indices rather than pointers into s_sweep. They are handed out in ascending order after the
// sort, so each group is itself sorted by lo.
std::vector<uint32_t> s_groups[kGroups];

bool ValidLayer(int layer) { return layer >= 0 && layer < 32; }

// Installs the reset handler and the fixed-step hook once. Every registration calls it, and the
// flag keeps a second hook from stepping the physics twice per fixed step.
void EnsureResetHandler() {
    static bool s_hooked = false;
    if (s_hooked) return;
    s_hooked = true;
    // A reset restores the query flag, gravity and contact memory. The registries and the layer
    // table are left as they are.
    Player::AddResetHandler([] {
        Physics::SetQueriesHitTriggers(true);
        Physics::SetGravity(Vector3(0.0f, -9.81f, 0.0f));
        Physics::ForgetContacts();
    });
    Player::AddHook(FramePhase::FixedStep, [] { Physics::Simulate(Time::DeltaTime()); });
}
}  // namespace

// The index stored on the collider is its place in s_colliders, with a negative value meaning
// unregistered. It makes repeated calls harmless and lets Unregister work without a search.
void Physics::Register(Collider* c) {
    if (c->mRegistryIndex >= 0) return;
    EnsureResetHandler();
    c->mRegistryIndex = static_cast<int32_t>(s_colliders.size());
    s_colliders.push_back(c);
    s_pairsDirty = true;
}

void Physics::Unregister(Collider* c) {
    const int32_t i = c->mRegistryIndex;
    // The slot must really hold this collider; a stale index is only cleared, so no other collider
    // is removed by mistake.
    if (i < 0 || i >= static_cast<int32_t>(s_colliders.size()) || s_colliders[i] != c) {
        c->mRegistryIndex = -1;
        return;
    }
    Collider* last = s_colliders.back();
    // The last entry fills the gap: removing A from A, B, C leaves C, B. This changes the order in
    // which ray casts visit colliders, and with it which of two equal distances comes first.
    s_colliders[i] = last;
    last->mRegistryIndex = i;
    s_colliders.pop_back();
    // Must follow the update of `last`: when c is itself the last entry, both name the same
    // collider and it has to end up at -1.
    c->mRegistryIndex = -1;
    s_pairsDirty = true;
}

// Same scheme as Register, with the index kept on the body. A new body can make contacts possible,
// so the cached answer is dropped.
void Physics::RegisterBody(Rigidbody* b) {
    if (b->mRegistryIndex >= 0) return;
    EnsureResetHandler();
    b->mRegistryIndex = static_cast<int32_t>(s_bodies.size());
    s_bodies.push_back(b);
    s_pairsDirty = true;
}

// Swap-and-pop as for colliders, so the order in which Simulate integrates the bodies can change
// after a removal.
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
    s_pairsDirty = true;
}

// Returns a reference to storage on the collider itself, which a later call for the same collider
// may rewrite. Boxes and spheres are recomputed only when the transform's stamp or a local value
// differs from the ones saved with the shape; a collider without a transform is treated as Other.
const ColliderWorldShape& Physics::WorldShapeOf(const Collider& c) {
    const Transform* t = c.GetTransform();
    switch (t ? c.GetShape() : Collider::Shape::Other) {
        case Collider::Shape::Box: {
            const auto& box = static_cast<const BoxCollider&>(c);
            WorldShape& w = c.mWorldShape;
            // Local values are compared exactly, because Vector3's own == would let a tiny edit
            // keep the old shape.
            if (w.transformStamp != t->ChangeStamp() || !Same(w.localCenter, box.GetCenter()) ||
                !Same(w.localSize, box.GetSize())) {
                MakeBoxShape(box, *t, w);
                w.transformStamp = t->ChangeStamp();
                w.localCenter = box.GetCenter();
                w.localSize = box.GetSize();
            }
            return w;
        }
        case Collider::Shape::Sphere: {
            const auto& sphere = static_cast<const SphereCollider&>(c);
            WorldShape& w = c.mWorldShape;
            if (w.transformStamp != t->ChangeStamp() || !Same(w.localCenter, sphere.GetCenter()) ||
                w.localSize.x != sphere.GetRadius()) {
                MakeSphereShape(sphere, w);
                w.transformStamp = t->ChangeStamp();
                w.localCenter = sphere.GetCenter();
                // A sphere keeps its radius in localSize.x, the field the check above reads back.
                w.localSize = Vector3(sphere.GetRadius(), 0.0f, 0.0f);
            }
            return w;
        }
        case Collider::Shape::Other: break;
    }
    // Only the bounds are filled in, and they are asked for again on every call since there is no
    // local value to compare.
    c.mWorldShape.bounds = c.GetBounds();
    c.mWorldShape.transformStamp = 0;
    return c.mWorldShape;
}

// Has to make the same choice as the switch in WorldShapeOf. A box without a transform gets bounds
// but no axes, so it must not be tested as a box.
Collider::Shape Physics::ShapeKind(const Collider& c) {
    return c.GetTransform() ? c.GetShape() : Collider::Shape::Other;
}

bool Physics::Overlap(const Collider& a, const Collider& b) {
    return ShapesOverlap(ShapeKind(a), WorldShapeOf(a), ShapeKind(b), WorldShapeOf(b));
}

// Keeps the table symmetric: ignoring 3 and 5 clears bit 5 of entry 3 and bit 3 of entry 5.
// FindContacts reads just the lower layer's entry and PairsPossible the entry of the body's layer,
// so both halves have to agree.
void Physics::IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
    if (!ValidLayer(layer1) || !ValidLayer(layer2)) return;
    const uint32_t bit1 = 1u << layer1, bit2 = 1u << layer2;
    if (ignore) {
        s_layerPairs[layer1] &= ~bit2;
        s_layerPairs[layer2] &= ~bit1;
    } else {
        s_layerPairs[layer1] |= bit2;
        s_layerPairs[layer2] |= bit1;
    }
    s_pairsDirty = true;
}

bool Physics::GetIgnoreLayerCollision(int layer1, int layer2) {
    if (!ValidLayer(layer1) || !ValidLayer(layer2)) return false;
    return (s_layerPairs[layer1] & (1u << layer2)) == 0;
}

void Physics::ResetLayerCollisions() {
    for (uint32_t& pairs : s_layerPairs) pairs = ~0u;
    s_pairsDirty = true;
}

// Starts from a full table, so an absent or unusable file leaves every pair touching and nothing
// of an earlier file remains.
bool Physics::LoadLayerCollisionFile(const std::filesystem::path& file) {
    ResetLayerCollisions();
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) return true;
    std::ifstream in(file, std::ios::binary);
    // With exceptions turned off, bad JSON comes back as a discarded value and is reported below
    // together with a wrong layout.
    const nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
    const auto list = doc.is_object() ? doc.find("ignore") : doc.end();
    if (doc.is_discarded() || !doc.is_object() || list == doc.end() || !list->is_array()) {
        Debug::LogError("Physics: " + file.string() + " has no \"ignore\" list of layer pairs");
        return false;
    }
    auto layerOf = [](const nlohmann::json& j) {
        if (j.is_number_integer()) {
            const int layer = j.get<int>();
            return ValidLayer(layer) ? layer : -1;
        }
        return j.is_string() ? Layers::NameToLayer(j.get<std::string>()) : -1;
    };
    bool ok = true;
    for (const nlohmann::json& pair : *list) {
        // The size is checked before either element is read, and a bad first layer makes b
        // negative too, so one test covers both. For [3, 40], a is 3 but b is -1: the entry is
        // logged and skipped, and the result becomes false.
        const int a = pair.is_array() && pair.size() == 2 ? layerOf(pair[0]) : -1;
        const int b = a >= 0 ? layerOf(pair[1]) : -1;
        if (b < 0) {
            Debug::LogWarning("Physics: " + file.string() + ": skipping the layer pair " + pair.dump());
            ok = false;
            continue;
        }
        IgnoreLayerCollision(a, b, true);
    }
    return ok;
}

// After this, pairs that still touch are reported as new contacts in the next step, since nothing
// is left to match them with.
void Physics::ForgetContacts() {
    s_contacts.clear();
    s_lastContacts.clear();
    s_events.clear();
}

void Physics::Simulate(float dt) {
    // Bodies move first (no scripts run while they do), then contacts. With
    // no contact to end and none that can begin, nothing more is done.
    for (size_t i = 0; i < s_bodies.size(); ++i) s_bodies[i]->Integrate(dt);
    // Earlier contacts force a full pass even when no pair is possible any more, as that pass
    // produces their exits.
    if (s_lastContacts.empty() && !PairsPossible()) return;
    FindContacts();
    SendContacts();
}

// A cheap upper bound that looks at layers, not positions. It may say yes where nothing can touch,
// for instance for a lone body's collider whose layer pairs with itself, but FindContacts then
// just finds no pair.
bool Physics::PairsPossible() {
    if (s_bodies.empty()) return false;
    const uint64_t stamp = World::Get().StructureStamp();
    if (!s_pairsDirty && s_pairsStamp == stamp) return s_pairsPossible;
    s_pairsDirty = false;
    s_pairsStamp = stamp;
    // One bit per layer. With a body's collider on layer 3 and a plain one on 5, withBody is
    // binary 1000 and used is 101000; the answer is yes if entry 3 of the table has bit 3 or bit 5
    // set.
    uint32_t used = 0, withBody = 0;
    bool otherLayer = false;  // a layer outside 0..31 pairs with all
    for (const Collider* c : s_colliders) {
        const GameObject* go = c->GetGameObject();
        const int layer = go ? go->GetLayer() : 0;
        if (!ValidLayer(layer)) {
            otherLayer = true;
            continue;
        }
        used |= 1u << layer;
        if (c->GetAttachedRigidbody()) withBody |= 1u << layer;
    }
    s_pairsPossible = otherLayer && !s_colliders.empty();
    for (int l = 0; l < 32 && !s_pairsPossible; ++l)
        if ((withBody >> l) & 1u) s_pairsPossible = (s_layerPairs[l] & used) != 0;
    return s_pairsPossible;
}

// Rebuilds the contact list from scratch and compares it with the last step's. It calls no
// scripts, which keeps the collider and shape pointers in the sweep usable throughout.
void Physics::FindContacts() {
    s_sweep.clear();
    // Inverted infinities let the first entry set both ends. With no entries the differences below
    // are all negative infinity, so axis 0 stays chosen.
    Vector3 lo(INFINITY, INFINITY, INFINITY), hi(-INFINITY, -INFINITY, -INFINITY);
    for (Collider* c : s_colliders) {
        const WorldShape& shape = WorldShapeOf(*c);
        // A shape at a non-finite place touches nothing (and would upset the sort).
        const Vector3 bc = shape.bounds.center, be = shape.bounds.extents;
        // One sum checks six values: an infinity or NaN in any of them makes the sum non-finite.
        if (!std::isfinite(bc.x + bc.y + bc.z + be.x + be.y + be.z)) continue;
        SweepEntry& e = s_sweep.emplace_back();
        e.collider = c;
        e.body = c->GetAttachedRigidbody();
        e.shape = &shape;
        e.kind = ShapeKind(*c);
        e.trigger = c->IsTrigger();
        const GameObject* go = c->GetGameObject();
        const int layer = go ? go->GetLayer() : 0;
        if (ValidLayer(layer)) e.layerBit = 1u << layer;
        // Spread is measured between centres, so one huge collider does not decide the axis by its
        // size.
        for (int k = 0; k < 3; ++k) {
            lo[k] = std::min(lo[k], bc[k]);
            hi[k] = std::max(hi[k], bc[k]);
        }
    }
    // Sweep along the axis over which the colliders spread most.
    int axis = 0;
    // With spreads of 40, 2 and 90 the sweep runs along z; a tie keeps the earlier axis.
    for (int k = 1; k < 3; ++k)
        if (hi[k] - lo[k] > hi[axis] - lo[axis]) axis = k;
    for (SweepEntry& e : s_sweep) {
        e.lo = e.shape->bounds.center[axis] - e.shape->bounds.extents[axis];
        e.hi = e.shape->bounds.center[axis] + e.shape->bounds.extents[axis];
    }
    std::sort(s_sweep.begin(), s_sweep.end(), [](const SweepEntry& x, const SweepEntry& y) { return x.lo < y.lo; });

    // The sweep runs per pair of layers that pair, so that colliders on a
    // layer that ignores itself (the race's runners) are never candidates of
    // one another. Group 32 holds layers outside 0..31, which pair with all.
    for (auto& group : s_groups) group.clear();
    bool groupHasBody[kGroups] = {};
    for (uint32_t i = 0; i < s_sweep.size(); ++i) {
        const SweepEntry& e = s_sweep[i];
        // Turns the bit back into the layer number, while a zero bit goes to the last group.
        const int g = e.layerBit ? std::countr_zero(e.layerBit) : kGroups - 1;
        s_groups[g].push_back(i);
        groupHasBody[g] = groupHasBody[g] || e.body;
    }
    s_contacts.clear();
    auto test = [](const SweepEntry& ei, const SweepEntry& ej) {
        // The checks run from cheapest to dearest, and contacts need at least one body.
        if (!ei.body && !ej.body) return;
        // Two null bodies were turned away above, so equality here means the same body.
        if (ei.body == ej.body) return;
        if (!BoundsTouch(ei.shape->bounds, ej.shape->bounds)) return;
        if (!ShapesOverlap(ei.kind, *ei.shape, ej.kind, *ej.shape)) return;
        Collider* first = ei.collider;
        Collider* second = ej.collider;
        // The order in the sweep can flip as things move. Putting the lower id first keeps the
        // pair's key the same, or a lasting contact would come out as an exit and an enter.
        if (second->GetInstanceID() < first->GetInstanceID()) std::swap(first, second);
        const bool collision = !ei.trigger && !ej.trigger;
        s_contacts.push_back({first->GetInstanceID(), second->GetInstanceID(), collision, first, second});
    };
    for (int g = 0; g < kGroups; ++g) {
        const std::vector<uint32_t>& a = s_groups[g];
        if (a.empty()) continue;
        // Starting at g visits each pair of groups once, including a group with itself.
        for (int h = g; h < kGroups; ++h) {
            const std::vector<uint32_t>& b = s_groups[h];
            if (b.empty() || (!groupHasBody[g] && !groupHasBody[h])) continue;
            // The last group must be ruled out before the table is read: it has no entry there,
            // and a shift by 32 is undefined for a 32-bit value.
            if (g != kGroups - 1 && h != kGroups - 1 && !((s_layerPairs[g] >> h) & 1u)) continue;
            if (g == h) {
                for (size_t i = 0; i < a.size(); ++i) {
                    const SweepEntry& ei = s_sweep[a[i]];
                    // Entries are sorted by lo, so the first one starting beyond ei.hi ends the
                    // scan. For intervals 0 to 2, 1 to 3 and 5 to 6, the first is tested with the
                    // second and stops at the third.
                    for (size_t j = i + 1; j < a.size() && s_sweep[a[j]].lo <= ei.hi; ++j) test(ei, s_sweep[a[j]]);
                }
                continue;
            }
            // Two lists in sweep order: each entry meets the other list's
            // entries that start within it and not before it.
            size_t i = 0, j = 0;
            while (i < a.size() && j < b.size()) {
                const SweepEntry& ei = s_sweep[a[i]];
                const SweepEntry& ej = s_sweep[b[j]];
                // The entry that starts first scans ahead in the other list and is then done, so
                // no pair is tested twice; ties go to the first list. When either list runs out,
                // its entries have already met everything they could reach in the other.
                if (ei.lo <= ej.lo) {
                    for (size_t k = j; k < b.size() && s_sweep[b[k]].lo <= ei.hi; ++k) test(ei, s_sweep[b[k]]);
                    ++i;
                } else {
                    for (size_t k = i; k < a.size() && s_sweep[a[k]].lo <= ej.hi; ++k) test(s_sweep[a[k]], ej);
                    ++j;
                }
            }
        }
    }
    // The collision flag belongs to the key, so a pair whose trigger state changed fails to match
    // its old self and gives both an exit and an enter.
    auto byKey = [](const Contact& x, const Contact& y) {
        if (x.a != y.a) return x.a < y.a;
        if (x.b != y.b) return x.b < y.b;
        return x.collision < y.collision;
    };
    std::sort(s_contacts.begin(), s_contacts.end(), byKey);

    // Merge with the previous step: in both lists a stay, only now an enter,
    // only before an exit.
    s_events.clear();
    // A merge of two lists sorted by the same byKey. With 1-2 and 1-3 before, and 1-3 and 2-4 now,
    // it yields exit 1-2, stay 1-3, enter 2-4.
    size_t p = 0, n = 0;
    while (p < s_lastContacts.size() || n < s_contacts.size()) {
        if (n >= s_contacts.size() || (p < s_lastContacts.size() && byKey(s_lastContacts[p], s_contacts[n]))) {
            const Contact& old = s_lastContacts[p++];
            s_events.push_back({ContactPhase::Exit, old.collision, old.colliderA, old.colliderB});
        } else if (p >= s_lastContacts.size() || byKey(s_contacts[n], s_lastContacts[p])) {
            const Contact& now = s_contacts[n++];
            s_events.push_back({ContactPhase::Enter, now.collision, now.colliderA, now.colliderB});
        } else {
            const Contact& now = s_contacts[n++];
            ++p;
            s_events.push_back({ContactPhase::Stay, now.collision, now.colliderA, now.colliderB});
        }
    }
    // Hands this step's list on as the next step's past and recycles the older buffer. It happens
    // before any script runs, so a handler that calls ForgetContacts clears the current memory.
    std::swap(s_contacts, s_lastContacts);
}

// The list is rebuilt at most once per structure stamp, so colliders in steady contact do not walk
// their components every step.
const Collider::ReceiverList& Physics::ReceiversOf(Collider* c) {
    const uint64_t stamp = World::Get().StructureStamp();
    if (c->mReceiversStamp == stamp) return c->mReceivers;
    c->mReceiversStamp = stamp;
    c->mReceivers.clear();
    // Scripts on the collider's object, then on its body's object when that
    // is another one.
    GameObject* own = c->GetGameObject();
    Rigidbody* body = c->GetAttachedRigidbody();
    GameObject* bodyObject = body ? body->GetGameObject() : nullptr;
    // When the body sits on the collider's own object the second slot is null, so its scripts are
    // not listed, and called, twice.
    for (GameObject* go : {own, bodyObject == own ? nullptr : bodyObject}) {
        if (!go) continue;
        for (Component* comp : go->GetAllComponents())
            if (comp->GetTypeInfo().IsA(Script::StaticType())) c->mReceivers.push_back(comp);
    }
    return c->mReceivers;
}

void Physics::SendContacts() {
    // The receivers are those of the collider when its event comes up; a
    // handler that adds or removes components changes the lists from the
    // next event on. Each collider and receiver is re-checked before a call.
    auto send = [](const ContactEvent& ev, const Ref<Collider>& selfRef, const Ref<Collider>& otherRef) {
        Collider* self = selfRef.Get();
        if (!self || !otherRef.Get()) return;
        // The count is fixed before the first call, so receivers added by a handler are not
        // reached within this event; the size check in the loop covers a list that shrank.
        const size_t count = ReceiversOf(self).size();
        for (size_t i = 0; i < count; ++i) {
            self = selfRef.Get();
            Collider* other = otherRef.Get();
            if (!self || !other || i >= self->mReceivers.size()) return;
            // The cast relies on ReceiversOf having listed nothing but scripts.
            auto* script = static_cast<Script*>(self->mReceivers[i].Get());
            if (!script) continue;
            if (ev.collision) {
                // Filled per call: an earlier handler may have moved or
                // re-parented the other side.
                Collision c;
                c.collider = other;
                c.rigidbody = other->GetAttachedRigidbody();
                c.gameObject = other->GetGameObject();
                c.transform = other->GetTransform();
                switch (ev.phase) {
                    case ContactPhase::Enter: script->OnCollisionEnter(c); break;
                    case ContactPhase::Stay: script->OnCollisionStay(c); break;
                    case ContactPhase::Exit: script->OnCollisionExit(c); break;
                }
                continue;
            }
            switch (ev.phase) {
                case ContactPhase::Enter: script->OnTriggerEnter(other); break;
                case ContactPhase::Stay: script->OnTriggerStay(other); break;
                case ContactPhase::Exit: script->OnTriggerExit(other); break;
            }
        }
    };
    for (size_t i = 0; i < s_events.size(); ++i) {
        // A copy, because a handler may call ForgetContacts and empty s_events while this event is
        // still being sent. The loop reads the size anew each time and then ends.
        const ContactEvent ev = s_events[i];
        send(ev, ev.colliderA, ev.colliderB);
        // Each side hears about the other. If the first call destroyed a collider, the check at
        // the top of send drops this one.
        send(ev, ev.colliderB, ev.colliderA);
    }
    s_events.clear();
}

// Unlike the contact sweep, where layers outside 0 to 31 pair with all, a query never accepts such
// a layer, nor a collider without an object.
bool Physics::Accepts(const Collider* c, int layerMask) {
    if (c->IsTrigger() && !s_queriesHitTriggers) return false;
    const GameObject* go = c->GetGameObject();
    if (!go) return false;
    const int layer = go->GetLayer();
    if (layer < 0 || layer > 31) return false;
    // The mask is shifted as unsigned so that negative masks such as ~0 behave plainly.
    // DefaultRaycastLayers has bit 2 clear, so layer 2 gives 0 and layer 3 gives 1.
    return (static_cast<uint32_t>(layerMask) >> layer) & 1u;
}

// `hit` is written only when something is accepted, so a miss leaves the caller's value untouched.
bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask) {
    bool found = false;
    float best = maxDistance;
    RaycastHit candidate;
    for (Collider* c : s_colliders) {
        if (!Accepts(c, layerMask)) continue;
        // `best` shrinks with each accepted hit, which shortens the cast for later colliders: from
        // a limit of 100, hits at 30 and then 12 lower it to 30 and 12. The strict comparison
        // keeps the earlier collider on a tie, and `found` keeps the caller's old distance out of
        // it.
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

// Each collider is cast with the full maxDistance, since farther hits are wanted too.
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

// Puts the hooks in place without waiting for a first collider or body; the guard makes the later
// calls from registration do nothing.
ENGINE_ON_LINK(Physics) { EnsureResetHandler(); }

}  // namespace engine
