#pragma once
#include <cstdint>
#include <map>
#include <vector>

#include "engine/core/BlockPool.h"
#include "engine/core/Ref.h"
#include "engine/core/Script.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"

namespace engine {

class Camera;
class GameObject;

// Whether releasing a touch over the object it pressed is a click: always, or
// only while the touch has not moved further than the click threshold.
enum class ClickNotification { None, Always, BasedOnDelta };

// The state of one touch (or of the mouse, id -1), kept from press to release.
// Game code may read and rewrite it during a notification (for example take
// over a touch by setting pressed and dragged to another object, or drop it
// by clearing them); the event camera reads the record afresh after every
// notification it sends.
struct MouseOrTouch {
    Vector2 pos;              // screen pixels, now
    Vector2 lastPos;          // screen pixels, last processed frame
    Vector2 delta;            // pos - lastPos
    Vector2 totalDelta;       // movement since the press
    Ref<GameObject> pressed;  // receives OnPress(false) and OnClick at release
    Ref<GameObject> dragged;  // receives OnDragStart, OnDrag, OnDragEnd
    Ref<GameObject> current;  // under the touch now
    Ref<GameObject> last;     // under the touch at the last drag step
    float pressTime = 0.0f;   // real time of the press
    float clickTime = 0.0f;   // real time of the last click
    bool dragStarted = false;
    bool touchBegan = false;    // true in the frame of the press
    bool pressStarted = false;  // OnPress(true) was sent; OnPress(false) will be
    ClickNotification clickNotification = ClickNotification::Always;
};

enum class UIEventType { UI, World };

// The notifications the event camera sends.
enum class UIEvent { Press, Select, Hover, Click, DoubleClick, DragStart, Drag, DragOver, DragOut, DragEnd, Drop };

// The event camera: a script on a camera's object that turns touches and the
// mouse into notifications to the objects under them.
//
// One instance (the first enabled) processes the input of a frame, in its
// Update, for all event cameras; its switches (useTouch, useMouse,
// allowMultiTouch) and thresholds apply. The drag and click thresholds are
// 10 pixels for touches and the mouse alike. For each touch (and the mouse as touch -1
// when useMouse is on): the object under it is found by ray casts from the
// event cameras, highest camera depth first. A UI camera ray-casts the
// colliders on the layers of its eventReceiverMask (and its culling mask) and
// takes, among all hits, the one whose widget's panel depth is highest, then
// whose widget depth is highest, then the nearest; hits outside a clipping
// panel's region are ignored. A World camera takes the nearest hit. With
// also3D on a UI camera, a touch that hits no widget is ray-cast through
// Camera::Main() as well (nearest hit).
//
// Notifications go to every component of the object: components that derive
// from IUIEventHandler get the typed call, the others the method of that name
// if their type lists it ("OnPress" with a bool, "OnSelect"/"OnHover" with a
// bool, "OnDragOver"/"OnDragOut"/"OnDrop" with the dragged object, the others
// without argument; for "OnDrag" read UICamera::currentTouch->delta).
//
// Order for one touch:
//   press:     OnPress(true) to the object under it (it becomes pressed and
//              dragged), then OnSelect(false) to the old and OnSelect(true)
//              to the new selection if it changed;
//   moving:    once the total movement exceeds dragThreshold pixels,
//              OnDragStart to dragged; from then on every step sends
//              OnDragOut / OnDragOver(dragged) to the objects it leaves and
//              enters (not to dragged itself, and only while something is
//              dragged) and OnDrag to dragged;
//   release:   OnDragOut to the object under it (if not dragged) and
//              OnDragEnd to dragged if a drag started, then OnPress(false) to
//              pressed, then OnClick (and OnDoubleClick for a second click on
//              the same object within 0.25 s) if released over pressed and
//              the touch moved no further than clickThreshold pixels; else,
//              after a drag, OnDrop(dragged) to the object under it (if not
//              dragged itself).
// So a tap gives OnPress(true), OnPress(false), OnClick, and a drag
// OnPress(true), OnDragStart, OnDrag..., OnDragEnd, OnPress(false).
//
// With allowMultiTouch off on the processing camera, only the first finger
// down is processed until it is lifted; other fingers are ignored entirely.
// The mouse hovers: OnHover(true/false) as the object under an unpressed
// mouse changes.
class UICamera : public Script {
    ENGINE_TYPE(UICamera, Script)
public:
    using EventType = UIEventType;

    static constexpr int kMouseTouchId = -1;
    // currentTouchID outside the processing of a touch.
    static constexpr int kNoTouch = -100;
    static constexpr float kDoubleClickTime = 0.25f;

    UICamera() = default;
    ~UICamera() override;

