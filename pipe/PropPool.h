#pragma once
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "pipe/SingletonPipe.h"

namespace PipeGame {

// Inactive props ready for the rings; makes a new copy of the selected prop
// when none is left.
class PropPool : public SingletonPipe<PropPool> {
    ENGINE_TYPE(PropPool, SingletonPipe<PropPool>)
public:
    int propAmount = 0;
    std::vector<engine::Ref<engine::GameObject>> listOfProps;

    // A prop (inactive, a child of the pool), or null when there is no prop template.
    engine::GameObject* GetProp();
    void ReturnProp(engine::GameObject* prop);
};

}  // namespace PipeGame
