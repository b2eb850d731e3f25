#pragma once
#include <climits>
#include <memory>

#include "engine/core/Event.h"
#include "engine/core/Script.h"
#include "engine/math/Vector3.h"
#include "engine/physics/PhysicMaterial.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/AssetRef.h"
#include "engine/ui/IUIEventHandler.h"

namespace NORVA {

class NVDragRigidBody;
using EventDragRigidBody = engine::Event<void(NVDragRigidBody*)>;

// Lets a finger pull a physics object: at every physics step the point where
// the finger grabbed the object is pulled toward the point under the finger
// by a spring force, so the object swings and tumbles as it follows. While it
// is held, the body's drag, angular drag and gravity (and optionally its
// collider's material) are replaced by this component's settings.
class NVDragRigidBody : public engine::Script, public engine::IUIEventHandler {
    ENGINE_TYPE(NVDragRigidBody, engine::Script)
public:
    static constexpr int kNoTouch = INT_MIN;

    NVDragRigidBody();

    float Drag = 10.0f;
    float AngularDrag = 3.0f;
    bool UseGravity = false;
    bool IsCenter = true;
    bool IsMassCenter = true;
    float Spring = 1.0f;
    float AngularLimitRadius = 0.1f;
    float AngularDamping = 15.0f;
    bool OpenAngularLimit = false;
    int Tag = 0;
    engine::Vector3 MoveScale{1.0f, 1.0f, 1.0f};
    float ApproachDistance = 0.0f;
    engine::ForceMode DragForceMode = engine::ForceMode::Impulse;
    bool IsOpenAntiShake = false;

    EventDragRigidBody OnTouchBegin;
    EventDragRigidBody OnTouchEnd;
    EventDragRigidBody OnMoving;
    EventDragRigidBody OnDragging;

    // Ends the hold from code; raises no event.
    void RemoveFoucs();

    int CurrentTouchID() const { return mCurrentTouchID; }
    bool IsDragging() const { return mIsDragging; }
    engine::Vector3 TargetPointWorld() const { return mTargetPointWorld; }
    static engine::PhysicMaterial* AntiShakeMaterial() { return s_antiShakeMaterial.get(); }

    void OnPress(bool isPressed) override;
    void OnDrag(engine::Vector2 delta) override;

protected:
    void FixedUpdate() override;

    void SaveRigidbodyState();
    void ReadRigidbodyState();
    void RestoreRigidbodyState();

private:
    engine::Vector3 TouchScreenPos() const;
    // The distance from the camera of the point under the finger for a ray
    // whose origin lies m0 from the camera.
    float GrabDistance(float m0) const;

    float mOldDrag = 0.0f;
    bool mOldUseGravity = false;
    float mOldAngularDrag = 0.0f;
    engine::AssetRef<engine::PhysicMaterial> mOldPhysicMaterial;
    bool mHasSavedState = false;
    int mCurrentTouchID = kNoTouch;
    bool mIsDragging = false;
    engine::Vector3 mForceAnchorLocal;
    engine::Vector3 mTargetPointWorld;
    engine::Vector3 mCurScreenPos;
    engine::Vector3 mTouchPointWorld;
    float mNearPlaneRatio = 1.0f;
    bool mWarnedNoCamera = false;
    float mGrabDistance = 0.0f;  // used instead of the ratio when the near plane is at the camera

    static inline std::shared_ptr<engine::PhysicMaterial> s_antiShakeMaterial;
};

}  // namespace NORVA
