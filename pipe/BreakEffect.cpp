/*
 * Does all its work once, in Awake: each piece gets a velocity and a spin, and the rigid bodies
 * then fly on by themselves.
 */
#include "pipe/BreakEffect.h"

#include "engine/core/GameObject.h"
#include "engine/math/Random.h"
#include "engine/scene/JsonRef.h"
#include "pipe/CameraShake.h"
#include "pipe/Spawn.h"

namespace PipeGame {

ENGINE_IMPLEMENT_TYPE(BreakEffect)

void BreakEffect::Reflect(engine::TypeBuilder<BreakEffect>& b) {
    b.Field("explosionForce", &BreakEffect::explosionForce);
    b.Field("cutterPieces", &BreakEffect::cutterPieces);
}

void BreakEffect::Awake() {
    if (CameraShake* shake = CameraShake::Instance()) shake->shakeDuration = 2.0f;
    engine::Random& random = engine::Random::Global();
    const engine::Vector3 centre = GetTransform()->GetPosition();
    for (const auto& ref : cutterPieces) {
        engine::Rigidbody* rb = ref.Get();
        if (!rb) continue;
        engine::Vector3 d = SafeNormalized(rb->GetTransform()->GetPosition() - centre);
        // The vertical part is replaced before normalizing again, so a piece below the centre also
        // flies up: a sideways (1, 0, 0) becomes (1, 0.8, 0), then about (0.78, 0.62, 0).
        d.y = 0.8f;
        d = SafeNormalized(d);
        rb->SetVelocity(d * explosionForce * random.Range(0.5f, 1.5f));
        rb->SetAngularVelocity(d * explosionForce * random.Range(-1.5f, 1.5f));
    }
    engine::Object::Destroy(GetGameObject(), 5.0f);
}

}  // namespace PipeGame
