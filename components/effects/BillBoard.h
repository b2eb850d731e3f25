#pragma once
#include "engine/core/Script.h"

namespace NORVA {

// Keeps the object's forward axis parallel to the main camera's.
class BillBoard : public engine::Script {
    ENGINE_TYPE(BillBoard, engine::Script)
public:
    virtual void OnUpdate();

protected:
    void Update() override { OnUpdate(); }
};

}  // namespace NORVA
