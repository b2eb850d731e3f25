#pragma once
#include <string>

#include "engine/core/Ref.h"
#include "engine/core/Script.h"
#include "engine/ui/UILabel.h"

namespace NORVA {

// A label that counts toward ResultValue in steps, one every TickTime
// seconds, each taking JumpyFactor of the remaining difference (at least 1),
// so the count is fast at first and slow near the end.
class JumpyNumber : public engine::Script {
    ENGINE_TYPE(JumpyNumber, engine::Script)
public:
    static inline const std::string kTickSound = "Common:clock";

    JumpyNumber() = default;

    int ResultValue = 0;
    float TickTime = 0.1f;
    float JumpyFactor = 0.2f;
    std::string PrefixStr;
    std::string SuffixStr;

    // Shows v at once; the count continues from v.
    void SetCurValue(int v);
    int GetCurValue() const { return mValue; }
    // The step from `value` toward `target` with `factor` (never past it).
    static int NextValue(int value, int target, float factor);

protected:
    void Start() override;
    void Update() override;

private:
    void WriteLabel();

    int mValue = 0;
    float mTickDelta = 0.0f;
    engine::Ref<engine::UILabel> mValueLab;
};

}  // namespace NORVA
