/*
 * Builds tweens on the main tween engine from getter and setter pairs, so values pass through the
 * target's public accessors; a null target gives a default Tween without reaching the engine.
 */
#include "engine/ui/UITweens.h"

#include "engine/tween/TweenEngine.h"
#include "engine/ui/UIPanel.h"
#include "engine/ui/UIProgressBar.h"
#include "engine/ui/UIWidget.h"

namespace engine {

Tween UITweens::Alpha(UIWidget* widget, float to, float duration) {
    if (!widget) return Tween();
    // The accessors carry a whole Color while `to` is one float, hence ToAlpha here rather than
    // To.
    return TweenEngine::Main().ToAlpha(widget, &UIWidget::GetColor, &UIWidget::SetColor, to, duration);
}

Tween UITweens::ColorTo(UIWidget* widget, const Color& to, float duration) {
    if (!widget) return Tween();
    return TweenEngine::Main().To(widget, &UIWidget::GetColor, &UIWidget::SetColor, to, duration);
}

Tween UITweens::PanelAlpha(UIPanel* panel, float to, float duration) {
    if (!panel) return Tween();
    return TweenEngine::Main().To(panel, &UIPanel::GetAlpha, &UIPanel::SetAlpha, to, duration);
}

Tween UITweens::Value(UIProgressBar* bar, float to, float duration) {
    if (!bar) return Tween();
    return TweenEngine::Main().To(bar, &UIProgressBar::GetValue, &UIProgressBar::SetValue, to, duration);
}

}  // namespace engine
