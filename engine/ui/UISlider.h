#pragma once
#include "engine/render/Camera.h"
#include "engine/ui/IUIEventHandler.h"
#include "engine/ui/UIProgressBar.h"

namespace engine {

// A progress bar the player sets by pressing and dragging on it (its object
// needs a collider): the value follows the touch's position along the bar's
// background widget (or its foreground's full size).
class UISlider : public UIProgressBar, public IUIEventHandler {
    ENGINE_TYPE(UISlider, UIProgressBar)
public:
    UISlider() = default;

    // Sets the value from a screen point seen through `cam` (no change when
    // the point misses the bar's plane).
    void SetValueFromScreen(const Vector2& screenPos, const Camera* cam);

    void OnPress(bool pressed) override;
    void OnDrag(Vector2 delta) override;

private:
    void FollowCurrentTouch();
};

}  // namespace engine
