#pragma once
#include <string>
#include <utility>

#include "framework/QDTemplate.h"

namespace NORVA {

// What each role's slot shows when no item is chosen or an item is taken off.
// Keyed by role key and slot name: Tem("1001", "Hair") or Tem("1001:Hair");
// null for a slot without a default (princess Makeup; horse HorseCoat, Tattoo,
// Head, Leg). Lis("1001") gives every row of one role, in table order.
class DefaultDressupTemplate : public QDTemplate<DefaultDressupTemplate> {
public:
    DefaultDressupTemplate(std::string rowKey, std::string dressKey, std::string resName, std::string locationAdjust)
        : key(std::move(rowKey)),
          DressKey(std::move(dressKey)),
          ResName(std::move(resName)),
          LocationAdjust(std::move(locationAdjust)) {}

    std::string key;  // role key ":" slot name ("1001:Hair", "horse:Mane")
    // The item key the slot counts as wearing; may be empty. Horse rows hold the
    // slot name itself, which names no dress-up item row.
    std::string DressKey;
    std::string ResName;         // as DressupTemplate::ResName for that slot
    std::string LocationAdjust;  // as DressupTemplate::LocationAdjust for that slot

    static void BuildRows(TemplateRows<DefaultDressupTemplate>& rows);
};

}  // namespace NORVA
