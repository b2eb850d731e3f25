/*
 * Reads a button's click list from data and, on Click, hands it to EventDelegate, unless the
 * button is not interactable, disabled or inactive.
 */
#include "engine/ui/Button.h"

namespace engine {

ENGINE_IMPLEMENT_TYPE(Button)

void Button::Reflect(TypeBuilder<Button>& b) {
    b.Field("interactable", &Button::interactable);
    b.Field("onClick", &Button::onClick,
            [](Button& u, const nlohmann::json& j) { u.onClick = EventDelegate::FromJson(j); });
}

void Button::Click() {
    if (!interactable || !IsActiveAndEnabled()) return;
    EventDelegate::Execute(onClick);
}

}  // namespace engine
