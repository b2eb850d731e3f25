/*
 * Touches the static type of each animation component, so that all four are known by name once
 * RegisterAnimTypes has run.
 */
#include "engine/anim/AnimTypes.h"

#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/anim/SkeletonAnimation.h"

namespace engine {

void RegisterAnimTypes() {
    (void)Animation::StaticType();
    (void)Animator::StaticType();
    (void)ParticleSystem::StaticType();
    (void)SkeletonAnimation::StaticType();
}

}  // namespace engine
