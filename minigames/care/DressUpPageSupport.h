#pragma once

#include "components/drag/DragObject.h"
#include "engine/core/GameObject.h"

namespace NORVA {

// The touch set-up of a dress-up model that turns under horizontal drags: a
// trigger box around the standing model (1 x 2.3 x 1, centred 1.2 up) and a
// drag component that reports touches without moving the model or showing a
// touch effect. The caller binds its own handlers to the returned component.
DragObject* AddTurnByDragTouch(engine::GameObject* go);

}  // namespace NORVA
