/*
 * Copies three in-code tables into one JSON object, an array per table and an object per row. main
 * prints the text for --dump-tables and exits before it checks the data folder, so the dump needs
 * no game data.
 */
#include "app/TableDump.h"

#include <nlohmann/json.hpp>

#include "characters/DefaultDressupTemplate.h"
#include "characters/DressupTemplate.h"
#include "characters/ScrollItemTemplate.h"

std::string DumpItemTables() {
    using NORVA::DefaultDressupTemplate;
    using NORVA::DressupTemplate;
    using NORVA::ScrollItemTemplate;
    nlohmann::json doc = nlohmann::json::object();
    // The reference points into `doc`, so pushed rows land in the document directly. Starting from
    // an explicit array makes an empty table come out as [] rather than null.
    nlohmann::json& dress = doc["dressup"] = nlohmann::json::array();
    for (const DressupTemplate& r : DressupTemplate::Dic())
        dress.push_back({{"key", r.key}, {"type", r.Type}, {"resName", r.ResName}});
    nlohmann::json& items = doc["items"] = nlohmann::json::array();
    for (const ScrollItemTemplate& r : ScrollItemTemplate::Dic())
        items.push_back({{"key", r.key},
                         {"type", r.Type},
                         {"icon", r.Icon},
                         {"iconDrag", r.IconDrag},
                         {"collisionIcon", r.CollisionIcon},
                         {"isLocked", r.IsLocked},
                         {"costed", r.Costed},
                         {"levelCondition", r.LevelCondition}});
    nlohmann::json& defaults = doc["defaults"] = nlohmann::json::array();
    for (const DefaultDressupTemplate& r : DefaultDressupTemplate::Dic())
        defaults.push_back({{"key", r.key}, {"dressKey", r.DressKey}, {"resName", r.ResName}});
    // The library's default object sorts its keys, so "defaults" is printed before "dressup" and
    // "items", whatever the order of filling.
    return doc.dump(2) + "\n";
}
