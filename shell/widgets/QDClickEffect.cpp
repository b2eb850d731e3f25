/*
 * Tints the widget at once on a press and tweens it back on release. One flag guards both
 * directions, so a second press or a second release changes nothing.
 */
#include "shell/widgets/QDClickEffect.h"

#include "engine/tween/TweenEngine.h"
#include "engine/ui/UITweens.h"
#include "engine/ui/UIWidget.h"

namespace NORVA {

ENGINE_IMPLEMENT_TYPE(QDClickEffect)

void QDClickEffect::Reflect(engine::TypeBuilder<QDClickEffect>& b) {
    b.Field("PressDownColor", &QDClickEffect::PressDownColor);
    b.Field("PressUpColor", &QDClickEffect::PressUpColor);
    b.Method("OnPress", &QDClickEffect::OnPress);
    b.Method("OnDragStart", &QDClickEffect::OnDragStart);
}

void QDClickEffect::OnPress(bool isDown) {
    if (!isDown) {
        Release();
        return;
    }
    if (m_isPressEffectOn) return;
    m_isPressEffectOn = true;
    // A colour change of zero duration: replaces a running release tween.
    if (mColorTween) mColorTween.Kill();
    if (engine::UIWidget* w = GetComponent<engine::UIWidget>()) w->SetColor(PressDownColor);
}

// The tint ends as soon as a drag begins; the OnPress(false) that comes later finds the flag
// cleared and returns.
void QDClickEffect::OnDragStart() { Release(); }

void QDClickEffect::Release() {
    if (!m_isPressEffectOn) return;
    m_isPressEffectOn = false;
    // Drops the handle's earlier tween before a new one takes its place.
    if (mColorTween) mColorTween.Kill();
    if (engine::UIWidget* w = GetComponent<engine::UIWidget>())
        mColorTween = engine::UITweens::ColorTo(w, PressUpColor, kReleaseTime);
}

}  // namespace NORVA
