#pragma once
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Script.h"

namespace NORVA {

// Logs once before its first frame; its operation does nothing.
class buttonhandler : public engine::Script {
    ENGINE_TYPE(buttonhandler, engine::Script)
public:
    void Start() override;
    void chek();

    std::vector<engine::Ref<engine::GameObject>> buttons;
};

}  // namespace NORVA
