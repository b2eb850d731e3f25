#pragma once
#include "engine/core/Ref.h"
#include "engine/core/Script.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"

namespace NORVA {

// Glides its object in 3 seconds to `nearlyDistance` from a focus, on the
// line from the focus to where it stands, turning to face the focus.
class MoveCameraToFocus : public engine::Script {
    ENGINE_TYPE(MoveCameraToFocus, engine::Script)
public:
    static constexpr float kGlideSeconds = 3.0f;

    engine::Ref<engine::Transform> target;
    float nearlyDistance = 5.0f;
    bool isRun = false;
    engine::Vector3 SavedPos;

    void MoveToFocus() { MoveToFocus(target.Get()); }
    void MoveToFocus(engine::Transform* focus);

protected:
    void Awake() override;
    void Update() override;
};

}  // namespace NORVA
