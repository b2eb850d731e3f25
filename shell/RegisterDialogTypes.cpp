/*
 * Registers the dialog and small-widget components by calling StaticType on each class. The
 * results are thrown away, since the calls are made for their effect. A further dialog type needs
 * a line of its own here to be registered along with these.
 */
#include "shell/RegisterDialogTypes.h"

#include "engine/anim/AnimTypes.h"
#include "engine/physics/Physics.h"
#include "engine/ui/UITypes.h"
#include "shell/ButtonEffect.h"
#include "shell/CoinTipDialog.h"
#include "shell/FingerTip.h"
#include "shell/InfoDialog.h"
#include "shell/LabelAdapter.h"
#include "shell/PauseDialog.h"
#include "shell/Pointer.h"
#include "shell/PopupBoxBase.h"
#include "shell/QDClickEffect.h"
#include "shell/QDNGUIFollow3D.h"
#include "shell/QDNGUIScaleToScreenWidth.h"
#include "shell/SceneTipDialog.h"
#include "shell/ScrollCheckBox.h"

namespace NORVA {

void RegisterDialogTypes() {
    // The engine's own types come first, so they are known before the components built on them are
    // registered.
    engine::RegisterAnimTypes();
    engine::RegisterUITypes();
    engine::RegisterPhysicsTypes();
    (void)PopupBoxBase::StaticType();
    (void)PauseDialog::StaticType();
    (void)SceneTipDialog::StaticType();
    (void)CoinTipDialog::StaticType();
    (void)InfoDialog::StaticType();
    (void)ScrollCheckBox::StaticType();
    (void)LabelAdapter::StaticType();
    (void)ButtonEffect::StaticType();
    (void)QDClickEffect::StaticType();
    (void)QDNGUIFollow3D::StaticType();
    (void)QDNGUIScaleToScreenWidth::StaticType();
    (void)Pointer::StaticType();
    (void)FingerTip::StaticType();
}

}  // namespace NORVA
