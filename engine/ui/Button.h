#pragma once
#include "engine/core/Component.h"
#include "engine/ui/EventDelegate.h"

namespace engine {

// A canvas button: a press that starts and ends on it (on its own graphic or
// a child's, the front-most under the pointer) runs its click list, whose
// entries call methods by name (see EventDelegate).
class Button : public Behaviour {
    ENGINE_TYPE(Button, Behaviour)
public:
    bool interactable = true;
    EventDelegate::List onClick;

    // Runs the click list when the button is interactable, enabled and active.
    void Click();
};

}  // namespace engine
