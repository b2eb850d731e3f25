/*
 * Fills the role table with four rows; in each, the key's last digit matches the number ending the
 * icon and model names.
 */
#include "characters/RoleTemplate.h"

namespace NORVA {

// Columns: key, Icon, PrefabPathName.
void RoleTemplate::BuildRows(TemplateRows<RoleTemplate>& rows) {
    rows.Add("1001", "PonyIcon_01", "Entities/Character/Prefab/princess_01");
    rows.Add("1002", "PonyIcon_02", "Entities/Character/Prefab/princess_02");
    rows.Add("1003", "PonyIcon_03", "Entities/Character/Prefab/princess_03");
    rows.Add("1004", "PonyIcon_04", "Entities/Character/Prefab/princess_04");
}

}  // namespace NORVA
