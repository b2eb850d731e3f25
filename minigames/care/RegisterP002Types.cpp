/*
 * Registers the page's horse, role and scene types by calling StaticType on each and discarding
 * the result, once the shared item list, role, entity and gesture registrations have run.
 */
#include "minigames/care/RegisterP002Types.h"

#include "characters/RegisterItemListTypes.h"
#include "characters/RegisterRoleTypes.h"
#include "components/RegisterEntityTypes.h"
#include "components/RegisterGestureTypes.h"
#include "minigames/care/P002Horse.h"
#include "minigames/care/P002Role.h"
#include "minigames/care/P002Scene.h"

namespace NORVA {

void RegisterP002Types() {
    RegisterItemListTypes();
    RegisterRoleTypes();
    RegisterEntityTypes();
    RegisterGestureTypes();
    (void)P002Horse::StaticType();
    (void)P002Role::StaticType();
    (void)P002Scene::StaticType();
}

}  // namespace NORVA
