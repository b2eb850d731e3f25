/*
 * Registers the component's one string field and its two empty methods with the engine by their
 * names.
 */
#include "framework/capture/TakeScreenShot.h"

namespace NORVA {

ENGINE_IMPLEMENT_TYPE(TakeScreenShot)

void TakeScreenShot::Reflect(engine::TypeBuilder<TakeScreenShot>& b) {
    b.Field("uploadscreenshot", &TakeScreenShot::uploadscreenshot);
    b.Method("TakeScreenshot", &TakeScreenShot::TakeScreenshot);
    b.Method("LoadScreenshot", &TakeScreenShot::LoadScreenshot);
}

}  // namespace NORVA
