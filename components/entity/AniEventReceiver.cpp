/*
 * Maps animation event calls, each with at most one argument, to work on two referenced objects:
 * BehaviourTarget for clips and particles, FollowTarget for an object that changes parents. The
 * two follower calls form a pair: the change records the original parent, and the restore depends
 * on that record and clears it. The three events are static, so a listener hears every receiver in
 * the process, and a player reset handler empties them.
 */
#include "components/entity/AniEventReceiver.h"

#include <cmath>

#include "components/effects/QDAutoDestroy.h"
#include "engine/anim/Animation.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/runtime/Debug.h"
#include "engine/scene/JsonRef.h"
#include "framework/Common.h"
#include "framework/QDUtils.h"
#include "engine/runtime/Player.h"

namespace NORVA {

ENGINE_IMPLEMENT_TYPE(AniEventReceiver)

ED_Void AniEventReceiver::OnFinish;
ED_Void_S AniEventReceiver::OnAction;
ED_Void_Go AniEventReceiver::OnEffectStop;

void AniEventReceiver::Reflect(engine::TypeBuilder<AniEventReceiver>& b) {
    b.Field("BehaviourTarget", &AniEventReceiver::BehaviourTarget);
    b.Field("FollowTarget", &AniEventReceiver::FollowTarget);
    b.Method("AER_PlayAnimation", &AniEventReceiver::AER_PlayAnimation);
    b.Method("AER_StopAnimation", &AniEventReceiver::AER_StopAnimation);
    b.Method("AER_PlayEffect", &AniEventReceiver::AER_PlayEffect);
    b.Method("AER_StopEffect", &AniEventReceiver::AER_StopEffect);
    b.Method("AER_ChangeFollowTargetParent", &AniEventReceiver::AER_ChangeFollowTargetParent);
    b.Method("AER_RestoreFollowTargetParent", &AniEventReceiver::AER_RestoreFollowTargetParent);
    b.Method("AER_PlaySound", &AniEventReceiver::AER_PlaySound);
    b.Method("AER_StopSound", &AniEventReceiver::AER_StopSound);
    b.Method("AER_Finish", &AniEventReceiver::AER_Finish);
    b.Method("AER_Action", &AniEventReceiver::AER_Action);
}

// Replaces each event with an empty one, so listeners registered before a reset are not called
// afterwards.
void AniEventReceiver::ClearListeners() {
    OnFinish = ED_Void();
    OnAction = ED_Void_S();
    OnEffectStop = ED_Void_Go();
}

void AniEventReceiver::Awake() {
    // A target assigned before waking is kept.
    if (!BehaviourTarget) BehaviourTarget = GetGameObject();
}

// Does nothing without a target or an Animation on it. The clip is set to loop, so it goes on
// until another call stops or replaces it.
void AniEventReceiver::AER_PlayAnimation(const std::string& animationName) {
    engine::GameObject* target = BehaviourTarget.Get();
    engine::Animation* anim = target ? target->GetComponent<engine::Animation>() : nullptr;
    if (!anim) return;
    anim->CrossFade(animationName, 0.1f);
    anim->SetWrapMode(engine::WrapMode::Loop);
}

void AniEventReceiver::AER_StopAnimation() {
    engine::GameObject* target = BehaviourTarget.Get();
    if (engine::Animation* anim = target ? target->GetComponent<engine::Animation>() : nullptr) anim->Stop();
}

void AniEventReceiver::AER_PlayEffect(const std::string& name) {
    engine::GameObject* target = BehaviourTarget.Get();
    if (!target) return;
    engine::GameObject* effect = QDUtils::InstantiatePrefab("Particles/AnimationEffects/" + name, target, true);
    if (!effect) {
        engine::Debug::LogError("动画特效目录 Particles/AnimationEffects/ 下缺少粒子特效 [" + name +
                                "]，请联系负责动画特效的美术同学添加");
        return;
    }
    // Covers every particle system under the target, not just the new effect's, and gives back the
    // full alpha that AER_StopEffect takes away.
    for (engine::ParticleSystem* ps : target->GetComponentsInChildren<engine::ParticleSystem>()) {
        ps->SetStartColor(engine::Color(1.0f, 1.0f, 1.0f, 1.0f));
        ps->Play(true);
    }
}

void AniEventReceiver::AER_StopEffect() {
    engine::GameObject* target = BehaviourTarget.Get();
    if (!target) return;
    for (engine::ParticleSystem* ps : target->GetComponentsInChildren<engine::ParticleSystem>()) {
        ps->SetStartColor(engine::Color(1.0f, 1.0f, 1.0f, 0.0f));
        // Delay is set before the added component's timer reads it, so each particle object goes
        // about 0.01 + 5 = 5.01 seconds from its start, while the start colour turns transparent
        // at once.
        ps->GetGameObject()->AddComponent<QDAutoDestroy>()->Delay = 5.0f;
    }
    // Raised even when no particle system was found, but not when the target is missing.
    OnEffectStop.Invoke(target);
}

// Moves the follower under the named bone only if both exist; otherwise nothing changes and each
// missing one is logged. The follower's default animation state is disabled for the time on the
// bone, and AER_RestoreFollowTargetParent enables it again.
void AniEventReceiver::AER_ChangeFollowTargetParent(const std::string& parentName) {
    engine::GameObject* target = BehaviourTarget.Get();
    engine::GameObject* bone = target ? QDUtils::FindGameObjectByNameInAllChildren(target, parentName) : nullptr;
    engine::GameObject* follower = FollowTarget.Get();
    if (bone && follower) {
        if (auto* anim = follower->GetComponent<engine::Animation>())
            if (engine::AnimationState* s = anim->GetDefaultState()) s->SetEnabled(false);
        // Only the parent from before the first move is kept: a second move
        // before the restore must not make the previous bone the way back.
        if (!FollowTargetOriginParent) FollowTargetOriginParent = follower->GetTransform()->GetParent();
        follower->GetTransform()->SetParent(bone->GetTransform(), true);
        return;
    }
    if (!bone) engine::Debug::LogError("BehaviourTarget 下没有找到 " + parentName + "结点");
    if (!follower) engine::Debug::LogError("FollowTarget 为空");
}

// The fraction holds frames as hundredths, so it is scaled by 100/60 while the whole seconds stay
// as they are: 1.45 gives 0.45 * 1.6666666 + 1, about 1.75 seconds.
float AniEventReceiver::EventTimeToSeconds(float timeInfo) {
    const float s = std::floor(timeInfo);
    return (timeInfo - s) * 1.6666666f + s;
}

void AniEventReceiver::AER_RestoreFollowTargetParent(float timeInfo) {
    engine::GameObject* follower = FollowTarget.Get();
    engine::Transform* origin = FollowTargetOriginParent.Get();
    // The origin is empty unless a change of parent came first, so a restore on its own, or a
    // second one in a row, only logs.
    if (!follower || !origin) {
        engine::Debug::LogError("FollowTarget 或者 FollowTargetOriginParent 为空");
        return;
    }
    follower->GetTransform()->SetParent(origin, true);
    // Emptied so that the next change records the follower's parent afresh, since it writes only
    // into an empty reference.
    FollowTargetOriginParent = engine::Ref<engine::Transform>();
    if (auto* anim = follower->GetComponent<engine::Animation>())
        if (engine::AnimationState* s = anim->GetDefaultState()) {
            // The time is set before the state is enabled, so the follower's clip resumes at the
            // moment the event names and not where it was halted.
            s->SetTime(EventTimeToSeconds(timeInfo));
            s->SetEnabled(true);
        }
}

void AniEventReceiver::AER_PlaySound(const std::string& soundKey) { Common::PlaySoundEffect(soundKey); }
void AniEventReceiver::AER_StopSound(const std::string& soundKey) { Common::StopSoundEffect(soundKey); }
void AniEventReceiver::AER_Finish() { OnFinish.Invoke(); }
void AniEventReceiver::AER_Action(const std::string& param) { OnAction.Invoke(param); }

// Gives an empty list when no object has that name.
std::vector<AniEventReceiver*> AniEventReceiver::Query(const std::string& rootName) {
    engine::GameObject* root = engine::GameObject::Find(rootName);
    if (!root) return {};
    return root->GetComponentsInChildren<AniEventReceiver>();
}

void AniEventReceiver::Replay(const std::string& rootName) {
    engine::GameObject* root = engine::GameObject::Find(rootName);
    if (!root) return;
    for (engine::Animation* anim : root->GetComponentsInChildren<engine::Animation>()) {
        // Stopping first makes a clip that is still running start over instead of carrying on.
        anim->Stop();
        anim->Play();
    }
}

// The events outlive each receiver, so their cleanup is tied to the player and not to an instance.
ENGINE_ON_LINK(AniEventReceiver) {
    engine::Player::AddResetHandler([] { AniEventReceiver::ClearListeners(); });
}

}  // namespace NORVA
