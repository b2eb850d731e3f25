#pragma once

// Enumerations shared by the race scene, its runners and its track.

namespace NORVA {

// Direction of a player command (swipe or key) and of a tutorial prompt.
enum class E_ControllerType {
    eNone = 0,
    eRight = 1,
    eLeft = 2,
    eUp = 3,
};

// What a runner ran into, or which power-up ended.
enum class E_RunnerColliderEvent {
    eCoin = 0,
    ePower = 1,
    eSurfaceObstacle = 2,
    eJumpObstacle = 3,
    eHighObstacle = 4,
    eQuickProp = 5,
    eMagnetProp = 6,
    eShieldProp = 7,
    eDevilProp = 8,
    eQuickFinish = 9,
    eMagnetFinish = 10,
    eShieldFinish = 11,
    eDevilFinish = 12,
};

// Values of the runner animator's integer "State".
enum class E_RunnerAnimation {
    eIdle = 0,
    eRun = 1,
    eJump = 2,
};

// Scenery family of a track segment; selects the obstacle variants' folder.
enum class E_TrackSegmentCategory {
    eGrassland = 0,
    eSnowfield = 1,
};

}  // namespace NORVA
