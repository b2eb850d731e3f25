/*
 * Lets one click handler serve several buttons by naming the one being clicked right now.
 */
#include "shell/dialogs/DialogSupport.h"

#include "engine/ui/UIButton.h"

namespace NORVA {

std::string DialogSupport::CurrentButtonName() {
    engine::UIButton* button = engine::UIButton::current.Get();
    return button ? button->GetGameObject()->GetName() : std::string();
}

}  // namespace NORVA
