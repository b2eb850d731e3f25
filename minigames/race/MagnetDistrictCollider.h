#pragma once

#include "engine/core/Script.h"
#include "minigames/race/RunnerCollider.h"

namespace NORVA {

class RaceCoin;

// The coin magnet: a trigger volume around the horse. While the component is
// enabled (the magnet is on) coins in the volume fly to it; the magnet ends
// after `magnetDuration` seconds of unpaused running.
class MagnetDistrictCollider : public engine::Script {
    ENGINE_TYPE(MagnetDistrictCollider, engine::Script)
public:
    float magnetDuration = 10.0f;
    float mPassedTime = 0.0f;
    bool mIsPaused = false;
    RunnerColliderCallback onRunnerColliderCallback;

    void SetMagnetEnable(bool enable);
    bool GetMagnetEnable() const { return IsEnabled(); }
    void Pause() { mIsPaused = true; }
    void Resume() { mIsPaused = false; }
    // A coin without a target starts flying to the magnet; a flying coin keeps its target.
    void CollectCoin(RaceCoin* raceCoin);

    void OnTriggerEnter(engine::Collider* other) override;
    void OnTriggerStay(engine::Collider* other) override;

protected:
    void Update() override;

private:
    void Catch(engine::Collider* other);
};

}  // namespace NORVA
