/*
 * Relays UI notifications by method name to a configurable target object. The handlers differ only
 * in which name and argument they give to Forward, which checks the target, publishes the sending
 * object in a static and sends the message. Drag movement travels through a second static because
 * it is not passed as an argument. Both statics are shared by all instances and are meant to be
 * read during the call.
 */
#include "components/touch/QDNGUIEventDelegate.h"

#include "engine/core/GameObject.h"
#include "engine/scene/JsonRef.h"

namespace NORVA {

using engine::GameObject;
using engine::Variant;

ENGINE_IMPLEMENT_TYPE(QDNGUIEventDelegate)

void QDNGUIEventDelegate::Reflect(engine::TypeBuilder<QDNGUIEventDelegate>& b) {
    b.Field("EventTarget", &QDNGUIEventDelegate::EventTarget);
    b.Field("OnClickMethod", &QDNGUIEventDelegate::OnClickMethod);
    b.Field("OnDoubleClickMethod", &QDNGUIEventDelegate::OnDoubleClickMethod);
    b.Field("OnPressMethod", &QDNGUIEventDelegate::OnPressMethod);
    b.Field("OnSelectMethod", &QDNGUIEventDelegate::OnSelectMethod);
    b.Field("OnDragStartMethod", &QDNGUIEventDelegate::OnDragStartMethod);
    b.Field("OnDragMethod", &QDNGUIEventDelegate::OnDragMethod);
    b.Field("OnDragOverMethod", &QDNGUIEventDelegate::OnDragOverMethod);
    b.Field("OnDragOutMethod", &QDNGUIEventDelegate::OnDragOutMethod);
    b.Field("OnDragEndMethod", &QDNGUIEventDelegate::OnDragEndMethod);
}

void QDNGUIEventDelegate::Forward(const std::string& method, const Variant& arg) {
    GameObject* target = EventTarget.Get();
    if (!target || method.empty()) return;
    // A sender set beforehand is left in place, so a caller can stand in for this object.
    if (!Current.Get()) Current = GetGameObject();
    target->SendMessage(method, arg, engine::SendMessageOptions::DontRequireReceiver);
    // Clears a sender set by the caller too, so it has to be set again for the next notification.
    Current.Reset();
}

void QDNGUIEventDelegate::OnClick() { Forward(OnClickMethod); }
void QDNGUIEventDelegate::OnDoubleClick() { Forward(OnDoubleClickMethod); }
void QDNGUIEventDelegate::OnPress(bool pressed) { Forward(OnPressMethod, pressed); }
void QDNGUIEventDelegate::OnSelect(bool selected) { Forward(OnSelectMethod, selected); }
void QDNGUIEventDelegate::OnDragStart() { Forward(OnDragStartMethod); }

void QDNGUIEventDelegate::OnDrag(engine::Vector2 delta) {
    // Saved and restored so that nested drags work: if a handler for (5, 0) triggers a drag of (1,
    // 2), the outer call reads (5, 0) again afterwards.
    const engine::Vector2 outer = s_dragDelta;
    s_dragDelta = delta;
    Forward(OnDragMethod);
    s_dragDelta = outer;
}

void QDNGUIEventDelegate::OnDragOver(GameObject* dragged) {
    // Handed over as the base type engine::Object*; a null dragged object stays null through the
    // cast.
    Forward(OnDragOverMethod, static_cast<engine::Object*>(dragged));
}
void QDNGUIEventDelegate::OnDragOut(GameObject* dragged) {
    Forward(OnDragOutMethod, static_cast<engine::Object*>(dragged));
}
void QDNGUIEventDelegate::OnDragEnd() { Forward(OnDragEndMethod); }

}  // namespace NORVA
