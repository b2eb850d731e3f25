#pragma once
#include <string>

#include "engine/core/Script.h"

namespace NORVA {

// Start-up scaffolding of the bundled data: one second after the start scene
// begins, it changes to the second placeholder scene through the loading
// scene, so that a plain run of the game walks the whole change.
class PlaceholderStart : public engine::Script {
    ENGINE_TYPE(PlaceholderStart, engine::Script)
public:
    PlaceholderStart() = default;
    PlaceholderStart(const PlaceholderStart& other)
        : engine::Script(other), nextScene(other.nextScene), delay(other.delay) {}

    std::string nextScene = "Placeholder2";
    float delay = 1.0f;

    void GoNext();

protected:
    void Start() override;
};

}  // namespace NORVA
