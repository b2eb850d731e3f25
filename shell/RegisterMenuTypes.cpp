/*
 * Registers the menu, tray, gauge and label components by calling StaticType on each class; the
 * returned types are not used, only the calls matter.
 */
#include "shell/RegisterMenuTypes.h"

#include "shell/ButtonElement.h"
#include "shell/EnergyProgressBar.h"
#include "shell/JumpyNumber.h"
#include "shell/KeepSideWidget.h"
#include "shell/NVPopupMenu.h"
#include "shell/PopupMenu.h"
#include "shell/TrayContainer.h"

namespace NORVA {

void RegisterMenuTypes() {
    (void)NVPopupMenu::StaticType();
    (void)PopupMenu::StaticType();
    (void)KeepSideWidget::StaticType();
    (void)ButtonElement::StaticType();
    (void)TrayContainer::StaticType();
    (void)EnergyProgressBar::StaticType();
    (void)JumpyNumber::StaticType();
}

}  // namespace NORVA
