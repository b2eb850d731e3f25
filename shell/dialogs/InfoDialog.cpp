/*
 * Opens a dialog whose buttons share one handler, OnButtonClick, which picks the action by the
 * name of the clicked object. Only the close button hides the dialog; the other actions leave it
 * open.
 */
#include "shell/dialogs/InfoDialog.h"

#include "engine/ui/UISprite.h"
#include "framework/QDUtils.h"
#include "framework/StringsTemplate.h"
#include "shell/dialogs/DialogSupport.h"

namespace NORVA {

ENGINE_IMPLEMENT_TYPE(InfoDialog)

void InfoDialog::Reflect(engine::TypeBuilder<InfoDialog>& b) { b.Method("OnButtonClick", &InfoDialog::OnButtonClick); }

InfoDialog* InfoDialog::ShowDialog() {
    InfoDialog* dlg = DialogSupport::InstantiateUnderUIRoot<InfoDialog>(kTemplatePath);
    if (!dlg) return nullptr;
    dlg->Show({}, PopupMode::ScaleOutbackWithAlpha);
    return dlg;
}

void InfoDialog::SuperAwake() {
    PopupBoxBase::SuperAwake();
    engine::GameObject* facebook = QDUtils::FindGameObjectByNameInAllChildren(GetGameObject(), "ButtonFacebook");
    engine::GameObject* icon = QDUtils::FindGameObjectByName(facebook, "ItemIcon");
    // The sprite's name comes from the text table; when the icon or its sprite is not found,
    // nothing is set.
    if (engine::UISprite* sprite = icon ? icon->GetComponent<engine::UISprite>() : nullptr)
        sprite->SetSpriteName(StringsTemplate::GetText("FacebookItemIcon"));
}

void InfoDialog::OnButtonClick() {
    const std::string name = DialogSupport::CurrentButtonName();
    // These strings must match the object names in the template; an unknown or empty name does
    // nothing.
    if (name == "ButtonClose") {
        Hide({}, true);
    } else if (name == "ButtonFacebook") {
        QDUtils::OpenURL(kSocialPageUrl);
    } else if (name == "ButtonEmail") {
        QDUtils::SendEMail("VVV" + QDUtils::GetThisAppVerName());
    } else if (name == "ButtonRate") {
        QDUtils::PromptForRating("", kRateMessage, kRateUrl, false);
    }
}

}  // namespace NORVA
