#pragma once
#include <string>

#include "engine/core/Script.h"

namespace NORVA {

// The way back to the map hub from the scenes that have no page number (the
// feeding scenes): a click on the button of its object, or the back key,
// changes to "Main" through the loading scene, by the scene's page when it
// has one (so its touches are blocked and its banner hidden).
class HubReturnButton : public engine::Script {
    ENGINE_TYPE(HubReturnButton, engine::Script)
public:
    static inline const std::string kHubSceneName = "Main";

    HubReturnButton() = default;

    void OnClickBack();

protected:
    void Start() override;
    void LateUpdate() override;
};

}  // namespace NORVA
