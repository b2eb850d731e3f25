/*
 * Turns the first touch of a frame into messages sent by method name to a target object. Update
 * polls the input: when a touch begins it casts rays through HitTest3D and stores the outcome, and
 * when the touch ends it compares position and time with the stored ones to decide on a tap. The
 * stored flag, object, position and time carry the touch from frame to frame.
 */
#include "components/touch/QDTouchEventDelegate.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/runtime/Input.h"
#include "engine/runtime/Time.h"
#include "engine/scene/JsonRef.h"
#include "engine/ui/UICamera.h"

namespace NORVA {

using engine::Camera;
using engine::GameObject;
using engine::Input;
using engine::Physics;
using engine::Touch;
using engine::TouchPhase;
using engine::Vector2;
using engine::Vector3;

ENGINE_IMPLEMENT_TYPE(QDTouchEventDelegate)

void QDTouchEventDelegate::Reflect(engine::TypeBuilder<QDTouchEventDelegate>& b) {
    b.Field("EventTarget", &QDTouchEventDelegate::EventTarget);
    b.Field("OnScreenClickMethod", &QDTouchEventDelegate::OnScreenClickMethod);
    b.Field("OnScreenTouchBeginMethod", &QDTouchEventDelegate::OnScreenTouchBeginMethod);
}

bool QDTouchEventDelegate::HitTest3D(const Vector2& screenPos, GameObject*& hit) const {
    hit = nullptr;
    const Vector3 screen(screenPos.x, screenPos.y, 0.0f);
    // The UI ray goes first, because a widget covers whatever 3D object lies behind it.
    if (const Camera* ui = engine::UICamera::mainCamera()) {
        if (Physics::Raycast(ui->ScreenPointToRay(screen))) return false;
    }
    const Camera* own = GetComponent<Camera>();
    if (!own) return true;
    engine::RaycastHit h;
    if (Physics::Raycast(own->ScreenPointToRay(screen), h)) hit = h.GetGameObject();
    return true;
}

void QDTouchEventDelegate::CallTarget(const std::string& method, GameObject* current) {
    GameObject* target = EventTarget.Get();
    if (!target || method.empty()) return;
    // Current is set just while the message is delivered. It is static, so the reset stays valid
    // even if a receiver destroys this component.
    Current = current;
    target->SendMessage(method, {}, engine::SendMessageOptions::DontRequireReceiver);
    Current.Reset();
}

void QDTouchEventDelegate::Update() {
    const int count = Input::TouchCount();
    if (count <= 0) return;
    // A receiver may destroy this component during the begin message; the reference then reads
    // null and Update leaves before touching a member.
    const engine::Ref<QDTouchEventDelegate> self(this);
    const Touch first = Input::GetTouch(0);

    if (first.phase == TouchPhase::Began) {
        // Assume the UI until the ray test says otherwise, so a touch that starts on a widget
        // stays ignored up to its release.
        m_touchBeginHitNgui = true;
        GameObject* hit = nullptr;
        if (HitTest3D(first.position, hit)) {
            m_touchBeginHitNgui = false;
            m_touchBeginHit3DGameObject = hit;
            CallTarget(OnScreenTouchBeginMethod, hit);
            if (!self.Get()) return;
        }
    }

    if (m_touchBeginHitNgui || !EventTarget.Get() || OnScreenClickMethod.empty() || count != 1) return;
    if (first.phase == TouchPhase::Began) {
        m_touchBeganPos = first.position;
        m_touchBeginTime = engine::Time::RealtimeAsDouble();
    } else if (first.phase == TouchPhase::Ended) {
        const Vector2 moved = first.position - m_touchBeganPos;
        const double lasted = engine::Time::RealtimeAsDouble() - m_touchBeginTime;
        // The axes are checked separately: a move of (15, 15) passes, (16, 0) does not.
        const bool small = std::fabs(moved.x) <= static_cast<float>(CLICK_MAX_PIXEL) &&
                           std::fabs(moved.y) <= static_cast<float>(CLICK_MAX_PIXEL);
        // The frame clock adds float steps: allow its rounding at the limit.
        if (small && lasted <= static_cast<double>(CLICK_MAX_TIME) + engine::kTimeEpsilon)
            CallTarget(OnScreenClickMethod, m_touchBeginHit3DGameObject.Get());
    }
}

}  // namespace NORVA
