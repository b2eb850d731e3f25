/*
 * Runs a particle emitter through a three-state machine that Update advances: a start delay, then
 * emission, then a finished state in which nothing more happens. Awake looks up the emitter that
 * SetEmission works on, so emission calls have no effect before it has run. The Emit overloads
 * restart the machine in one of its first two states, while Pause and Resume only switch emission
 * and leave the state and timers alone.
 */
#include "components/effects/ParticleControl.h"

#include "engine/core/GameObject.h"
#include "engine/math/Quaternion.h"
#include "engine/runtime/Time.h"
#include "engine/scene/Resources.h"

namespace NORVA {

ENGINE_IMPLEMENT_TYPE(ParticleControl)

void ParticleControl::Reflect(engine::TypeBuilder<ParticleControl>& b) {
    b.Field("StartDelayTime", &ParticleControl::StartDelayTime);
    b.Field("EmitTime", &ParticleControl::EmitTime);
    b.Field("DestoryDelay", &ParticleControl::DestoryDelay);
    b.Field("IsAutoDestroy", &ParticleControl::IsAutoDestroy);
    b.Method("Stop", &ParticleControl::Stop);
    b.Method("Pause", &ParticleControl::Pause);
    b.Method("Resume", &ParticleControl::Resume);
}

ParticleControl* ParticleControl::Generate(engine::GameObject* parent, const engine::Vector3& offset,
                                           const std::string& particleName) {
    engine::GameObject* go = engine::Resources::InstantiateTemplate("Particles/" + particleName + "/" + particleName,
                                                                    parent ? parent->GetTransform() : nullptr);
    if (!go) return nullptr;
    engine::Transform* t = go->GetTransform();
    if (parent) {
        if (t->GetParent() != parent->GetTransform()) t->SetParent(parent->GetTransform(), false);
        go->SetLayer(parent->GetLayer());
    }
    // Set after parenting, so these local values are relative to the parent and replace whatever
    // the template carried.
    t->SetLocalScale(engine::Vector3::One());
    t->SetLocalRotation(engine::Quaternion::Identity());
    t->SetLocalPosition(offset);
    // A ParticleControl that comes with the template keeps its own settings; one added here starts
    // with the defaults.
    ParticleControl* pc = go->GetComponent<ParticleControl>();
    return pc ? pc : go->AddComponent<ParticleControl>();
}

void ParticleControl::SetEmission(bool on) {
    if (engine::ParticleSystem* ps = mEmiter.Get()) ps->SetEmissionEnabled(on);
}

void ParticleControl::Awake() {
    mCurrentDelayTime = 0.0f;
    mCurrentEmitTime = 0.0f;
    mEmiter = GetComponent<engine::ParticleSystem>();
    SetEmission(false);
    mState = ParticleState::ParticleStateStart;
}

// Skips the start delay. The elapsed time goes back to 0 so that an earlier run does not shorten
// this one.
void ParticleControl::Emit(float duration) {
    mCurrentEmitTime = 0.0f;
    EmitTime = duration;
    SetEmission(true);
    mState = ParticleState::ParticleStateEmitting;
}

// Leaves the emitter untouched until the next Update, which turns it off while the delay runs, or
// on at once for a delay of 0 or less.
void ParticleControl::Emit(float delay, float duration) {
    StartDelayTime = delay;
    EmitTime = duration;
    mCurrentDelayTime = 0.0f;
    mCurrentEmitTime = 0.0f;
    mState = ParticleState::ParticleStateStart;
}

void ParticleControl::Pause() { SetEmission(false); }
void ParticleControl::Resume() { SetEmission(true); }

void ParticleControl::Stop() {
    mState = ParticleState::ParticleStateFinish;
    SetEmission(false);
    if (IsAutoDestroy) engine::Object::Destroy(GetGameObject(), DestoryDelay);
}

void ParticleControl::Update() {
    switch (mState) {
        case ParticleState::ParticleStateStart:
            if (mCurrentDelayTime < StartDelayTime) {
                mCurrentDelayTime += engine::Time::DeltaTime();
                SetEmission(false);
            } else {
                SetEmission(true);
                mState = ParticleState::ParticleStateEmitting;
            }
            break;
        case ParticleState::ParticleStateEmitting:
            if (EmitTime < 0.01f) break;
            // The test comes before the addition: with EmitTime 1 and frames of 0.5 seconds, two
            // frames bring the count to 1 and the third calls Stop.
            if (EmitTime > mCurrentEmitTime) {
                mCurrentEmitTime += engine::Time::DeltaTime();
            } else {
                Stop();
            }
            break;
        case ParticleState::ParticleStateFinish: break;
    }
}

}  // namespace NORVA
