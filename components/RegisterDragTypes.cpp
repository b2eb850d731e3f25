/*
 * Requests both type objects, so that name lookups can find them.
 */
#include "components/RegisterDragTypes.h"

#include "components/DragObject.h"
#include "engine/physics/MeshCollider.h"

namespace NORVA {

void RegisterDragTypes() {
    engine::MeshCollider::StaticType();
    DragObject::StaticType();
}

}  // namespace NORVA
