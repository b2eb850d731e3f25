/*
 * Assembles a runner from its object hierarchy and then drives it through speed and lane tweens,
 * animation states and effects. Init finds or adds the parts and subscribes TriggerRunnerCollider
 * to both the body collider and the magnet. The commands and steps use the references Init stored
 * and skip a part that is not there, so Init has to come first. A power-up runs as a pair of
 * events: the prop event switches its state and effect on, the finish event switches them off.
 */
#include "minigames/race/RunnerEntity.h"

#include <cstdlib>

#include "characters/HorseRole.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/runtime/Debug.h"
#include "engine/tween/TweenEngine.h"
#include "framework/Common.h"
#include "framework/QDUtils.h"
#include "minigames/race/MagnetDistrictCollider.h"
#include "minigames/race/RunnerAnimator.h"

namespace NORVA {

using engine::GameObject;
using engine::Vector3;

ENGINE_IMPLEMENT_TYPE(RunnerEntity)

void RunnerEntity::Reflect(engine::TypeBuilder<RunnerEntity>& b) {
    b.Field("normalMaxSpeed", &RunnerEntity::normalMaxSpeed);
    b.Field("quickPropSpeed", &RunnerEntity::quickPropSpeed);
    b.Field("slowSpeed", &RunnerEntity::slowSpeed);
    b.Field("mRunnerSpace", &RunnerEntity::mRunnerSpace);
    b.Method("StartRun", &RunnerEntity::StartRun);
    b.Method("PauseRun", &RunnerEntity::PauseRun);
    b.Method("ResumeRun", &RunnerEntity::ResumeRun);
    b.Method("TurnLeft", &RunnerEntity::TurnLeft);
    b.Method("TurnRight", &RunnerEntity::TurnRight);
    b.Method("Jump", &RunnerEntity::Jump);
    b.Method("StopAllEffectParticle", &RunnerEntity::StopAllEffectParticle);
}

namespace {
constexpr const char* kColliderTemplate0 = "Entities/RaceScene/Prefab/HorseCollider_0";
constexpr const char* kColliderTemplate1 = "Entities/RaceScene/Prefab/HorseCollider_1";
constexpr const char* kColliderTemplate2 = "Entities/RaceScene/Prefab/HorseCollider_2";

// Trigger contacts need a body on one side: the model, the magnet volume and
// the look-ahead volume each move as their own kinematic body, so the model's
// colliders report to the model and the two volumes hear only their own.
void EnsureKinematicBody(GameObject* go) {
    // A body that is already there keeps its own settings, even if it is not kinematic.
    if (!go || go->GetComponent<engine::Rigidbody>()) return;
    engine::Rigidbody* body = go->AddComponent<engine::Rigidbody>();
    body->SetKinematic(true);
    body->SetUseGravity(false);
}

// The first direct child of that name that is not already being destroyed.
GameObject* LiveChild(engine::Transform* parent, const std::string& name) {
    if (!parent) return nullptr;
    for (int i = 0; i < parent->GetChildCount(); ++i) {
        GameObject* go = parent->GetChild(i)->GetGameObject();
        // Destroy takes effect later, so a replaced effect can still be in the child list beside
        // its successor. Skipping it keeps the search from returning the dying one.
        if (go && !go->IsDestroyRequested() && go->GetName() == name) return go;
    }
    return nullptr;
}

// An effect may carry its particle system on its root or deeper down; the root is tried first.
engine::ParticleSystem* ParticleOf(GameObject* go) {
    if (!go) return nullptr;
    if (auto* ps = go->GetComponent<engine::ParticleSystem>()) return ps;
    return go->GetComponentInChildren<engine::ParticleSystem>(true);
}

float ParseFloat(const std::string& text) {
    if (text.empty()) return 0.0f;
    char* end = nullptr;
    const float v = std::strtof(text.c_str(), &end);
    // strtof leaves end at the start when it reads no number, so "abc" gives 0, while "10" from
    // the coin's text gives 10.
    return end == text.c_str() ? 0.0f : v;
}
}  // namespace

void RunnerEntity::Awake() { Init(); }

void RunnerEntity::Init() {
    // Both the manager and Awake call this, in either order. A second pass would subscribe the
    // handlers again and add another set of bone colliders.
    if (mInited) return;
    mInited = true;
    GameObject* go = GetGameObject();

    SplineMotion* motion = go->GetComponent<SplineMotion>();
    if (!motion) motion = go->AddComponent<SplineMotion>();
    mSplineMotion = motion;
    mSplineFinishCount = 0;
    mCurSplinePathIndex = 0;
    mCurrentTrackSegmentIndex = 0;

    GameObject* model = QDUtils::FindGameObjectByName(go, "Horse");
    if (!model) {
        // The runner is still usable without a model: it follows its path, but has no animation,
        // contacts or body turn.
        engine::Debug::LogWarning("RunnerEntity: no model \"Horse\" under " + go->GetName());
    } else {
        mRunnerModel = model;
        // The race horse wears the player's saved outfit.
        if (!model->GetComponent<HorseRole>()) model->AddComponent<HorseRole>();
        EnsureKinematicBody(model);

        const std::pair<const char*, const char*> bones[] = {
            {"Bip001 L Foot", kColliderTemplate1},    {"Bip001 R Foot", kColliderTemplate1},
            {"Bip001 L Finger0", kColliderTemplate1}, {"Bip001 R Finger0", kColliderTemplate1},
            {"Bip001 Spine1", kColliderTemplate0},    {"Bip001 Head", kColliderTemplate2},
        };
        for (const auto& [boneName, path] : bones) {
            GameObject* bone = QDUtils::FindGameObjectByNameInAllChildren(model, boneName);
            // A bone the skeleton lacks just goes without its collider; the others are still
            // fitted.
            if (!bone) continue;
            QDUtils::InstantiatePrefab(path, bone, true);
        }

        RunnerAnimator* animator = model->GetComponent<RunnerAnimator>();
        if (!animator) animator = model->AddComponent<RunnerAnimator>();
        animator->Init();
        mRunnerAnimator = animator;

        RunnerCollider* collider = model->GetComponent<RunnerCollider>();
        if (!collider) collider = model->AddComponent<RunnerCollider>();
        mRunnerCollider = collider;
        // The finish events of the quick, shield and devil timers arrive through this subscription
        // too, not just the contacts.
        collider->onRunnerColliderCallback.Add(this, &RunnerEntity::TriggerRunnerCollider);

        if (GameObject* particles = QDUtils::FindGameObjectByNameInAllChildren(model, "Particles"))
            mObstacleParticleBone = particles->GetTransform();

        GameObject* addition = QDUtils::FindGameObjectByNameInAllChildren(model, "Addition");
        if (GameObject* magnetObject = QDUtils::FindGameObjectByName(addition, "MagnetDistrict")) {
            // Unlike the body collider, the magnet component is not added when it is missing. A
            // magnet prop then shows its particles but attracts nothing.
            if (MagnetDistrictCollider* magnet = magnetObject->GetComponent<MagnetDistrictCollider>()) {
                mMagnetDistrictCollider = magnet;
                magnet->onRunnerColliderCallback.Add(this, &RunnerEntity::TriggerRunnerCollider);
            }
            EnsureKinematicBody(magnetObject);
        }
    }

    // The quick effect is looked up under "Art" and not under the runner, so it is not a copy of
    // the runner's own.
    if (GameObject* art = GameObject::Find("Art"))
        mQuickEffect = QDUtils::FindGameObjectByNameInAllChildren(art, "QuickEffect");

    if (GameObject* intelligence = QDUtils::FindGameObjectByName(go, "IntelligenceCollider")) {
        IntelligentModule* module = intelligence->GetComponent<IntelligentModule>();
        if (!module) module = intelligence->AddComponent<IntelligentModule>();
        mIntelligentModule = module;
        // The module is told which runner it belongs to before its tips are passed on.
        module->Init(this);
        module->onIntelligentTip.Add(this, &RunnerEntity::OnIntelligentTip);
        EnsureKinematicBody(intelligence);
    }
}

float RunnerEntity::GetSpeed() const {
    const SplineMotion* motion = mSplineMotion.Get();
    return motion ? motion->speed : 0.0f;
}

// An instance id of 42 gives "42Turn", so killing one runner's turn leaves the turns of other
// runners alone.
std::string RunnerEntity::TurnTweenId() const { return std::to_string(GetGameObject()->GetInstanceID()) + "Turn"; }

void RunnerEntity::Update() {
    // The speed is passed on each frame, so the animation follows a running speed tween without
    // the tween knowing about it.
    if (RunnerAnimator* animator = mRunnerAnimator.Get()) animator->SetAnimatorByParam("Speed", GetSpeed());
}

// ---- Commands ----------------------------------------------------------------

void RunnerEntity::StartRun() {
    if (SplineMotion* motion = mSplineMotion.Get()) motion->isRun = true;
    // The speed climbs to normalMaxSpeed over 1.5 s, and Update feeds the rising value to the
    // animator meanwhile.
    SpeedUpToNormalMax();
    PlayAnimation(E_RunnerAnimation::eRun);
}

void RunnerEntity::PauseRun() {
    // The speed value stays as it is; clearing isRun is what halts the motion, so ResumeRun needs
    // no stored speed.
    if (SplineMotion* motion = mSplineMotion.Get()) motion->isRun = false;
    SetAnimatorSpeed(0.0f);
    // Holds the power-up timers as well: a shield with 4 s left still has 4 s after ResumeRun.
    if (RunnerCollider* collider = mRunnerCollider.Get()) collider->Pause();
    if (MagnetDistrictCollider* magnet = mMagnetDistrictCollider.Get()) magnet->Pause();
}

void RunnerEntity::ResumeRun() {
    if (SplineMotion* motion = mSplineMotion.Get()) motion->isRun = true;
    // Playback returns to 1, not to whatever speed was set before the pause.
    SetAnimatorSpeed(1.0f);
    if (RunnerCollider* collider = mRunnerCollider.Get()) collider->Resume();
    if (MagnetDistrictCollider* magnet = mMagnetDistrictCollider.Get()) magnet->Resume();
}

// The devil power-up swaps left and right, for swipes and look-ahead alike.
void RunnerEntity::TurnLeft() {
    const RunnerCollider* collider = mRunnerCollider.Get();
    // Without a collider the devil state counts as off and the directions stay as named.
    Turn(!(collider && collider->GetDevilEnable()));
}

void RunnerEntity::TurnRight() {
    const RunnerCollider* collider = mRunnerCollider.Get();
    Turn(collider && collider->GetDevilEnable());
}

void RunnerEntity::Turn(bool isLeft) {
    // Lanes run from 0 on the left to 2 on the right. Turning left in lane 0 gives max(-1, 0) = 0,
    // the current lane, so nothing moves and the body does not swing either.
    const int lane = isLeft ? std::max(mCurSplinePathIndex - 1, 0) : std::min(mCurSplinePathIndex + 1, 2);
    if (lane == mCurSplinePathIndex) return;
    // The offset is measured from the middle lane: with a spacing of 3, lanes 0, 1 and 2 lie at
    // -3, 0 and 3.
    TurnSplinePath(lane, Vector3(mRunnerSpace * static_cast<float>(lane - 1), 0.0f, 0.0f));
    TurnBody(isLeft ? -kTurnBodyDegrees : kTurnBodyDegrees);
}

void RunnerEntity::Jump() { PlayAnimation(E_RunnerAnimation::eJump); }

void RunnerEntity::PlayAnimation(E_RunnerAnimation aniType) {
    if (RunnerAnimator* animator = mRunnerAnimator.Get())
        animator->SetAnimatorByParam("State", static_cast<int>(aniType), true);
}

void RunnerEntity::SetAnimatorSpeed(float speed) {
    if (RunnerAnimator* animator = mRunnerAnimator.Get()) animator->SetSpeed(speed);
}

void RunnerEntity::SetIntelligentModuleEnable(bool enable) {
    // The module's whole object is switched, so everything else on it goes on or off with the
    // component.
    if (IntelligentModule* module = mIntelligentModule.Get()) module->GetGameObject()->SetActive(enable);
}

void RunnerEntity::StopAllEffectParticle() {
    // The quick effect is a lasting object that is hidden, while the other three are instances
    // that are destroyed. Only the visuals end here; the power-up flags and timers are not
    // touched.
    if (GameObject* quick = mQuickEffect.Get()) quick->SetActive(false);
    StopEffectParticle("MagnetParticle");
    StopEffectParticle("ShieldParticle");
    StopEffectParticle("DevilParticle");
}

// ---- Steps -------------------------------------------------------------------

void RunnerEntity::TurnSplinePath(int turnSplinePathIndex, const Vector3& positionOffset) {
    // The lane changes at once while the position follows over kTurnDuration. A second turn during
    // the tween therefore counts from the target lane, not from where the horse is.
    mCurSplinePathIndex = turnSplinePathIndex;
    if (SplineMotion* motion = mSplineMotion.Get()) motion->ChangePositionOffsetTween(positionOffset, kTurnDuration);
}

void RunnerEntity::TurnBody(float yDegrees) {
    engine::TweenEngine& tweens = engine::TweenEngine::Main();
    const std::string id = TurnTweenId();
    // A turn still in progress is killed first, otherwise two sequences would rotate the same
    // model at once.
    tweens.Kill(id);
    GameObject* model = mRunnerModel.Get();
    if (!model) return;
    engine::Transform* t = model->GetTransform();
    engine::Sequence seq = tweens.NewSequence();
    // Swinging out takes 0.3 s and back 0.2 s, together the 0.5 s of the lane offset tween, so the
    // horse is straight again when it reaches the lane.
    seq.Append(tweens.Rotate(t, Vector3(0.0f, yDegrees, 0.0f), 0.3f, engine::RotateMode::Shortest, true));
    seq.Append(tweens.Rotate(t, Vector3(0.0f, 0.0f, 0.0f), 0.2f, engine::RotateMode::Shortest, true));
    // Without the id the next turn could not find this sequence to kill it.
    seq.SetId(id);
}

void RunnerEntity::SpeedUpToNormalMax(std::function<void()> callback) {
    // Without a motion the callback is dropped, not called; the same holds for the other two speed
    // steps.
    if (SplineMotion* motion = mSplineMotion.Get()) motion->ChangeSpeedTween(normalMaxSpeed, 1.5f, std::move(callback));
}

void RunnerEntity::SpeedUpToQuickProp(std::function<void()> callback) {
    if (SplineMotion* motion = mSplineMotion.Get()) motion->ChangeSpeedTween(quickPropSpeed, 0.5f, std::move(callback));
}

void RunnerEntity::SpeedDownToStartup(std::function<void()> callback) {
    if (SplineMotion* motion = mSplineMotion.Get()) motion->ChangeSpeedTween(slowSpeed, 0.5f, std::move(callback));
}

void RunnerEntity::PlayObstacleParticleAndSound(const std::string& obstacleParticleSet) {
    if (obstacleParticleSet.empty()) return;
    const size_t bar = obstacleParticleSet.find('|');
    // The text is "path|sound", cut at the first bar: "fx/hit|bump" gives "fx/hit" and "bump".
    // With no bar, find returns npos and substr keeps the whole text as the path. A bare "|", from
    // an obstacle with neither set, gives two empty parts and does nothing.
    const std::string path = obstacleParticleSet.substr(0, bar);
    const std::string sound = bar == std::string::npos ? std::string() : obstacleParticleSet.substr(bar + 1);
    engine::Transform* parent = mObstacleParticleBone.Get();
    if (!path.empty() && parent) {
        if (GameObject* effect = QDUtils::InstantiatePrefab(path, parent->GetGameObject(), false)) {
            effect->GetTransform()->SetLocalPosition(Vector3::Zero());
            if (engine::ParticleSystem* ps = ParticleOf(effect)) ps->Play(true);
            // The whole effect object goes, not only its particle system, so
            // hits do not pile up empty objects under the horse.
            engine::Object::Destroy(effect, 3.0f);
        }
    }
    // The sound does not depend on the effect: it plays even when there is no particle parent or
    // the template is missing.
    if (!sound.empty()) Common::PlaySoundEffect(sound);
}

void RunnerEntity::PlayEffectParticle(const std::string& name) {
    engine::Transform* parent = mObstacleParticleBone.Get();
    if (!parent) return;
    // At most one effect of a name stays live, so picking up a second shield replaces the
    // particles and does not stack them.
    if (GameObject* old = LiveChild(parent, name)) engine::Object::Destroy(old);
    GameObject* effect = QDUtils::InstantiatePrefab("Particles/p007/" + name, parent->GetGameObject(), false);
    if (!effect) return;
    // StopEffectParticle and the next PlayEffectParticle find the effect by this name, so it has
    // to match exactly.
    effect->SetName(name);
    effect->GetTransform()->SetLocalPosition(Vector3::Zero());
    if (engine::ParticleSystem* ps = ParticleOf(effect)) ps->Play(true);
}

void RunnerEntity::StopEffectParticle(const std::string& name) {
    if (GameObject* effect = LiveChild(mObstacleParticleBone.Get(), name)) engine::Object::Destroy(effect);
}

// ---- Handlers ----------------------------------------------------------------

void RunnerEntity::TriggerRunnerCollider(E_RunnerColliderEvent eventType, std::string value) {
    RunnerCollider* collider = mRunnerCollider.Get();
    MagnetDistrictCollider* magnet = mMagnetDistrictCollider.Get();
    switch (eventType) {
        // The coin's text turns back into a number here; a coin object without a RaceCoin sends an
        // empty text, which counts as 0.
        case E_RunnerColliderEvent::eCoin: onChangeAttributes.Invoke(this, eventType, ParseFloat(value)); break;
        case E_RunnerColliderEvent::ePower: onChangeAttributes.Invoke(this, eventType, 0.0f); break;
        case E_RunnerColliderEvent::eSurfaceObstacle:
        case E_RunnerColliderEvent::eJumpObstacle:
        case E_RunnerColliderEvent::eHighObstacle: {
            // Comes before the shield test, so a shielded hit still shows and sounds. What the
            // shield prevents is the slowdown and the attribute event.
            PlayObstacleParticleAndSound(value);
            if (collider && collider->GetShieldEnable()) break;
            // The callback runs later, from the tween, when the runner may be gone. It therefore
            // holds a reference to look up and not a bare this.
            engine::Ref<RunnerEntity> self(this);
            // The dip takes 0.5 s down to slowSpeed and then 1.5 s back up to normalMaxSpeed, so a
            // hit costs speed for about 2 s.
            SpeedDownToStartup([self] {
                if (RunnerEntity* r = self.Get()) r->SpeedUpToNormalMax();
            });
            onChangeAttributes.Invoke(this, eventType, 0.0f);
            break;
        }
        case E_RunnerColliderEvent::eQuickProp:
            // No callback here: the quick speed is meant to last until eQuickFinish brings it back
            // to normal.
            SpeedUpToQuickProp();
            if (collider) collider->SetQuickEnable(true);
            if (GameObject* quick = mQuickEffect.Get()) {
                // The effect is shown before its particles play; eQuickFinish undoes this in
                // reverse, stopping the particles and then hiding the object.
                quick->SetActive(true);
                if (GameObject* p = QDUtils::FindGameObjectByNameInAllChildren(quick, "QuickParticle"))
                    if (auto* ps = p->GetComponent<engine::ParticleSystem>()) ps->Play(true);
            }
            break;
        case E_RunnerColliderEvent::eMagnetProp:
            // The magnet keeps its own state, so this goes to the magnet component and not to the
            // collider that holds the other three flags.
            if (magnet) magnet->SetMagnetEnable(true);
            PlayEffectParticle("MagnetParticle");
            break;
        case E_RunnerColliderEvent::eShieldProp:
            if (collider) collider->SetShieldEnable(true);
            PlayEffectParticle("ShieldParticle");
            break;
        case E_RunnerColliderEvent::eDevilProp:
            if (collider) collider->SetDevilEnable(true);
            // Of the timed power-ups, the devil alone is also reported as an attribute event;
            // quick, magnet and shield stay inside the runner.
            onChangeAttributes.Invoke(this, eventType, 0.0f);
            PlayEffectParticle("DevilParticle");
            break;
        case E_RunnerColliderEvent::eQuickFinish:
            SpeedUpToNormalMax();
            // RunnerCollider clears its flag before it raises the finish event, so this changes
            // nothing on that route. It matters when TriggerRunnerCollider is called directly.
            if (collider) collider->SetQuickEnable(false);
            if (GameObject* quick = mQuickEffect.Get()) {
                if (GameObject* p = QDUtils::FindGameObjectByNameInAllChildren(quick, "QuickParticle"))
                    if (auto* ps = p->GetComponent<engine::ParticleSystem>()) ps->Stop(true);
                quick->SetActive(false);
            }
            break;
        case E_RunnerColliderEvent::eMagnetFinish:
            if (magnet) magnet->SetMagnetEnable(false);
            StopEffectParticle("MagnetParticle");
            break;
        case E_RunnerColliderEvent::eShieldFinish:
            if (collider) collider->SetShieldEnable(false);
            StopEffectParticle("ShieldParticle");
            break;
        case E_RunnerColliderEvent::eDevilFinish:
            if (collider) collider->SetDevilEnable(false);
            StopEffectParticle("DevilParticle");
            break;
    }
}

void RunnerEntity::OnIntelligentTip(RunnerEntity* runnerEntity, E_ControllerType tipDirection) {
    // Passes the module's tip on unchanged, so listeners can subscribe to the runner and need not
    // know the module.
    onIntelligentTip.Invoke(runnerEntity, tipDirection);
}

void RunnerEntity::SetRunnerColliderTrigger(bool isTrigger) {
    RunnerCollider* collider = mRunnerCollider.Get();
    if (!collider) return;
    // Reaches just a box collider on the model object itself; the colliders placed under the bones
    // keep their setting.
    if (auto* box = collider->GetGameObject()->GetComponent<engine::BoxCollider>()) box->SetTrigger(isTrigger);
}

}  // namespace NORVA
