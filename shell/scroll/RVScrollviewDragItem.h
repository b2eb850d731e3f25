#pragma once
#include "engine/core/Ref.h"
#include "engine/core/Script.h"
#include "engine/math/Vector2.h"
#include "engine/ui/IUIEventHandler.h"

namespace engine {
class GameObject;
}

namespace NORVA {

class RVScrollview;

// On a piece of a RVScrollview's content: passes the event camera's press
// and drag notifications on the piece to the view above it. The piece needs
// a collider for the event camera to reach it.
class RVScrollviewDragItem : public engine::Script, public engine::IUIEventHandler {
    ENGINE_TYPE(RVScrollviewDragItem, engine::Script)
public:
    // The view forwarded to; looked up above this object once before the
    // first frame. Nothing is forwarded without one.
    engine::Ref<RVScrollview> scrollView;

    // The view of the first ancestor of `go` (go itself excluded) that has
    // one, or null.
    static RVScrollview* FindScrollView(const engine::GameObject* go);

    void OnPress(bool pressed) override;
    void OnDrag(engine::Vector2 delta) override;

protected:
    void Start() override;
};

}  // namespace NORVA
