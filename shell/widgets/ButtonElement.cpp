/*
 * Turns clicks of a button in the object's hierarchy into OnClick calls. Both Create overloads
 * instantiate a template and pass it to Attach, which adds the component and sets the handler;
 * Awake finds the button and subscribes ClickButton to it.
 */
#include "shell/widgets/ButtonElement.h"

#include "engine/core/GameObject.h"
#include "engine/ui/EventDelegate.h"
#include "engine/ui/UIButton.h"
#include "framework/QDUtils.h"

namespace NORVA {

ENGINE_IMPLEMENT_TYPE(ButtonElement)

void ButtonElement::Reflect(engine::TypeBuilder<ButtonElement>& b) {
    b.Method("ClickButton", &ButtonElement::ClickButton);
}

void ButtonElement::Awake() {
    KeepSideWidget::Awake();
    mButton = GetComponentInChildren<engine::UIButton>(true);
    if (engine::UIButton* button = mButton.Get()) engine::EventDelegate::Add(button->onClick, this, "ClickButton");
}

void ButtonElement::ClickButton() { OnClick.Invoke(); }

bool ButtonElement::GetCanTouch() const {
    const engine::UIButton* button = mButton.Get();
    // Without a button this reads as not touchable, and SetCanTouch does nothing.
    return button && button->GetIsEnabled();
}

void ButtonElement::SetCanTouch(bool canTouch) {
    if (engine::UIButton* button = mButton.Get()) button->SetIsEnabled(canTouch);
}

ButtonElement* ButtonElement::Attach(engine::GameObject* go, std::function<void()> onclick) {
    if (!go) return nullptr;
    auto* element = go->AddComponent<ButtonElement>();
    // Clearing first leaves the given callback as the sole handler; an empty one leaves OnClick
    // with none.
    element->OnClick.Clear();
    if (onclick) element->OnClick.Add(std::move(onclick));
    return element;
}

ButtonElement* ButtonElement::Create(const std::string& prefabName, engine::GameObject* parent,
                                     std::function<void()> onclick) {
    return Attach(QDUtils::InstantiatePrefab(prefabName, parent, true), std::move(onclick));
}

ButtonElement* ButtonElement::Create(const std::string& prefabName, Side side, std::function<void()> onclick) {
    ButtonElement* element = Attach(QDUtils::InstantiatePrefab(prefabName), std::move(onclick));
    // Attach returns null when no object was instantiated, so placement is skipped and the caller
    // gets null.
    if (element) element->PlaceToSide(side, false);
    return element;
}

}  // namespace NORVA
