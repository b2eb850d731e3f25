#include "engine/anim/AnimTypes.h"

#include "engine/anim/Animation.h"
#include "engine/anim/SkeletonAnimation.h"

namespace engine {

void RegisterAnimTypes() {
    (void)Animation::StaticType();
    (void)SkeletonAnimation::StaticType();
}

}  // namespace engine
