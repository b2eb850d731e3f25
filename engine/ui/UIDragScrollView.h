#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/IUIEventHandler.h"

namespace engine {

class UIScrollView;

// Put on a touchable widget inside a scroll view: forwards the press and drag
// notifications of its object to the scroll view (the one set, else the
// nearest one above the object).
class UIDragScrollView : public Behaviour, public IUIEventHandler {
    ENGINE_TYPE(UIDragScrollView, Behaviour)
public:
    UIDragScrollView() = default;

    UIScrollView* GetScrollView() const;
    void SetScrollView(UIScrollView* sv) { mScrollView = sv; }

    void OnPress(bool pressed) override;
    void OnDrag(Vector2 delta) override;

private:
    mutable Ref<UIScrollView> mScrollView;
};

}  // namespace engine
