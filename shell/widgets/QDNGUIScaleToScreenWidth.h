#pragma once
#include "engine/core/Script.h"

namespace NORVA {

// Scales its object by the screen's aspect ratio relative to 3:4 (portrait)
// or 4:3 (landscape), once before the first frame.
class QDNGUIScaleToScreenWidth : public engine::Script {
    ENGINE_TYPE(QDNGUIScaleToScreenWidth, engine::Script)
public:
    QDNGUIScaleToScreenWidth() = default;

    // The factor for a screen of that pixel size.
    static float ScaleFor(int width, int height);

    void Start() override;
};

}  // namespace NORVA
