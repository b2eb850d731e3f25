/*
 * Drags, flings and zooms the camera through a pivot, the Player transform: the camera is placed
 * at the pivot's position plus m_cameraPlayerOffset. Update reads the touches and moves the pivot
 * or scales the offset; LateUpdate then places the camera and pushes the pivot until the screen
 * corners see ground inside a box. The box is blended from two pairs of markers by camera height.
 * m_isCameraDirty tells LateUpdate to follow and correct, while m_touchEndedTweenRunning tells it
 * to follow only. A tween that is killed reports nothing here, so StopPlayerTween resets the
 * second flag itself.
 */
#include "components/camera/QDMoveZoomScreen.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Ray.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Debug.h"
#include "engine/runtime/Input.h"
#include "engine/scene/JsonRef.h"
#include "engine/runtime/Time.h"
#include "engine/tween/TweenEngine.h"
#include "engine/ui/UICamera.h"
#include "framework/QDUtils.h"

namespace NORVA {

using engine::TouchPhase;
using engine::Transform;
using engine::Vector3;

namespace {
// A release counts as a fling when it comes within kFlingTime seconds of the touch and more than
// kFlingDp away from it.
constexpr float kFlingTime = 0.3f;
constexpr float kFlingDp = 30.0f;
constexpr float kFlingReach = 3.0f;
constexpr float kFlingSlowdown = 1.6f;
constexpr float kDragThreshold = 9.0f;
constexpr float kSettleTime = 0.2f;
// Shortest duration, in seconds, of a glide started by MoveScreenCenterTo.
constexpr float kMinGlide = 1.0f;
constexpr float kMinOffsetHeight = 1e-3f;

bool Ended(TouchPhase p) { return p == TouchPhase::Ended || p == TouchPhase::Canceled; }
// Points on the faces count as inside. Height is tested too, so a point passes only if its y also
// lies within the box.
bool InsideInclusive(const engine::Bounds& b, const Vector3& p) {
    const Vector3 lo = b.Min();
    const Vector3 hi = b.Max();
    return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && p.z >= lo.z && p.z <= hi.z;
}
}  // namespace

ENGINE_IMPLEMENT_TYPE(QDMoveZoomScreen)

void QDMoveZoomScreen::Reflect(engine::TypeBuilder<QDMoveZoomScreen>& b) {
    b.Field("Player", &QDMoveZoomScreen::Player);
    b.Field("MoveAbleBottomLeft", &QDMoveZoomScreen::MoveAbleBottomLeft);
    b.Field("MoveAbleTopRight", &QDMoveZoomScreen::MoveAbleTopRight);
    b.Field("MoveAbleBottomLeftWhenZoomToMaxY", &QDMoveZoomScreen::MoveAbleBottomLeftWhenZoomToMaxY);
    b.Field("MoveAbleTopRightWhenZoomToMaxY", &QDMoveZoomScreen::MoveAbleTopRightWhenZoomToMaxY);
    b.Field("MoveAbleBufferDistance", &QDMoveZoomScreen::MoveAbleBufferDistance);
    b.Field("ZoomMinY", &QDMoveZoomScreen::ZoomMinY);
    b.Field("ZoomMaxY", &QDMoveZoomScreen::ZoomMaxY);
    b.Field("ZoomSpeedTouch", &QDMoveZoomScreen::ZoomSpeedTouch);
    b.Method("RefreshEdgeBounds", &QDMoveZoomScreen::RefreshEdgeBounds);
    b.Method("OnMovePlayerEnded", &QDMoveZoomScreen::OnMovePlayerEnded);
    b.Method("OnPlayerTouchEndedTweenComplete", &QDMoveZoomScreen::OnPlayerTouchEndedTweenComplete);
}

// Forgets the touch in progress, so a finger already down drags nothing until a new touch begins.
// Switching off also clears the dirty flag, which ends the per-frame placing it asked for.
void QDMoveZoomScreen::SetMoveEnabled(bool on) {
    m_isMoveEnabled = on;
    m_isTouchBegan = false;
    m_isTouchMoving = false;
    if (!on) m_isCameraDirty = false;
}

void QDMoveZoomScreen::SetZoomEnabled(bool on) {
    m_isZoomEnabled = on;
    m_isZoomBegan = false;
    if (!on) m_isCameraDirty = false;
}

// The transform is put between the camera and the ground at the screen centre: 0 is at the camera,
// 1 on the ground. A null transform stops the following.
void QDMoveZoomScreen::FollowMe(Transform* trans, float distancePercent) {
    m_followMeTransform = trans;
    m_followMeDistancePercent = distancePercent;
}

// Guards the code that uses these transforms without testing them one by one; Update and
// LateUpdate do nothing while it is false.
bool QDMoveZoomScreen::Ready() const {
    return m_cameraTransform && m_playerTransform && m_moveAbleBottomLeftTransform && m_moveAbleTopRightTransform &&
           m_moveAbleBottomLeft2Transform && m_moveAbleTopRight2Transform;
}

void QDMoveZoomScreen::Awake() {
    Current = this;
    m_screenCenterPos = Vector3(static_cast<float>(engine::Screen::Width() / 2),
                                static_cast<float>(engine::Screen::Height() / 2), 0.0f);
    m_cameraTransform = GetTransform();
    auto transformOf = [](const engine::Ref<engine::GameObject>& go) -> Transform* {
        return go ? go->GetTransform() : nullptr;
    };
    m_playerTransform = transformOf(Player);
    m_moveAbleBottomLeftTransform = transformOf(MoveAbleBottomLeft);
    m_moveAbleTopRightTransform = transformOf(MoveAbleTopRight);
    m_moveAbleBottomLeft2Transform = transformOf(MoveAbleBottomLeftWhenZoomToMaxY);
    m_moveAbleTopRight2Transform = transformOf(MoveAbleTopRightWhenZoomToMaxY);
    if (!Ready()) {
        engine::Debug::LogError("QDMoveZoomScreen on '" + GetName() +
                                "': Player, MoveAbleBottomLeft, MoveAbleTopRight, MoveAbleBottomLeftWhenZoomToMaxY and "
                                "MoveAbleTopRightWhenZoomToMaxY must all be set; the camera stays where it is");
        m_reportedMissing = true;
        return;
    }
    m_cameraPlayerOffset = m_cameraTransform->GetPosition() - m_playerTransform->GetPosition();
    // The plane keeps the height the pivot has here, and later drags, flings and zooms find their
    // ground points on it.
    m_playerPlane = engine::Plane(Vector3::Up(), m_playerTransform->GetPosition());
    UpdateEdgeBounds();
    // Has to follow UpdateEdgeBounds, which fills the normal box copied here.
    m_moveAbleBounds = m_moveAbleNormalBounds;
}

void QDMoveZoomScreen::OnDestroy() {
    // Another instance may have taken Current in its own Awake, so it is cleared only while it
    // still points to this one.
    if (Current.Get() == this) Current.Reset();
}

void QDMoveZoomScreen::SetCameraPosition(const Vector3& pos) {
    if (Transform* t = m_cameraTransform.Get()) t->SetPosition(pos);
    // The box depends on the camera's height, so it is computed again after the move.
    UpdateEdgeBounds();
}

void QDMoveZoomScreen::RefreshEdgeBounds() { UpdateEdgeBounds(); }

void QDMoveZoomScreen::UpdateEdgeBounds() {
    if (!Ready()) return;
    // Equal heights would divide by zero: the box of the lower height then holds.
    const float span = ZoomMaxY - ZoomMinY;
    // The blend between the marker pairs: with ZoomMinY 10 and ZoomMaxY 30, a camera at height 20
    // gives 0.5, a box halfway between the two. It isn't clamped, so heights outside the range
    // extrapolate.
    const float t = span != 0.0f ? (m_cameraTransform->GetPosition().y - ZoomMinY) / span : 0.0f;
    const Vector3 bl0 = m_moveAbleBottomLeftTransform->GetPosition();
    const Vector3 tr0 = m_moveAbleTopRightTransform->GetPosition();
    const Vector3 bl = bl0 + (m_moveAbleBottomLeft2Transform->GetPosition() - bl0) * t;
    const Vector3 tr = tr0 + (m_moveAbleTopRight2Transform->GetPosition() - tr0) * t;
    m_moveAbleNormalBounds.center = (bl + tr) * 0.5f;
    m_moveAbleNormalBounds.extents = (tr - bl) * 0.5f;
    m_moveAbleBufferBounds = m_moveAbleNormalBounds;
    // Half the distance goes to each side: a buffer of 4 moves every face out by 2.
    const float grow = MoveAbleBufferDistance / 2.0f;
    m_moveAbleBufferBounds.extents += Vector3(grow, grow, grow);
}

// A miss leaves hit at the world origin, so the result must be tested before the point is used as
// ground.
bool QDMoveZoomScreen::GetScreenHitPlanePos(const Vector3& screenPos, Vector3& hit) const {
    hit = Vector3::Zero();
    const engine::Camera* cam = GetComponent<engine::Camera>();
    if (!cam) return false;
    const engine::Ray ray = cam->ScreenPointToRay(screenPos);
    float e = 0.0f;
    if (!m_playerPlane.Raycast(ray, e)) return false;
    hit = ray.GetPoint(e);
    return true;
}

void QDMoveZoomScreen::Update() {
    if (!Ready()) return;
    MoveScreen();
    ZoomScreen();
    if (Transform* follower = m_followMeTransform.Get()) {
        Vector3 c;
        if (GetScreenHitPlanePos(m_screenCenterPos, c)) {
            const Vector3 q = m_cameraTransform->GetPosition();
            // With the camera at (0, 10, 0), the ground point at (0, 0, 10) and 0.5, the follower
            // stands at (0, 5, 5).
            follower->SetPosition(q - (q - c) * m_followMeDistancePercent);
        }
    }
}

void QDMoveZoomScreen::MoveScreen() {
    if (!m_isMoveEnabled) return;
    const int count = engine::Input::TouchCount();
    // m_isTouchBegan is held until no finger is down, so the finger left over after a pinch
    // doesn't start a drag.
    if (count == 0) m_isTouchBegan = false;
    if (count != 1) {
        m_isTouchMoving = false;
        return;
    }
    const engine::Touch touch = engine::Input::GetTouch(0);
    const Vector3 s(touch.position.x, touch.position.y, 0.0f);
    Transform* player = m_playerTransform.Get();

    if (touch.phase == TouchPhase::Began && !m_isTouchBegan) {
        if (const engine::Camera* ui = engine::UICamera::mainCamera())
            if (engine::Physics::Raycast(ui->ScreenPointToRay(s))) return;
        Vector3 pivot;
        if (!GetScreenHitPlanePos(s, pivot)) return;  // a touch in the sky drags nothing
        player->SetPosition(pivot);
        // Moving the pivot under the finger and measuring the offset again cancel out, so the
        // camera itself doesn't jump.
        m_cameraPlayerOffset = m_cameraTransform->GetPosition() - pivot;
        m_touchBeganScreenPos = s;
        m_touchBeganPlayerPos = pivot;
        m_touchBeganTime = engine::Time::RealtimeSinceStartup();
        // During the drag the larger box applies, which lets the view be pulled past the normal
        // limits; release brings the normal box back.
        m_moveAbleBounds = m_moveAbleBufferBounds;
        StopPlayerTween();
        m_isTouchBegan = true;
        m_isTouchMoving = true;
        return;
    }
    if (!m_isTouchMoving) return;
    if (Ended(touch.phase)) {
        const float dt = engine::Time::RealtimeSinceStartup() - m_touchBeganTime;
        const float m = QDUtils::Pixel2Dp((s - m_touchBeganScreenPos).Magnitude());
        bool flung = false;
        // A view already pulled into the buffer zone doesn't fling; it settles back instead.
        if (dt < kFlingTime && m > kFlingDp && ViewPortInMoveAbleEdge()) {
            Vector3 a, b;
            const bool hits = GetScreenHitPlanePos(m_touchBeganScreenPos, a) && GetScreenHitPlanePos(s, b);
            const float ground = (b - a).Magnitude();
            // A fling needs a ground distance to set its speed; without one it settles.
            if (hits && ground > 1e-6f && dt > 0.0f) {
                const Vector3 target = m_touchBeganPlayerPos - (b - a) * kFlingReach;
                // Time is the remaining distance over the finger's ground speed, stretched by 1.6.
                // A swipe of 2 units in 0.2 s has speed 10; with the pivot already dragged 2 of
                // the 6 units, the last 4 take 4 / 10 * 1.6 = 0.64 s.
                const float duration = (target - player->GetPosition()).Magnitude() / (ground / dt) * kFlingSlowdown;
                TweenPlayerTo(target, duration, false);
                flung = true;
            }
        }
        if (!flung) {
            m_isCameraDirty = false;
            // Asks the next LateUpdate to work out the corrected position and start the settling
            // tween.
            m_runTouchEndedTween = true;
            m_touchEndedTweenRunning = false;
        }
        m_isTouchBegan = false;
        m_isTouchMoving = false;
        m_moveAbleBounds = m_moveAbleNormalBounds;
        return;
    }
    // Small jitters don't start a drag. Once the camera is dirty the test is skipped, so the
    // finger can come back close to its starting point without the drag sticking.
    if (!m_isCameraDirty && !(QDUtils::Pixel2Dp((s - m_touchBeganScreenPos).SqrMagnitude()) > kDragThreshold)) return;
    Vector3 a, b;
    if (!GetScreenHitPlanePos(m_touchBeganScreenPos, a) || !GetScreenHitPlanePos(s, b)) return;
    m_isCameraDirty = true;
    // Both ground points are cast from the same camera pose, so the camera's own sideways move
    // cancels out and b - a is the finger's whole travel. That is why it is applied to the
    // position at touch begin and not added up frame by frame.
    player->SetPosition(m_touchBeganPlayerPos - (b - a));
}

void QDMoveZoomScreen::ZoomScreen() {
    if (!m_isZoomEnabled) return;
    const int count = engine::Input::TouchCount();
    if (count != 2) {
        if (m_isZoomBegan) {
            m_isZoomBegan = false;
            // The end of a pinch ends the placing it asked for; LateUpdate is idle again unless a
            // release or a glide wakes it.
            m_isCameraDirty = false;
        }
        return;
    }
    const engine::Touch t0 = engine::Input::GetTouch(0);
    const engine::Touch t1 = engine::Input::GetTouch(1);
    Transform* player = m_playerTransform.Get();
    if (t1.phase == TouchPhase::Began) {
        StopPlayerTween();
        m_zoomPrevDis = (t1.position - t0.position).Magnitude();
        const engine::Vector2 centre = t0.position + (t1.position - t0.position) * 0.5f;
        Vector3 pivot;
        // Zooming goes toward the pivot, so it is moved under the pinch centre. If that lies over
        // the horizon, the old pivot and offset stay in use.
        if (GetScreenHitPlanePos(Vector3(centre.x, centre.y, 0.0f), pivot)) {
            player->SetPosition(pivot);
            m_cameraPlayerOffset = m_cameraTransform->GetPosition() - pivot;
        }
        m_isZoomBegan = true;
        m_isCameraDirty = true;
        return;
    }
    const float dist = (t1.position - t0.position).Magnitude();
    const float a = QDUtils::Pixel2Dp(dist - m_zoomPrevDis);
    m_zoomPrevDis = dist;
    const float oldY = m_cameraPlayerOffset.y;
    // Spreading the fingers lowers the camera: 20 dp at ZoomSpeedTouch 1 changes the offset's
    // height by 20 * -0.1 = -2.
    float y = oldY + a * -0.1f * ZoomSpeedTouch;
    const float py = player->GetPosition().y;
    // The limits are world heights while y is relative to the pivot, hence the added py.
    if (y + py < ZoomMinY) y = ZoomMinY - py;
    else if (y + py > ZoomMaxY) y = ZoomMaxY - py;
    // The offset's height is the divisor of the next step: it never reaches 0.
    if (std::fabs(y) < kMinOffsetHeight) y = oldY < 0.0f ? -kMinOffsetHeight : kMinOffsetHeight;
    if (std::fabs(oldY) < kMinOffsetHeight) {
        m_cameraPlayerOffset.y = y;
    } else {
        // Scaling all three parts by one ratio keeps the camera on its line to the pivot, so the
        // pivot stays at the same place on screen: (0, 10, -5) lowered to height 8 has k 0.8 and
        // becomes (0, 8, -4).
        const float k = y / oldY;
        m_cameraPlayerOffset = Vector3(m_cameraPlayerOffset.x * k, y, m_cameraPlayerOffset.z * k);
    }
    UpdateEdgeBounds();
}

void QDMoveZoomScreen::PlaceCamera() {
    m_cameraTransform->SetPosition(m_playerTransform->GetPosition() + m_cameraPlayerOffset);
}

// Tests the corners in the order top left, top right, bottom left, bottom right. Every correction
// moves the camera at once, so the next corner is cast from the corrected place. If the view is
// larger than the box and the corners disagree, the later ones win.
void QDMoveZoomScreen::CorrectCorners() {
    const float w = static_cast<float>(engine::Screen::Width());
    const float h = static_cast<float>(engine::Screen::Height());
    const engine::Bounds& box = m_moveAbleBounds;
    const Vector3 lo = box.Min();
    const Vector3 hi = box.Max();
    Vector3 p;
    // A corner over the horizon has no ground point to correct by: skipped.
    if (GetScreenHitPlanePos(Vector3(0, h, 0), p)) {
        const Vector3 edge(lo.x, 0, hi.z);
        if (p.x < edge.x || p.z > edge.z) CheckEdge(p, edge, p.x<edge.x, p.z> edge.z);
    }
    if (GetScreenHitPlanePos(Vector3(w, h, 0), p)) {
        const Vector3 edge(hi.x, 0, hi.z);
        if (p.x > edge.x || p.z > edge.z) CheckEdge(p, edge, p.x > edge.x, p.z > edge.z);
    }
    if (GetScreenHitPlanePos(Vector3(0, 0, 0), p)) {
        const Vector3 edge(lo.x, 0, lo.z);
        if (p.x < edge.x || p.z < edge.z) CheckEdge(p, edge, p.x < edge.x, p.z < edge.z);
    }
    if (GetScreenHitPlanePos(Vector3(w, 0, 0), p)) {
        const Vector3 edge(hi.x, 0, lo.z);
        if (p.x > edge.x || p.z < edge.z) CheckEdge(p, edge, p.x > edge.x, p.z < edge.z);
    }
}

void QDMoveZoomScreen::LateUpdate() {
    if (!Ready()) return;
    // The settling tween already heads for a corrected position, so the camera only follows it
    // here.
    if (m_touchEndedTweenRunning) {
        PlaceCamera();
        return;
    }
    if (!m_isCameraDirty && !m_runTouchEndedTween) return;
    PlaceCamera();
    Transform* player = m_playerTransform.Get();
    const Vector3 p0 = player->GetPosition();
    CorrectCorners();
    if (m_runTouchEndedTween) {
        const Vector3 target = player->GetPosition();
        // CorrectCorners was run just to find the target. The pivot and camera go back to where
        // they were, so the correction is seen as a short tween and not as a jump.
        player->SetPosition(p0);
        PlaceCamera();
        StopPlayerTween();
        TweenPlayerTo(target, kSettleTime, true);
        m_runTouchEndedTween = false;
        // Must come after StopPlayerTween, which clears this flag.
        m_touchEndedTweenRunning = true;
    }
}

// Moves the pivot by the gap between the corner and the edge: a corner at x -12 with an edge at
// -10 gives dx 2. The height is left alone, so the zoom isn't changed.
void QDMoveZoomScreen::CheckEdge(const Vector3& pos, const Vector3& edge, bool outsideX, bool outsideZ) {
    const engine::Bounds& box = m_moveAbleBounds;
    float dx = 0.0f;
    float dz = 0.0f;
    if (outsideX && box.extents.x < std::fabs(pos.x - box.center.x)) dx = edge.x - pos.x;
    if (outsideZ && box.extents.z < std::fabs(pos.z - box.center.z)) dz = edge.z - pos.z;
    Transform* player = m_playerTransform.Get();
    player->SetPosition(player->GetPosition() + Vector3(dx, 0.0f, dz));
    PlaceCamera();
}

// Tests the four screen corners against the normal box, not the one in force, which is the larger
// buffer box during a drag.
bool QDMoveZoomScreen::ViewPortInMoveAbleEdge() const {
    const float w = static_cast<float>(engine::Screen::Width());
    const float h = static_cast<float>(engine::Screen::Height());
    const Vector3 corners[4] = {{0, h, 0}, {w, h, 0}, {0, 0, 0}, {w, 0, 0}};
    for (const Vector3& c : corners) {
        Vector3 p;
        GetScreenHitPlanePos(c, p);
        if (!InsideInclusive(m_moveAbleNormalBounds, p)) return false;
    }
    return true;
}

void QDMoveZoomScreen::StopPlayerTween() {
    if (Transform* t = m_playerTransform.Get()) engine::TweenEngine::Main().Kill(t);
    // Without this LateUpdate would go on treating the killed tween as running and skip the corner
    // corrections.
    m_touchEndedTweenRunning = false;
}

// The tween's last step moves the pivot after this frame's placement would
// see it: the camera is placed here so that it does not stop one step short.
void QDMoveZoomScreen::OnMovePlayerEnded() {
    m_isCameraDirty = false;
    if (Ready()) PlaceCamera();
}

void QDMoveZoomScreen::OnPlayerTouchEndedTweenComplete() {
    // Lets LateUpdate correct the corners again at the next drag or glide.
    m_touchEndedTweenRunning = false;
    if (Ready()) PlaceCamera();
}

// Doesn't stop an earlier tween on the pivot; callers do that with StopPlayerTween. settle chooses
// which of the two completion handlers runs.
void QDMoveZoomScreen::TweenPlayerTo(const Vector3& target, float duration, bool settle) {
    const engine::Ref<QDMoveZoomScreen> self(this);
    engine::TweenEngine::Main()
        .Move(m_playerTransform.Get(), target, duration)
        .SetEase(engine::Ease::OutSine)
        .OnComplete([self, settle] {
            // The reference is looked up when the tween ends, and the callback does nothing if the
            // component is gone by then.
            QDMoveZoomScreen* s = self.Get();
            if (!s) return;
            if (settle) s->OnPlayerTouchEndedTweenComplete();
            else s->OnMovePlayerEnded();
        });
}

void QDMoveZoomScreen::MoveScreenCenterTo(const Vector3& toPosWorld, float speed) {
    if (!Ready()) return;
    // Makes LateUpdate follow the pivot and keep the corners in the box during the glide;
    // OnMovePlayerEnded clears it.
    m_isCameraDirty = true;
    Vector3 c;
    const Vector3 centre(static_cast<float>(engine::Screen::Width() / 2),
                         static_cast<float>(engine::Screen::Height() / 2), 0.0f);
    Transform* player = m_playerTransform.Get();
    const float y = player->GetPosition().y;
    // With the screen centre over the horizon the glide starts from the pivot.
    if (!GetScreenHitPlanePos(centre, c)) c = player->GetPosition();
    player->SetPosition(c);
    // Measured again from the new pivot, so the camera stays put when the glide starts.
    m_cameraPlayerOffset = m_cameraTransform->GetPosition() - c;
    StopPlayerTween();
    const Vector3 dest(toPosWorld.x, y, toPosWorld.z);
    // speed is seconds per unit, so a larger value is slower: 20 units at 0.1 take 2 s, while 5
    // units would take 0.5 s and are raised to 1.
    const float duration = std::max((dest - c).Magnitude() * speed, kMinGlide);
    TweenPlayerTo(dest, duration, false);
}

}  // namespace NORVA
