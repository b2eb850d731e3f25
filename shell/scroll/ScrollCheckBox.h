#pragma once
#include <string>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "framework/DirtyObject.h"

namespace engine {
class GameObject;
class UIButton;
}  // namespace engine

namespace NORVA {

// A tab button: of the active tabs under one parent only one is selected; it
// shows its selected or unselected look and its own page. The visible change
// follows in the deferred refresh of the next update.
class ScrollCheckBox : public DirtyObject {
    ENGINE_TYPE(ScrollCheckBox, DirtyObject)
public:
    using EventScrollCheckBox = engine::Event<void(ScrollCheckBox*)>;

    ScrollCheckBox() = default;

    bool GetIsSelected() const { return mIsSelected; }
    // A change to true deselects every other active tab below the parent.
    void SetIsSelected(bool selected);

    // The click handlers bound to the two looks.
    void OnClickSelecteBtn();
    void OnClickUnSelecteBtn();

    void OnDoRefresh() override;
    void Start() override;

    engine::Ref<engine::UIButton> SelectedButton;
    engine::Ref<engine::UIButton> UnSelectedButton;
    engine::Ref<engine::GameObject> TargetPage;
    std::string ScrollItemKey;
    bool IsChoosed = false;
    // Raised with the tab on every click, before a selection change.
    EventScrollCheckBox OnClick;

private:
    bool mIsSelected = false;
};

}  // namespace NORVA
