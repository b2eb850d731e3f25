#pragma once
#include <memory>

#include "engine/core/Object.h"
#include "engine/core/TypeInfo.h"

namespace engine {

// How two touching colliders' friction or bounciness is combined.
enum class PhysicMaterialCombine { Average, Minimum, Multiply, Maximum };

// Surface values of a collider: frictions, bounciness and their combine
// modes. Colliders hold one as their shared material (an asset: usually
// owned by std::shared_ptr). The physics step has no collision response, so
// the values are kept for whoever reads them and restored as set.
class PhysicMaterial final : public Object, public std::enable_shared_from_this<PhysicMaterial> {
    ENGINE_TYPE(PhysicMaterial, Object)
public:
    PhysicMaterial() = default;

    float dynamicFriction = 0.6f;
    float staticFriction = 0.6f;
    float bounciness = 0.0f;
    PhysicMaterialCombine frictionCombine = PhysicMaterialCombine::Average;
    PhysicMaterialCombine bounceCombine = PhysicMaterialCombine::Average;

    // The combined value of two touching surfaces by `mode`.
    static float Combine(float a, float b, PhysicMaterialCombine mode);
};

}  // namespace engine
