#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Bounds.h"
#include "engine/physics/PhysicMaterial.h"
#include "engine/render/AssetRef.h"
#include "engine/math/Ray.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

// The result of a ray cast. It is a transient value: read it in the frame it
// was produced, do not keep its pointers.
struct RaycastHit {
    Vector3 point;
    Vector3 normal;
    float distance = 0.0f;
    Collider* collider = nullptr;
    Vector2 textureCoord;
    Rigidbody* rigidbody = nullptr;  // the body the collider belongs to, if any

    GameObject* GetGameObject() const;
    Transform* GetTransform() const;
};

// What a collision contact reports to one side: the other side's collider,
// its body (null when it has none), object and transform. Transient like a
// ray cast hit. There is no collision response, so no impulse is reported.
struct Collision {
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr;
    GameObject* gameObject = nullptr;
    Transform* transform = nullptr;
};

// A collider's shape in world space as the physics step uses it. A box is
// center + sum t_i * axis[i] with |t_i| <= half[i]: its edge directions scaled
// by the transform (not unit length) and its local half sizes.
struct ColliderWorldShape {
    Bounds bounds;
    Vector3 center;  // box and sphere
    Vector3 axis[3];
    float axisSq[3] = {0.0f, 0.0f, 0.0f};  // squared lengths of the axes
    float half[3] = {0.0f, 0.0f, 0.0f};
    float radius = 0.0f;   // sphere
    bool aligned = false;  // a box whose axes lie along the world axes
    // What it was found from: the transform's stamp and the local values.
    uint64_t transformStamp = 0;
    Vector3 localCenter;
    Vector3 localSize;  // a sphere's radius in x
};

// A shape attached to an object that ray casts and contacts see.
// Enabled colliders on active objects are kept in the physics registry; the
// shapes follow their transform every time they are queried.
class Collider : public Behaviour {
    ENGINE_TYPE(Collider, Behaviour)
public:
    Collider() = default;
    ~Collider() override;

    // The shape kind, so that contact tests pick their routine without a
    // run-time cast per pair.
    enum class Shape : uint8_t { Box, Sphere, Other };
    virtual Shape GetShape() const { return Shape::Other; }

    bool IsTrigger() const { return mIsTrigger; }
    void SetTrigger(bool trigger) { mIsTrigger = trigger; }
    // The rigid body this collider belongs to: the nearest one on its own
    // object or above it; null when there is none. It is looked up again only
    // after the world's structure changed (parents, components).
    Rigidbody* GetAttachedRigidbody() const;
    // The surface material (shared with other colliders), or null for the defaults.
    PhysicMaterial* GetSharedMaterial() const { return mSharedMaterial.Get(); }
    void SetSharedMaterial(AssetRef<PhysicMaterial> material) { mSharedMaterial = std::move(material); }

    // World-space axis-aligned box enclosing the shape.
    virtual Bounds GetBounds() const = 0;
    // Nearest entry point of the ray into the shape within maxDistance. A ray
    // starting inside the shape does not hit it. Fills everything in `hit`
    // (collider included) on success; leaves it untouched otherwise.
    virtual bool Raycast(const Ray& ray, float maxDistance, RaycastHit& hit) const = 0;

protected:
    void OnEnable() override;
    void OnDisable() override;

    bool mIsTrigger = false;
    AssetRef<PhysicMaterial> mSharedMaterial;

private:
    friend class Physics;
    int32_t mRegistryIndex = -1;  // place in the physics registry, -1 when not in it
    // Kept while the world's structure stamp is the one they were found at
    // (0: not yet found). A copy finds its own.
    mutable Ref<Rigidbody> mBody;
    mutable uint64_t mBodyStamp = 0;
    // The scripts that hear this collider's contacts. The first few are kept
    // in place, so that a collider's first contact allocates nothing.
    class ReceiverList {
    public:
        size_t size() const { return mCount; }
        const Ref<Component>& operator[](size_t i) const { return i < kInPlace ? mInPlace[i] : mMore[i - kInPlace]; }
        void clear() {
            for (Ref<Component>& r : mInPlace) r.Reset();
            mMore.clear();
            mCount = 0;
        }
        void push_back(Component* c) {
            if (mCount < kInPlace) mInPlace[mCount] = c;
            else mMore.emplace_back(c);
            ++mCount;
        }

    private:
        static constexpr size_t kInPlace = 4;
        std::array<Ref<Component>, kInPlace> mInPlace;
        std::vector<Ref<Component>> mMore;
        size_t mCount = 0;
    };
    ReceiverList mReceivers;
    uint64_t mReceiversStamp = 0;
    // Found again when what it came from changes (other shapes: every step).
    mutable ColliderWorldShape mWorldShape;
};

}  // namespace engine
