/*
 * Washes a foam blob away: the first contact with the water starts a shrink tween, and the end of
 * that tween destroys the blob.
 */
#include "minigames/care/P003Bubble.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/tween/TweenEngine.h"

namespace NORVA {

ENGINE_IMPLEMENT_TYPE(P003Bubble)

void P003Bubble::Reflect(engine::TypeBuilder<P003Bubble>& b) { b.Field("IsLeft", &P003Bubble::IsLeft); }

void P003Bubble::OnCollisionEnter(const engine::Collision& c) {
    // Contacts can follow one another while the blob shrinks; the flag lets only the first one
    // start a tween.
    if (mWashing || !c.gameObject || c.gameObject->GetName() != kWaterColliderName) return;
    mWashing = true;
    if (auto* own = GetComponent<engine::Collider>()) own->SetEnabled(false);
    engine::Ref<engine::GameObject> self(GetGameObject());
    // The tween ends untouched if the blob goes first (its transform is the target).
    engine::TweenEngine::Main().Scale(GetTransform(), 0.0f, kShrinkTime).OnComplete([self] {
        if (engine::GameObject* go = self.Get()) engine::Object::Destroy(go);
    });
}

}  // namespace NORVA
