/*
 * Fills a ring with pooled props at its child markers and throws them outwards when it is cut.
 * Waking takes the props, Cut sets them moving and destruction hands them back. The steps share
 * propsList, whose handles read as null once a prop is gone, so such props are passed over.
 */
#include "pipe/PropLine.h"

#include "engine/core/GameObject.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Random.h"
#include "pipe/PropPool.h"
#include "pipe/Spawn.h"

namespace PipeGame {

ENGINE_IMPLEMENT_TYPE(PropLine)

void PropLine::Reflect(engine::TypeBuilder<PropLine>& b) {
    b.Field("explosionForce", &PropLine::explosionForce);
    b.Method("Cut", &PropLine::Cut);
}

void PropLine::Awake() { TakeProps(); }

void PropLine::TakeProps() {
    PropPool* pool = PropPool::Instance();
    if (!pool) return;
    for (engine::Transform* marker : GetTransform()->Children()) {
        engine::GameObject* prop = pool->GetProp();
        if (!prop) return;
        // Placed while still inactive, so it appears at its marker and not where it last lay.
        prop->GetTransform()->SetPositionAndRotation(marker->GetPosition(), marker->GetRotation());
        prop->SetActive(true);
        propsList.emplace_back(prop->GetComponent<engine::Rigidbody>());
    }
}

void PropLine::Cut() {
    engine::Random& random = engine::Random::Global();
    const engine::Vector3 centre = GetTransform()->GetPosition();
    for (const auto& ref : propsList) {
        engine::Rigidbody* rb = ref.Get();
        if (!rb) continue;
        // ReturnProp leaves props kinematic, and a kinematic body would not be driven by the
        // velocities set below.
        rb->SetKinematic(false);
        const engine::Quaternion turn = engine::Quaternion::Euler(
            engine::Vector3(random.Range(-8.0f, 8.0f), random.Range(-8.0f, 8.0f), random.Range(-8.0f, 8.0f)));
        const engine::Vector3 d = turn * SafeNormalized(rb->GetTransform()->GetPosition() - centre);
        // With the default force of 100 the speed falls between 90 and 110. A prop exactly at the
        // centre has a zero direction and gets no push.
        rb->SetVelocity(d * explosionForce * random.Range(0.9f, 1.1f));
        rb->SetAngularVelocity(d * explosionForce * random.Range(-1.5f, 1.5f));
    }
}

void PropLine::OnDestroy() { ReturnProps(); }

void PropLine::ReturnProps() {
    if (PropPool* pool = PropPool::Instance())
        for (const auto& ref : propsList)
            if (engine::Rigidbody* rb = ref.Get()) pool->ReturnProp(rb->GetGameObject());
    propsList.clear();
}

}  // namespace PipeGame
