#pragma once
#include "engine/math/Vector2.h"
#include "framework/CallbackTypes.h"

namespace NORVA {

// Classifies raw touches into single-touch begin, moving and end and
// two-finger begin, moving and end. Not a component: the owner calls
// Update() once per frame. A touch that begins on a UI collider (hit by the
// UI camera's ray) mutes it until every touch has ended. Mouse input is not read.
class GestureProcessor {
public:
    GestureProcessor() = default;

    // True: a touch that begins on the UI mutes the processor.
    bool UIObstacle = true;

    // Single touch: the touch position in screen pixels.
    ED_1Param<engine::Vector2> onSingleTouchBegin;
    ED_1Param<engine::Vector2> onSingleMoving;
    ED_1Param<engine::Vector2> onSingleTouchEnd;
    // Two fingers: the midpoint in screen pixels and the finger distance in
    // viewport units of the main camera. The end carries the remaining
    // finger's position and 0.
    ED_2Param<engine::Vector2, float> onDoubleTouchBegin;
    ED_2Param<engine::Vector2, float> onDoubleTouchEnd;
    ED_2Param<engine::Vector2, float> onDoubleMoving;

    void Update();

    bool IsObstacleTouched() const { return mIsObstacleTouched; }

private:
    bool mIsObstacleTouched = false;
};

}  // namespace NORVA
