#pragma once
#include "shell/dialogs/PopupBoxBase.h"

namespace NORVA {

// The information dialog: the social page, a feedback mail and the rating prompt.
class InfoDialog : public PopupBoxBase {
    ENGINE_TYPE(InfoDialog, PopupBoxBase)
public:
    static constexpr const char* kTemplatePath = "UI/Base/Prefabs/InfoDialog";
    // Addresses of this build's social-network and rating pages (none yet).
    static constexpr const char* kSocialPageUrl = "";
    static constexpr const char* kRateUrl = "";
    static constexpr const char* kRateMessage =
        "If you like this game please rate it to keep free updates coming. Thanks!";

    InfoDialog() = default;

    static InfoDialog* ShowDialog();

    // Bound to the buttons: "ButtonClose", "ButtonFacebook", "ButtonEmail", "ButtonRate".
    void OnButtonClick();

protected:
    void SuperAwake() override;
};

}  // namespace NORVA
