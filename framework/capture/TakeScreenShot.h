#pragma once
#include <string>

#include "engine/core/Ref.h"
#include "engine/core/Script.h"

namespace NORVA {

// Kept for scenes that carry it; its operations do nothing.
class TakeScreenShot : public engine::Script {
    ENGINE_TYPE(TakeScreenShot, engine::Script)
public:
    static inline engine::Ref<TakeScreenShot> instance;
    std::string uploadscreenshot;
    void TakeScreenshot() {}
    void LoadScreenshot() {}
};

}  // namespace NORVA
