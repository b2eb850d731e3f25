#pragma once
#include <string>

#include "engine/core/Ref.h"
#include "engine/core/Script.h"
#include "engine/math/Vector2.h"

namespace engine {
class GameObject;
}

namespace NORVA {

// For a camera object: watches the first raw touch and reports, by method
// name on every component of EventTarget, a touch begin and a short tap on
// 3D objects seen through the camera on its own object. Touches that land
// on UI widgets (anything the UI camera's ray hits) are ignored.
class QDTouchEventDelegate : public engine::Script {
    ENGINE_TYPE(QDTouchEventDelegate, engine::Script)
public:
    // Largest movement per axis, in pixels, that still counts as a tap.
    static constexpr int CLICK_MAX_PIXEL = 15;
    // Longest touch, in real seconds, that still counts as a tap.
    static constexpr float CLICK_MAX_TIME = 0.3f;

    engine::Ref<engine::GameObject> EventTarget;
    std::string OnScreenClickMethod;
    std::string OnScreenTouchBeginMethod;

    // During a forwarded call: the 3D object hit by the touch (may be none).
    static inline engine::Ref<engine::GameObject> Current;

    // Whether the last touch began on the UI (or before any touch began).
    bool TouchBeganOnUI() const { return m_touchBeginHitNgui; }
    // The 3D object hit at the last touch begin, or null.
    engine::GameObject* TouchBeginHitObject() const { return m_touchBeginHit3DGameObject.Get(); }

protected:
    void Update() override;

private:
    // False when the point is on the UI; otherwise true with the 3D object
    // under it through this object's camera (null without one or without a hit).
    bool HitTest3D(const engine::Vector2& screenPos, engine::GameObject*& hit) const;
    void CallTarget(const std::string& method, engine::GameObject* current);

    double m_touchBeginTime = 0.0;  // real seconds since start-up
    bool m_touchBeginHitNgui = true;
    engine::Ref<engine::GameObject> m_touchBeginHit3DGameObject;
    engine::Vector2 m_touchBeganPos{0.0f, 0.0f};
};

}  // namespace NORVA
