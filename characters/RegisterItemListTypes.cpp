/*
 * Registers the UI and drag types first, then asks three scroll components for their StaticType,
 * dropping the results because only the call matters.
 */
#include "characters/RegisterItemListTypes.h"

#include "characters/ScrollContainer.h"
#include "characters/ScrollItem.h"
#include "components/RegisterDragTypes.h"
#include "engine/ui/UITypes.h"
#include "shell/ScrollCheckBox.h"

namespace NORVA {

void RegisterItemListTypes() {
    engine::RegisterUITypes();
    RegisterDragTypes();
    (void)ScrollCheckBox::StaticType();
    (void)ScrollItem::StaticType();
    (void)ScrollContainer::StaticType();
}

}  // namespace NORVA
