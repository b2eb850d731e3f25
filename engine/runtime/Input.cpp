/*
 * Turns queued key, touch and mouse events into the state that scripts query during one frame. The
 * feeding calls only append to s_queue; BeginFrame then replays the queue in arrival order into
 * the held, down and up sets, the touch list and the mouse position. The queries read that result,
 * so an event fed after BeginFrame shows no sooner than the next call of it. Keys and mouse
 * buttons share the same three sets and are told apart by code alone.
 */
#include "engine/runtime/Input.h"

#include <algorithm>

namespace engine {
namespace {
// Button 1 gives 323 + 1 = 324, the value of KeyCode::Mouse1, so GetKey(KeyCode::Mouse1) and
// GetMouseButton(1) read the same entry.
int MouseCode(int button) { return static_cast<int>(KeyCode::Mouse0) + button; }
}  // namespace

bool Input::GetKey(KeyCode k) { return s_held.count(static_cast<int>(k)) > 0; }
bool Input::GetKeyDown(KeyCode k) { return s_down.count(static_cast<int>(k)) > 0; }
bool Input::GetKeyUp(KeyCode k) { return s_up.count(static_cast<int>(k)) > 0; }
bool Input::GetMouseButton(int b) { return s_held.count(MouseCode(b)) > 0; }
bool Input::GetMouseButtonDown(int b) { return s_down.count(MouseCode(b)) > 0; }
bool Input::GetMouseButtonUp(int b) { return s_up.count(MouseCode(b)) > 0; }
Vector3 Input::MousePosition() { return s_mouse; }
int Input::TouchCount() { return static_cast<int>(s_touches.size()); }
// The reference is to the live list, which the next BeginFrame edits in place; copy what must
// outlast the frame.
const std::vector<Touch>& Input::Touches() { return s_touches; }

Touch Input::GetTouch(int index) {
    if (index < 0 || index >= static_cast<int>(s_touches.size())) return Touch{};
    return s_touches[static_cast<size_t>(index)];
}

void Input::PressKey(KeyCode k) { s_queue.push_back({Event::KeyDown, static_cast<int>(k), {}}); }
void Input::ReleaseKey(KeyCode k) { s_queue.push_back({Event::KeyUp, static_cast<int>(k), {}}); }
void Input::TapKey(KeyCode k) {
    PressKey(k);
    ReleaseKey(k);
}
void Input::TouchDown(int id, const Vector2& p) { s_queue.push_back({Event::TouchBegin, id, p}); }
void Input::TouchMove(int id, const Vector2& p) { s_queue.push_back({Event::TouchMoveE, id, p}); }
void Input::TouchUp(int id, const Vector2& p) { s_queue.push_back({Event::TouchEnd, id, p}); }
void Input::TouchCancel(int id) { s_queue.push_back({Event::TouchCancelE, id, {}}); }
void Input::MouseDown(int b, const Vector2& p) { s_queue.push_back({Event::MouseDownE, b, p}); }
void Input::MouseMove(const Vector2& p) { s_queue.push_back({Event::MouseMoveE, 0, p}); }
void Input::MouseUp(int b, const Vector2& p) { s_queue.push_back({Event::MouseUpE, b, p}); }

void Input::BeginFrame(float deltaTime) {
    // Down and up marks last for one frame, while s_held carries over until a release arrives.
    s_down.clear();
    s_up.clear();
    // Touches that ended last frame go; the others are stationary until moved.
    s_touches.erase(
        std::remove_if(s_touches.begin(), s_touches.end(),
                       [](const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; }),
        s_touches.end());
    for (Touch& t : s_touches) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = Vector2::Zero();
        t.deltaTime = deltaTime;
    }
    // The pointer aims into s_touches and is void after a push_back there, so each event looks its
    // touch up afresh.
    auto findTouch = [](int id) -> Touch* {
        for (Touch& t : s_touches)
            if (t.fingerId == id) return &t;
        return nullptr;
    };
    // Events for a touch that already changed this frame wait for the next
    // frame, so that a down and an up between two frames give two phases.
    std::vector<Event>& later = s_later;
    std::vector<int>& touched = s_touched;
    later.clear();
    touched.clear();
    // Once one event is put off, all that follow are too, keys and mouse included, so that their
    // order survives. With a down and an up of finger 0 and then a key press queued, this frame
    // shows Began, and the next shows Ended together with the key.
    bool deferRest = false;
    for (const Event& e : s_queue) {
        bool isTouch = e.kind == Event::TouchBegin || e.kind == Event::TouchMoveE || e.kind == Event::TouchEnd ||
                       e.kind == Event::TouchCancelE;
        // A move does not start a deferral, since several moves add up within one frame.
        if (deferRest || (isTouch && std::find(touched.begin(), touched.end(), e.code) != touched.end() &&
                          e.kind != Event::TouchMoveE)) {
            deferRest = true;
            later.push_back(e);
            continue;
        }
        switch (e.kind) {
            case Event::KeyDown:
                // A press of a code already held gives no second down mark. In a tap, KeyUp then
                // finds the code in s_held and moves it to s_up, so both marks are set while
                // GetKey is false.
                if (!s_held.count(e.code)) s_down.insert(e.code);
                s_held.insert(e.code);
                break;
            case Event::KeyUp:
                if (s_held.erase(e.code)) s_up.insert(e.code);
                break;
            case Event::TouchBegin: {
                // A second begin for a finger still listed is dropped, which keeps one entry per
                // finger id.
                if (findTouch(e.code)) break;
                Touch t;
                t.fingerId = e.code;
                t.position = e.pos;
                t.phase = TouchPhase::Began;
                t.deltaTime = deltaTime;
                s_touches.push_back(t);
                touched.push_back(e.code);
                if (s_mouseFromTouch && e.code == 0) {
                    s_mouse = Vector3(e.pos.x, e.pos.y, 0);
                    if (!s_held.count(MouseCode(0))) s_down.insert(MouseCode(0));
                    s_held.insert(MouseCode(0));
                }
                break;
            }
            case Event::TouchMoveE:
                if (Touch* t = findTouch(e.code)) {
                    // The delta sums the frame's moves: from x = 10, moves to 15 and then 12 add 5
                    // and -3, leaving 2.
                    t->deltaPosition = t->deltaPosition + (e.pos - t->position);
                    t->position = e.pos;
                    // A touch that began this frame keeps Began although its position moves on.
                    if (t->phase == TouchPhase::Stationary) t->phase = TouchPhase::Moved;
                    if (s_mouseFromTouch && e.code == 0) s_mouse = Vector3(e.pos.x, e.pos.y, 0);
                }
                break;
            case Event::TouchEnd:
            case Event::TouchCancelE:
                if (Touch* t = findTouch(e.code)) {
                    if (e.kind == Event::TouchEnd) {
                        t->deltaPosition = t->deltaPosition + (e.pos - t->position);
                        t->position = e.pos;
                    }
                    t->phase = e.kind == Event::TouchEnd ? TouchPhase::Ended : TouchPhase::Canceled;
                    touched.push_back(e.code);
                    if (s_mouseFromTouch && e.code == 0) {
                        // A cancel is queued without a real position, so the mouse stays where it
                        // was; the button is still released.
                        if (e.kind == Event::TouchEnd) s_mouse = Vector3(t->position.x, t->position.y, 0);
                        if (s_held.erase(MouseCode(0))) s_up.insert(MouseCode(0));
                    }
                }
                break;
            case Event::MouseDownE:
                s_mouse = Vector3(e.pos.x, e.pos.y, 0);
                if (!s_held.count(MouseCode(e.code))) s_down.insert(MouseCode(e.code));
                s_held.insert(MouseCode(e.code));
                break;
            case Event::MouseUpE:
                s_mouse = Vector3(e.pos.x, e.pos.y, 0);
                if (s_held.erase(MouseCode(e.code))) s_up.insert(MouseCode(e.code));
                break;
            case Event::MouseMoveE: s_mouse = Vector3(e.pos.x, e.pos.y, 0); break;
        }
    }
    s_queue.swap(later);  // the handled events stay in `later` until the next frame clears it
}

// Events still waiting in the queue are dropped as well, and held keys vanish without an up mark.
void Input::Reset() {
    s_queue.clear();
    s_held.clear();
    s_down.clear();
    s_up.clear();
    s_touches.clear();
    s_mouse = Vector3::Zero();
    s_multiTouch = true;
    s_mouseFromTouch = true;
}

}  // namespace engine
