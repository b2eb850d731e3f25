#pragma once
#include <string>
#include <utility>

#include "framework/QDTemplate.h"

namespace NORVA {

// The dress-up item table: one row per wearable item of every role (princess,
// prince and horse), telling which slot it dresses, what resource dresses the
// slot, an optional adjustment text and where its change effect plays.
//
// Lookups (from QDTemplate): Tem(itemKey) (null for an unknown key; keys are
// case-sensitive), Dic() (every row, in the block order of BuildRows: Skin,
// Brow, ... HorseEyes), Lis(parts...). Item keys hold no ":".
class DressupTemplate : public QDTemplate<DressupTemplate> {
public:
    DressupTemplate(std::string rowKey, std::string type, std::string locationAdjust, std::string resName,
                    std::string effectPoint, std::string effectName)
        : key(std::move(rowKey)),
          Type(std::move(type)),
          LocationAdjust(std::move(locationAdjust)),
          ResName(std::move(resName)),
          EffectPoint(std::move(effectPoint)),
          EffectName(std::move(effectName)) {}

    std::string key;  // item key, unique over all roles ("Hair_05", "Horsemane_03")
    // The slot dressed: the name of a member of the wearing role's E_DressUpType.
    std::string Type;
    // Dress rows: the princess's ground-shadow scale as a 3-vector text
    // "(1.3, 1.3, 1.3)"; Crown rows: "_" plus the crown's number (unused);
    // empty elsewhere.
    std::string LocationAdjust;
    // What dresses the slot: a material, texture or object-template path, a
    // "," list of them, or a short name the role resolves (princess Necklace
    // and Dress templates; prince Hair_M/Coat/Trousers/Shoes_M child objects).
    std::string ResName;
    // "," list of child objects of the role model where change effects play.
    std::string EffectPoint;
    // "," list of particle template paths, paired by position with EffectPoint.
    std::string EffectName;

    static void BuildRows(TemplateRows<DressupTemplate>& rows);
};

}  // namespace NORVA
