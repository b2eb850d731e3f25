#pragma once
#include <nlohmann/json_fwd.hpp>

#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace NORVA {

// A sphere that pushes spring-bone tips out of it.
class SpringCollider {
public:
    float Radius = 0.5f;
    engine::Ref<engine::Transform> transform;  // the sphere's centre

    // Editor-only drawing; the headless build has nothing to draw on.
    void DrawDebug() const {}
};

void from_json(const nlohmann::json& j, SpringCollider& c);

}  // namespace NORVA
