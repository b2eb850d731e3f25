#pragma once
#include <optional>
#include <string>

#include "engine/core/Ref.h"
#include "engine/core/Script.h"

namespace engine {
class GameObject;
}

namespace NORVA {

// A developer panel that sets the coin balance and the sign-in record by
// hand. Its inputs are the child objects "Coins", "year", "month", "day" and
// "times"; the typed text is the text of the label on or below each. Inputs
// that are not numbers of the record's form are refused with a warning.
class SignTest : public engine::Script {
    ENGINE_TYPE(SignTest, engine::Script)
public:
    static constexpr const char* kPrefabPath = "Entities/Common/Prefab/SignTest";
    static constexpr const char* kPanelName = "SignTest";
    static constexpr const char* kParentName = "Screen_Center";

    SignTest() = default;

    // Finds the panel below "Screen_Center", or makes one there and binds
    // every button in it to OnOkBtn.
    void InitTest();
    // "OkBtnCoins" sets the balance; any other button saves the record.
    void OnOkBtn();

    // Sets the balance to `number` by the difference to the current one.
    static void SetCoins(int number);
    // Saves the record; false (nothing saved) unless it is a real date and
    // times is 0 to 4.
    static bool SetSignInfo(int year, int month, int day, int times);

    engine::GameObject* GetPanel() const { return mPanel.Get(); }
    // The typed text of the panel's input of that name (empty without one).
    std::string InputText(const std::string& inputName) const;

private:
    std::optional<int> InputNumber(const std::string& inputName, bool allowSign) const;

    engine::Ref<engine::GameObject> mPanel;
};

}  // namespace NORVA
