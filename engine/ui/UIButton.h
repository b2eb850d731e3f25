#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/ui/EventDelegate.h"
#include "engine/ui/IUIEventHandler.h"

namespace engine {

class GameObject;

// A clickable widget object (it needs a collider to be touched). On a click
// it sets UIButton::current to itself, runs its click list, then clears
// current. Its tween target (its own object unless set) shows the state:
// hover, pressed and disabled colours replace the target widget's red, green
// and blue (its alpha is left to fades), and with normalSprite set the
// target sprite shows the hover, pressed and disabled sprites.
class UIButton : public Behaviour, public IUIEventHandler {
    ENGINE_TYPE(UIButton, Behaviour)
public:
    enum class State { Normal, Hover, Pressed, Disabled };

    UIButton() = default;

    // The button being clicked, during its click list.
    static inline Ref<UIButton> current;

    EventDelegate::List onClick;

    // A disabled button ignores clicks and switches its collider off.
    bool GetIsEnabled() const { return mIsEnabled; }
    void SetIsEnabled(bool on);

    GameObject* GetTweenTarget() const;
    void SetTweenTarget(GameObject* target);
    Color GetHoverColor() const { return mHover; }
    void SetHoverColor(const Color& c) { mHover = c; }
    Color GetPressedColor() const { return mPressed; }
    void SetPressedColor(const Color& c) { mPressed = c; }
    Color GetDisabledColor() const { return mDisabledColor; }
    void SetDisabledColor(const Color& c) { mDisabledColor = c; }
    // The target's colour in the normal state (taken from it when first needed).
    Color GetDefaultColor() const;
    void SetDefaultColor(const Color& c);

    const std::string& GetNormalSprite() const { return mNormalSprite; }
    void SetNormalSprite(const std::string& name);
    const std::string& GetHoverSprite() const { return mHoverSprite; }
    void SetHoverSprite(const std::string& name) { mHoverSprite = name; }
    const std::string& GetPressedSprite() const { return mPressedSprite; }
    void SetPressedSprite(const std::string& name) { mPressedSprite = name; }
    const std::string& GetDisabledSprite() const { return mDisabledSprite; }
    void SetDisabledSprite(const std::string& name) { mDisabledSprite = name; }

    State GetState() const { return mState; }
    void SetState(State s);

    // Event camera notifications.
    void OnPress(bool pressed) override;
    void OnHover(bool over) override;
    void OnClick() override;
    void OnDragOver(GameObject* dragged) override;
    void OnDragOut(GameObject* dragged) override;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void Init();
    void ApplyState();

    bool mIsEnabled = true;
    Ref<GameObject> mTweenTarget;
    Color mHover{225.0f / 255.0f, 200.0f / 255.0f, 150.0f / 255.0f, 1.0f};
    Color mPressed{183.0f / 255.0f, 163.0f / 255.0f, 123.0f / 255.0f, 1.0f};
    Color mDisabledColor{0.5f, 0.5f, 0.5f, 1.0f};
    std::string mNormalSprite, mHoverSprite, mPressedSprite, mDisabledSprite;
    State mState = State::Normal;
    bool mIsPressed = false;
    bool mIsHovered = false;
    bool mInit = false;
    Color mDefaultColor = Color::White();
};

}  // namespace engine
