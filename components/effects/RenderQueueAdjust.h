#pragma once
#include "engine/core/Script.h"

namespace engine {
class GameObject;
}

namespace NORVA {

// Sets the render queue of the materials over its object's subtree once:
// the first material of each renderer, or all of them with IsMultiMat.
class RenderQueueAdjust : public engine::Script {
    ENGINE_TYPE(RenderQueueAdjust, engine::Script)
public:
    int RenderQueue = 3000;
    bool IsMultiMat = false;

    // Applies the queue over the subtree, then switches this component off.
    void Adjust();
    void SetRenderQueue(engine::GameObject* go) const;

protected:
    void Start() override;
    void Update() override { Adjust(); }
};

}  // namespace NORVA
