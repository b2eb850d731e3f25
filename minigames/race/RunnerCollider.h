#pragma once
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Script.h"
#include "minigames/race/RaceTypes.h"

namespace NORVA {

// What a runner's collider or magnet reports: the event and its text value.
using RunnerColliderCallback = engine::Event<void(E_RunnerColliderEvent eventType, std::string value)>;

// On the runner model: sorts what the horse touches by the other object's
// name and times the quick, shield and devil power-ups (paused time does not
// count).
class RunnerCollider : public engine::Script {
    ENGINE_TYPE(RunnerCollider, engine::Script)
public:
    float quickDuration = 10.0f;
    float shieldDuration = 10.0f;
    float devilDuration = 10.0f;
    float mQuickPassedTime = 0.0f;
    bool mQuickEnable = false;
    float mShieldPassedTime = 0.0f;
    bool mShieldEnable = false;
    float mDevilPassedTime = 0.0f;
    bool mDevilEnable = false;
    bool mIsPaused = false;
    RunnerColliderCallback onRunnerColliderCallback;

    void SetShieldEnable(bool enable);
    void SetQuickEnable(bool enable);
    void SetDevilEnable(bool enable);
    bool GetShieldEnable() const { return mShieldEnable; }
    bool GetQuickEnable() const { return mQuickEnable; }
    bool GetDevilEnable() const { return mDevilEnable; }
    void Pause() { mIsPaused = true; }
    void Resume() { mIsPaused = false; }

    // Sorts one touched object by its name prefix (the first match decides).
    void HandleContact(engine::GameObject* other);

    void OnTriggerEnter(engine::Collider* other) override;
    void OnTriggerExit(engine::Collider* other) override;

protected:
    void Update() override;

private:
    // The model has several colliders (body and bones); an object counts as
    // touched when the first of them meets it, and again only after all of
    // them have left it.
    struct Touch {
        engine::Ref<engine::GameObject> object;
        int pairs = 0;
    };
    std::vector<Touch> mTouches;
};

}  // namespace NORVA
