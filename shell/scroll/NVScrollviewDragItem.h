#pragma once
#include "engine/core/Ref.h"
#include "engine/core/Script.h"
#include "engine/math/Vector2.h"
#include "engine/ui/IUIEventHandler.h"

namespace engine {
class GameObject;
}

namespace NORVA {

class NVScrollview;

// On a piece of a NVScrollview's content: passes the event camera's press
// and drag notifications on the piece to the view above it. The piece needs
// a collider for the event camera to reach it.
class NVScrollviewDragItem : public engine::Script, public engine::IUIEventHandler {
    ENGINE_TYPE(NVScrollviewDragItem, engine::Script)
public:
    // The view forwarded to; looked up above this object once before the
    // first frame. Nothing is forwarded without one.
    engine::Ref<NVScrollview> ScrollView;

    // The view of the first ancestor of `go` (go itself excluded) that has
    // one, or null.
    static NVScrollview* FindScrollView(const engine::GameObject* go);

    void OnPress(bool pressed) override;
    void OnDrag(engine::Vector2 delta) override;

protected:
    void Start() override;
};

}  // namespace NORVA