    UIEventType GetEventType() const { return mEventType; }
    void SetEventType(UIEventType t) { mEventType = t; }
    // Layers (bit 1 << layer) whose colliders take events; all by default.
    int GetEventReceiverMask() const { return mEventReceiverMask; }
    void SetEventReceiverMask(int mask) { mEventReceiverMask = mask; }
    bool GetUseMouse() const { return mUseMouse; }
    void SetUseMouse(bool on) { mUseMouse = on; }
    bool GetUseTouch() const { return mUseTouch; }
    // Touch on also stops the input from simulating the mouse with touch 0.
    void SetUseTouch(bool on);
    bool GetAllowMultiTouch() const { return mAllowMultiTouch; }
    void SetAllowMultiTouch(bool on) { mAllowMultiTouch = on; }
    bool GetAlso3D() const { return mAlso3D; }
    void SetAlso3D(bool on) { mAlso3D = on; }
    // Pixels of total movement before a drag starts (10).
    float GetDragThreshold() const { return mDragThreshold; }
    void SetDragThreshold(float px) { mDragThreshold = px < 0.0f ? 0.0f : px; }
    // Pixels of total movement after which a release is no click (10).
    float GetClickThreshold() const { return mClickThreshold; }
    void SetClickThreshold(float px) { mClickThreshold = px < 0.0f ? 0.0f : px; }

    // The engine camera on this object.
    Camera* GetCachedCamera() const { return mCamera.Get(); }

    // --- the shared state of event processing ---
    // The id of the touch being processed (-1 the mouse), else kNoTouch.
    static inline int currentTouchID = kNoTouch;
    // The record of the touch being processed, else null; valid only during
    // the notification that is running (do not keep it).
    static inline MouseOrTouch* currentTouch = nullptr;
    // The object under the touch (or mouse) processed last.
    static inline Ref<GameObject> hoveredObject;
    // The object last pressed (receives OnSelect).
    static inline Ref<GameObject> selectedObject;
    // The camera whose ray found the current object (null when none did).
    static inline Ref<Camera> currentCamera;
    // The world point of the last hit.
    static inline Vector3 lastWorldPosition;
    // Screen position of the touch processed last.
    static inline Vector2 lastTouchPosition;

    // Event cameras, enabled and on active objects, highest camera depth first
    // (camera depths are read once a frame).
    static const std::vector<UICamera*>& list();
    // The camera of the first UI-type event camera in list() (else of the
    // first one), or null.
    static Camera* mainCamera();
    static UICamera* mainUICamera();
    // The event camera that processes input this frame (the first enabled).
    static UICamera* eventHandler();
    // The camera of the event camera that draws `layer`, else Camera::Main().
    static Camera* FindCameraForLayer(int layer);

    // Touch records by id. GetTouch with createIfMissing makes an empty one.
    static MouseOrTouch* GetTouch(int id, bool createIfMissing = false);
    // Makes the touch being handled (or, outside touch handling, the touch
    // `heldId` when `held`) forget what it pressed, dragged and is over, so
    // that its remaining notifications go nowhere.
    static void DropTouchFocus(bool held, int heldId);
    static void RemoveTouch(int id);
    // Records come from the block pool: a press makes one and its release drops it.
    using TouchMap = std::map<int, MouseOrTouch, std::less<int>, PoolAllocator<std::pair<const int, MouseOrTouch>>>;
    static TouchMap& Touches();
    // Whether some touch (or the mouse) is pressing / dragging.
    static bool IsPressed(const GameObject* go);
    static int dragCount();

    // Finds the object under a screen point as the touches do; sets
    // hoveredObject, currentCamera and lastWorldPosition. Returns the object.
    static GameObject* Raycast(const Vector2& screenPos);

    // Sends one notification as the event camera does (typed to
    // IUIEventHandler components, by name to the others). `state` is the
    // bool of Press/Select/Hover, `other` the dragged object of
    // DragOver/DragOut/Drop; Drag passes currentTouch->delta (or zero).
    static void Notify(GameObject* go, UIEvent event, bool state = false, GameObject* other = nullptr);
    static const char* EventName(UIEvent event);

    // Processes this frame's input now (normally the first enabled event
    // camera does it in its Update, once per frame).
    void ProcessInput();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void Unlist();
    void ProcessTouches();
    void ProcessMouse();
    void ProcessTouch(int id, bool pressed, bool released, bool canceled);
    bool RaycastCamera(const Vector2& screenPos, GameObject*& found, Vector3& point, Camera*& cam) const;

    UIEventType mEventType = UIEventType::UI;
    int mEventReceiverMask = ~0;
    bool mUseMouse = true;
    bool mUseTouch = true;
    bool mAllowMultiTouch = true;
    bool mAlso3D = false;
    float mDragThreshold = 10.0f;
    float mClickThreshold = 10.0f;
    Ref<Camera> mCamera;
    bool mListed = false;
};

}  // namespace engine
