#pragma once
#include "engine/core/Script.h"

namespace NORVA {

// The grade text shown where a node was tapped or missed. Its template plays
// the display and calls DestroyEffect by name when the display is over, so
// that effects never pile up.
class TouchGradeEffect : public engine::Script {
    ENGINE_TYPE(TouchGradeEffect, engine::Script)
public:
    static inline const std::string kTemplatePath = "Entities/P006/Prefab/TouchGradeEffect";

    TouchGradeEffect() = default;
    ~TouchGradeEffect() override;

    // Destroys the effect's own object.
    void DestroyEffect();
};

}  // namespace NORVA
