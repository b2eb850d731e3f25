#pragma once
#include "components/drag/DragObject.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Script.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "minigames/race/RaceTypes.h"

namespace NORVA {

using ControllerEvent = engine::Event<void(E_ControllerType type)>;

// Turns swipes on a full-screen control layer into race commands. A touch
// counts only while it moves within 0.5 s of its press; up needs more than
// 1.5 x controlValidDistance pixels, right and left more than
// controlValidDistance, tested in that order. The first direction found ends
// the touch for the layer, so one touch gives at most one command. In the
// tutorial only the asked direction counts.
class RaceController : public engine::Script {
    ENGINE_TYPE(RaceController, engine::Script)
public:
    static constexpr const char* kControlLayerTemplate = "Entities/Common/Prefab/ControlLayer";
    static constexpr const char* kControlLayerName = "ControlLayer";
    static constexpr float kSwipeTimeLimit = 0.5f;
    static constexpr float kJumpFactor = 1.5f;

    RaceController() = default;

    float controlValidDistance = 30.0f;
    ControllerEvent onControllerEvent;

    // Builds the control layer "ControlLayer" under "UI Root" (replacing the
    // one held before, object and all) and stores the tutorial flag.
    void Init(bool isNewbieTutorial);
    // Switches the layer's collider; while off no touch reaches the layer and
    // moves of a touch already held are ignored.
    void SetControllerEnable(bool isEnable);
    bool IsControllerEnable() const { return mIsControllerEnable; }
    void SetNewbieTutorialDirection(E_ControllerType direction) { mNewbieTutorialDirection = direction; }
    E_ControllerType GetNewbieTutorialDirection() const { return mNewbieTutorialDirection; }
    bool isNewbieTutorial() const { return mIsNewbieTutorial; }
    void SetNewbieTutorial(bool tutorial) { mIsNewbieTutorial = tutorial; }

    bool OnControlLayerTouchBegin(DragObject* sender);
    bool OnControlLayerMoving(DragObject* sender, engine::Vector2 delta);
    bool OnControlLayerTouchEnd(DragObject* sender);

    // The direction tests on an offset in pixels (y up); all strict.
    bool SolverJump(float offset_x, float offset_y) const;
    bool SolverRight(float offset_x, float offset_y) const;
    bool SolverLeft(float offset_x, float offset_y) const;
    // The direction an offset yields now (eNone: none yet).
    E_ControllerType Recognise(float offset_x, float offset_y) const;

    DragObject* GetControlLayer() const { return mControlLayer.Get(); }

protected:
    void OnDestroy() override;

private:
    engine::Ref<DragObject> mControlLayer;
    engine::Vector3 mTouchBeginPos;
    float mTouchBeginTime = 0.0f;
    bool mTouchHeld = false;  // a touch began and has given no command yet
    E_ControllerType mNewbieTutorialDirection = E_ControllerType::eNone;
    bool mIsNewbieTutorial = false;
    bool mIsControllerEnable = false;
};

}  // namespace NORVA
