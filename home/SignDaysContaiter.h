#pragma once
#include <optional>

#include "engine/core/Script.h"
#include "home/SignInfo.h"

namespace NORVA {

// The day strip of the sign-in panel: four day marks "day_0" to "day_3" and
// the fifth place "AllBoxLab". It also holds the sign-in record as parsed
// for the panel now open: the sign-in entry reads it afresh each time it is
// asked to open, and it is kept until a strip is destroyed.
class SignDaysContaiter : public engine::Script {
    ENGINE_TYPE(SignDaysContaiter, engine::Script)
public:
    SignDaysContaiter() = default;

    // The parsed record; parsed from the preference on first use.
    static const SignInfo& GetSignInfo();
    // Parses the preference record again against today's date.
    static const SignInfo& ReloadSignInfo();
    static void ClearSignInfo() { _mSignInfo.reset(); }

    // Draws the strip for today's slot.
    void InitSignDays();

protected:
    void OnDestroy() override;

private:
    static inline std::optional<SignInfo> _mSignInfo;
};

}  // namespace NORVA
