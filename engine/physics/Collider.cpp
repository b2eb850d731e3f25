#include "engine/physics/Collider.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

GameObject* RaycastHit::GetGameObject() const { return collider ? collider->GetGameObject() : nullptr; }
Transform* RaycastHit::GetTransform() const { return collider ? collider->GetTransform() : nullptr; }

ENGINE_IMPLEMENT_TYPE(Collider)

void Collider::Reflect(TypeBuilder<Collider>& b) { b.Field("isTrigger", &Collider::mIsTrigger); }

Collider::~Collider() {
    if (mRegistryIndex >= 0) Physics::Unregister(this);
}

void Collider::OnEnable() { Physics::Register(this); }
void Collider::OnDisable() { Physics::Unregister(this); }

Rigidbody* Collider::GetAttachedRigidbody() const {
    for (const Transform* t = GetTransform(); t; t = t->GetParent()) {
        const GameObject* go = t->GetGameObject();
        if (!go) continue;
        // A type-table test: cheaper than a run-time cast, and this runs for
        // every collider in every physics step.
        for (Component* c : go->GetAllComponents())
            if (c->GetTypeInfo().IsA(Rigidbody::StaticType())) return static_cast<Rigidbody*>(c);
    }
    return nullptr;
}

}  // namespace engine
