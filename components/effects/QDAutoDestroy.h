#pragma once
#include "engine/core/Script.h"

namespace NORVA {

// Destroys its object a set time after it starts: once before its first
// frame it schedules, 0.01 seconds later, the destruction of the object with
// a further delay of `Delay` seconds (scaled time). A Delay set right after
// the component is added, before its first frame, is the one used.
class QDAutoDestroy : public engine::Script {
    ENGINE_TYPE(QDAutoDestroy, engine::Script)
public:
    float Delay = 2.0f;

    void DoDestroy();

protected:
    void Start() override;
};

}  // namespace NORVA
