#pragma once
#include "engine/core/Script.h"

namespace NORVA {

// Loads the scene of build index 8 directly before its first frame.
class loading : public engine::Script {
    ENGINE_TYPE(loading, engine::Script)
public:
    static constexpr int kSceneBuildIndex = 8;
    void Start() override;
};

}  // namespace NORVA
