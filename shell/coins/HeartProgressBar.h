#pragma once
#include <string>

#include "engine/core/Ref.h"
#include "engine/core/Script.h"
#include "engine/scene/SceneManager.h"
#include "framework/CallbackTypes.h"

namespace engine {
class GameObject;
class UIProgressBar;
}  // namespace engine

namespace NORVA {

// The care scenes' heart gauge on the object "HeartProgressBar" (with the
// toolkit's progress bar): a value from 0 to 1 that hearts fill. Each
// increase adds to the target (in the scene "P006" 0.2 more, in "P003" 1
// more), clamped to 0..1, and animates the bar there over 0.3 s; the end of
// every change raises changeFinish.
class HeartProgressBar : public engine::Script {
    ENGINE_TYPE(HeartProgressBar, engine::Script)
public:
    static inline const std::string kObjectName = "HeartProgressBar";
    static constexpr float kChangeTime = 0.3f;
    static constexpr float kTrainingBonus = 0.2f;  // scene "P006"
    static constexpr float kBathBonus = 1.0f;      // scene "P003"

    HeartProgressBar() = default;
    ~HeartProgressBar() override;

    void IncreaseValue(float increase);
    // Animates the shown value to newValue, then raises changeFinish. A change
    // does not stop one already running.
    void ChangeValueTo(float newValue);
    // The shown value now (during a change, the value reached so far).
    float GetCurProgressBarValue() const;
    // Shown value and target to 0 at once; no event.
    void ResetProgressBar();

    float GetTargetValue() const { return mWillProgressValue; }

    ED_Void changeFinish;

protected:
    void Awake() override;

private:
    void SetShownValue(float value);
    // The particle effects of the children, driven through their "Play" and
    // "Stop" methods by name (the effect's own component type).
    void PlayEffect();
    void StopEffect();

    engine::Ref<engine::UIProgressBar> mProgressBar;
    float mShownValue = 0.0f;  // the value when the object carries no bar
    float mWillProgressValue = 0.0f;
    engine::Ref<engine::GameObject> mEffectParticle;
    engine::Ref<engine::GameObject> mThumbParticle;
    engine::Scene m_Scene;
};

}  // namespace NORVA
