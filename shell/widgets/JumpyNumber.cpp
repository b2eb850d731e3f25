/*
 * Counts a label toward ResultValue: Update gathers frame time, and once it exceeds TickTime moves
 * mValue by one NextValue step, rewrites the label and plays the tick sound.
 */
#include "shell/widgets/JumpyNumber.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "engine/core/GameObject.h"
#include "engine/runtime/Time.h"
#include "engine/ui/UILabel.h"
#include "framework/Common.h"

namespace NORVA {

ENGINE_IMPLEMENT_TYPE(JumpyNumber)

void JumpyNumber::Reflect(engine::TypeBuilder<JumpyNumber>& b) {
    b.Field("ResultValue", &JumpyNumber::ResultValue);
    b.Field("TickTime", &JumpyNumber::TickTime);
    b.Field("JumpyFactor", &JumpyNumber::JumpyFactor);
    b.Field("PrefixStr", &JumpyNumber::PrefixStr);
    b.Field("SuffixStr", &JumpyNumber::SuffixStr);
    b.Method("SetCurValue", &JumpyNumber::SetCurValue);
}

void JumpyNumber::Start() { mValueLab = GetComponent<engine::UILabel>(); }

int JumpyNumber::NextValue(int value, int target, float factor) {
    if (value == target) return value;
    // 64-bit difference: the full int range does not overflow.
    const int64_t diff = static_cast<int64_t>(target) - value;
    const int64_t absDiff = diff < 0 ? -diff : diff;
    // From 0 to 100 with factor 0.2 the first step is 20, the next 16 of the remaining 80; with 4
    // left the product truncates to 0 and the step stays 1.
    const double raw = std::trunc(static_cast<double>(factor) * static_cast<double>(absDiff));
    int64_t step = 1;
    // A negative, infinite or NaN product also falls back to 1, and a factor of 1 or more lands
    // exactly on the target.
    if (std::isfinite(raw) && raw > 1.0)
        step = raw >= static_cast<double>(absDiff) ? absDiff : static_cast<int64_t>(raw);
    return static_cast<int>(value + (diff < 0 ? -step : step));
}

void JumpyNumber::Update() {
    mTickDelta += engine::Time::DeltaTime();
    if (!(mTickDelta > TickTime)) return;
    // Excess time is dropped, so a long frame still makes just one step.
    mTickDelta = 0.0f;
    if (mValue == ResultValue) return;
    mValue = NextValue(mValue, ResultValue, JumpyFactor);
    WriteLabel();
    // A tick sound still playing is left to finish rather than overlapped.
    if (!Common::IsPlaySoundEffect(kTickSound)) Common::PlaySoundEffect(kTickSound);
}

void JumpyNumber::SetCurValue(int v) {
    mValue = v;
    WriteLabel();
}

void JumpyNumber::WriteLabel() {
    if (!mValueLab) mValueLab = GetComponent<engine::UILabel>();
    if (engine::UILabel* lab = mValueLab.Get()) lab->SetText(PrefixStr + std::to_string(mValue) + SuffixStr);
}

}  // namespace NORVA
