#include "home/SignDaysContaiter.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/UILabel.h"
#include "framework/QDUtils.h"
#include "framework/StringsTemplate.h"
#include "engine/runtime/Player.h"

namespace NORVA {

ENGINE_IMPLEMENT_TYPE(SignDaysContaiter)

void SignDaysContaiter::Reflect(engine::TypeBuilder<SignDaysContaiter>& b) {
    b.Method("InitSignDays", &SignDaysContaiter::InitSignDays);
}

const SignInfo& SignDaysContaiter::GetSignInfo() {
    if (!_mSignInfo) _mSignInfo = SignInfo::ReadSaved();
    return *_mSignInfo;
}

const SignInfo& SignDaysContaiter::ReloadSignInfo() {
    _mSignInfo = SignInfo::ReadSaved();
    return *_mSignInfo;
}

void SignDaysContaiter::OnDestroy() { ClearSignInfo(); }

namespace {

void SetActive(engine::GameObject* go, bool active) {
    if (go) go->SetActive(active);
}

void ShowText(engine::GameObject* go, const std::string& textKey) {
    if (!go) return;
    if (auto* label = go->GetComponent<engine::UILabel>()) label->SetText(StringsTemplate::GetText(textKey));
}

}  // namespace

void SignDaysContaiter::InitSignDays() {
    const int c = GetSignInfo().mSignTimes;
    engine::GameObject* self = GetGameObject();
    for (int i = 0; i < 4; ++i) {
        engine::GameObject* day = QDUtils::FindGameObjectByName(self, "day_" + std::to_string(i));
        if (!day) continue;
        if (i > c) {
            SetActive(QDUtils::FindGameObjectByName(day, "Signed_Yes"), false);
            SetActive(QDUtils::FindGameObjectByNameInAllChildren(day, "arrow_Yes"), false);
        } else {
            SetActive(QDUtils::FindGameObjectByName(day, "Signed_No"), false);
            SetActive(QDUtils::FindGameObjectByNameInAllChildren(day, "arrow_No"), false);
            if (c <= 3 && i == c) {
                SetActive(QDUtils::FindGameObjectByNameInAllChildren(day, "signLogo"), false);
                SetActive(QDUtils::FindGameObjectByNameInAllChildren(day, "arrow_No"), true);
                SetActive(QDUtils::FindGameObjectByNameInAllChildren(day, "arrow_Yes"), false);
            }
        }
        ShowText(QDUtils::FindGameObjectByName(day, "dayLab"), "SignDays_0" + std::to_string(i + 1));
    }
    ShowText(QDUtils::FindGameObjectByNameInAllChildren(self, "AllBoxLab"), "SignOpenAllNotice");
}

ENGINE_ON_LINK(SignDaysContaiter) {
    engine::Player::AddResetHandler([] { SignDaysContaiter::ClearSignInfo(); });
}

}  // namespace NORVA
