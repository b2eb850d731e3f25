/*
 * Turns finger and mouse input into notifications for the game object under each pointer. Cameras
 * list themselves when enabled, and the first one enabled runs ProcessInput from its Update.
 * ProcessTouches and ProcessMouse bring a pointer's record up to date and pass it to ProcessTouch,
 * which ray-casts through the sorted cameras, steps through press, movement and release, and sends
 * events with Notify. The records, camera lists and click history sit in one static EventState,
 * next to the public statics of the class. Handlers run in the middle of this and may rewrite a
 * record, so its handles are read again between notifications.
 */
#include "engine/ui/UICamera.h"

#include <algorithm>
#include <climits>
#include <deque>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/runtime/Debug.h"
#include "engine/runtime/Input.h"
#include "engine/runtime/Player.h"
#include "engine/runtime/Time.h"
#include "engine/ui/IUIEventHandler.h"
#include "engine/ui/UIJson.h"
#include "engine/ui/UIPanel.h"
#include "engine/ui/UIWidget.h"

namespace engine {
namespace {
// Handlers may call Notify themselves. The cap ends a cycle of handlers that notify each other
// before it exhausts the stack.
constexpr int kMaxNotifyDepth = 64;

// Shared by all event cameras through S(). The camera lists hold raw pointers, so a camera has to
// leave them before it dies; game objects are held by Ref instead.
struct EventState {
    std::vector<UICamera*> enabled;  // enable order
    std::vector<UICamera*> sorted;   // camera depth, highest first
    bool sortedDirty = true;
    uint64_t sortedFrame = UINT64_MAX;  // camera depths may change: sorted again each frame
    UICamera::TouchMap touches;
    uint64_t processedFrame = UINT64_MAX;
    int singleTouchId = UICamera::kNoTouch;  // the finger followed while multi-touch is off
    // Set while ProcessTouch runs for that id, so that RemoveTouch can tell a record in use from
    // an idle one.
    int processingId = UICamera::kNoTouch;
    bool removeAfter = false;  // the processed record goes once its notifications are done
    Ref<GameObject> lastClickObject;
    float lastClickTime = -1.0f;
    Ref<GameObject> mouseHover;
    std::vector<RaycastHit> hits;
    // A deque, because adding a level at the end leaves references to the existing levels valid.
    // An outer Notify is still walking its own vector when a nested call adds one.
    std::deque<std::vector<Ref<Component>>> snapshots;  // one per nesting level of Notify
    int notifyDepth = 0;
};

// A function-local static is built on first use, so it does not depend on the order in which
// static objects are initialised.
EventState& S() {
    static EventState s;
    return s;
}

// Clears touches, clicks, hover and selection but keeps the enabled list, which cameras maintain
// themselves through OnEnable and Unlist. The frame numbers go back to UINT64_MAX so that the next
// frame counts as neither sorted nor processed.
void ResetEventState() {
    EventState& s = S();
    s.touches.clear();
    s.processedFrame = UINT64_MAX;
    s.sortedFrame = UINT64_MAX;
    s.singleTouchId = UICamera::kNoTouch;
    s.processingId = UICamera::kNoTouch;
    s.removeAfter = false;
    s.lastClickObject.Reset();
    s.lastClickTime = -1.0f;
    s.mouseHover.Reset();
    s.notifyDepth = 0;
    UICamera::currentTouchID = UICamera::kNoTouch;
    UICamera::currentTouch = nullptr;
    UICamera::hoveredObject.Reset();
    UICamera::selectedObject.Reset();
    UICamera::currentCamera.Reset();
    UICamera::lastWorldPosition = Vector3::Zero();
    UICamera::lastTouchPosition = Vector2::Zero();
}

// Called from every Awake. The flag is not cleared by a reset, so the handler is registered once
// however many cameras wake.
void EnsureResetHandler() {
    static bool s_hooked = false;
    if (s_hooked) return;
    s_hooked = true;
    Player::AddResetHandler(ResetEventState);
}

// Same order as the enumerators of UIEventType; keep the two in step.
const char* const kEventTypeNames[] = {"UI", "World"};

// The widget that decides the depth of a hit: the object's own, else the
// deepest-drawn one below it, else the nearest above it.
const UIWidget* HighestWidgetBelow(const Transform* t, int level) {
    // Bounds the recursion. Level 0 looks at direct children, so widgets up to 17 levels below the
    // object are considered.
    if (level > 16) return nullptr;
    const UIWidget* best = nullptr;
    for (const Transform* c : t->Children()) {
        const GameObject* go = c->GetGameObject();
        // An inactive child hides its whole subtree, so nothing below it is searched either.
        if (!go->ActiveSelf()) continue;
        const UIWidget* w = go->GetComponent<UIWidget>();
        if (w && !w->IsEnabled()) w = nullptr;
        const UIWidget* below = HighestWidgetBelow(c, level + 1);
        // A descendant replaces the child's own widget only with a strictly greater depth. With
        // the child at 3 and descendants at 3 and 5, the 5 is taken; without the 5, the child's
        // own widget stays.
        if (below && (!w || below->GetDepth() > w->GetDepth())) w = below;
        if (w && (!best || w->GetDepth() > best->GetDepth())) best = w;
    }
    return best;
}

// `own` reports whether the widget sits on the object itself. RaycastCamera needs this to decide
// where the panel comes from.
const UIWidget* DepthWidget(const GameObject* go, bool& own) {
    own = false;
    if (const UIWidget* w = go->GetComponent<UIWidget>(); w && w->IsEnabled()) {
        own = true;
        return w;
    }
    if (const UIWidget* w = HighestWidgetBelow(go->GetTransform(), 0)) return w;
    for (const Transform* t = go->GetTransform()->GetParent(); t; t = t->GetParent())
        if (const UIWidget* w = t->GetGameObject()->GetComponent<UIWidget>(); w && w->IsEnabled()) return w;
    return nullptr;
}

void Dispatch(IUIEventHandler* h, UIEvent e, bool state, GameObject* other) {
    switch (e) {
        case UIEvent::Press: h->OnPress(state); break;
        case UIEvent::Select: h->OnSelect(state); break;
        case UIEvent::Hover: h->OnHover(state); break;
        case UIEvent::Click: h->OnClick(); break;
        case UIEvent::DoubleClick: h->OnDoubleClick(); break;
        case UIEvent::DragStart: h->OnDragStart(); break;
        // Notify can also be called outside touch processing, when there is no current touch; the
        // handler then gets a default vector.
        case UIEvent::Drag: h->OnDrag(UICamera::currentTouch ? UICamera::currentTouch->delta : Vector2()); break;
        case UIEvent::DragOver: h->OnDragOver(other); break;
        case UIEvent::DragOut: h->OnDragOut(other); break;
        case UIEvent::DragEnd: h->OnDragEnd(); break;
        case UIEvent::Drop: h->OnDrop(other); break;
    }
}
}  // namespace

ENGINE_IMPLEMENT_TYPE(UICamera)

void UICamera::Reflect(TypeBuilder<UICamera>& b) {
    b.Field("eventType", &UICamera::mEventType,
            [](UICamera& c, const nlohmann::json& j) { uijson::ReadEnum(j, kEventTypeNames, c.mEventType); });
    b.Field("eventReceiverMask", &UICamera::mEventReceiverMask,
            [](UICamera& c, const nlohmann::json& j) { uijson::ReadMask(j, c.mEventReceiverMask); });
    b.Field("useMouse", &UICamera::mUseMouse,
            [](UICamera& c, const nlohmann::json& j) { uijson::ReadBool(j, c.mUseMouse); });
    b.Field("useTouch", &UICamera::mUseTouch,
            [](UICamera& c, const nlohmann::json& j) { uijson::ReadBool(j, c.mUseTouch); });
    b.Field("allowMultiTouch", &UICamera::mAllowMultiTouch,
            [](UICamera& c, const nlohmann::json& j) { uijson::ReadBool(j, c.mAllowMultiTouch); });
    b.Field("also3D", &UICamera::mAlso3D, [](UICamera& c, const nlohmann::json& j) { uijson::ReadBool(j, c.mAlso3D); });
    // Goes through the setter so that a loaded value is clamped like one set in code: -5 becomes
    // 0. If the number can't be read, the present threshold stays.
    b.Field("dragThreshold", &UICamera::mDragThreshold, [](UICamera& c, const nlohmann::json& j) {
        float v = c.mDragThreshold;
        if (uijson::ReadNumber(j, v)) c.SetDragThreshold(v);
    });
    b.Field("clickThreshold", &UICamera::mClickThreshold, [](UICamera& c, const nlohmann::json& j) {
        float v = c.mClickThreshold;
        if (uijson::ReadNumber(j, v)) c.SetClickThreshold(v);
    });
}

// The lists hold raw pointers, so the camera must leave them here if it is still listed. After an
// earlier OnDisable, mListed makes this a no-op.
UICamera::~UICamera() { Unlist(); }

void UICamera::Awake() {
    EnsureResetHandler();
    Camera* cam = GetComponent<Camera>();
    if (!cam) cam = GetGameObject()->AddComponent<Camera>();
    mCamera = cam;
    // Applies a useTouch value that was set before waking, when SetUseTouch only stores the flag.
    // With simulation left on, one finger would arrive both as a touch and as the mouse.
    if (mUseTouch) Input::SetSimulateMouseWithTouches(false);
}

// Switching touch off only stops ProcessTouches from running; it does not turn mouse simulation
// back on.
void UICamera::SetUseTouch(bool on) {
    mUseTouch = on;
    if (on && IsAwake()) Input::SetSimulateMouseWithTouches(false);
}

void UICamera::OnEnable() {
    // Guards against a second entry. The position in the enabled list matters: its front is the
    // camera that processes input.
    if (mListed) return;
    mListed = true;
    S().enabled.push_back(this);
    S().sortedDirty = true;
}

void UICamera::OnDisable() { Unlist(); }

void UICamera::Unlist() {
    if (!mListed) return;
    mListed = false;
    auto& v = S().enabled;
    v.erase(std::remove(v.begin(), v.end(), this), v.end());
    auto& s = S().sorted;
    // Removed from the sorted list at once, not just marked dirty, because list() hands out a
    // reference to that vector and the pointer must not linger there.
    s.erase(std::remove(s.begin(), s.end(), this), s.end());
    S().sortedDirty = true;
}

// Sorts at most once a frame unless a camera was enabled or disabled since. The result refers to
// the shared vector, so a later call may reorder what the caller holds.
const std::vector<UICamera*>& UICamera::list() {
    EventState& s = S();
    const uint64_t frame = Time::FrameCount();
    if (!s.sortedDirty && s.sortedFrame == frame) return s.sorted;
    s.sortedDirty = false;
    s.sortedFrame = frame;
    s.sorted.assign(s.enabled.begin(), s.enabled.end());
    // Insertion sort: a handful of cameras, stable, and no allocation.
    for (size_t i = 1; i < s.sorted.size(); ++i) {
        UICamera* x = s.sorted[i];
        const Camera* xc = x->mCamera.Get();
        // An entry without a camera gets a very low depth and so ends up behind the real ones.
        const float xd = xc ? xc->GetDepth() : -1e30f;
        size_t j = i;
        while (j > 0) {
            const Camera* pc = s.sorted[j - 1]->mCamera.Get();
            const float pd = pc ? pc->GetDepth() : -1e30f;
            // Stopping at equal depths keeps enable order among them. For A, B, C enabled with
            // depths 0, 5, 5, B moves ahead of A, then C passes A but stops at B, giving B, C, A.
            if (pd >= xd) break;
            s.sorted[j] = s.sorted[j - 1];
            --j;
        }
        s.sorted[j] = x;
    }
    return s.sorted;
}

UICamera* UICamera::mainUICamera() {
    const auto& l = list();
    for (UICamera* c : l)
        if (c->mEventType == UIEventType::UI && c->mCamera.Get()) return c;
    for (UICamera* c : l)
        if (c->mCamera.Get()) return c;
    return nullptr;
}

Camera* UICamera::mainCamera() {
    UICamera* c = mainUICamera();
    return c ? c->mCamera.Get() : nullptr;
}

UICamera* UICamera::eventHandler() {
    auto& v = S().enabled;
    return v.empty() ? nullptr : v.front();
}

Camera* UICamera::FindCameraForLayer(int layer) {
    for (UICamera* c : list())
        if (Camera* cam = c->mCamera.Get(); cam && cam->DrawsLayer(layer)) return cam;
    return Camera::Main();
}

// A map does not move its elements, so the pointer stays valid while other touches come and go,
// until this id itself is erased.
MouseOrTouch* UICamera::GetTouch(int id, bool createIfMissing) {
    auto& m = S().touches;
    auto it = m.find(id);
    if (it != m.end()) return &it->second;
    if (!createIfMissing) return nullptr;
    return &m.emplace(id, MouseOrTouch{}).first->second;
}

void UICamera::DropTouchFocus(bool held, int heldId) {
    MouseOrTouch* rec = currentTouch;
    // The touch being processed takes precedence; `heldId` is used only when there is none.
    if (!rec && held) rec = GetTouch(heldId);
    if (!rec) return;
    // With the handles empty, Notify ignores the later events and the click test in ProcessTouch
    // fails. Clearing dragStarted also keeps the release from running its drag-end step.
    rec->dragStarted = false;
    rec->pressed = nullptr;
    rec->dragged = nullptr;
    rec->current = nullptr;
}

void UICamera::RemoveTouch(int id) {
    EventState& s = S();
    // ProcessTouch holds a pointer to this record across its handlers, so erasing it here would
    // leave that pointer dangling.
    if (id == s.processingId) {
        // Its notifications are still running: it goes when they are done.
        s.removeAfter = true;
        return;
    }
    s.touches.erase(id);
}

UICamera::TouchMap& UICamera::Touches() { return S().touches; }

bool UICamera::IsPressed(const GameObject* go) {
    if (!go) return false;
    for (auto& [id, t] : S().touches)
        if (t.pressed.Get() == go) return true;
    return false;
}

int UICamera::dragCount() {
    int n = 0;
    // A drag whose object is gone or was cleared by DropTouchFocus is not counted.
    for (auto& [id, t] : S().touches)
        if (t.dragStarted && t.dragged.Get()) ++n;
    return n;
}

// Notify passes these strings to CallMethod, so they must match the method names that script types
// list.
const char* UICamera::EventName(UIEvent e) {
    switch (e) {
        case UIEvent::Press: return "OnPress";
        case UIEvent::Select: return "OnSelect";
        case UIEvent::Hover: return "OnHover";
        case UIEvent::Click: return "OnClick";
        case UIEvent::DoubleClick: return "OnDoubleClick";
        case UIEvent::DragStart: return "OnDragStart";
        case UIEvent::Drag: return "OnDrag";
        case UIEvent::DragOver: return "OnDragOver";
        case UIEvent::DragOut: return "OnDragOut";
        case UIEvent::DragEnd: return "OnDragEnd";
        case UIEvent::Drop: return "OnDrop";
    }
    return "";
}

void UICamera::Notify(GameObject* go, UIEvent e, bool state, GameObject* other) {
    // Callers pass Ref::Get() results straight in and rely on null or inactive targets being
    // ignored here.
    if (!go || !go->ActiveInHierarchy()) return;
    EventState& s = S();
    if (s.notifyDepth >= kMaxNotifyDepth) {
        Debug::LogError(std::string("UICamera: notifications nested too deeply; ") + EventName(e) + " to '" +
                        go->GetName() + "' dropped");
        return;
    }
    // Each nesting level reuses its own buffer: an outermost call takes index 0, a Notify from
    // inside its handler index 1. Depth grows by one at a time, so adding one buffer is enough.
    if (static_cast<int>(s.snapshots.size()) <= s.notifyDepth) s.snapshots.emplace_back();
    std::vector<Ref<Component>>& snap = s.snapshots[static_cast<size_t>(s.notifyDepth)];
    ++s.notifyDepth;
    // A handler may add or remove components: walk handles taken now.
    snap.clear();
    for (Component* c : go->GetAllComponents()) snap.emplace_back(c);
    const char* name = EventName(e);
    Variant arg;
    // The argument must match the event's signature; for the events not listed here it stays
    // empty.
    if (e == UIEvent::Press || e == UIEvent::Select || e == UIEvent::Hover) arg = state;
    else if (e == UIEvent::DragOver || e == UIEvent::DragOut || e == UIEvent::Drop) arg = static_cast<Object*>(other);
    // From here on only the handles, name and argument are used, not `go`, since a handler may
    // destroy the object. A component that disappears midway yields null and is skipped.
    for (size_t i = 0; i < snap.size(); ++i) {
        Component* c = snap[i].Get();
        if (!c) continue;
        if (auto* h = dynamic_cast<IUIEventHandler*>(c)) Dispatch(h, e, state, other);
        else c->CallMethod(name, arg);
    }
    --s.notifyDepth;
}

// The output arguments are written only on success, so a miss leaves the caller's values alone.
bool UICamera::RaycastCamera(const Vector2& sp, GameObject*& found, Vector3& point, Camera*& camOut) const {
    Camera* cam = mCamera.Get();
    if (!cam || !cam->IsActiveAndEnabled()) return false;
    const Rect r = cam->GetPixelRect();
    if (sp.x < r.XMin() || sp.x > r.XMax() || sp.y < r.YMin() || sp.y > r.YMax()) return false;
    const Ray ray = cam->ScreenPointToRay(Vector3(sp.x, sp.y, 0.0f));
    // The ray reaches as far as the clip range, for example 999.7 for planes at 0.3 and 1000. A
    // range that is zero, negative or NaN falls back to an unlimited ray.
    float dist = cam->GetFarClipPlane() - cam->GetNearClipPlane();
    if (!(dist > 0.0f)) dist = Physics::kInfinity;
    // A layer has to be both drawn by the camera and enabled in the receiver mask.
    const int mask = cam->GetCullingMask() & mEventReceiverMask;

    if (mEventType == UIEventType::World) {
        RaycastHit hit;
        if (!Physics::Raycast(ray, hit, dist, mask) || !hit.GetGameObject()) return false;
        found = hit.GetGameObject();
        point = hit.point;
        camOut = cam;
        return true;
    }

    // The shared buffer saves an allocation per cast. `best` points into it, so the result must be
    // copied out before another cast fills it again.
    std::vector<RaycastHit>& hits = S().hits;
    Physics::RaycastNonAlloc(ray, hits, dist, mask);
    const RaycastHit* best = nullptr;
    int bestPanel = INT_MIN, bestWidget = INT_MIN;
    // Hits come nearest first; a later one wins only with a strictly higher depth.
    for (const RaycastHit& h : hits) {
        GameObject* go = h.GetGameObject();
        if (!go) continue;
        bool own = false;
        const UIWidget* w = DepthWidget(go, own);
        // Only a widget on the hit object itself supplies the panel. For one borrowed from below
        // or above, the panel is looked up from the hit object's own transform.
        const UIPanel* p = own ? w->panel() : UIPanel::Find(go->GetTransform());
        if (p && !p->IsVisible(h.point)) continue;
        // An object without a panel competes as panel depth 0, and one without a widget loses to
        // any widget deeper than INT_MIN at the same panel depth.
        const int pd = p ? p->GetDepth() : 0;
        const int wd = w ? w->GetDepth() : INT_MIN;
        // Panel depth outranks widget depth. If the nearest hit has panel 0, widget 9 and a
        // farther one panel 1, widget 2, the farther one wins; a third hit with 1 and 2 changes
        // nothing, so the nearer of equals stays.
        if (!best || pd > bestPanel || (pd == bestPanel && wd > bestWidget)) {
            best = &h;
            bestPanel = pd;
            bestWidget = wd;
        }
    }
    if (!best) return false;
    found = best->GetGameObject();
    point = best->point;
    camOut = cam;
    return true;
}

GameObject* UICamera::Raycast(const Vector2& screenPos) {
    GameObject* found = nullptr;
    Vector3 point;
    Camera* cam = nullptr;
    bool any = false;
    bool wants3D = false;
    for (UICamera* uc : list()) {
        if (uc->RaycastCamera(screenPos, found, point, cam)) {
            any = true;
            break;
        }
        // Noted only for cameras that found nothing, because a hit ends the loop. The 3D cast
        // below therefore runs only after every listed camera has missed.
        wants3D |= uc->mAlso3D && uc->mEventType == UIEventType::UI;
    }
    if (!any && wants3D) {
        Camera* main = Camera::Main();
        // A main camera that carries its own UICamera takes events through that component, with
        // its mask, and is left out of this fallback.
        const bool mainHasEvents = main && main->GetComponent<UICamera>() != nullptr;
        if (main && !mainHasEvents && main->GetTransform()) {
            const Ray ray = main->ScreenPointToRay(Vector3(screenPos.x, screenPos.y, 0.0f));
            RaycastHit hit;
            if (Physics::Raycast(ray, hit, Physics::kInfinity, main->GetCullingMask()) && hit.GetGameObject()) {
                found = hit.GetGameObject();
                point = hit.point;
                cam = main;
                any = true;
            }
        }
    }
    hoveredObject = any ? found : nullptr;
    currentCamera = any ? cam : nullptr;
    // On a miss the last world position is kept, while hoveredObject and currentCamera are
    // cleared.
    if (any) lastWorldPosition = point;
    return any ? found : nullptr;
}

void UICamera::Update() {
    // Skips the frame if ProcessInput was already called directly, or if the first camera ran and
    // one of its handlers then disabled it, which would make another camera the handler.
    if (S().processedFrame == Time::FrameCount()) return;
    if (eventHandler() != this) return;
    ProcessInput();
}

void UICamera::ProcessInput() {
    // Marked before any handler runs, so an Update that comes later this frame sees the input as
    // taken. The check itself is in Update, not here.
    S().processedFrame = Time::FrameCount();
    if (mUseTouch) ProcessTouches();
    if (mUseMouse) ProcessMouse();
}

void UICamera::ProcessTouches() {
    EventState& s = S();
    // Forgets the followed finger, so that after a switch to single touch the next finger that
    // begins is taken.
    if (mAllowMultiTouch) s.singleTouchId = kNoTouch;
    // Index loop over copies: notifications may feed input, which only queues.
    for (int i = 0; i < Input::TouchCount(); ++i) {
        const Touch t = Input::GetTouch(i);
        if (t.phase == TouchPhase::Stationary) continue;
        const bool began = t.phase == TouchPhase::Began;
        const bool canceled = t.phase == TouchPhase::Canceled;
        const bool ended = canceled || t.phase == TouchPhase::Ended;
        if (!mAllowMultiTouch) {
            // Only a Began phase can claim the free slot. If finger 3 is followed and finger 5
            // lands, 5 is skipped, and it stays ignored after 3 lifts, until it is put down anew.
            if (s.singleTouchId == kNoTouch) {
                if (!began) continue;
                s.singleTouchId = t.fingerId;
            } else if (t.fingerId != s.singleTouchId) {
                continue;
            }
        }
        // Must be read before the next line, which creates the record.
        const bool known = GetTouch(t.fingerId) != nullptr;
        MouseOrTouch* rec = GetTouch(t.fingerId, true);
        // A touch first seen in mid-movement starts with zero delta. Measured from an empty
        // record, one at (300, 200) would appear to have moved by that whole distance.
        if (began || !known) {
            rec->pos = rec->lastPos = t.position;
            rec->delta = Vector2::Zero();
        } else {
            rec->lastPos = rec->pos;
            rec->pos = t.position;
            rec->delta = rec->pos - rec->lastPos;
        }
        ProcessTouch(t.fingerId, began, ended, canceled);
        // Done after ProcessTouch, so the slot still belongs to this finger while its release
        // handlers run.
        if (ended && t.fingerId == s.singleTouchId) s.singleTouchId = kNoTouch;
    }
}

void UICamera::ProcessMouse() {
    EventState& s = S();
    const Vector3 m3 = Input::MousePosition();
    const Vector2 mp(m3.x, m3.y);
    const bool down = Input::GetMouseButtonDown(0);
    const bool up = Input::GetMouseButtonUp(0);
    // The mouse record outlives a release, so its position can be compared with the next frame's.
    MouseOrTouch* rec = GetTouch(kMouseTouchId, true);
    const bool moved = (mp - rec->pos).SqrMagnitude() > 0.0f;
    // A resting mouse costs no ray cast. In turn, an object that moves under it gets no hover
    // until the mouse moves or a button changes.
    if (!down && !up && !moved) return;
    if (down) {
        rec->pos = rec->lastPos = mp;
        rec->delta = Vector2::Zero();
    } else {
        rec->lastPos = rec->pos;
        rec->pos = mp;
        rec->delta = rec->pos - rec->lastPos;
    }
    ProcessTouch(kMouseTouchId, down, up, false);
    // Hover follows the unpressed mouse.
    rec = GetTouch(kMouseTouchId, true);
    if (!rec->pressStarted) {
        GameObject* now = rec->current.Get();
        GameObject* before = s.mouseHover.Get();
        if (now != before) {
            s.mouseHover = now;
            // ProcessTouch has already cleared these, so they are set again for the hover
            // handlers.
            currentTouchID = kMouseTouchId;
            currentTouch = rec;
            Notify(before, UIEvent::Hover, false);
            Notify(now, UIEvent::Hover, true);
            currentTouch = nullptr;
            currentTouchID = kNoTouch;
        }
    }
}

// Runs one step for a pointer whose position and delta the caller has just updated. A press and a
// release in the same frame go through both blocks in one call, so a very quick tap still gives a
// click.
void UICamera::ProcessTouch(int id, bool pressed, bool released, bool canceled) {
    EventState& s = S();
    MouseOrTouch* rec = GetTouch(id, true);  // stays valid: removal waits for the end of this call
    s.processingId = id;
    s.removeAfter = false;
    currentTouchID = id;
    currentTouch = rec;

    GameObject* hit = Raycast(rec->pos);
    rec->current = hit;
    lastTouchPosition = rec->pos;
    const float now = Time::RealtimeSinceStartup();
    // The mouse moves while up too; only a held button (or any touch) drags.
    const bool held = id != kMouseTouchId || Input::GetMouseButton(0) || released;

    if (pressed) {
        rec->pressStarted = true;
        rec->touchBegan = true;
        rec->dragStarted = false;
        rec->pressed = hit;
        rec->dragged = hit;
        rec->last = hit;
        rec->delta = Vector2::Zero();
        rec->totalDelta = Vector2::Zero();
        // Set on each press, before OnPress is sent, so a handler can override it with Always or
        // None for this press.
        rec->clickNotification = ClickNotification::BasedOnDelta;
        rec->pressTime = now;
        if (id == kMouseTouchId && s.mouseHover.Get() && s.mouseHover.Get() != hit) {
            Notify(s.mouseHover.Get(), UIEvent::Hover, false);
            s.mouseHover = hit;
        }
        Notify(rec->pressed.Get(), UIEvent::Press, true);
        // Read again, since an OnPress handler may have handed the touch to another object; that
        // object is then selected. A press on empty space gives null and clears the selection.
        GameObject* p = rec->pressed.Get();
        if (p != selectedObject.Get()) {
            Ref<GameObject> old = selectedObject;
            // Changed before either notification, so both Select handlers already see the new
            // selection.
            selectedObject = p;
            Notify(old.Get(), UIEvent::Select, false);
            Notify(p, UIEvent::Select, true);
        }
    } else {
        rec->touchBegan = false;
        if (held && rec->delta.SqrMagnitude() > 0.0f) {
            rec->totalDelta += rec->delta;
            // This is the straight distance from the press, not the length of the path: 8 pixels
            // right and 8 back give 0. Two steps of 6 give 12, which passes the default 10, while
            // exactly 10 does not.
            const float moved = rec->totalDelta.Magnitude();
            if (rec->clickNotification == ClickNotification::BasedOnDelta && moved > mClickThreshold)
                rec->clickNotification = ClickNotification::None;
            if (!rec->dragStarted && moved > mDragThreshold) {
                rec->dragStarted = true;
                Notify(rec->dragged.Get(), UIEvent::DragStart);
                GameObject* cur = rec->current.Get();
                GameObject* drg = rec->dragged.Get();
                if (drg && cur && cur != drg) Notify(cur, UIEvent::DragOver, false, drg);
                // Makes the comparison below see no change, so the object just told OnDragOver is
                // not told twice in this step.
                rec->last = rec->current;
            }
            if (rec->dragStarted) {
                GameObject* cur = rec->current.Get();
                GameObject* lst = rec->last.Get();
                if (cur != lst) {
                    GameObject* drg = rec->dragged.Get();
                    if (drg && lst && lst != drg) Notify(lst, UIEvent::DragOut, false, drg);
                    // Read again because the OnDragOut handler may have dropped or replaced the
                    // dragged object.
                    drg = rec->dragged.Get();
                    if (drg && cur && cur != drg) Notify(cur, UIEvent::DragOver, false, drg);
                    rec->last = rec->current;
                }
                // Also sent in the step that starts the drag. It carries only this step's delta:
                // after steps of 6 and 6 the first OnDrag reports 6, and totalDelta holds 12.
                Notify(rec->dragged.Get(), UIEvent::Drag);
            }
        }
    }

    if (released) {
        if (rec->dragStarted) {
            // Uses `last`, the object that was told OnDragOver, because `current` may have changed
            // in a release without movement.
            GameObject* lst = rec->last.Get();
            GameObject* drg = rec->dragged.Get();
            if (drg && lst && lst != drg) Notify(lst, UIEvent::DragOut, false, drg);
            Notify(rec->dragged.Get(), UIEvent::DragEnd);
        }
        if (rec->pressStarted) Notify(rec->pressed.Get(), UIEvent::Press, false);
        GameObject* p = rec->pressed.Get();
        // The click needs the pointer to be over the pressed object still, as the handlers before
        // this left it. A cancelled touch gets its OnPress(false) but no click.
        if (!canceled && p && p == rec->current.Get() && rec->clickNotification != ClickNotification::None) {
            rec->clickTime = now;
            const bool dbl = s.lastClickObject.Get() == p && now - s.lastClickTime <= kDoubleClickTime;
            // Forgetting the object stops a third quick click from pairing with the second. Clicks
            // at 1.0, 1.2 and 1.3 s give a click, a click with double click, and then a plain
            // click that starts a new pair.
            if (dbl) s.lastClickObject.Reset();
            else {
                s.lastClickObject = p;
                s.lastClickTime = now;
            }
            Notify(p, UIEvent::Click);
            if (dbl) Notify(p, UIEvent::DoubleClick);
        } else if (rec->dragStarted) {
            GameObject* cur = rec->current.Get();
            GameObject* drg = rec->dragged.Get();
            if (drg && cur && cur != drg) Notify(cur, UIEvent::Drop, false, drg);
        }
        // Matters for the mouse, whose record is kept: ProcessMouse reads pressStarted to decide
        // whether hover applies, and stale handles would count in IsPressed.
        rec->pressStarted = false;
        rec->dragStarted = false;
        rec->touchBegan = false;
        rec->pressed = nullptr;
        rec->dragged = nullptr;
        rec->last = nullptr;
        if (id != kMouseTouchId) s.removeAfter = true;
    }

    currentTouch = nullptr;
    currentTouchID = kNoTouch;
    // Cleared before the deferred removal. Once the record is erased `rec` is invalid, so nothing
    // may use it past this point.
    s.processingId = kNoTouch;
    if (s.removeAfter) {
        s.removeAfter = false;
        s.touches.erase(id);
    }
}

}  // namespace engine
