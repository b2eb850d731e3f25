#pragma once
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Script.h"
#include "engine/ui/UIProgressBar.h"
#include "framework/CallbackTypes.h"

namespace NORVA {

// An energy gauge on an object with the toolkit's progress bar. While
// draining is on it loses energyReduceSpeed units per second and raises
// energyFinish once when it runs empty; ChangeEnergy moves it by a signed
// amount with a 0.2 s animation, during which draining pauses. The bar's
// value (energy / fullEnergyValue) is the only energy state.
class EnergyProgressBar : public engine::Script {
    ENGINE_TYPE(EnergyProgressBar, engine::Script)
public:
    static constexpr float kChangeTime = 0.2f;

    EnergyProgressBar() = default;

    float energyReduceSpeed = 1.0f;
    float fullEnergyValue = 100.0f;
    ED_Void changeFinish;
    ED_Void energyFinish;

    // On also plays the thumb particles, off stops them.
    void SetReduceProgressEnable(bool enable);
    void ChangeEnergy(float increaseEnergy);
    float GetCurEnergyValue() const;
    // Clamped to the gauge; no event.
    void SetCurEnergyValue(float newValue);
    // Shown value and target to 0 at once; no event.
    void ResetProgressBar();

    bool IsReducing() const { return mCanReduceProgress; }
    float GetWillProgressValue() const { return mWillProgressValue; }
    // The shown 0-to-1 value.
    float GetProgressValue() const;

protected:
    void Awake() override;
    void LateUpdate() override;
    void ChangeValueTo(float newValue);

private:
    void SetProgressValue(float value);
    // The object that identifies this gauge's tweens: the bar, or the gauge
    // itself when the object carries no bar.
    engine::Object* TweenIdentity();

    engine::Ref<engine::UIProgressBar> mProgressBar;
    engine::Ref<engine::GameObject> mThumbParticle;
    engine::Ref<engine::GameObject> mEffectParticle;
    float mShownValue = 1.0f;  // used only without a bar
    float mWillProgressValue = 0.0f;
    bool mCanReduceProgress = false;
};

}  // namespace NORVA
