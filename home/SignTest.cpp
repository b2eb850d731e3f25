/*
 * A test panel that overwrites the coin balance or the saved sign-in record with typed values.
 * InitTest finds or builds the panel and hooks its buttons to OnOkBtn, which reads the inputs by
 * object name and passes the numbers to SetCoins or SetSignInfo. Both write through
 * GameProgressData. Unusable input changes nothing and is logged as a warning.
 */
#include "home/SignTest.h"

#include <algorithm>
#include <charconv>
#include <climits>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/runtime/Debug.h"
#include "engine/ui/EventDelegate.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UILabel.h"
#include "framework/progress/GameProgressData.h"
#include "framework/QDUtils.h"
#include "home/SignInfo.h"
#include "shell/dialogs/DialogSupport.h"

namespace NORVA {

ENGINE_IMPLEMENT_TYPE(SignTest)

void SignTest::Reflect(engine::TypeBuilder<SignTest>& b) {
    b.Method("InitTest", &SignTest::InitTest);
    // InitTest hooks the buttons by this string, so the two names must stay the same.
    b.Method("OnOkBtn", &SignTest::OnOkBtn);
}

void SignTest::InitTest() {
    engine::GameObject* parent = engine::GameObject::Find(kParentName);
    // Reusing a panel returns before the buttons are hooked, so a repeated call does not add
    // OnOkBtn to them a second time.
    if (engine::GameObject* found = QDUtils::FindGameObjectByNameInAllChildren(parent, kPanelName)) {
        mPanel = found;
        return;
    }
    engine::GameObject* panel = QDUtils::InstantiatePrefab(kPrefabPath);
    if (!panel) {
        engine::Debug::LogError(std::string("SignTest: missing template ") + kPrefabPath);
        return;
    }
    panel->SetName(kPanelName);
    // The local position and scale are set after parenting because they are relative to the
    // parent. Without a parent the panel is still kept and hooked up, just not placed.
    if (parent) {
        panel->GetTransform()->SetParent(parent->GetTransform(), false);
        panel->GetTransform()->SetLocalPosition({400.0f, -300.0f, 0.0f});
        panel->GetTransform()->SetLocalScale({1.0f, 1.0f, 1.0f});
    } else {
        engine::Debug::LogError(std::string("SignTest: no \"") + kParentName + "\" in the scene");
    }
    mPanel = panel;
    for (engine::UIButton* button : panel->GetComponentsInChildren<engine::UIButton>(true))
        engine::EventDelegate::Add(button->onClick, this, "OnOkBtn");
}

// A missing input object or label reads as empty text, which InputNumber then treats as no number.
std::string SignTest::InputText(const std::string& inputName) const {
    engine::GameObject* input = QDUtils::FindGameObjectByNameInAllChildren(mPanel.Get(), inputName);
    if (!input) return {};
    auto* label = input->GetComponentInChildren<engine::UILabel>(true);
    return label ? label->GetText() : std::string();
}

std::optional<int> SignTest::InputNumber(const std::string& inputName, bool allowSign) const {
    const std::string text = InputText(inputName);
    std::string_view digits(text);
    // The minus is dropped only for the digit check; the conversion below reads the whole text, so
    // "-250" gives -250. A lone "-" leaves no digits and is refused, as is a leading "+".
    if (allowSign && !digits.empty() && digits.front() == '-') digits.remove_prefix(1);
    if (digits.empty() || digits.size() > 9) return std::nullopt;
    for (char c : digits)
        if (c < '0' || c > '9') return std::nullopt;
    int value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

// One handler serves all the buttons: "OkBtnCoins" sets the coins, and a click on any other button
// is taken as the sign-in form.
void SignTest::OnOkBtn() {
    if (DialogSupport::CurrentButtonName() == "OkBtnCoins") {
        if (std::optional<int> coins = InputNumber("Coins", true)) SetCoins(*coins);
        else engine::Debug::LogWarning("SignTest: the coin input \"" + InputText("Coins") + "\" is not a number");
        return;
    }
    const auto year = InputNumber("year", false);
    const auto month = InputNumber("month", false);
    const auto day = InputNumber("day", false);
    const auto times = InputNumber("times", false);
    // The order matters: the values are dereferenced only once all four are known to be present,
    // and SetSignInfo does the saving as part of the condition.
    if (!year || !month || !day || !times || !SetSignInfo(*year, *month, *day, *times))
        engine::Debug::LogWarning("SignTest: the sign-in input \"" + InputText("year") + "/" + InputText("month") +
                                  "/" + InputText("day") + "_" + InputText("times") + "\" is not a record");
}

// ChangeCoins takes a change and not a total, so a target of 500 with a balance of 1200 is passed
// on as -700.
void SignTest::SetCoins(int number) {
    GameProgressData* progress = GameProgressData::Instance();
    // The difference in 64 bits: extreme balances must not overflow.
    const long long diff = static_cast<long long>(number) - progress->GetCoins();
    progress->ChangeCoins(static_cast<int>(std::clamp<long long>(diff, INT_MIN, INT_MAX)));
}

bool SignTest::SetSignInfo(int year, int month, int day, int times) {
    const std::string record = SignInfo::Format(year, month, day, times);
    // Parsing the formatted text back applies the same rules as loading, so 2023/2/29 or a count
    // of 5 is refused before anything is saved.
    if (!SignInfo::Parse(record)) return false;
    GameProgressData::Instance()->SaveSignInfo(record);
    return true;
}

}  // namespace NORVA
