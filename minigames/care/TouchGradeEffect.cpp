/*
 * Destroys the whole effect object rather than just this component, through a method reflected so
 * that it can be called by name.
 */
#include "minigames/care/TouchGradeEffect.h"

#include "engine/core/GameObject.h"

namespace NORVA {

ENGINE_IMPLEMENT_TYPE(TouchGradeEffect)

void TouchGradeEffect::Reflect(engine::TypeBuilder<TouchGradeEffect>& b) {
    b.Method("DestroyEffect", &TouchGradeEffect::DestroyEffect);
}

TouchGradeEffect::~TouchGradeEffect() = default;

void TouchGradeEffect::DestroyEffect() { engine::Object::Destroy(GetGameObject()); }

}  // namespace NORVA
