#pragma once

namespace NORVA {

// Names of the preference keys of the home screens' daily progress helpers.
class PrefManager {
public:
    static constexpr const char* dayProgress = "dayProgress";
    static constexpr const char* itemProgress = "itemProgress";
    static constexpr const char* timePassed = "timePassed";

    PrefManager() = delete;
};

}  // namespace NORVA
