#pragma once
#include <functional>

#include "engine/math/Vector3.h"

namespace engine {

using TweenCallback = std::function<void()>;

// How a tween with several loops plays each loop after the first.
enum class LoopType {
    Restart,      // from the start again
    Yoyo,         // forwards, then backwards, ...
    Incremental,  // each loop continues from where the previous one ended (value tweens)
};

// Rotation by Euler angles.
enum class RotateMode {
    Shortest,   // the shortest way between start and end rotation
    FullAngle,  // the Euler values themselves are interpolated: 0 -> 360 about z spins once
};

enum class PathType {
    Linear,      // straight segments between the way-points
    CatmullRom,  // a smooth curve through the way-points
};

struct PathOptions {
    PathType type = PathType::Linear;
    // Move at constant speed along the whole path; otherwise each segment
    // takes the same share of the duration.
    bool constantSpeed = true;
    // Way-points are local positions (relative to the parent); world otherwise.
    bool local = false;
    // Turn the object to look at a point a little ahead along the path.
    bool orient = false;
    float lookAhead = 0.01f;  // as a fraction of the path
    Vector3 up = Vector3::Up();
};

}  // namespace engine
