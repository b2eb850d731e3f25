#pragma once

namespace engine {

class BoxCollider;
class GameObject;

// The widget-sized box collider that makes a widget object touchable.
class UIBoxColliderHelper {
public:
    // Gives `go` a trigger BoxCollider (reusing one it has) sized to its
    // widget, or to the widgets below it when it has none, with zero depth;
    // a widget on `go` then keeps it sized. Null for a null object.
    static BoxCollider* AddWidgetCollider(GameObject* go, bool considerInactive = false);
    // Resizes the object's BoxCollider (if any) to its widget or its subtree's widgets.
    static void UpdateWidgetCollider(GameObject* go, bool considerInactive = false);
    static void UpdateWidgetCollider(BoxCollider* box, bool considerInactive = false);
};

}  // namespace engine
