#pragma once
#include "engine/math/Color.h"
#include "engine/tween/Tween.h"

namespace engine {

class UIPanel;
class UIProgressBar;
class UIWidget;

// Shorthands for the tweens the UI uses most, on the main tween engine. Each
// tween's target is the widget, panel or bar, so killing the tweens of that
// object stops it; the tween engine's default ease applies unless set on the
// returned handle.
class UITweens {
public:
    // The widget's alpha (its red, green and blue are left alone).
    static Tween Alpha(UIWidget* widget, float to, float duration);
    // The widget's whole colour.
    static Tween ColorTo(UIWidget* widget, const Color& to, float duration);
    // The panel's alpha (which multiplies every widget below it).
    static Tween PanelAlpha(UIPanel* panel, float to, float duration);
    // A progress bar's value (each step runs its onChange list).
    static Tween Value(UIProgressBar* bar, float to, float duration);
};

}  // namespace engine
