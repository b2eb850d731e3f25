/*
 * Keeps a camera behind a moving target by easing three values apart from one another: the
 * distance, the camera's height and the heading it trails. LateUpdate rebuilds the position from
 * these and then turns the camera part of the way toward the target. Init jumps straight to the
 * end state and seeds the stored heading and distance that LateUpdate goes on from. With no target
 * both leave the camera alone.
 */
#include "components/camera/SmoothCamera.h"

#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/runtime/Time.h"
#include "engine/scene/JsonRef.h"

namespace NORVA {

using engine::Mathf;
using engine::Quaternion;
using engine::Vector3;

ENGINE_IMPLEMENT_TYPE(SmoothCamera)

void SmoothCamera::Reflect(engine::TypeBuilder<SmoothCamera>& b) {
    b.Field("target", &SmoothCamera::target);
    b.Field("height", &SmoothCamera::height);
    b.Field("distance", &SmoothCamera::distance);
    b.Field("rise", &SmoothCamera::rise);
    b.Field("heightAdvance", &SmoothCamera::heightAdvance);
    b.Field("angleAdvance", &SmoothCamera::angleAdvance);
    b.Field("distanceAdvance", &SmoothCamera::distanceAdvance);
    b.Field("lookAtQuaternionAdvance", &SmoothCamera::lookAtQuaternionAdvance);
    b.Method("Init", &SmoothCamera::Init);
}

namespace {
// Uses the yaw alone, so a target that pitches or rolls does not lift or sink the camera.
Vector3 HeadingDirection(float headingDeg) { return Quaternion::Euler(0.0f, headingDeg, 0.0f) * Vector3::Forward(); }
}  // namespace

void SmoothCamera::Init() {
    engine::GameObject* go = target.Get();
    if (!go) return;
    engine::Transform* t = go->GetTransform();
    engine::Transform* cam = GetTransform();
    const float heading = t->GetEulerAngles().y;
    Vector3 pos = t->GetPosition() + Vector3::Up() * height - HeadingDirection(heading) * distance;
    cam->SetPosition(pos);
    cam->SetRotation(Quaternion::LookRotation(t->GetPosition() - pos + Vector3::Up() * rise, Vector3::Up()));
    // LateUpdate eases from these two values; left at their initial 0, the camera would start on
    // top of the target and swing round from heading 0.
    mLastRotateY = heading;
    mLastDistance = distance;
}

void SmoothCamera::LateUpdate() {
    engine::GameObject* go = target.Get();
    if (!go) return;
    engine::Transform* t = go->GetTransform();
    engine::Transform* cam = GetTransform();
    const float dt = engine::Time::DeltaTime();
    const Vector3 tp = t->GetPosition();
    // Closes a share of the gap per frame: with a rate of 3 and a frame of 0.02 s the share is
    // 0.06, so going from 10 to 12 gives 10.12.
    mLastDistance = Mathf::Lerp(mLastDistance, distance, dt * distanceAdvance);
    const float y = Mathf::Lerp(cam->GetPosition().y, tp.y + height, heightAdvance * dt);
    // Eased as an angle, so that going from 350 to 10 degrees turns 20 forward and not 340 back.
    mLastRotateY = Mathf::LerpAngle(mLastRotateY, t->GetEulerAngles().y, angleAdvance * dt);
    // x and z follow the target with no easing of their own; only height, heading and distance lag
    // behind.
    const Vector3 pos = Vector3{tp.x, y, tp.z} - HeadingDirection(mLastRotateY) * mLastDistance;
    cam->SetPosition(pos);
    const Quaternion desired = Quaternion::LookRotation(tp - pos + Vector3::Up() * rise, Vector3::Up());
    cam->SetRotation(Quaternion::Slerp(cam->GetRotation(), desired, lookAtQuaternionAdvance * dt));
}

}  // namespace NORVA
