#pragma once
#include <string>
#include <utility>

#include "framework/QDTemplate.h"

namespace NORVA {

// The character model each role key is created from: Tem("1001") (the
// princess), Tem("1002") (the prince); null for an unknown key. The horse is
// not created through this table.
class RoleTemplate : public QDTemplate<RoleTemplate> {
public:
    RoleTemplate(std::string rowKey, std::string icon, std::string prefabPathName)
        : key(std::move(rowKey)), Icon(std::move(icon)), PrefabPathName(std::move(prefabPathName)) {}

    std::string key;             // role key
    std::string Icon;            // sprite name of the role's icon
    std::string PrefabPathName;  // resource path of the role's character model

    static void BuildRows(TemplateRows<RoleTemplate>& rows);
};

}  // namespace NORVA
