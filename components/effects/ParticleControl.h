#pragma once
#include <string>

#include "engine/anim/ParticleSystem.h"
#include "engine/core/Ref.h"
#include "engine/core/Script.h"
#include "engine/math/Vector3.h"

namespace NORVA {

enum class ParticleState { ParticleStateStart = 0, ParticleStateEmitting = 1, ParticleStateFinish = 2 };

// Controls the emission of the object's particle system: waits
// StartDelayTime, emits for EmitTime (below 0.01: until stopped), then stops
// and, with IsAutoDestroy, destroys the object DestoryDelay seconds later.
class ParticleControl : public engine::Script {
    ENGINE_TYPE(ParticleControl, engine::Script)
public:
    ParticleControl() = default;

    // Builds the effect "Particles/<name>/<name>" under `parent` at `offset`
    // (unit scale, no rotation, the parent's layer); null when it is missing.
    static ParticleControl* Generate(engine::GameObject* parent, const engine::Vector3& offset,
                                     const std::string& particleName);

    void Emit(float duration);
    void Emit(float delay, float duration);
    void Pause();
    void Resume();
    void Stop();

    ParticleState GetState() const { return mState; }
    engine::ParticleSystem* GetEmitter() const { return mEmiter.Get(); }

    float StartDelayTime = 0.0f;
    float EmitTime = 0.0f;
    float DestoryDelay = 2.0f;
    bool IsAutoDestroy = true;

protected:
    void Awake() override;
    void Update() override;

    float mCurrentDelayTime = 0.0f;
    float mCurrentEmitTime = 0.0f;
    engine::Ref<engine::ParticleSystem> mEmiter;
    ParticleState mState = ParticleState::ParticleStateStart;

private:
    void SetEmission(bool on);
};

}  // namespace NORVA
