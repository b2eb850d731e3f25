#pragma once
#include "engine/math/Vector2.h"

namespace engine {

class GameObject;

// Typed receiver of the event camera's notifications. A component that also
// derives from this interface gets the notifications as these calls instead of
// the by-name messages ("OnPress", "OnClick", ...); override only the ones
// needed. The delta of OnDrag is the touch's movement this frame in screen
// pixels (also in UICamera::currentTouch->delta during the call).
class IUIEventHandler {
public:
    virtual ~IUIEventHandler() = default;

    virtual void OnPress(bool /*pressed*/) {}
    virtual void OnClick() {}
    virtual void OnDoubleClick() {}
    virtual void OnSelect(bool /*selected*/) {}
    virtual void OnHover(bool /*over*/) {}
    virtual void OnDragStart() {}
    virtual void OnDrag(Vector2 /*delta*/) {}
    virtual void OnDragEnd() {}
    // The dragged object moved over / off this one.
    virtual void OnDragOver(GameObject* /*dragged*/) {}
    virtual void OnDragOut(GameObject* /*dragged*/) {}
    // A drag of another object ended over this one.
    virtual void OnDrop(GameObject* /*dragged*/) {}

protected:
    IUIEventHandler() = default;
    IUIEventHandler(const IUIEventHandler&) = default;
    IUIEventHandler& operator=(const IUIEventHandler&) = default;
};

}  // namespace engine
