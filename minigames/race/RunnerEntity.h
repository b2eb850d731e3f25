/*
 * Declares the runner component together with its tuning values, the state that the race code
 * reads and writes, and the two events it raises. Its parts are held as engine::Ref and filled by
 * Init, so the getters can return null before that or when a part was not found. Commands are the
 * entry points for input, steps do the single pieces of work behind them, and handlers receive
 * what the colliders and the look-ahead module report.
 */
#pragma once
#include <functional>
#include <string>

#include "components/motion/SplineMotion.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Script.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"
#include "minigames/race/IntelligentModule.h"
#include "minigames/race/MagnetDistrictCollider.h"
#include "minigames/race/RaceTypes.h"
#include "minigames/race/RunnerAnimator.h"
#include "minigames/race/RunnerCollider.h"

namespace NORVA {

// Declared early because the event type below names the class before its definition.
class RunnerEntity;

using ChangeAttributes = engine::Event<void(RunnerEntity* runnerEntity, E_RunnerColliderEvent eventType, float value)>;

// One horse of the race, on the object "Runner_" + index: runs along the
// current track segment's path in one of three lanes, jumps, and turns what its
// colliders report into speed changes, power-ups and attribute events.
class RunnerEntity : public engine::Script {
    ENGINE_TYPE(RunnerEntity, engine::Script)
public:
    static constexpr float kTurnDuration = 0.5f;  // lane offset tween
    // Size of the swing to the side; a left turn passes it to TurnBody as a negative angle.
    static constexpr float kTurnBodyDegrees = 20.0f;

    // The three speeds are targets for the speed tweens, not limits, so a new value takes effect
    // with the next tween that uses it.
    float normalMaxSpeed = 25.0f;
    float quickPropSpeed = 35.0f;
    float slowSpeed = 5.0f;

    engine::Ref<RunnerAnimator> mRunnerAnimator;
    engine::Ref<SplineMotion> mSplineMotion;
    // Raised by the manager each time this runner's motion completes a path; the manager derives
    // the leading and trailing counts from it.
    int mSplineFinishCount = 0;
    // Lane 0 is left, 1 the middle, 2 right. Turn relies on this range when it clamps.
    int mCurSplinePathIndex = 0;
    int mCurrentTrackSegmentIndex = 0;
    float mRunnerSpace = 3.0f;
    bool mIsNewbieTutorial = false;
    engine::Ref<engine::GameObject> mRunnerModel;
    engine::Ref<RunnerCollider> mRunnerCollider;
    engine::Ref<MagnetDistrictCollider> mMagnetDistrictCollider;
    engine::Ref<IntelligentModule> mIntelligentModule;
    // Parent of the power-up effects as well as the obstacle ones; while it is empty neither kind
    // is shown.
    engine::Ref<engine::Transform> mObstacleParticleBone;
    engine::Ref<engine::GameObject> mQuickEffect;

    // The value is the coin's worth for eCoin and 0 for the other events sent here.
    ChangeAttributes onChangeAttributes;
    IntelligentTip onIntelligentTip;

    // Builds the runner (idempotent; also run when the component wakes).
    void Init();

    float GetRunnerSpace() const { return mRunnerSpace; }
    // The runner does not move at once: the new spacing is first used by the next Turn that
    // changes lane.
    void SetRunnerSpace(float space) { mRunnerSpace = space; }
    bool isNewbieTutorial() const { return mIsNewbieTutorial; }
    void SetNewbieTutorial(bool tutorial) { mIsNewbieTutorial = tutorial; }

    // Commands.
    void StartRun();
    void PauseRun();
    void ResumeRun();
    void TurnLeft();
    void TurnRight();
    // Takes the final direction; the devil swap is applied by TurnLeft and TurnRight, so a direct
    // call bypasses it.
    void Turn(bool isLeft);
    void Jump();
    void PlayAnimation(E_RunnerAnimation aniType);
    void SetAnimatorSpeed(float speed);
    void SetIntelligentModuleEnable(bool enable);
    void StopAllEffectParticle();

    // Steps.
    void TurnSplinePath(int turnSplinePathIndex, const engine::Vector3& positionOffset);
    void TurnBody(float yDegrees);
    // The callback is handed to the speed tween and may be left empty.
    void SpeedUpToNormalMax(std::function<void()> callback = {});
    void SpeedUpToQuickProp(std::function<void()> callback = {});
    void SpeedDownToStartup(std::function<void()> callback = {});
    void PlayObstacleParticleAndSound(const std::string& obstacleParticleSet);
    void PlayEffectParticle(const std::string& name);
    void StopEffectParticle(const std::string& name);

    // Handlers.
    void TriggerRunnerCollider(E_RunnerColliderEvent eventType, std::string value);
    void OnIntelligentTip(RunnerEntity* runnerEntity, E_ControllerType tipDirection);

    // Accessors.
    SplineMotion* GetSplineMotion() const { return mSplineMotion.Get(); }
    // Swaps the reference and nothing more: listeners added to the earlier motion, such as the
    // manager's, are not carried over.
    void SetSplineMotion(SplineMotion* motion) { mSplineMotion = motion; }
    int GetSplineFinishCount() const { return mSplineFinishCount; }
    void SetSplineFinishCount(int count) { mSplineFinishCount = count; }
    int GetCurSplinePathIndex() const { return mCurSplinePathIndex; }
    // Changes the lane number without moving the horse; TurnSplinePath sets both the lane and the
    // offset.
    void SetCurSplinePathIndex(int index) { mCurSplinePathIndex = index; }
    int GetCurrentTrackSegmentIndex() const { return mCurrentTrackSegmentIndex; }
    void SetCurrentTrackSegmentIndex(int index) { mCurrentTrackSegmentIndex = index; }
    void SetRunnerColliderTrigger(bool isTrigger);
    RunnerCollider* GetRunnerCollider() const { return mRunnerCollider.Get(); }
    MagnetDistrictCollider* GetMagnetDistrictCollider() const { return mMagnetDistrictCollider.Get(); }
    IntelligentModule* GetIntelligentModule() const { return mIntelligentModule.Get(); }
    float GetSpeed() const;

    // Tween id of the body turn (unique per runner object).
    std::string TurnTweenId() const;

protected:
    void Awake() override;
    void Update() override;

private:
    // Set at the start of Init, so a second call returns at once.
    bool mInited = false;
};

}  // namespace NORVA
