/*
 * Keeps one choice among sibling tabs and shows it through two buttons and a page. A click raises
 * OnClick, and a click on the unselected look then selects the tab through SetIsSelected. That
 * only stores the state and marks the tab dirty; OnDoRefresh later switches the buttons and the
 * page.
 */
#include "shell/scroll/ScrollCheckBox.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/scene/JsonRef.h"
#include "engine/tween/TweenEngine.h"
#include "engine/ui/EventDelegate.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIPanel.h"
#include "engine/ui/UITweens.h"

namespace NORVA {

ENGINE_IMPLEMENT_TYPE(ScrollCheckBox)

void ScrollCheckBox::Reflect(engine::TypeBuilder<ScrollCheckBox>& b) {
    b.Field("SelectedButton", &ScrollCheckBox::SelectedButton);
    b.Field("UnSelectedButton", &ScrollCheckBox::UnSelectedButton);
    b.Field("TargetPage", &ScrollCheckBox::TargetPage);
    b.Field("ScrollItemKey", &ScrollCheckBox::ScrollItemKey);
    b.Field("IsChoosed", &ScrollCheckBox::IsChoosed);
    b.Field("mIsSelected", &ScrollCheckBox::mIsSelected);
    b.Method("OnClickSelecteBtn", &ScrollCheckBox::OnClickSelecteBtn);
    b.Method("OnClickUnSelecteBtn", &ScrollCheckBox::OnClickUnSelecteBtn);
}

// The handlers are bound by name, so the strings must match the methods listed in Reflect.
void ScrollCheckBox::Start() {
    if (engine::UIButton* sel = SelectedButton.Get())
        engine::EventDelegate::Add(sel->onClick, this, "OnClickSelecteBtn");
    if (engine::UIButton* unsel = UnSelectedButton.Get())
        engine::EventDelegate::Add(unsel->onClick, this, "OnClickUnSelecteBtn");
}

void ScrollCheckBox::SetIsSelected(bool selected) {
    if (selected == mIsSelected) return;
    mIsSelected = selected;
    if (selected) {
        if (engine::Transform* parent = GetTransform()->GetParent()) {
            // The search starts at the parent and so also reaches tabs nested deeper than direct
            // siblings. The calls with false skip this branch, which ends the recursion.
            for (ScrollCheckBox* other : parent->GetGameObject()->GetComponentsInChildren<ScrollCheckBox>(false))
                if (other != this) other->SetIsSelected(false);
        }
    }
    Dirty();
}

void ScrollCheckBox::OnClickSelecteBtn() { OnClick.Invoke(this); }

void ScrollCheckBox::OnClickUnSelecteBtn() {
    // Taken before the event, so that the tab's end can be noticed afterwards without touching its
    // members.
    engine::Ref<ScrollCheckBox> self(this);
    OnClick.Invoke(this);
    // A listener may have destroyed the tab (a list rebuilding its cells).
    if (ScrollCheckBox* live = self.Get(); live && !live->IsDestroyRequested()) live->SetIsSelected(true);
}

void ScrollCheckBox::OnDoRefresh() {
    DirtyObject::OnDoRefresh();
    if (engine::UIButton* sel = SelectedButton.Get()) sel->GetGameObject()->SetActive(mIsSelected);
    if (engine::UIButton* unsel = UnSelectedButton.Get()) unsel->GetGameObject()->SetActive(!mIsSelected);

    engine::GameObject* page = TargetPage.Get();
    if (!page) return;
    engine::UIPanel* panel = page->GetComponent<engine::UIPanel>();
    if (!panel) {
        page->SetActive(mIsSelected);
        return;
    }
    // A fade still running from an earlier selection must not go on after the page is hidden or
    // shown again.
    engine::TweenEngine::Main().Kill(panel);
    if (!mIsSelected) {
        page->SetActive(false);
        return;
    }
    page->SetActive(true);
    // The fade starts from the alpha the panel has now; a panel already at 1 appears at once.
    if (panel->GetAlpha() != 1.0f) engine::UITweens::PanelAlpha(panel, 1.0f, 0.3f);
}

}  // namespace NORVA
