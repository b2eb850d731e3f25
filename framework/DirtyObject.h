#pragma once
#include "engine/core/Script.h"

namespace NORVA {

// A base for display components that redraw at most once per frame: mark
// the component dirty as often as needed and OnDoRefresh runs once in its
// next update. A new instance starts dirty, so it draws in its first update.
// The flag is cleared after OnDoRefresh returns, so a Dirty() call made from
// inside OnDoRefresh is dropped.
class DirtyObject : public engine::Script {
    ENGINE_TYPE(DirtyObject, engine::Script)
public:
    DirtyObject() = default;

    // The refresh follows in the next update.
    void Dirty() { mIsDirty = true; }
    bool IsDirty() const { return mIsDirty; }
    void SetIsDirty(bool value) { mIsDirty = value; }

    // Subclasses draw here.
    virtual void OnDoRefresh() {}
    // The per-frame step: refreshes when dirty. Subclasses may extend it and
    // call the base.
    virtual void SuperUpdate();

    void Update() override { SuperUpdate(); }

protected:
    bool mIsDirty = true;
};

}  // namespace NORVA
