#pragma once
#include "components/motion/WaypointPath.h"
#include "engine/core/Ref.h"
#include "engine/core/Script.h"
#include "engine/tween/Ease.h"

namespace NORVA {

// Sends its object along the way-point path on the same object, once or in
// a loop, turned along the path.
class NVPathMove : public engine::Script {
    ENGINE_TYPE(NVPathMove, engine::Script)
public:
    bool IsLoop = false;
    float Duration = 1.0f;
    engine::Ease Ease = engine::Ease::Linear;

    bool IsMoving() const { return mMoving; }

protected:
    void Start() override;
    void Update() override;

private:
    void StartPass();

    engine::Ref<WaypointPath> mPath;
    bool mMoving = false;
};

}  // namespace NORVA
