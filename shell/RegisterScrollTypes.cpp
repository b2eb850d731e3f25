/*
 * Registers the free scroll base, both scroll views and their drag items through one StaticType
 * call per class, the base first.
 */
#include "shell/RegisterScrollTypes.h"

#include "shell/FreeScrollviewBase.h"
#include "shell/NVScrollview.h"
#include "shell/NVScrollviewDragItem.h"
#include "shell/RVScrollview.h"
#include "shell/RVScrollviewDragItem.h"

namespace NORVA {

void RegisterScrollTypes() {
    FreeScrollviewBase::StaticType();
    RVScrollview::StaticType();
    RVScrollviewDragItem::StaticType();
    NVScrollview::StaticType();
    NVScrollviewDragItem::StaticType();
}

}  // namespace NORVA
