/*
 * Turns the end of playback into a method call made by name on another object. Update compares the
 * player's state with the one remembered in m_isPlaying and acts only on a change, so one end
 * gives one round of calls. PauseCheckOnce suspends this until the delayed ResumeCheck.
 */
#include "components/entity/QDAnimationEventDelegate.h"

#include <vector>

#include "engine/anim/Animation.h"
#include "engine/scene/JsonRef.h"

namespace NORVA {

ENGINE_IMPLEMENT_TYPE(QDAnimationEventDelegate)

void QDAnimationEventDelegate::Reflect(engine::TypeBuilder<QDAnimationEventDelegate>& b) {
    b.Field("EventTarget", &QDAnimationEventDelegate::EventTarget);
    b.Field("OnAnyAnimationCompleteMethod", &QDAnimationEventDelegate::OnAnyAnimationCompleteMethod);
    b.Method("ResumeCheck", &QDAnimationEventDelegate::ResumeCheck);
    b.Method("PauseCheckOnce", &QDAnimationEventDelegate::PauseCheckOnce);
}

void QDAnimationEventDelegate::PauseCheckOnce(float delay) {
    // An end that falls within the pause goes unreported; a clip still playing afterwards counts
    // as a fresh start.
    m_isPlaying = false;
    m_pauseCheck = true;
    Invoke("ResumeCheck", delay);
}

void QDAnimationEventDelegate::ResumeCheck() { m_pauseCheck = false; }

void QDAnimationEventDelegate::Update() {
    engine::GameObject* target = EventTarget.Get();
    if (m_pauseCheck || !target || OnAnyAnimationCompleteMethod.empty()) return;
    engine::Animation* anim = GetComponent<engine::Animation>();
    const bool playing = anim && anim->IsPlaying();
    // The flag is cleared before the calls, so a receiver that starts a new clip is picked up as a
    // new start next frame.
    if (m_isPlaying && !playing) {
        m_isPlaying = false;
        // Handlers may add or remove components: call through handles.
        std::vector<engine::Ref<engine::Component>> receivers;
        for (engine::Component* c : target->GetAllComponents()) receivers.emplace_back(c);
        const engine::Variant arg = static_cast<engine::Object*>(GetGameObject());
        for (const auto& r : receivers)
            if (engine::Component* c = r.Get()) c->CallMethod(OnAnyAnimationCompleteMethod, arg);
    } else if (!m_isPlaying && playing) {
        m_isPlaying = true;
    }
}

}  // namespace NORVA
