/*
 * Pulls a held body toward the finger with a spring force. OnPress claims one touch, swaps the
 * body's settings and records a local grab point and its distance from the camera. OnDrag then
 * only stores the screen position, and FixedUpdate turns it into a force. A release or RemoveFoucs
 * puts the saved settings back. mCurrentTouchID ties the hold to one finger, while mIsDragging
 * tells whether there is a point to pull.
 */
#include "components/physics/NVDragRigidBody.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/JsonMath.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/math/Ray.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/runtime/Debug.h"
#include "engine/runtime/Time.h"
#include "engine/ui/UICamera.h"
#include "framework/QDUtils.h"

namespace NORVA {

using engine::Vector3;

namespace {
constexpr float kTinyDistance = 1e-6f;
}

ENGINE_IMPLEMENT_TYPE(NVDragRigidBody)

void NVDragRigidBody::Reflect(engine::TypeBuilder<NVDragRigidBody>& b) {
    b.Field("Drag", &NVDragRigidBody::Drag);
    b.Field("AngularDrag", &NVDragRigidBody::AngularDrag);
    b.Field("UseGravity", &NVDragRigidBody::UseGravity);
    b.Field("IsCenter", &NVDragRigidBody::IsCenter);
    b.Field("IsMassCenter", &NVDragRigidBody::IsMassCenter);
    b.Field("Spring", &NVDragRigidBody::Spring);
    b.Field("AngularLimitRadius", &NVDragRigidBody::AngularLimitRadius);
    b.Field("AngularDamping", &NVDragRigidBody::AngularDamping);
    b.Field("OpenAngularLimit", &NVDragRigidBody::OpenAngularLimit);
    b.Field("Tag", &NVDragRigidBody::Tag);
    b.Field("MoveScale", &NVDragRigidBody::MoveScale);
    b.Field("ApproachDistance", &NVDragRigidBody::ApproachDistance);
    b.Field("DragForceMode", &NVDragRigidBody::DragForceMode);
    b.Field("IsOpenAntiShake", &NVDragRigidBody::IsOpenAntiShake);
    b.Method("RemoveFoucs", &NVDragRigidBody::RemoveFoucs);
}

NVDragRigidBody::NVDragRigidBody() {
    // The material is static: the first instance makes it and later ones share it. When Minimum is
    // the mode in force, friction 0 here against 0.6 on the other collider gives 0.
    if (!s_antiShakeMaterial) {
        auto m = std::make_shared<engine::PhysicMaterial>();
        m->SetName("AntiShake");
        m->frictionCombine = engine::PhysicMaterialCombine::Minimum;
        m->bounceCombine = engine::PhysicMaterialCombine::Minimum;
        m->bounciness = 0.0f;
        m->staticFriction = 0.0f;
        m->dynamicFriction = 0.0f;
        s_antiShakeMaterial = std::move(m);
    }
}

Vector3 NVDragRigidBody::TouchScreenPos() const {
    const engine::MouseOrTouch* touch = engine::UICamera::currentTouch;
    const engine::Camera* cam = engine::Camera::Main();
    const float nearClip = cam ? cam->GetNearClipPlane() : 0.0f;
    if (!touch) return Vector3(mCurScreenPos.x, mCurScreenPos.y, nearClip);
    return Vector3(touch->pos.x, touch->pos.y, nearClip);
}

float NVDragRigidBody::GrabDistance(float m0) const {
    return m0 > kTinyDistance ? m0 * mNearPlaneRatio : mGrabDistance;
}

// Has to run before ReadRigidbodyState, which overwrites the same values; otherwise the held
// settings would be saved as the old ones.
void NVDragRigidBody::SaveRigidbodyState() {
    if (engine::Rigidbody* body = GetComponent<engine::Rigidbody>()) {
        mOldDrag = body->GetDrag();
        mOldAngularDrag = body->GetAngularDrag();
        mOldUseGravity = body->GetUseGravity();
        mHasSavedState = true;
    }
    if (IsOpenAntiShake)
        if (auto* col = GetComponent<engine::Collider>()) mOldPhysicMaterial = col->GetSharedMaterial();
}

void NVDragRigidBody::ReadRigidbodyState() {
    if (engine::Rigidbody* body = GetComponent<engine::Rigidbody>()) {
        body->SetDrag(Drag);
        body->SetAngularDrag(AngularDrag);
        body->SetUseGravity(UseGravity);
    }
    if (IsOpenAntiShake)
        if (auto* col = GetComponent<engine::Collider>()) col->SetSharedMaterial(s_antiShakeMaterial);
}

void NVDragRigidBody::RestoreRigidbodyState() {
    // Only what a press saved goes back: without a hold there is nothing to restore.
    if (!mHasSavedState) return;
    // Cleared so that a release coming after RemoveFoucs doesn't write the old values a second
    // time.
    mHasSavedState = false;
    if (engine::Rigidbody* body = GetComponent<engine::Rigidbody>()) {
        body->SetDrag(mOldDrag);
        body->SetAngularDrag(mOldAngularDrag);
        body->SetUseGravity(mOldUseGravity);
    }
    if (IsOpenAntiShake)
        if (auto* col = GetComponent<engine::Collider>()) col->SetSharedMaterial(mOldPhysicMaterial);
    mOldPhysicMaterial.Reset();
}

void NVDragRigidBody::OnPress(bool isPressed) {
    const int current = engine::UICamera::currentTouchID;
    if (mCurrentTouchID != kNoTouch && mCurrentTouchID != current) return;  // another finger
    mCurrentTouchID = current;
    const engine::Ref<NVDragRigidBody> self(this);
    if (isPressed) {
        SaveRigidbodyState();
        ReadRigidbodyState();
        mIsDragging = true;
        mCurScreenPos = TouchScreenPos();
        engine::Camera* cam = engine::Camera::Main();
        if (!cam && !mWarnedNoCamera) engine::Debug::LogError("NVDragRigidBody on '" + GetName() + "': no main camera");
        mWarnedNoCamera = mWarnedNoCamera || !cam;
        engine::RaycastHit hit;
        if (cam && QDUtils::IsScreenPointHitGameObject(mCurScreenPos, GetGameObject(), cam, hit, false)) {
            Vector3 grab = hit.point;
            // With IsCenter off the grab stays where the ray hit. IsMassCenter counts only
            // together with IsCenter and needs a rigidbody.
            if (IsCenter) {
                engine::Rigidbody* body = GetComponent<engine::Rigidbody>();
                grab = IsMassCenter && body ? body->GetWorldCenterOfMass() : GetTransform()->GetPosition();
            }
            mTargetPointWorld = grab;
            const engine::Ray ray = cam->ScreenPointToRay(mCurScreenPos);
            const Vector3 c = cam->GetTransform()->GetPosition();
            // Shortens the holding distance: a grab 5 units away with ApproachDistance 1 gives m1
            // = 4.
            const Vector3 approach = grab + (c - grab).Normalized() * ApproachDistance;
            const float m1 = (c - approach).Magnitude();
            const float m0 = (c - ray.Origin()).Magnitude();
            // A near plane at the camera gives m0 = 0: the grab distance is kept instead of a ratio.
            mNearPlaneRatio = m0 > kTinyDistance ? m1 / m0 : 1.0f;
            mGrabDistance = m1;
            // Kept in local space so that the pulled point moves and turns with the body;
            // FixedUpdate converts it back at each step.
            mForceAnchorLocal = GetTransform()->InverseTransformPoint(grab);
            // The reference for later movement: FixedUpdate scales the offset from this point,
            // which is zero until the finger or the camera moves.
            mTouchPointWorld = c + ray.Direction() * GrabDistance(m0);
        } else {
            // Nothing of this object under the finger: no grab point, so no pull.
            mIsDragging = false;
        }
        // Raised after a miss too, with IsDragging false. The swapped settings stay in place until
        // the hold ends.
        OnTouchBegin(this);
        return;
    }
    RestoreRigidbodyState();
    mCurrentTouchID = kNoTouch;
    mIsDragging = false;
    if (self) OnTouchEnd(this);
}

void NVDragRigidBody::OnDrag(engine::Vector2 /*delta*/) {
    // Only the holding touch moves the target.
    if (mCurrentTouchID == kNoTouch || engine::UICamera::currentTouchID != mCurrentTouchID) return;
    mCurScreenPos = TouchScreenPos();
    OnMoving(this);
}

void NVDragRigidBody::FixedUpdate() {
    if (!mIsDragging) return;
    engine::Camera* cam = engine::Camera::Main();
    engine::Rigidbody* body = GetComponent<engine::Rigidbody>();
    if (!cam || !body) return;
    const engine::Ray ray = cam->ScreenPointToRay(mCurScreenPos);
    const Vector3 c = cam->GetTransform()->GetPosition();
    const float m0 = (ray.Origin() - c).Magnitude();
    const Vector3 target = c + ray.Direction() * GrabDistance(m0);
    const Vector3 d = target - mTouchPointWorld;
    // MoveScale works on world axes: an offset of 2 along x with a scale of 0.5 moves the target
    // by 1, and a scale of 0 locks that axis.
    mTargetPointWorld = mTouchPointWorld + Vector3(d.x * MoveScale.x, d.y * MoveScale.y, d.z * MoveScale.z);
    const Vector3 anchor = GetTransform()->TransformPoint(mForceAnchorLocal);
    const Vector3 f = mTargetPointWorld - anchor;
    // Multiplying by the mass makes the pull independent of it in Impulse and Force modes. With
    // Impulse and Spring 1, an f of 0.2 on mass 3 gives an impulse of 0.6, a speed change of 0.2.
    body->AddForceAtPosition(f * Spring * body->GetMass(), anchor, DragForceMode);
    if (OpenAngularLimit && f.Magnitude() < AngularLimitRadius) {
        // Damping 15 and a step of 0.02 s take off 0.3, so 0.7 of the spin stays. The clamp lets
        // strong damping stop the spin but not reverse it.
        const float keep = 1.0f - engine::Mathf::Clamp(AngularDamping * engine::Time::FixedDeltaTime(), 0.0f, 1.0f);
        body->SetAngularVelocity(body->GetAngularVelocity() * keep);
    }
    OnDragging(this);
}

void NVDragRigidBody::RemoveFoucs() {
    // Comes first because it needs the held id, which is cleared below.
    engine::UICamera::DropTouchFocus(mCurrentTouchID != kNoTouch, mCurrentTouchID);
    RestoreRigidbodyState();
    mCurrentTouchID = kNoTouch;
    mIsDragging = false;
}

}  // namespace NORVA
