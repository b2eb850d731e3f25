#pragma once

namespace NORVA {

// Registers the spring-bone, path-motion, IK and follow-camera components by
// name, and installs the spring-bone rebinding of QDUtils::Skin2Skeleton.
void RegisterMotionTypes();

}  // namespace NORVA
