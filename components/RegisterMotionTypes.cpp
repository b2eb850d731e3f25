/*
 * Calls StaticType on the path, spring, joint-limit, IK and camera types in one pass, then gives
 * QDUtils the function that rebinds spring skeletons.
 */
#include "components/RegisterMotionTypes.h"

#include "components/IKAnim.h"
#include "components/IKCCD.h"
#include "components/IKLookAt.h"
#include "components/JointRotationLimit.h"
#include "components/MoveCameraToFocus.h"
#include "components/NVPathMove.h"
#include "components/SmoothCamera.h"
#include "components/SplineMotion.h"
#include "components/SpringSkeleton.h"
#include "components/WaypointPath.h"
#include "engine/anim/SplinePath.h"
#include "framework/QDUtils.h"

namespace NORVA {

void RegisterMotionTypes() {
    engine::SplinePath::StaticType();
    SpringSkeleton::StaticType();
    SplineMotion::StaticType();
    WaypointPath::StaticType();
    NVPathMove::StaticType();
    JointRotationLimit::StaticType();
    JointAngleLimit::StaticType();
    JointHingeLimit::StaticType();
    NVIK::IKProcessor::StaticType();
    NVIK::IKCCD::StaticType();
    NVIK::IKAnim::StaticType();
    NVIK::IKLookAt::StaticType();
    SmoothCamera::StaticType();
    MoveCameraToFocus::StaticType();
    // Handed over as a function address, so QDUtils can reach the spring code through a pointer;
    // it has to be set before any skinning call that relies on rebinding.
    QDUtils::SetSpringRebinder(&SpringSkeleton::RebindToTargets);
}

}  // namespace NORVA
