#pragma once

#include "shell/pages/PMiniGame.h"

namespace NORVA {

// The page of a mini-game that has no page number and no content of its own:
// everything it does comes from PMiniGame. Asked for its page number it logs
// that it has none (once) and answers kNoPage, a value no page uses.
class P005Scene : public PMiniGame {
    ENGINE_TYPE(P005Scene, PMiniGame)
public:
    static constexpr PageNumber kNoPage = static_cast<PageNumber>(-1);
    static inline const char* kNoPageError = "P005Scene: GetPageNum is not implemented; this page has no page number";

    P005Scene() = default;

    PageNumber GetPageNum() override;
    // The camera button: does nothing.
    void OnClickCamera() {}

private:
    bool mNoPageReported = false;
};

}  // namespace NORVA
