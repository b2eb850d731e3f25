/*
 * Turns press, hover, drag and click notifications into a button state and shows that state on a
 * target widget and sprite. State changes pass through SetState, which first lets Init capture the
 * target's normal look and then has ApplyState paint the colour and sprite. That order matters,
 * because a capture after painting would take a hover or pressed colour for the normal one.
 * Notifications are ignored while the component or the button is disabled.
 */
#include "engine/ui/UIButton.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/scene/JsonRef.h"
#include "engine/ui/UICamera.h"
#include "engine/ui/UIJson.h"
#include "engine/ui/UISprite.h"
#include "engine/ui/UIWidget.h"

namespace engine {

ENGINE_IMPLEMENT_TYPE(UIButton)

void UIButton::Reflect(TypeBuilder<UIButton>& b) {
    b.Field("onClick", &UIButton::onClick,
            [](UIButton& u, const nlohmann::json& j) { u.onClick = EventDelegate::FromJson(j); });
    // Only the flag is stored here; Awake later applies a false value to the collider and the
    // look.
    b.Field("isEnabled", &UIButton::mIsEnabled,
            [](UIButton& u, const nlohmann::json& j) { uijson::ReadBool(j, u.mIsEnabled); });
    b.Field("tweenTarget", &UIButton::mTweenTarget, [](UIButton& u, const nlohmann::json& j) {
        if (j.is_object()) u.mTweenTarget = j.get<Ref<GameObject>>();
    });
    auto color = [&b](const char* name, Color UIButton::*field) {
        // The member pointer is captured by value, because the setter can run after this helper's
        // scope has ended.
        b.Field(name, field, [field](UIButton& u, const nlohmann::json& j) {
            if (j.is_array() || j.is_object()) u.*field = j.get<Color>();
        });
    };
    color("hover", &UIButton::mHover);
    color("pressed", &UIButton::mPressed);
    color("disabledColor", &UIButton::mDisabledColor);
    auto text = [&b](const char* name, std::string UIButton::*field) {
        b.Field(name, field, [field](UIButton& u, const nlohmann::json& j) {
            if (j.is_string()) u.*field = j.get<std::string>();
        });
    };
    text("normalSprite", &UIButton::mNormalSprite);
    text("hoverSprite", &UIButton::mHoverSprite);
    text("pressedSprite", &UIButton::mPressedSprite);
    text("disabledSprite", &UIButton::mDisabledSprite);
}

void UIButton::Awake() {
    Init();
    if (!mIsEnabled) SetIsEnabled(false);
}

void UIButton::OnEnable() {
    // Releases and hover exits are ignored while the component is off, so flags kept from before
    // could be stale.
    mIsPressed = false;
    mIsHovered = false;
    if (IsAwake()) SetState(mIsEnabled ? State::Normal : State::Disabled);
}

void UIButton::OnDisable() {
    // A button with isEnabled false keeps its disabled look instead of returning to normal.
    if (mInit && mState != State::Normal && mIsEnabled) SetState(State::Normal);
}

GameObject* UIButton::GetTweenTarget() const {
    GameObject* t = mTweenTarget.Get();
    return t ? t : GetGameObject();
}

void UIButton::SetTweenTarget(GameObject* target) {
    mTweenTarget = target;
    // Clearing the flag makes Init take the default colour from the new target. A normal sprite
    // name already held is kept.
    mInit = false;
    Init();
}

void UIButton::Init() {
    if (mInit) return;
    GameObject* t = GetTweenTarget();
    if (!t) return;
    mInit = true;
    if (const UIWidget* w = t->GetComponent<UIWidget>()) mDefaultColor = w->GetColor();
    // A sprite name from the data or a setter takes precedence over the one the target shows.
    if (mNormalSprite.empty())
        if (const UISprite* s = t->GetComponent<UISprite>()) mNormalSprite = s->GetSpriteName();
}

Color UIButton::GetDefaultColor() const {
    if (mInit) return mDefaultColor;
    const GameObject* t = GetTweenTarget();
    const UIWidget* w = t ? t->GetComponent<UIWidget>() : nullptr;
    // Before Init has run, the live colour is returned without being stored.
    return w ? w->GetColor() : mDefaultColor;
}

void UIButton::SetDefaultColor(const Color& c) {
    // Init must come first, or a later first run would overwrite the given colour with the
    // widget's.
    Init();
    mDefaultColor = c;
    ApplyState();
}

void UIButton::SetNormalSprite(const std::string& name) {
    mNormalSprite = name;
    ApplyState();
}

void UIButton::SetIsEnabled(bool on) {
    mIsEnabled = on;
    if (GameObject* go = GetGameObject())
        if (Collider* c = go->GetComponent<Collider>()) c->SetEnabled(on);
    // On enabling, the remembered flags choose the state, and pressed outranks hover.
    SetState(on ? (mIsPressed ? State::Pressed : (mIsHovered ? State::Hover : State::Normal)) : State::Disabled);
}

void UIButton::SetState(State s) {
    Init();
    mState = s;
    ApplyState();
}

void UIButton::ApplyState() {
    GameObject* t = GetTweenTarget();
    if (!t || !mInit) return;
    if (UIWidget* w = t->GetComponent<UIWidget>()) {
        Color c = mDefaultColor;
        switch (mState) {
            case State::Normal: break;
            case State::Hover: c = mHover; break;
            case State::Pressed: c = mPressed; break;
            case State::Disabled: c = mDisabledColor; break;
        }
        // The widget's current alpha is kept, so the alpha of the state colours has no effect.
        w->SetColor(Color(c.r, c.g, c.b, w->GetAlpha()));
    }
    // Without a normal sprite there is nothing to return to, so the target's sprite is left alone.
    // A state with no sprite of its own shows the normal one.
    if (!mNormalSprite.empty())
        if (UISprite* s = t->GetComponent<UISprite>()) {
            const std::string* name = &mNormalSprite;
            if (mState == State::Hover && !mHoverSprite.empty()) name = &mHoverSprite;
            else if (mState == State::Pressed && !mPressedSprite.empty()) name = &mPressedSprite;
            else if (mState == State::Disabled && !mDisabledSprite.empty()) name = &mDisabledSprite;
            s->SetSpriteName(*name);
        }
}

void UIButton::OnPress(bool pressed) {
    if (!IsEnabled() || !mIsEnabled) return;
    mIsPressed = pressed;
    // A release while the pointer is still over the button goes to Hover rather than Normal.
    SetState(pressed ? State::Pressed : (mIsHovered ? State::Hover : State::Normal));
}

void UIButton::OnHover(bool over) {
    if (!IsEnabled() || !mIsEnabled) return;
    mIsHovered = over;
    // During a press the hover change is only recorded; the release then uses it.
    if (!mIsPressed) SetState(over ? State::Hover : State::Normal);
}

void UIButton::OnDragOver(GameObject*) {
    if (!IsEnabled() || !mIsEnabled) return;
    // Only a touch that began on this button brings back the pressed look when it is dragged over.
    if (UICamera::currentTouch && UICamera::currentTouch->pressed.Get() == GetGameObject()) SetState(State::Pressed);
}

void UIButton::OnDragOut(GameObject*) {
    if (!IsEnabled() || !mIsEnabled) return;
    // The pressed flag stays set, since the touch is still held and the release has yet to come.
    if (mIsPressed) SetState(State::Normal);
}

void UIButton::OnClick() {
    // current is shared by all buttons, so a click raised from inside a running click list is
    // dropped, whichever button it is for.
    if (!IsEnabled() || !mIsEnabled || current.Get()) return;
    current = this;
    EventDelegate::Execute(onClick);
    // The list may have destroyed the button; current is a handle, so this is safe.
    current.Reset();
}

}  // namespace engine
