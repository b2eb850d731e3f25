/*
 * Eases an object's local position toward a target and shifts a clipping panel's offset the
 * opposite way. Begin finds or adds the component, gives it a target and strength and enables it.
 * Update then passes unscaled frame time to Advance, which moves the object, refreshes the scroll
 * view's scrollbars and, on arrival, disables the component before running the callback.
 */
#include "engine/ui/SpringPanel.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/runtime/Time.h"
#include "engine/ui/UIJson.h"
#include "engine/ui/UIMath.h"
#include "engine/ui/UIPanel.h"
#include "engine/ui/UIScrollView.h"

namespace engine {

ENGINE_IMPLEMENT_TYPE(SpringPanel)

void SpringPanel::Reflect(TypeBuilder<SpringPanel>& b) {
    b.Field("target", &SpringPanel::mTarget, [](SpringPanel& s, const nlohmann::json& j) {
        if (j.is_array() || j.is_object()) s.mTarget = j.get<Vector3>();
    });
    b.Field("strength", &SpringPanel::mStrength,
            [](SpringPanel& s, const nlohmann::json& j) { uijson::ReadNumber(j, s.mStrength); });
}

SpringPanel* SpringPanel::Begin(GameObject* go, const Vector3& targetLocalPosition, float strength) {
    if (!go) return nullptr;
    SpringPanel* sp = go->GetComponent<SpringPanel>();
    if (!sp) sp = go->AddComponent<SpringPanel>();
    if (!sp) return nullptr;
    sp->mTarget = targetLocalPosition;
    sp->mStrength = std::isfinite(strength) ? strength : 10.0f;
    // A reused component may still hold the callback of an earlier spring, so callers set
    // onFinished after Begin returns.
    sp->onFinished = nullptr;
    sp->SetEnabled(true);
    return sp;
}

void SpringPanel::Update() { Advance(Time::UnscaledDeltaTime()); }

void SpringPanel::Advance(float dt) {
    Transform* t = GetTransform();
    if (!t) return;
    const Vector3 before = t->GetLocalPosition();
    Vector3 after = UIMath::SpringLerp(before, mTarget, mStrength, dt);
    bool done = false;
    if ((after - mTarget).SqrMagnitude() < 0.01f) {
        after = mTarget;
        done = true;
    }
    // Measured after the snap to the target, so the clip offset also takes the final correction: a
    // move of y by +3 changes the clip y by -3.
    const Vector3 step = after - before;
    if (step.SqrMagnitude() > 0.0f) {
        t->SetLocalPosition(after);
        if (UIPanel* p = GetComponent<UIPanel>(); p && p->GetClipping() != UIClipping::None) {
            const Vector2 co = p->GetClipOffset();
            p->SetClipOffset(Vector2(co.x - step.x, co.y - step.y));
        }
        if (UIScrollView* sv = GetComponent<UIScrollView>()) sv->UpdateScrollbars();
    }
    if (!done) return;
    // Disabling comes before the callback, because a Begin inside it enables the component again
    // and a later disable would stop that new spring.
    SetEnabled(false);
    if (onFinished) {
        Ref<SpringPanel> previous = current;
        current = this;
        // The callback may start a new spring (replacing onFinished): call a copy.
        auto fn = onFinished;
        fn();
        current = previous;
    }
}

}  // namespace engine
