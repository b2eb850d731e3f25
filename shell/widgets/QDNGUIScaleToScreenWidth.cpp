/*
 * Sets the object's scale once at start from the screen's width and height.
 */
#include "shell/widgets/QDNGUIScaleToScreenWidth.h"

#include "engine/core/Transform.h"
#include "engine/runtime/Application.h"

namespace NORVA {

ENGINE_IMPLEMENT_TYPE_EMPTY(QDNGUIScaleToScreenWidth)

float QDNGUIScaleToScreenWidth::ScaleFor(int width, int height) {
    const float w = static_cast<float>(width);
    const float h = static_cast<float>(height > 0 ? height : 1);
    // A square screen counts as landscape.
    const float r = width < height ? 0.75f : 1.3333334f;
    // 1080 x 1920 gives 1080 / (0.75 * 1920) = 0.75; 1920 x 1080 gives about 1.33.
    return w / (r * h);
}

void QDNGUIScaleToScreenWidth::Start() {
    const float s = ScaleFor(engine::Screen::Width(), engine::Screen::Height());
    GetTransform()->SetLocalScale(engine::Vector3(s, s, 0.0f));
}

}  // namespace NORVA
