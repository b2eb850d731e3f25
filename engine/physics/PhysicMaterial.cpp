/*
 * Turns two surfaces' friction or bounciness values into one by the chosen mode; the type's
 * reflection adds no fields.
 */
#include "engine/physics/PhysicMaterial.h"

#include <algorithm>

namespace engine {

ENGINE_IMPLEMENT_TYPE(PhysicMaterial)

void PhysicMaterial::Reflect(TypeBuilder<PhysicMaterial>&) {}

float PhysicMaterial::Combine(float a, float b, PhysicMaterialCombine mode) {
    switch (mode) {
        case PhysicMaterialCombine::Minimum: return std::min(a, b);
        case PhysicMaterialCombine::Multiply: return a * b;
        case PhysicMaterialCombine::Maximum: return std::max(a, b);
        // Average leaves the switch for the final return: 0.6 and 0.2 give 0.4.
        case PhysicMaterialCombine::Average: break;
    }
    return (a + b) * 0.5f;
}

}  // namespace engine
