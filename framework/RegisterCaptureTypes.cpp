/*
 * Touches the four component types, then registers the capture module; there is no guard here, so
 * each call repeats all steps.
 */
#include "framework/RegisterCaptureTypes.h"

#include "framework/QDCapture.h"
#include "framework/ScreenShot.h"
#include "framework/Snapshot.h"
#include "framework/TakeScreenShot.h"
#include "framework/ujoScreenshot.h"

namespace NORVA {

void RegisterCaptureTypes() {
    Snapshot::StaticType();
    ScreenShot::StaticType();
    TakeScreenShot::StaticType();
    ujoScreenshot::StaticType();
    QDCapture::RegisterModule();
}

}  // namespace NORVA
