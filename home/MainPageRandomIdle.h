#pragma once
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Script.h"

namespace NORVA {

class AnimatorEntity;

// Lets a title-page figure act now and then: after every interval it plays
// one animation chosen at random from AnimationsArray and, once that has
// played out, goes back to "aniIdle" and starts waiting again. The interval
// is counted in fixed physics steps, one per frame, so it depends on the
// frame count rather than on the frames' durations.
class MainPageRandomIdle : public engine::Script {
    ENGINE_TYPE(MainPageRandomIdle, engine::Script)
public:
    static inline const std::string kIdleState = "aniIdle";
    static constexpr float kBlend = 0.1f;

    MainPageRandomIdle() = default;

    bool GetIsEnable() const { return isRun; }
    // Every write restarts the count from 0.
    void SetIsEnable(bool value);

    // Plays the random animation (nothing with an empty list) and, when it
    // started, returns to idle at its completion.
    void OnTriggerIdle();
    // Completion of the chosen animation: back to "aniIdle" and waiting again.
    void GobackIdle();

    // Raised each time the timer fires, after the animation was chosen.
    engine::Event<void()> OnTrigger;

    float intervalTime = 10.0f;
    std::vector<std::string> AnimationsArray;
    engine::Ref<AnimatorEntity> aniControllor;
    std::string aniName;
    float GetCurrentTime() const { return currentTime; }

protected:
    void Start() override;
    void Update() override;

    bool isRun = false;
    float currentTime = 0.0f;
};

}  // namespace NORVA
