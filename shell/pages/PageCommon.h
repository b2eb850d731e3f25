#pragma once

namespace NORVA {

// Page-level shared helpers. They live beside the page base because the
// framework's Common may not call into the page shell.
class PageCommon {
public:
    PageCommon() = delete;

    // Switches scene touches on or off through the live page's touch mask;
    // nothing without a live page.
    static void SetSceneTouchEnable(bool enable);
};

}  // namespace NORVA
