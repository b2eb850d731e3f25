/*
 * Registers the page's own three component types by calling StaticType on each and discarding the
 * result, after the shared item list, role and entity registrations have run.
 */
#include "minigames/care/RegisterP001Types.h"

#include "characters/RegisterItemListTypes.h"
#include "characters/RegisterRoleTypes.h"
#include "components/RegisterEntityTypes.h"
#include "home/levelmanager.h"
#include "minigames/care/P001Role.h"
#include "minigames/care/P001Scene.h"

namespace NORVA {

void RegisterP001Types() {
    RegisterItemListTypes();
    RegisterRoleTypes();
    RegisterEntityTypes();
    (void)levelmanager::StaticType();
    (void)P001Role::StaticType();
    (void)P001Scene::StaticType();
}

}  // namespace NORVA
