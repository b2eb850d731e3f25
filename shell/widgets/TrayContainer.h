#pragma once
#include <functional>
#include <vector>

#include "components/drag/DragObject.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Script.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "shell/widgets/KeepSideWidget.h"

namespace NORVA {

// A slide-in tool tray kept at the bottom-right corner. Each tool under its
// "ControlRoot" becomes a drag object whose touch events the tray relays;
// the tools are touchable only while the tray is fully in. A pointing
// finger under "BgRoot" can loop a hint towards a target in the scene.
class TrayContainer : public engine::Script {
    ENGINE_TYPE(TrayContainer, engine::Script)
public:
    static inline const std::string kControlRootName = "ControlRoot";
    static inline const std::string kBgRootName = "BgRoot";
    static inline const std::string kFingerName = "finger";
    static constexpr float kSlideTime = 0.5f;
    static constexpr float kFingerMoveTime = 2.5f;
    static constexpr float kFingerPause = 0.3f;

    TrayContainer() = default;

    engine::Ref<engine::GameObject> mControlRoot;
    engine::Ref<engine::GameObject> mBgRoot;
    bool mIsFinish = false;
    engine::Ref<engine::GameObject> mTargetFingerPosObj;
    engine::Ref<KeepSideWidget> mSideWidget;
    std::vector<engine::Ref<engine::GameObject>> mControlItems;
    engine::Ref<engine::GameObject> mFingerTip;
    engine::Vector3 mFingerOriginPos;

    DragObject::EventTouchBegin OnTouchBegin;
    DragObject::EventTouchEnd OnTouchEnd;
    DragObject::EventMoving OnMoving;
    DragObject::EventGoBack OnGoBack;

    void SetColliderEnable(bool isEnable);
    void MoveIn(std::function<void()> callback = nullptr, float delay = 0.0f);
    void MoveOut(std::function<void()> callback = nullptr, float delay = 0.0f);
    void SetFingerTipEnable(bool isEnable, float intervaltime);

protected:
    void Awake() override;
    bool OnTrayContainerTouchBegin(DragObject* sender);
    bool OnTrayContainerTouchEnd(DragObject* sender);
    bool OnTrayContainerMoving(DragObject* sender, engine::Vector2 delta);
    bool OnTrayContainerGoback(DragObject* sender);

private:
    // The hint's target: the target object's point on screen, seen by the UI camera.
    engine::Vector3 FingerTargetPosition() const;
};

}  // namespace NORVA
