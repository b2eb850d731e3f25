/*
 * Turns the current touch list into gesture events, choosing by the number of touches and their
 * phases. Each Update first settles whether a UI hit mutes the input, then handles exactly two
 * touches or exactly one; three or more raise nothing. The only state carried between calls is the
 * mute flag, so begin and end come from the phases of the current frame and not from a remembered
 * gesture.
 */
#include "components/touch/GestureProcessor.h"

#include <cmath>

#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Input.h"
#include "engine/ui/UICamera.h"

namespace NORVA {

using engine::Input;
using engine::Touch;
using engine::TouchPhase;
using engine::Vector2;

namespace {

bool IsOver(TouchPhase p) { return p == TouchPhase::Ended || p == TouchPhase::Canceled; }

// Distance of two screen points in viewport units of the main camera (the
// screen when there is none).
float ViewportDistance(const Vector2& a, const Vector2& b) {
    // Each axis is divided by its own size: on a 1000 x 500 camera, points 300 and 200 pixels
    // apart give 0.3 and 0.4, a distance of 0.5.
    float w = static_cast<float>(engine::Screen::Width());
    float h = static_cast<float>(engine::Screen::Height());
    if (const engine::Camera* cam = engine::Camera::Main()) {
        w = static_cast<float>(cam->GetPixelWidth());
        h = static_cast<float>(cam->GetPixelHeight());
    }
    // A size of zero or less would break the division, so it counts as 1.
    if (!(w > 0.0f)) w = 1.0f;
    if (!(h > 0.0f)) h = 1.0f;
    const float dx = (a.x - b.x) / w;
    const float dy = (a.y - b.y) / h;
    return std::sqrt(dx * dx + dy * dy);
}

}  // namespace

void GestureProcessor::Update() {
    const std::vector<Touch>& touches = Input::Touches();
    if (mIsObstacleTouched) {
        // A single touch still down keeps the mute. Once all are over or gone, the flag clears and
        // this same call goes on to normal handling.
        for (const Touch& t : touches)
            if (!IsOver(t.phase)) return;
        mIsObstacleTouched = false;
    }
    // Only the first touch is tested, and only in the frame it begins; a second finger landing on
    // the UI does not mute.
    if (!touches.empty() && touches[0].phase == TouchPhase::Began && UIObstacle) {
        if (const engine::Camera* ui = engine::UICamera::mainCamera()) {
            const Vector2 p = touches[0].position;
            if (engine::Physics::Raycast(ui->ScreenPointToRay(engine::Vector3(p.x, p.y, 0.0f)))) {
                mIsObstacleTouched = true;
                return;
            }
        }
    }

    if (touches.size() == 2) {
        // Copies: a listener may feed input or update again.
        const Touch a = touches[0];
        const Touch b = touches[1];
        if (IsOver(a.phase) || IsOver(b.phase)) {
            // If both fingers lift in the same frame, the second one's position is sent.
            onDoubleTouchEnd.Invoke(IsOver(a.phase) ? b.position : a.position, 0.0f);
            return;
        }
        const Vector2 mid = (a.position + b.position) * 0.5f;
        // Begin wins over moving, so a finger landing while the other moves starts the gesture.
        if (a.phase == TouchPhase::Began || b.phase == TouchPhase::Began)
            onDoubleTouchBegin.Invoke(mid, ViewportDistance(a.position, b.position));
        else if (a.phase == TouchPhase::Moved || b.phase == TouchPhase::Moved)
            onDoubleMoving.Invoke(mid, ViewportDistance(a.position, b.position));
        return;
    }
    if (touches.size() == 1) {
        const Touch t = touches[0];
        switch (t.phase) {
            case TouchPhase::Began: onSingleTouchBegin.Invoke(t.position); break;
            case TouchPhase::Moved: onSingleMoving.Invoke(t.position); break;
            case TouchPhase::Ended:
            case TouchPhase::Canceled: onSingleTouchEnd.Invoke(t.position); break;
            case TouchPhase::Stationary: break;
        }
    }
}

}  // namespace NORVA
