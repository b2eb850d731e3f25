#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/ui/EventDelegate.h"
#include "engine/ui/UIWidget.h"

namespace engine {

enum class UIFillAxis { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

// A bar showing a value from 0 to 1 with its foreground widget: a filled
// sprite gets the value as its fill amount; any other widget is resized
// along the fill direction (from its full size, taken from the background
// widget if there is one, else from the foreground when first bound). An
// optional thumb is kept at the value's point along the background widget. Every change of the value runs
// onChange with UIProgressBar::current set.
class UIProgressBar : public Behaviour {
    ENGINE_TYPE(UIProgressBar, Behaviour)
public:
    using FillDirection = UIFillAxis;

    UIProgressBar() = default;

    static inline Ref<UIProgressBar> current;

    EventDelegate::List onChange;

    float GetValue() const { return mValue; }
    // Clamped to [0, 1] (and to the steps when numberOfSteps > 1).
    void SetValue(float v);

    UIWidget* GetForegroundWidget() const { return mForeground.Get(); }
    void SetForegroundWidget(UIWidget* w);
    UIWidget* GetBackgroundWidget() const { return mBackground.Get(); }
    void SetBackgroundWidget(UIWidget* w);
    Transform* GetThumb() const { return mThumb.Get(); }
    void SetThumb(Transform* t) { mThumb = t; }
    UIFillAxis GetFillDirection() const { return mFillDirection; }
    void SetFillDirection(UIFillAxis d);
    int GetNumberOfSteps() const { return mNumberOfSteps; }
    void SetNumberOfSteps(int n) { mNumberOfSteps = n < 0 ? 0 : n; }

    // Shows the current value on the widgets.
    void ForceUpdate();

protected:
    void Awake() override;

    // The full size of the bar in its foreground's local units.
    Vector2 FullSize() const;

    float mValue = 1.0f;
    Ref<UIWidget> mForeground;
    Ref<UIWidget> mBackground;
    Ref<Transform> mThumb;
    UIFillAxis mFillDirection = UIFillAxis::LeftToRight;
    int mNumberOfSteps = 0;
    Vector2 mFullSize;
    bool mHaveFullSize = false;
};

}  // namespace engine
