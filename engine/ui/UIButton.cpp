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
    b.FieldSetter("onClick", [](UIButton& u, const nlohmann::json& j) { u.onClick = EventDelegate::FromJson(j); });
    b.FieldSetter("isEnabled", [](UIButton& u, const nlohmann::json& j) { uijson::ReadBool(j, u.mIsEnabled); });
    b.FieldSetter("tweenTarget", [](UIButton& u, const nlohmann::json& j) {
        if (j.is_object()) u.mTweenTarget = j.get<Ref<GameObject>>();
    });
    auto color = [](Color UIButton::*field) {
        return [field](UIButton& u, const nlohmann::json& j) {
            if (j.is_array() || j.is_object()) u.*field = j.get<Color>();
        };
    };
    b.FieldSetter("hover", color(&UIButton::mHover));
    b.FieldSetter("pressed", color(&UIButton::mPressed));
    b.FieldSetter("disabledColor", color(&UIButton::mDisabledColor));
    auto text = [](std::string UIButton::*field) {
        return [field](UIButton& u, const nlohmann::json& j) {
            if (j.is_string()) u.*field = j.get<std::string>();
        };
    };
    b.FieldSetter("normalSprite", text(&UIButton::mNormalSprite));
    b.FieldSetter("hoverSprite", text(&UIButton::mHoverSprite));
    b.FieldSetter("pressedSprite", text(&UIButton::mPressedSprite));
    b.FieldSetter("disabledSprite", text(&UIButton::mDisabledSprite));
}

UIButton::UIButton(const UIButton& other)
    : Behaviour(other),
      IUIEventHandler(other),
      onClick(other.onClick),
      mIsEnabled(other.mIsEnabled),
      mTweenTarget(other.mTweenTarget),
      mHover(other.mHover),
      mPressed(other.mPressed),
      mDisabledColor(other.mDisabledColor),
      mNormalSprite(other.mNormalSprite),
      mHoverSprite(other.mHoverSprite),
      mPressedSprite(other.mPressedSprite),
      mDisabledSprite(other.mDisabledSprite) {}

void UIButton::Awake() {
    Init();
    if (!mIsEnabled) SetIsEnabled(false);
}

void UIButton::OnEnable() {
    mIsPressed = false;
    mIsHovered = false;
    if (IsAwake()) SetState(mIsEnabled ? State::Normal : State::Disabled);
}

void UIButton::OnDisable() {
    if (mInit && mState != State::Normal && mIsEnabled) SetState(State::Normal);
}

GameObject* UIButton::GetTweenTarget() const {
    GameObject* t = mTweenTarget.Get();
    return t ? t : GetGameObject();
}

void UIButton::SetTweenTarget(GameObject* target) {
    mTweenTarget = target;
    mInit = false;
    Init();
}

void UIButton::Init() {
    if (mInit) return;
    GameObject* t = GetTweenTarget();
    if (!t) return;
    mInit = true;
    if (const UIWidget* w = t->GetComponent<UIWidget>()) mDefaultColor = w->GetColor();
    if (mNormalSprite.empty())
        if (const UISprite* s = t->GetComponent<UISprite>()) mNormalSprite = s->GetSpriteName();
}

Color UIButton::GetDefaultColor() const {
    if (mInit) return mDefaultColor;
    const GameObject* t = GetTweenTarget();
    const UIWidget* w = t ? t->GetComponent<UIWidget>() : nullptr;
    return w ? w->GetColor() : mDefaultColor;
}

void UIButton::SetDefaultColor(const Color& c) {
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
        w->SetColor(Color(c.r, c.g, c.b, w->GetAlpha()));
    }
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
    SetState(pressed ? State::Pressed : (mIsHovered ? State::Hover : State::Normal));
}

void UIButton::OnHover(bool over) {
    if (!IsEnabled() || !mIsEnabled) return;
    mIsHovered = over;
    if (!mIsPressed) SetState(over ? State::Hover : State::Normal);
}

void UIButton::OnDragOver(GameObject*) {
    if (!IsEnabled() || !mIsEnabled) return;
    if (UICamera::currentTouch && UICamera::currentTouch->pressed.Get() == GetGameObject()) SetState(State::Pressed);
}

void UIButton::OnDragOut(GameObject*) {
    if (!IsEnabled() || !mIsEnabled) return;
    if (mIsPressed) SetState(State::Normal);
}

void UIButton::OnClick() {
    if (!IsEnabled() || !mIsEnabled || current.Get()) return;
    current = this;
    EventDelegate::Execute(onClick);
    // The list may have destroyed the button; current is a handle, so this is safe.
    current.Reset();
}

}  // namespace engine
