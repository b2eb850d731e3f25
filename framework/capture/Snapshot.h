#pragma once
#include <string>

#include "engine/core/Script.h"
#include "framework/CallbackTypes.h"

namespace NORVA {

// The photo panel: dispatches its buttons by the name of the one just pressed.
class Snapshot : public engine::Script {
    ENGINE_TYPE(Snapshot, engine::Script)
public:
    Snapshot() = default;

    ED_Void OnClickClose;
    ED_Void OnClickSave;

    static constexpr const char* kFacebookAppId = "730295173604816";

    // The click handler of the panel's buttons (the pressed button's object name).
    void OnSnapshotButtonClick();
    // The dispatch itself, for a given button name.
    void HandleButton(const std::string& buttonName);
};

}  // namespace NORVA
