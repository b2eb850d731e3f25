/*
 * Keeps an energy gauge whose value is a 0-to-1 fraction, read and written through
 * GetProgressValue and SetProgressValue. LateUpdate drains it while mCanReduceProgress is set, and
 * ChangeEnergy tweens it to a new fraction. The two share that flag: a tween clears it so that
 * draining does not fight the animation, and its completion sets it.
 */
#include "shell/widgets/EnergyProgressBar.h"

#include <algorithm>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/runtime/Time.h"
#include "engine/tween/TweenEngine.h"
#include "engine/ui/UIProgressBar.h"
#include "framework/QDUtils.h"

namespace NORVA {

using engine::GameObject;

ENGINE_IMPLEMENT_TYPE(EnergyProgressBar)

void EnergyProgressBar::Reflect(engine::TypeBuilder<EnergyProgressBar>& b) {
    b.Field("energyReduceSpeed", &EnergyProgressBar::energyReduceSpeed);
    b.Field("fullEnergyValue", &EnergyProgressBar::fullEnergyValue);
    b.Method("SetReduceProgressEnable", &EnergyProgressBar::SetReduceProgressEnable);
    b.Method("ChangeEnergy", &EnergyProgressBar::ChangeEnergy);
    b.Method("SetCurEnergyValue", &EnergyProgressBar::SetCurEnergyValue);
    b.Method("ResetProgressBar", &EnergyProgressBar::ResetProgressBar);
}

namespace {

// Calls `method` on every component of `go` that lists it (the particle
// effect's own component type is reached by name).
void CallOnComponents(GameObject* go, const std::string& method) {
    if (!go) return;
    // The loop runs over a local list, so a called method that adds a component does not disturb
    // it.
    const std::vector<engine::Component*> components = go->GetAllComponents();
    for (engine::Component* c : components)
        if (c->HasMethod(method)) c->CallMethod(method);
}

}  // namespace

void EnergyProgressBar::Awake() {
    GameObject* go = GetGameObject();
    mThumbParticle = QDUtils::FindGameObjectByName(go, "ThumbParticle");
    mEffectParticle = QDUtils::FindGameObjectByName(go, "EffectParticle");
    mProgressBar = go->GetComponent<engine::UIProgressBar>();
    SetProgressValue(1.0f);
    mWillProgressValue = 0.0f;
}

float EnergyProgressBar::GetProgressValue() const {
    const engine::UIProgressBar* bar = mProgressBar.Get();
    return bar ? bar->GetValue() : mShownValue;
}

void EnergyProgressBar::SetProgressValue(float value) {
    // The clamp here covers every writer, including the tween's eased values; the copy in
    // mShownValue lets the gauge work without a bar.
    mShownValue = std::clamp(value, 0.0f, 1.0f);
    if (engine::UIProgressBar* bar = mProgressBar.Get()) bar->SetValue(mShownValue);
}

engine::Object* EnergyProgressBar::TweenIdentity() {
    if (engine::UIProgressBar* bar = mProgressBar.Get()) return bar;
    return this;
}

void EnergyProgressBar::SetReduceProgressEnable(bool enable) {
    mCanReduceProgress = enable;
    CallOnComponents(mThumbParticle.Get(), enable ? "Play" : "Stop");
}

float EnergyProgressBar::GetCurEnergyValue() const { return GetProgressValue() * fullEnergyValue; }

void EnergyProgressBar::SetCurEnergyValue(float newValue) {
    // A zero full value would divide by zero: the gauge then reads as empty.
    SetProgressValue(fullEnergyValue != 0.0f ? newValue / fullEnergyValue : 0.0f);
}

void EnergyProgressBar::ResetProgressBar() {
    SetProgressValue(0.0f);
    mWillProgressValue = 0.0f;
}

void EnergyProgressBar::LateUpdate() {
    if (!mCanReduceProgress) return;
    const float next = GetCurEnergyValue() - energyReduceSpeed * engine::Time::DeltaTime();
    SetCurEnergyValue(next);
    // Tests the unclamped result: with 0.01 units left and 0.02 to lose, next is -0.01 while the
    // bar already holds 0.
    if (next <= 0.0f) {
        SetProgressValue(0.0f);
        // Draining goes off before the event, so energyFinish is raised once per run and a handler
        // may switch draining on again without it being undone here.
        SetReduceProgressEnable(false);
        energyFinish.Invoke();
    }
}

void EnergyProgressBar::ChangeEnergy(float increaseEnergy) {
    if (fullEnergyValue == 0.0f) return;
    // With 30 of 100 units, +20 gives 0.5, while +90 gives 1.2 and is cut to 1.
    const float newValue = std::clamp((GetCurEnergyValue() + increaseEnergy) / fullEnergyValue, 0.0f, 1.0f);
    // An unchanged value, such as an increase on a full gauge, starts no tween and raises no
    // changeFinish.
    if (GetProgressValue() == newValue) return;
    ChangeValueTo(newValue);
}

void EnergyProgressBar::ChangeValueTo(float newValue) {
    // Draining is off while an earlier change animates: finish that one first.
    if (!mCanReduceProgress) SetProgressValue(mWillProgressValue);
    mWillProgressValue = newValue;
    mCanReduceProgress = false;

    engine::Object* identity = TweenIdentity();
    engine::TweenEngine& tweens = engine::TweenEngine::Main();
    // The old tween must go before the new one starts, since both would write the same value;
    // SetTarget below tags the new one with the same identity so the next call can find it.
    tweens.Kill(identity);
    const engine::Ref<EnergyProgressBar> self(this);
    tweens.To(this, &EnergyProgressBar::GetProgressValue, &EnergyProgressBar::SetProgressValue, newValue, kChangeTime)
        .SetEase(engine::Ease::OutExpo)
        .SetTarget(identity)
        .OnComplete([self] {
            // The gauge may be destroyed before the tween ends, so the callback goes through a Ref
            // and checks it.
            EnergyProgressBar* gauge = self.Get();
            if (!gauge) return;
            gauge->mCanReduceProgress = true;
            gauge->changeFinish.Invoke();
        });
}

}  // namespace NORVA
