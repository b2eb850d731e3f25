/*
 * Drives a set of spring bones by handing each of them the same per-frame forces and the shared
 * collider list. On waking, the skeleton records the pose as the rest pose, so the bones must
 * already be in place by then. LateUpdate then blends constant and noise-driven gravity into one
 * vector and steps the bones in list order. Rebinding swaps the transforms underneath while the
 * simulation settings and recorded rest values stay.
 */
#include "components/spring/SpringSkeleton.h"

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/JsonMath.h"
#include "engine/math/Mathf.h"
#include "engine/runtime/Time.h"
#include "framework/QDUtils.h"

namespace NORVA {

ENGINE_IMPLEMENT_TYPE(SpringSkeleton)

void SpringSkeleton::Reflect(engine::TypeBuilder<SpringSkeleton>& b) {
    b.Field("Gravity", &SpringSkeleton::Gravity);
    b.Field("RandomGravity", &SpringSkeleton::RandomGravity);
    b.Field("RandomGravitySpeed", &SpringSkeleton::RandomGravitySpeed);
    b.Field("StiffnessScale", &SpringSkeleton::StiffnessScale);
    b.Field("DynamicRatio", &SpringSkeleton::DynamicRatio);
    b.Field("DragScale", &SpringSkeleton::DragScale);
    b.Field("mSpringColliders", &SpringSkeleton::mSpringColliders);
    b.Field("mSpringBones", &SpringSkeleton::mSpringBones);
}

// ResetPosture enables the bones again, so a bone meant to stay off has to be disabled after it.
void SpringSkeleton::SetEnable(bool isEnable) {
    for (SpringBone& bone : mSpringBones) bone.IsEnable = isEnable;
}

void SpringSkeleton::SetScale(float scale) {
    for (SpringBone& bone : mSpringBones) bone.Radius *= scale;
    for (SpringCollider& c : mSpringColliders) c.Radius *= scale;
}

void SpringSkeleton::ResetPosture() {
    for (SpringBone& bone : mSpringBones) bone.ResetPosture();
}

void SpringSkeleton::LateUpdate() {
    if (mSpringBones.empty()) return;
    const float n = engine::Mathf::PerlinNoise(engine::Time::GetTime() * RandomGravitySpeed, 0.0f);
    // Subtracting 0.5 lets the random part pull both ways: noise of 0.75 adds a quarter of
    // RandomGravity, noise of 0.25 subtracts a quarter.
    const engine::Vector3 g = Gravity + RandomGravity * (n - 0.5f);
    for (SpringBone& bone : mSpringBones)
        bone.UpdateSpring(DynamicRatio, g, DragScale, StiffnessScale, mSpringColliders);
}

namespace {
// With duplicate names the earliest entry in the list wins; null entries are skipped.
engine::Transform* FirstNamed(const std::vector<engine::Transform*>& targets, const engine::Transform* like) {
    if (!like) return nullptr;
    for (engine::Transform* t : targets)
        if (t && t->GetName() == like->GetName()) return t;
    return nullptr;
}
}  // namespace

void SpringSkeleton::RebindToTargets(engine::GameObject* rendererObject,
                                     const std::vector<engine::Transform*>& targetBones) {
    if (!rendererObject) return;
    auto* s = rendererObject->GetComponent<SpringSkeleton>();
    if (!s) return;
    // A bone or collider without a same-named target keeps its transform.
    for (SpringCollider& c : s->mSpringColliders)
        if (engine::Transform* t = FirstNamed(targetBones, c.transform.Get()))
            c.transform = engine::Ref<engine::Transform>(t);
    for (SpringBone& b : s->mSpringBones)
        if (engine::Transform* t = FirstNamed(targetBones, b.transform.Get())) {
            b.transform = engine::Ref<engine::Transform>(t);
            // The tip marker is cleared because it was set for the previous transform. Stepping
            // doesn't read it, and the recorded direction and length are kept.
            b.FixTransform = engine::Ref<engine::Transform>();
        }
}

// Registers the function through a pointer, so QDUtils can call it without depending on this
// class.
ENGINE_ON_LINK(SpringSkeleton) { QDUtils::SetSpringRebinder(&SpringSkeleton::RebindToTargets); }

}  // namespace NORVA
