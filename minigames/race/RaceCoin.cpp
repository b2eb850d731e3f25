/*
 * Pulls a caught coin to its target by covering a share of the remaining way in each frame, a
 * share that a tween keeps raising; collecting it plays the sound and destroys the object.
 */
#include "minigames/race/RaceCoin.h"

#include "engine/core/GameObject.h"
#include "engine/runtime/Time.h"
#include "engine/tween/TweenEngine.h"
#include "framework/Common.h"

namespace NORVA {

ENGINE_IMPLEMENT_TYPE(RaceCoin)

void RaceCoin::Reflect(engine::TypeBuilder<RaceCoin>& b) {
    b.Field("soundKey", &RaceCoin::soundKey);
    b.Field("coinValue", &RaceCoin::coinValue);
    b.Field("speedAdvance", &RaceCoin::speedAdvance);
    b.Method("Disappear", &RaceCoin::Disappear);
}

void RaceCoin::FlyTo(engine::Transform* target) {
    targetTransform = target;
    engine::TweenEngine& tweens = engine::TweenEngine::Main();
    // Tweens already running on the coin are ended, so that they do not compete with the flight.
    tweens.Kill(GetGameObject());
    tweens.Kill(this);
    tweens.To(
        this, [](RaceCoin* c) { return c->speedAdvance; }, [](RaceCoin* c, float v) { c->speedAdvance = v; }, 35.0f,
        4.0f);
}

void RaceCoin::Disappear() {
    if (!soundKey.empty()) Common::PlaySoundEffectByInterval(soundKey, 0.2f);
    engine::Object::Destroy(GetGameObject());
}

void RaceCoin::Update() {
    engine::Transform* target = targetTransform.Get();
    if (!target) return;
    engine::Transform* self = GetTransform();
    // With a speed of 6 and a frame of 1/60 s, the coin covers a tenth of the remaining way.
    self->SetPosition(
        engine::Vector3::Lerp(self->GetPosition(), target->GetPosition(), engine::Time::DeltaTime() * speedAdvance));
}

}  // namespace NORVA
