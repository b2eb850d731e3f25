#pragma once
#include <cstdint>
#include <unordered_set>
#include <vector>

#include "engine/core/BlockPool.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {

// Key codes the game reads (the values of the usual engine key table).
enum class KeyCode : int {
    None = 0,
    Backspace = 8,
    Tab = 9,
    Return = 13,
    Escape = 27,  // also the device's back button
    Space = 32,
    Alpha0 = 48,
    Alpha1,
    Alpha2,
    Alpha3,
    Alpha4,
    Alpha5,
    Alpha6,
    Alpha7,
    Alpha8,
    Alpha9,
    A = 97,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    UpArrow = 273,
    DownArrow = 274,
    RightArrow = 275,
    LeftArrow = 276,
    Menu = 319,  // the device's menu key
    Mouse0 = 323,
    Mouse1 = 324,
    Mouse2 = 325,
};

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vector2 position;
    Vector2 deltaPosition;
    float deltaTime = 0.0f;
    int tapCount = 1;
    TouchPhase phase = TouchPhase::Began;
};

// Input of the current frame. The caller (the executable's input script or a
// test) feeds events between frames; Player::Step turns them into this
// frame's state before anything runs, so a key pressed and released between
// two frames is both down and up in the next one.
class Input {
public:
    // Queries, as the game reads them.
    static bool GetKey(KeyCode k);
    static bool GetKeyDown(KeyCode k);
    static bool GetKeyUp(KeyCode k);
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    static Vector3 MousePosition();
    static int TouchCount();
    // A touch of this frame by index; a default touch for an index out of range.
    static Touch GetTouch(int index);
    static const std::vector<Touch>& Touches();
    static bool MultiTouchEnabled() { return s_multiTouch; }
    static void SetMultiTouchEnabled(bool on) { s_multiTouch = on; }
    // Whether touches also drive the mouse state (as on a phone).
    static bool SimulateMouseWithTouches() { return s_mouseFromTouch; }
    static void SetSimulateMouseWithTouches(bool on) { s_mouseFromTouch = on; }

    // Feeding, between frames.
    static void PressKey(KeyCode k);
    static void ReleaseKey(KeyCode k);
    static void TapKey(KeyCode k);  // press and release within the next frame
    static void TouchDown(int fingerId, const Vector2& pixel);
    static void TouchMove(int fingerId, const Vector2& pixel);
    static void TouchUp(int fingerId, const Vector2& pixel);
    static void TouchCancel(int fingerId);
    static void MouseDown(int button, const Vector2& pixel);
    static void MouseMove(const Vector2& pixel);
    static void MouseUp(int button, const Vector2& pixel);

    // Called by the frame loop at the start of a frame.
    static void BeginFrame(float deltaTime);
    static void Reset();

private:
    struct Event {
        enum Kind {
            KeyDown,
            KeyUp,
            TouchBegin,
            TouchMoveE,
            TouchEnd,
            TouchCancelE,
            MouseDownE,
            MouseUpE,
            MouseMoveE
        } kind;
        int code;
        Vector2 pos;
    };
    static inline std::vector<Event> s_queue;
    // BeginFrame's working lists, kept between frames so that a frame with
    // input allocates nothing: the events deferred to the next frame, and the
    // touches that already began or ended this frame.
    static inline std::vector<Event> s_later;
    static inline std::vector<int> s_touched;
    // From the block pool: a press adds an entry and its release drops it.
    using CodeSet = std::unordered_set<int, std::hash<int>, std::equal_to<int>, PoolAllocator<int>>;
    static inline CodeSet s_held, s_down, s_up;
    static inline std::vector<Touch> s_touches;
    static inline Vector3 s_mouse;
    static inline bool s_multiTouch = true;
    static inline bool s_mouseFromTouch = true;
};

}  // namespace engine
