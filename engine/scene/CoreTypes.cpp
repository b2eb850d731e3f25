#include "engine/scene/CoreTypes.h"

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Script.h"
#include "engine/core/Transform.h"

namespace engine {

void RegisterCoreTypes() {
    // A type registers by name the first time its type data is asked for.
    (void)GameObject::StaticType();
    (void)Component::StaticType();
    (void)Behaviour::StaticType();
    (void)Transform::StaticType();
    (void)Script::StaticType();
}

}  // namespace engine
