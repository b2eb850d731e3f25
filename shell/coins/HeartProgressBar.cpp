/*
 * Keeps two numbers apart: the target, which IncreaseValue moves at once, and the shown value,
 * which a tween brings up to it. Hearts that arrive during a change therefore add to the target
 * and not to the half-way value on screen. With a toolkit bar on the object, the bar's own value
 * is what is read back.
 */
#include "shell/coins/HeartProgressBar.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/runtime/Debug.h"
#include "engine/tween/TweenEngine.h"
#include "engine/ui/UIProgressBar.h"
#include "framework/QDUtils.h"

namespace NORVA {

using engine::GameObject;

ENGINE_IMPLEMENT_TYPE(HeartProgressBar)

void HeartProgressBar::Reflect(engine::TypeBuilder<HeartProgressBar>& b) {
    b.Method("IncreaseValue", &HeartProgressBar::IncreaseValue);
    b.Method("ResetProgressBar", &HeartProgressBar::ResetProgressBar);
}

HeartProgressBar::~HeartProgressBar() = default;

namespace {

// Calls `method` on every component of `go` that lists it.
void CallOnComponents(GameObject* go, const std::string& method) {
    if (!go) return;
    const std::vector<engine::Component*> components = go->GetAllComponents();  // a call may add or remove some
    for (engine::Component* c : components)
        if (c->HasMethod(method)) c->CallMethod(method);
}

}  // namespace

void HeartProgressBar::Awake() {
    GameObject* go = GetGameObject();
    mEffectParticle = QDUtils::FindGameObjectByName(go, "EffectParticle");
    mThumbParticle = QDUtils::FindGameObjectByName(go, "ThumbParticle");
    mProgressBar = go->GetComponent<engine::UIProgressBar>();
    // Needs mProgressBar from the line above, or the bar itself would not be set to 0.
    SetShownValue(0.0f);
    mWillProgressValue = 0.0f;
}

void HeartProgressBar::SetShownValue(float value) {
    mShownValue = std::clamp(value, 0.0f, 1.0f);
    if (engine::UIProgressBar* bar = mProgressBar.Get()) bar->SetValue(value);
}

float HeartProgressBar::GetCurProgressBarValue() const {
    const engine::UIProgressBar* bar = mProgressBar.Get();
    return bar ? bar->GetValue() : mShownValue;
}

// From a target of 0.5, an increase of 0.1 gives 0.6, in "P006" 0.8, and in "P003" 1.6, which the
// clamp cuts to 1.
void HeartProgressBar::IncreaseValue(float increase) {
    mWillProgressValue += increase;
    m_Scene = engine::SceneManager::GetActiveScene();
    if (m_Scene.name == "P006") {
        mWillProgressValue += kTrainingBonus;
    } else if (m_Scene.name == "P003") {
        engine::Debug::Log("here");
        mWillProgressValue += kBathBonus;
    }
    mWillProgressValue = std::clamp(mWillProgressValue, 0.0f, 1.0f);
    // With the bar already at the target no tween starts, so changeFinish is not raised, for
    // example when a full gauge gets another heart.
    if (GetCurProgressBarValue() != mWillProgressValue) ChangeValueTo(mWillProgressValue);
}

void HeartProgressBar::ChangeValueTo(float newValue) {
    PlayEffect();
    const engine::Ref<HeartProgressBar> self(this);
    engine::TweenEngine::Main()
        .To(this, &HeartProgressBar::GetCurProgressBarValue, &HeartProgressBar::SetShownValue, newValue, kChangeTime)
        .SetEase(engine::Ease::OutExpo)
        .OnComplete([self] {
            HeartProgressBar* gauge = self.Get();
            if (!gauge) return;
            // The effect stops before the event, so a listener that starts a new change does not
            // have its fresh effect stopped here.
            gauge->StopEffect();
            gauge->changeFinish.Invoke();
        });
}

void HeartProgressBar::ResetProgressBar() {
    SetShownValue(0.0f);
    mWillProgressValue = 0.0f;
}

void HeartProgressBar::PlayEffect() {
    CallOnComponents(mEffectParticle.Get(), "Play");
    CallOnComponents(mThumbParticle.Get(), "Play");
}

void HeartProgressBar::StopEffect() { CallOnComponents(mThumbParticle.Get(), "Stop"); }

}  // namespace NORVA
