#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "framework/QDTemplate.h"

namespace NORVA {

// The item catalogue: one row per item a choice list can offer, with the list
// (tab) it belongs to, its icon, how its cell may be handled, its coin price
// and its level condition. Item lists make one cell per row of a tab's type,
// in table order. Dress rows share their keys and types with the dress-up
// item table, so a key taken from here is the key a role puts on.
//
// Lookups: Tem(itemKey) (null for an unknown key), Dic() (every row in table
// order), RowsOfType(type) (the rows of one list, in table order). Keys hold
// no ":", so Lis(itemKey) yields at most that one row.
class ScrollItemTemplate : public QDTemplate<ScrollItemTemplate> {
public:
    ScrollItemTemplate(std::string rowKey, std::string type, bool canDrag, bool isPaintbrush, std::string icon,
                       std::string iconDrag, std::string offset, std::string collision, std::string collisionIcon,
                       bool canMultipleChoice, bool isLocked, int costed, std::string levelCondition)
        : key(std::move(rowKey)),
          Type(std::move(type)),
          CanDrag(canDrag),
          IsPaintbrush(isPaintbrush),
          Icon(std::move(icon)),
          IconDrag(std::move(iconDrag)),
          Offset(std::move(offset)),
          Collision(std::move(collision)),
          CollisionIcon(std::move(collisionIcon)),
          CanMultipleChoice(canMultipleChoice),
          IsLocked(isLocked),
          Costed(costed),
          LevelCondition(std::move(levelCondition)) {}

    std::string key;  // item key, unique
    // The list the row belongs to; for dress rows the role's slot name.
    std::string Type;
    // The cell's icon can be pulled out of the list and dragged onto the scene.
    bool CanDrag = false;
    // A tool rather than something worn: never shows the selection mark and is
    // not taken off when its selected cell is tapped again.
    bool IsPaintbrush = false;
    std::string Icon;      // sprite of the cell's icon
    std::string IconDrag;  // sprite while dragged out; empty keeps Icon
    // Local position of the drag point on the icon as a 3-vector text
    // "(x, y, z)"; empty for none.
    std::string Offset;
    // Local position (3-vector text) of the point reported while dragging and
    // on release; empty for the icon's own position.
    std::string Collision;
    // Sprite name and 3-vector text joined by "|": an extra sprite on the
    // dragged icon; empty for none.
    std::string CollisionIcon;
    // A Selected cell stays Selected when the list recomputes states.
    bool CanMultipleChoice = false;
    // The player's without paying; shows as New until worn once.
    bool IsLocked = false;
    int Costed = 0;              // coin price; 0 = free
    std::string LevelCondition;  // minimum level as decimal text; empty = none

    // Sets this row's key. Only meaningful on a copy: the table's own rows are
    // handed out const, since their keys index the table.
    void chek(std::string nkey) { key = std::move(nkey); }

    // The rows whose Type is exactly `type`, in table order; empty for an
    // unknown type.
    static std::vector<const ScrollItemTemplate*> RowsOfType(std::string_view type);

    // The types in the order their blocks appear in the table.
    static std::vector<std::string> Types();

    static void BuildRows(TemplateRows<ScrollItemTemplate>& rows);
};

}  // namespace NORVA
