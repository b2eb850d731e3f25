#pragma once
#include <limits>
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/math/Vector2.h"
#include "engine/ui/IUIEventHandler.h"

namespace engine {
struct MouseOrTouch;
}

namespace NORVA {

// Follows one touch of the UI event camera on its object (a widget, or a 3D
// object the event camera reaches) and raises typed events for touch begin,
// moving, touch end, click and double touch. Positions are kept in screen
// pixels; the Ngui... getters give them in UI units.
class NGUIEventDelegate : public engine::Behaviour, public engine::IUIEventHandler {
    ENGINE_TYPE(NGUIEventDelegate, engine::Behaviour)
public:
    using EventParams = engine::Event<void(NGUIEventDelegate* sender)>;
    using EventMoving = engine::Event<void(NGUIEventDelegate* sender, engine::Vector2 delta)>;

private:
    // Kept alive by a running event: a listener may destroy this component.
    struct Events {
        EventParams touchBegin;
        EventParams touchEnd;
        EventParams doubleTouch;
        EventParams click;
        EventMoving moving;
    };
    std::shared_ptr<Events> mEvents = std::make_shared<Events>();

public:
    // The tracked touch id when no touch is tracked.
    static constexpr int kNoTouch = std::numeric_limits<int>::min();

    NGUIEventDelegate() = default;
    ~NGUIEventDelegate() override = default;

    // Screen pixels: where the tracked touch began, where it was last seen,
    // its last per-step movement and its total movement since the beginning.
    engine::Vector2 PixelTouchBeginPos{0.0f, 0.0f};
    engine::Vector2 PixelLastTouchPos{0.0f, 0.0f};
    engine::Vector2 PixelOffsetPos{0.0f, 0.0f};
    engine::Vector2 PixelTotalOffsetPos{0.0f, 0.0f};

    // Events (Add / Remove on each).
    EventParams& OnTouchBegin = mEvents->touchBegin;
    EventParams& OnTouchEnd = mEvents->touchEnd;
    EventParams& OnDoubleTouch = mEvents->doubleTouch;
    EventParams& OnClick = mEvents->click;
    EventMoving& OnMoving = mEvents->moving;

    // The pixel positions in UI units.
    engine::Vector2 NguiTouchBeginPos() const;
    engine::Vector2 NguiLastTouchPos() const;
    engine::Vector2 NguiOffsetPos() const;
    engine::Vector2 NguiTotalOffsetPos() const;

    // Ends the event camera's handling of the touch (the current touch's
    // record, else the tracked one's) and forgets the tracked touch; returns
    // the id that was tracked, kNoTouch if none.
    int RemoveEventFocus();
    int GetTouchID() const { return mTouchID; }

    // Event camera notifications.
    void OnPress(bool pressed) override;
    void OnDrag(engine::Vector2 delta) override;
    void OnDoubleClick() override;

protected:
    // Raises OnClick when the last touch position (PixelLastTouchPos) still
    // hits this object.
    virtual void OnNotifyClick();

private:
    template <typename E, typename... A>
    void Raise(E Events::*event, A... args) {
        const std::shared_ptr<Events> keep = mEvents;
        ((*keep).*event).Invoke(this, args...);
    }
    // Reads the positions from a touch record as at a release.
    void TakePositions(const engine::MouseOrTouch& rec);
    bool IsUIMode() const;

    int mTouchID = kNoTouch;
};

}  // namespace NORVA
