#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Variant.h"
#include "engine/math/Vector2.h"
#include "engine/ui/IUIEventHandler.h"

namespace engine {
class GameObject;
}

namespace NORVA {

// Forwards each UI event camera notification on its object to a method,
// named in the settings, on every component of EventTarget. An empty name
// (or no target) drops that notification; a name that no component of the
// target has is dropped silently.
class QDNGUIEventDelegate : public engine::Behaviour, public engine::IUIEventHandler {
    ENGINE_TYPE(QDNGUIEventDelegate, engine::Behaviour)
public:
    // During a forwarded call: the object whose delegate forwards it (kept
    // when a caller had set it before).
    static inline engine::Ref<engine::GameObject> Current;

    // The receiver.
    engine::Ref<engine::GameObject> EventTarget;
    std::string OnClickMethod;
    std::string OnDoubleClickMethod;
    std::string OnPressMethod;   // gets the pressed bool
    std::string OnSelectMethod;  // gets the selected bool
    std::string OnDragStartMethod;
    std::string OnDragMethod;      // reads the movement from DragDelta()
    std::string OnDragOverMethod;  // gets the dragged object
    std::string OnDragOutMethod;   // gets the dragged object
    std::string OnDragEndMethod;

    // The movement in screen pixels of the drag being forwarded; zero
    // outside a forwarded drag. (Calls by name carry no vector argument.)
    static engine::Vector2 DragDelta() { return s_dragDelta; }

    // Event camera notifications.
    void OnClick() override;
    void OnDoubleClick() override;
    void OnPress(bool pressed) override;
    void OnSelect(bool selected) override;
    void OnDragStart() override;
    void OnDrag(engine::Vector2 delta) override;
    void OnDragOver(engine::GameObject* dragged) override;
    void OnDragOut(engine::GameObject* dragged) override;
    void OnDragEnd() override;

private:
    void Forward(const std::string& method, const engine::Variant& arg = {});

    static inline engine::Vector2 s_dragDelta{0.0f, 0.0f};
};

}  // namespace NORVA
