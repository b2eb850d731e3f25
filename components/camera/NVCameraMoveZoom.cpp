/*
 * Turns touches into a destination position and eases the camera's transform toward it. Update
 * first lets ProcessTouch change mDestPosition, then CameraMoving closes part of the gap. Helpers
 * that need to know what the camera would see from the destination put the transform there, cast
 * their ray and put the transform back before returning. Start builds the ground plane that the
 * ray helpers share, so it has to run before them.
 */
#include "components/camera/NVCameraMoveZoom.h"

#include <algorithm>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/JsonMath.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/math/Ray.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/runtime/Debug.h"
#include "engine/runtime/Input.h"
#include "engine/runtime/Time.h"
#include "engine/ui/UICamera.h"
#include "framework/QDUtils.h"

namespace NORVA {

using engine::TouchPhase;
using engine::Vector2;
using engine::Vector3;

namespace {
// A cancelled touch counts as a lifted finger, so it can't keep a gesture or a block alive.
bool Ended(TouchPhase p) { return p == TouchPhase::Ended || p == TouchPhase::Canceled; }
// The engine's vector equality.
bool Same(const Vector3& a, const Vector3& b) { return (a - b).SqrMagnitude() < 1e-10f; }
// The limit applies to the squared length, so 1e-10 stands for a gap of 1e-5.
bool Same(const Vector2& a, const Vector2& b) { return (a - b).SqrMagnitude() < 1e-10f; }
}  // namespace

ENGINE_IMPLEMENT_TYPE(NVCameraMoveZoom)

void NVCameraMoveZoom::Reflect(engine::TypeBuilder<NVCameraMoveZoom>& b) {
    b.Field("GroundHeight", &NVCameraMoveZoom::GroundHeight);
    b.Field("MoveRatio", &NVCameraMoveZoom::MoveRatio);
    b.Field("ZoomInRatio", &NVCameraMoveZoom::ZoomInRatio);
    b.Field("MoveSmoothness", &NVCameraMoveZoom::MoveSmoothness);
    b.Field("MinCameraDis", &NVCameraMoveZoom::MinCameraDis);
    b.Field("MaxCameraDis", &NVCameraMoveZoom::MaxCameraDis);
    b.Field("GroundRegionPolys", &NVCameraMoveZoom::GroundRegionPolys);
    b.Field("CanMove", &NVCameraMoveZoom::CanMove);
    b.Field("CanZoom", &NVCameraMoveZoom::CanZoom);
    b.Field("IsUiObstacle", &NVCameraMoveZoom::IsUiObstacle);
    b.Field("ObstacleLayer", &NVCameraMoveZoom::ObstacleLayer);
    b.Method("Pause", &NVCameraMoveZoom::Pause);
    b.Method("Play", &NVCameraMoveZoom::Play);
    b.Method("SavePosition", &NVCameraMoveZoom::SavePosition);
    b.Method("FixPositionToDest", &NVCameraMoveZoom::FixPositionToDest);
    b.Method("SetCameraDisToGround", &NVCameraMoveZoom::SetCameraDisToGround);
}

engine::Camera* NVCameraMoveZoom::Cam() const { return GetComponent<engine::Camera>(); }

float NVCameraMoveZoom::GroundDistance(const Vector3& origin, const Vector3& dir) const {
    float e = 0.0f;
    mGroundPlane.Raycast(engine::Ray(origin, dir), e);
    return e;
}

// Measures along the camera's current forward direction, whatever pos is, and gives 0 when that
// ray misses the ground.
float NVCameraMoveZoom::CalcDistanceOfPointToGround(const Vector3& pos) const {
    float e = 0.0f;
    if (!mGroundPlane.Raycast(engine::Ray(pos, GetTransform()->Forward()), e)) return 0.0f;
    return e;
}

void NVCameraMoveZoom::Pause() { mPause = true; }

void NVCameraMoveZoom::Play(bool needSavePos) {
    // Makes ObstacleGate refuse input until the fingers already on the screen are lifted, so a
    // touch begun during the pause can't start a pan halfway.
    mIsObstacleTouched = true;
    mPause = false;
    // Without this the camera resumes gliding to the destination it had before the pause.
    if (needSavePos) SavePosition();
}

void NVCameraMoveZoom::SavePosition() { mDestPosition = GetTransform()->GetPosition(); }

// Jumps straight to the destination, skipping the easing in CameraMoving.
void NVCameraMoveZoom::FixPositionToDest() { GetTransform()->SetPosition(mDestPosition); }

Vector3 NVCameraMoveZoom::ClampCameraDis(const Vector3& curPos, const Vector3& lookat, float minDis,
                                         float maxDis) const {
    const Vector3 dir = lookat.Normalized();
    if (curPos.y > GroundHeight) {
        const float e = GroundDistance(curPos, dir);
        const engine::Ray ray(curPos, dir);
        // Too far: with e 60 and maxDis 50 the point moves 10 forward along the view.
        if (e > maxDis) return ray.GetPoint(e - maxDis);
        // Too near: with e 5 and minDis 10 the parameter is -5, which steps 5 backward along the
        // view.
        if (e < minDis) return ray.GetPoint(e - minDis);
        return curPos;
    }
    // At or below the ground the view ray is followed backward up to the plane and minDis beyond
    // it. Looking straight down from 2 below the ground with minDis 10, it moves 2 + 10 = 12 up
    // and ends 10 above.
    const engine::Ray back(curPos, -dir);
    return back.GetPoint(GroundDistance(curPos, -dir) + minDis);
}

// On failure groundPoint is the world origin, which is also a possible real hit, so callers must
// test the result before using the point.
bool NVCameraMoveZoom::CalcHitGroundPointByViewPoint(Vector2 viewPoint, Vector3& groundPoint) const {
    groundPoint = Vector3::Zero();
    const engine::Camera* cam = Cam();
    if (!cam) return false;
    const engine::Ray ray = cam->ViewportPointToRay(Vector3(viewPoint.x, viewPoint.y, 0.0f));
    float e = 0.0f;
    if (!mGroundPlane.Raycast(ray, e)) return false;
    groundPoint = ray.GetPoint(e);
    return true;
}

bool NVCameraMoveZoom::CalcHitGroundPointByScreenPos(Vector2 screenPoint, Vector3& groundPoint) const {
    groundPoint = Vector3::Zero();
    const engine::Camera* cam = Cam();
    if (!cam) return false;
    const engine::Ray ray = cam->ScreenPointToRay(Vector3(screenPoint.x, screenPoint.y, 0.0f));
    float e = 0.0f;
    if (!mGroundPlane.Raycast(ray, e)) return false;
    groundPoint = ray.GetPoint(e);
    return true;
}

// Keeps the nearest of the closest points found on the polygon's edges. Polygon x and y hold world
// x and z, and the result is put at GroundHeight. An empty polygon gives g back unchanged.
Vector3 NVCameraMoveZoom::FixedPointToGroundRegionEdge(const Vector3& g) const {
    Vector3 result = g;
    float best = std::numeric_limits<float>::max();
    const size_t n = GroundRegionPolys.size();
    for (size_t i = 0; i < n; ++i) {
        const Vector2& a = GroundRegionPolys[i];
        // Pairs each corner with the one before it; corner 0 pairs with the last, which closes the
        // polygon.
        const Vector2& b = GroundRegionPolys[i == 0 ? n - 1 : i - 1];
        Vector2 q;
        float d = 0.0f;
        QDUtils::ClosestPointOnLine(a, b, Vector2(g.x, g.z), q, d);
        if (d < best) {
            best = d;
            result = Vector3(q.x, GroundHeight, q.y);
        }
    }
    return result;
}

void NVCameraMoveZoom::Start() {
    if (!Cam()) engine::Debug::LogError("NVCameraMoveZoom on '" + GetName() + "': needs a camera on its object");
    mPause = false;
    // The plane is built here from GroundHeight, so that field has to hold its value before Start
    // runs.
    mGroundPlane = engine::Plane(Vector3::Up(), Vector3(0.0f, GroundHeight, 0.0f));
    mDestPosition = GetTransform()->GetPosition();
    mLastScreenPos = Vector2(0.0f, 0.0f);
    m2PointDistance = 0.0f;
    mIsObstacleTouched = false;
    // Only the destination is clamped, so a camera placed outside the distance bounds eases into
    // them instead of jumping.
    mDestPosition = ClampCameraDis(mDestPosition, GetTransform()->Forward(), MinCameraDis, MaxCameraDis);
}

void NVCameraMoveZoom::Update() {
    // A pause stops the easing as well as the input.
    if (mPause) return;
    ProcessTouch();
    CameraMoving();
}

// Returns whether touches may be handled this frame. A first finger that lands on UI or on a
// blocked layer sets mIsObstacleTouched, and the gate then stays shut until no touch is still
// down. Only the Began phase of touch 0 is tested, so a drag that later passes over an obstacle
// goes on.
bool NVCameraMoveZoom::ObstacleGate() {
    const int count = engine::Input::TouchCount();
    if (mIsObstacleTouched) {
        for (const engine::Touch& t : engine::Input::Touches())
            if (!Ended(t.phase)) return false;
        mIsObstacleTouched = false;
        return true;
    }
    if (count < 1) return true;
    const engine::Touch t0 = engine::Input::GetTouch(0);
    if (t0.phase != TouchPhase::Began) return true;
    const Vector3 px(t0.position.x, t0.position.y, 0.0f);
    if (IsUiObstacle) {
        if (const engine::Camera* ui = engine::UICamera::mainCamera()) {
            // Any collider under the UI camera's ray blocks, whatever its layer.
            mIsObstacleTouched = engine::Physics::Raycast(ui->ScreenPointToRay(px));
            if (mIsObstacleTouched) return false;
        }
    }
    if (const engine::Camera* cam = Cam()) {
        engine::RaycastHit hit;
        if (engine::Physics::Raycast(cam->ScreenPointToRay(px), hit)) {
            const engine::GameObject* go = hit.GetGameObject();
            const int layer = go ? go->GetLayer() : 0;
            // ObstacleLayer is a bit mask: layer 5 is tested with 1 << 5 = 32. The remainder keeps
            // the shift within the 32 bits.
            mIsObstacleTouched = (ObstacleLayer & (1 << (layer % 32))) != 0;
            if (mIsObstacleTouched) return false;
        } else {
            mIsObstacleTouched = false;
        }
    }
    return true;
}

void NVCameraMoveZoom::ProcessTouch() {
    if (!ObstacleGate()) return;
    const int count = engine::Input::TouchCount();
    const engine::Camera* cam = Cam();
    if (count == 2) {
        const engine::Touch t0 = engine::Input::GetTouch(0);
        const engine::Touch t1 = engine::Input::GetTouch(1);
        // Distances between fingers are taken in fractions of the view, so a pinch counts the same
        // at different resolutions: 540 pixels across a width of 1080 is 0.5. The minimum of 1
        // keeps the divisor from being 0.
        const float w = cam ? static_cast<float>(std::max(1, cam->GetPixelWidth())) : 1.0f;
        const float h = cam ? static_cast<float>(std::max(1, cam->GetPixelHeight())) : 1.0f;
        const Vector2 v0(t0.position.x / w, t0.position.y / h);
        const Vector2 v1(t1.position.x / w, t1.position.y / h);
        if (Ended(t0.phase) || Ended(t1.phase)) {
            // The finger that stays down becomes the pan's starting point; otherwise the next
            // one-finger move would be measured from the pinch centre and the camera would jump.
            mLastScreenPos = Ended(t0.phase) ? t1.position : t0.position;
            return;
        }
        if (t0.phase == TouchPhase::Began || t1.phase == TouchPhase::Began) {
            OnDoubleTouchBegin((t0.position + t1.position) * 0.5f, (v0 - v1).Magnitude());
            return;
        }
        if (t0.phase == TouchPhase::Moved || t1.phase == TouchPhase::Moved) OnDoubleMoving((v0 - v1).Magnitude());
        return;
    }
    if (count == 1) {
        const engine::Touch t = engine::Input::GetTouch(0);
        if (t.phase == TouchPhase::Moved) OnSingleMoving(t.position);
        else if (t.phase == TouchPhase::Began) OnSingleTouchBegin(t.position);
    }
}

void NVCameraMoveZoom::OnSingleTouchBegin(Vector2 posInScreen) { mLastScreenPos = posInScreen; }

void NVCameraMoveZoom::OnSingleMoving(Vector2 posInScreen) {
    if (!CanMove) return;
    Vector3 a, b;
    // A miss returns before mLastScreenPos is updated, so the next move that hits the ground is
    // measured from the last position that was used.
    if (!CalcHitGroundPointByScreenPos(mLastScreenPos, a) || !CalcHitGroundPointByScreenPos(posInScreen, b)) return;
    // With MoveRatio -1, a finger that travels 2 along x on the ground moves the camera by -2, so
    // the ground appears to follow the finger.
    mDestPosition += (b - a) * MoveRatio;
    mLastScreenPos = posInScreen;
    LimitMoving();
}

void NVCameraMoveZoom::OnSingleTouchEnd(Vector2 /*posInScreen*/) {}

void NVCameraMoveZoom::OnDoubleTouchBegin(Vector2 focusInScreen, float d) {
    // Remembers the ground under the pinch centre, which OnDoubleMoving tries to keep at that
    // screen position.
    mHasLastHitGround = CalcHitGroundPointByScreenPos(focusInScreen, mLastHitGroundPos);
    mLastScreenPos = focusInScreen;
    m2PointDistance = d;
}

// Steps along the view by the change in finger distance, clamps, then shifts sideways to hold the
// pinch centre. With ZoomInRatio 1, a spread from 0.2 to 0.3 moves 0.1 forward.
void NVCameraMoveZoom::OnDoubleMoving(float d) {
    if (!CanZoom) return;
    engine::Transform* t = GetTransform();
    const Vector3 forward = t->Forward();
    mDestPosition += forward * ((d - m2PointDistance) * ZoomInRatio);
    mDestPosition = ClampCameraDis(mDestPosition, forward, MinCameraDis, MaxCameraDis);
    const Vector3 was = t->GetPosition();
    // The screen ray starts from the camera's transform, so the camera must stand at the new
    // destination for the cast. It goes back afterwards because CameraMoving does the visible
    // move.
    t->SetPosition(mDestPosition);
    Vector3 h;
    const bool hit = CalcHitGroundPointByScreenPos(mLastScreenPos, h);
    t->SetPosition(was);
    if (!OnZoom.Empty()) OnZoom(this, CalcDistanceOfPointToGround(mDestPosition));
    // The pinch centre is kept only when both its ground points are real: a
    // miss would shift by a point at the world origin.
    if (hit && mHasLastHitGround) mDestPosition += mLastHitGroundPos - h;
    m2PointDistance = d;
}

void NVCameraMoveZoom::OnDoubleTouchEnd(Vector2 /*focusInScreen*/, float /*d*/) {}

// Shifts the destination so that the ground point at its view centre falls back onto the polygon's
// edge. An empty polygon means no limit.
void NVCameraMoveZoom::LimitMoving() {
    if (GroundRegionPolys.empty()) return;
    engine::Transform* t = GetTransform();
    const Vector3 was = t->GetPosition();
    t->SetPosition(mDestPosition);
    Vector3 g;
    const bool hit = CalcHitGroundPointByViewPoint(Vector2(0.5f, 0.5f), g);
    if (hit && !QDUtils::IsPointInPoly(Vector2(g.x, g.z), GroundRegionPolys))
        mDestPosition += FixedPointToGroundRegionEdge(g) - g;
    t->SetPosition(was);
}

void NVCameraMoveZoom::CameraMoving() {
    engine::Transform* t = GetTransform();
    const Vector3 pos = t->GetPosition();
    if (Same(pos, mDestPosition)) return;
    if (MoveSmoothness > 0.0f) {
        // The share of the remaining gap covered this frame: 0.02 s at MoveSmoothness 5 gives 0.1.
        // The cap at 1 prevents overshooting after a long frame.
        const float k = engine::Mathf::Clamp(engine::Time::DeltaTime() * MoveSmoothness, 0.0f, 1.0f);
        t->SetPosition(pos + (mDestPosition - pos) * k);
    } else {
        t->SetPosition(mDestPosition);
    }
}

void NVCameraMoveZoom::LimitTargetInViewPortRegion(const Vector3& target, float minvpX, float minvpY, float maxvpX,
                                                   float maxvpY) {
    LimitTargetInViewPortRegion(target, Vector2(minvpX, minvpY), Vector2(maxvpX, maxvpY));
}

// Shifts the destination so that the target's ground point shows within the given viewport
// rectangle, then applies the region polygon, which therefore has the last word.
void NVCameraMoveZoom::LimitTargetInViewPortRegion(const Vector3& target, Vector2 vpMin, Vector2 vpMax) {
    engine::Camera* cam = Cam();
    if (!cam) return;
    engine::Transform* t = GetTransform();
    const Vector3 was = t->GetPosition();
    t->SetPosition(mDestPosition);
    const Vector3 dir = (target - mDestPosition).Normalized();
    // The target is carried along the line of sight onto the ground, because the shift below
    // compares two ground points.
    const Vector3 p = engine::Ray(mDestPosition, dir).GetPoint(GroundDistance(mDestPosition, dir));
    const Vector3 vp3 = cam->WorldToViewportPoint(p);
    const Vector2 v(vp3.x, vp3.y);
    const Vector2 c(engine::Mathf::Clamp(v.x, vpMin.x, vpMax.x), engine::Mathf::Clamp(v.y, vpMin.y, vpMax.y));
    if (!Same(v, c)) {
        Vector3 h;
        // A point seen at x 0.9 with a maximum of 0.8 gives c.x 0.8; moving by p - h brings p to
        // where h was seen, at 0.8.
        if (CalcHitGroundPointByViewPoint(c, h)) mDestPosition += p - h;
    }
    t->SetPosition(was);
    LimitMoving();
}

void NVCameraMoveZoom::MoveToTarget(const Vector3& target) { MoveToTarget(target, Vector2(0.5f, 0.5f)); }

void NVCameraMoveZoom::MoveToTarget(const Vector3& target, Vector2 anc) {
    engine::Transform* t = GetTransform();
    const Vector3 was = t->GetPosition();
    t->SetPosition(mDestPosition);
    Vector3 h;
    // Over the horizon there is no ground point to shift from.
    const bool hit = CalcHitGroundPointByViewPoint(anc, h);
    t->SetPosition(was);
    if (!hit) return;
    // h lies on the ground, so a target above it also raises the destination by its height over
    // the ground.
    mDestPosition += target - h;
    LimitMoving();
}

// Finds the ground point ahead of the camera's present position and steps back from it by the
// clamped distance: d 5 with MinCameraDis 10 gives 10. Any destination still being approached is
// replaced.
void NVCameraMoveZoom::SetCameraDisToGround(float d) {
    engine::Transform* t = GetTransform();
    const Vector3 forward = t->Forward();
    const Vector3 pos = t->GetPosition();
    const float e = GroundDistance(pos, forward);
    mDestPosition =
        engine::Ray(pos, forward).GetPoint(e) - forward * engine::Mathf::Clamp(d, MinCameraDis, MaxCameraDis);
}

}  // namespace NORVA
