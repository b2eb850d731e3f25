#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/AnimatorController.h"
#include "engine/anim/AnimatorStateInfo.h"
#include "engine/anim/StateMachineBehaviour.h"
#include "engine/core/Component.h"

namespace engine {

// A state-machine animator: layers of named states played on the frame clock
// (scaled frame time times `speed` times the state's speed), moved between by
// transitions on parameters and exit times, or by Play and CrossFade. State
// events are sent to the object's components as playback passes them, and
// the states' behaviours are told of enter, update and exit. All enabled
// animators advance once per frame after the scripts' Update (after tweens).
class Animator : public Behaviour {
    ENGINE_TYPE(Animator, Behaviour)
public:
    Animator() = default;
    Animator& operator=(const Animator&) = delete;
    ~Animator() override;

    // Loads the controller of a resource path (false when it cannot be read).
    bool SetController(const std::string& path);
    void SetController(AnimatorControllerPtr controller);
    const AnimatorControllerPtr& GetController() const { return mController; }

    int GetLayerCount() const { return static_cast<int>(mLayers.size()); }
    float GetLayerWeight(int layer) const;
    void SetLayerWeight(int layer, float weight);
    float GetSpeed() const { return mSpeed; }
    void SetSpeed(float speed) { mSpeed = speed; }

    // Starts the state at once from `normalizedTime` (layer -1: the first
    // layer that has it); a running transition on the layer is dropped.
    void Play(const std::string& stateName, int layer = -1, float normalizedTime = 0.0f);
    // Starts a transition to the state lasting `normalizedDuration` of the
    // current state's length (layer -1: the first layer that has it).
    void CrossFade(const std::string& stateName, float normalizedDuration, int layer = -1);
    bool HasState(int layer, int32_t nameHash) const;

    void SetFloat(const std::string& name, float value);
    void SetInteger(const std::string& name, int value);
    void SetBool(const std::string& name, bool value);
    void SetTrigger(const std::string& name);
    void ResetTrigger(const std::string& name);
    float GetFloat(const std::string& name) const;
    int GetInteger(const std::string& name) const;
    bool GetBool(const std::string& name) const;

    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer) const;
    // The destination of the layer's transition (an empty record when none).
    AnimatorStateInfo GetNextAnimatorStateInfo(int layer) const;
    bool IsInTransition(int layer) const;

    // Advances every layer by `dt` seconds of frame time.
    void Advance(float dt);
    // Advances every enabled animator (the frame hook does it).
    static void UpdateAll(float dt);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    using Behaviours = std::vector<std::unique_ptr<StateMachineBehaviour>>;
    struct LayerRuntime {
        int current = -1;
        float time = 0.0f;  // seconds played in the current state
        int next = -1;
        float nextTime = 0.0f;
        float transitionLength = 0.0f;  // seconds
        float transitionElapsed = 0.0f;
        float weight = 1.0f;
        std::vector<Behaviours> behaviours;  // per state
    };

    void Build();
    AnimatorStateInfo InfoOf(int layer, int state, float time) const;
    int FindLayerOf(int32_t hash, int requestedLayer) const;
    void Enter(int layer, int state);
    void Exit(int layer, int state, const AnimatorStateInfo& info);
    void UpdateBehaviours(int layer, int state);
    bool ConditionsHold(const AnimatorController::Transition& t) const;
    void ConsumeTriggers(const AnimatorController::Transition& t);
    void BeginTransition(int layer, int to, float seconds);
    void FinishTransition(int layer);
    bool AdvanceLayer(int layer, float dt);
    void Unlist();

    AnimatorControllerPtr mController;
    std::vector<LayerRuntime> mLayers;
    std::vector<float> mParameters;
    float mSpeed = 1.0f;
    bool mListed = false;
    bool mPendingEnter = false;  // the starting states have not been told of their enter yet
};

}  // namespace engine
