#include "app/RegisterTypes.h"

#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/scene/CoreTypes.h"

void RegisterAllTypes() {
    engine::RegisterCoreTypes();
    engine::RegisterRenderTypes();
    engine::RegisterPhysicsTypes();
}
