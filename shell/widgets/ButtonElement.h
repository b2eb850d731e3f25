#pragma once
#include <functional>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/UIButton.h"
#include "framework/CallbackTypes.h"
#include "shell/widgets/KeepSideWidget.h"

namespace NORVA {

// A side-kept widget around a toolkit button that calls OnClick on a click.
class ButtonElement : public KeepSideWidget {
    ENGINE_TYPE(ButtonElement, KeepSideWidget)
public:
    ButtonElement() = default;

    ED_Void OnClick;

    // The template under `parent` (with its layer); not placed at a side.
    static ButtonElement* Create(const std::string& prefabName, engine::GameObject* parent,
                                 std::function<void()> onclick);
    // The template at the scene root, placed hidden at `side`.
    static ButtonElement* Create(const std::string& prefabName, Side side, std::function<void()> onclick);

    bool GetCanTouch() const;
    void SetCanTouch(bool canTouch);
    engine::UIButton* GetButton() const { return mButton.Get(); }

protected:
    void Awake() override;
    void ClickButton();

private:
    static ButtonElement* Attach(engine::GameObject* go, std::function<void()> onclick);

    engine::Ref<engine::UIButton> mButton;
};

}  // namespace NORVA
