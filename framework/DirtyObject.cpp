#include "framework/DirtyObject.h"

#include "engine/core/Ref.h"

namespace NORVA {

ENGINE_IMPLEMENT_TYPE_EMPTY(DirtyObject)

void DirtyObject::SuperUpdate() {
    if (!mIsDirty) return;
    engine::Ref<DirtyObject> self(this);
    OnDoRefresh();
    // The refresh may have destroyed this component at once.
    if (self.Get() != this) return;
    mIsDirty = false;
}

}  // namespace NORVA
