/*
 * Ties a collider's enabled state to the physics registry and finds the rigid body it belongs to.
 * The body search climbs the transform parents, and its result is reused until the world's
 * structure stamp changes.
 */
#include "engine/physics/Collider.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

GameObject* RaycastHit::GetGameObject() const { return collider ? collider->GetGameObject() : nullptr; }
Transform* RaycastHit::GetTransform() const { return collider ? collider->GetTransform() : nullptr; }

ENGINE_IMPLEMENT_TYPE(Collider)

void Collider::Reflect(TypeBuilder<Collider>& b) {
    b.Field("isTrigger", &Collider::mIsTrigger);
    b.Copy(&Collider::mSharedMaterial);
}

Collider::~Collider() {
    // An index of -1 means the collider is already out of the registry.
    if (mRegistryIndex >= 0) Physics::Unregister(this);
}

void Collider::OnEnable() { Physics::Register(this); }
void Collider::OnDisable() { Physics::Unregister(this); }

Rigidbody* Collider::GetAttachedRigidbody() const {
    const uint64_t stamp = World::Get().StructureStamp();
    if (mBodyStamp == stamp) return mBody.Get();
    mBodyStamp = stamp;
    // The stamp is stored and the body cleared before the search, so finding none is remembered
    // too.
    mBody = nullptr;
    // Starts at the collider's own object and stops at the first body, so a nearer one wins over
    // those above.
    for (const Transform* t = GetTransform(); t && !mBody.Get(); t = t->GetParent()) {
        const GameObject* go = t->GetGameObject();
        if (!go) continue;
        // A type-table test: cheaper than a run-time cast.
        for (Component* c : go->GetAllComponents())
            if (c->GetTypeInfo().IsA(Rigidbody::StaticType())) {
                mBody = static_cast<Rigidbody*>(c);
                break;
            }
    }
    return mBody.Get();
}

}  // namespace engine
