/*
 * A timer that alternates between waiting and acting. Update counts while isRun is set, then
 * clears it and plays a random animation; the completion event leads to GobackIdle, which restores
 * idle and sets isRun again.
 */
#include "home/MainPageRandomIdle.h"

#include "components/entity/AnimatorEntity.h"
#include "engine/core/GameObject.h"
#include "engine/math/Random.h"
#include "engine/runtime/Time.h"

namespace NORVA {

ENGINE_IMPLEMENT_TYPE(MainPageRandomIdle)

void MainPageRandomIdle::Reflect(engine::TypeBuilder<MainPageRandomIdle>& b) {
    b.Field("intervalTime", &MainPageRandomIdle::intervalTime);
    b.Field("AnimationsArray", &MainPageRandomIdle::AnimationsArray);
    b.Method("SetIsEnable", &MainPageRandomIdle::SetIsEnable);
    b.Method("GobackIdle", &MainPageRandomIdle::GobackIdle);
    b.Method("OnTriggerIdle", &MainPageRandomIdle::OnTriggerIdle);
}

void MainPageRandomIdle::SetIsEnable(bool value) {
    currentTime = 0.0f;
    isRun = value;
}

void MainPageRandomIdle::Start() {
    aniControllor = GetGameObject()->AddComponent<AnimatorEntity>();
    currentTime = 0.0f;
    isRun = true;
}

void MainPageRandomIdle::Update() {
    if (!isRun) return;
    if (currentTime >= intervalTime) {
        currentTime = 0.0f;
        // Counting pauses here until GobackIdle or SetIsEnable sets the flag again, so a long
        // animation does not use up the next wait.
        isRun = false;
        // The handle tells whether this object still exists after each call that may run outside
        // code; without the checks, a listener that destroys it would leave the lines below
        // touching freed memory.
        engine::Ref<MainPageRandomIdle> self(this);
        OnTriggerIdle();
        if (!self.Get()) return;
        OnTrigger.Invoke();
        if (!self.Get()) return;
    }
    currentTime += engine::Time::FixedDeltaTime();
}

void MainPageRandomIdle::OnTriggerIdle() {
    if (AnimationsArray.empty()) return;
    const int index = engine::Random::RangeInt(0, static_cast<int>(AnimationsArray.size()));
    aniName = AnimationsArray[static_cast<size_t>(index)];
    AnimatorEntity* entity = aniControllor.Get();
    if (!entity) return;
    if (entity->PlayAnimation(aniName, kBlend, 1, 1.0f, false, 0))
        entity->OnAnimationCompleted.Add(this, &MainPageRandomIdle::GobackIdle);
}

void MainPageRandomIdle::GobackIdle() {
    AnimatorEntity* entity = aniControllor.Get();
    if (entity) {
        // Removed before the next round adds it again; otherwise the handlers would pile up and
        // idle's own completion could call back here.
        entity->OnAnimationCompleted.Remove(this, &MainPageRandomIdle::GobackIdle);
        entity->PlayAnimation(kIdleState, kBlend, 1, 1.0f, true, 0);
    }
    currentTime = 0.0f;
    isRun = true;
}

}  // namespace NORVA
