#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Vector3.h"
#include "engine/tween/TweenTypes.h"

namespace NORVA {

// The way-points of a path tween, set in the scene data.
class WaypointPath : public engine::Component {
    ENGINE_TYPE(WaypointPath, engine::Component)
public:
    std::vector<engine::Vector3> Waypoints;
    engine::PathType Type = engine::PathType::CatmullRom;
    bool Local = false;  // way-points relative to the parent
};

}  // namespace NORVA
