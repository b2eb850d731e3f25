/*
 * Fills the item catalogue from code and answers two questions about it by type: which rows a type
 * has, and which types exist. BuildRows adds one row per item, and RowsOfType and Types read the
 * rows back through Dic() in a single front-to-back pass without sorting, so the order written
 * here is the order callers get. Types also needs the rows of one type to stand together, because
 * it compares each row only with the last name it collected. Later, ScrollItemStates::Decide reads
 * Costed, IsLocked and LevelCondition from a cell's row to choose its badge, so editing a row here
 * changes what players see in the lists.
 */
#include "characters/ScrollItemTemplate.h"

namespace NORVA {

// Collects the rows by a full scan with an exact, case-sensitive comparison of Type. "Skin" gives
// four pointers, Skin_01 to Skin_04 in table order, while "skin" or an unknown type gives an empty
// vector, not an error. The pointers refer to the table's own rows: the caller must not delete
// them and may use them only while the table keeps its rows in place. Rows are matched by Type and
// not by key, so "Head" returns rows whose keys start with Horsehead_.
std::vector<const ScrollItemTemplate*> ScrollItemTemplate::RowsOfType(std::string_view type) {
    std::vector<const ScrollItemTemplate*> out;
    // The loop variable has to stay a reference. With a by-value variable, &row would be the
    // address of a loop copy that dies at the end of each step, and every stored pointer would
    // dangle.
    for (const ScrollItemTemplate& row : Dic())
        if (row.Type == type) out.push_back(&row);
    return out;
}

// Lists each type once, in the order of its first row, without a set or a sort: a name is added
// when it differs from the one added last. That works because rows are grouped in blocks by type.
// With the present rows the result has 24 names, from "Skin" to "PhotoParticle". If one more Skin
// row were added after the Food block, the result would run Skin, Food, Skin, and a caller
// building one tab per name would get two for Skin.
std::vector<std::string> ScrollItemTemplate::Types() {
    std::vector<std::string> out;
    // The empty() test must come first, since back() on an empty vector is undefined behaviour.
    // Traced over the first rows: Skin_01 finds the vector empty and adds "Skin", Skin_02 to
    // Skin_04 match the last name and are skipped, and Grass differs and adds "Food".
    for (const ScrollItemTemplate& row : Dic())
        if (out.empty() || out.back() != row.Type) out.push_back(row.Type);
    // The names are copies, so unlike the pointers from RowsOfType they stay valid whatever
    // happens to the table.
    return out;
}

// Columns: key, Type, CanDrag, IsPaintbrush, Icon, IconDrag, Offset, Collision,
// CollisionIcon, CanMultipleChoice, IsLocked, Costed, LevelCondition.
// Blocks by type; item lists show each type's cells in this order.
void ScrollItemTemplate::BuildRows(TemplateRows<ScrollItemTemplate>& rows) {
    // Skin: rows 1-4
    rows.Add("Skin_01", "Skin", false, false, "Icon_color_01", "Icon_color_01", "", "", "", false, false, 0, "");
    // IsLocked is true here, and Decide counts such a row as owned whatever its price: the 80
    // never leads to the Costed state. Instead the cell shows New while its sign is set, and a
    // sign that was never stored reads as 1, so a fresh player sees New. Once the item is worn,
    // Decide stores 0 under "IsNewSign_Skin_02", and the cell goes back to Normal after it is
    // taken off. A level condition the player has not met comes before both and gives LevelLimit.
    rows.Add("Skin_02", "Skin", false, false, "Icon_color_02", "Icon_color_02", "", "", "", false, true, 80, "");
    // With IsLocked false and a price above zero, the purchase record decides. Decide shows Costed
    // until IsPurchasedByCoin reports this key as bought. After that the cell does not turn New,
    // because the sign is read only for rows with IsLocked set or for free rows with a level
    // condition.
    rows.Add("Skin_03", "Skin", false, false, "Icon_color_03", "Icon_color_03", "", "", "", false, false, 90, "");
    // The two flags before the price are CanMultipleChoice and then IsLocked. Both are bool, so
    // swapping them compiles without a word: "true, false" here would turn this row into one that
    // has to be bought for 120, and would mark it for multiple choice as well.
    rows.Add("Skin_04", "Skin", false, false, "Icon_color_04", "Icon_color_04", "", "", "", false, true, 120, "");
    // Food: rows 5-15
    rows.Add("Grass", "Food", true, true, "Icon_Grass", "Icon_Grass", "", "", "", false, false, 0, "");
    // Key and icon name are independent: this row is found as Apple_01 and drawn with Icon_Carrot.
    // The key is what the purchase check and the new-sign preference use, so changing it on a
    // shipped row detaches the player's stored state from the item, while changing the icon name
    // affects only the picture.
    rows.Add("Apple_01", "Food", true, true, "Icon_Carrot", "Icon_Carrot", "", "", "", false, false, 80, "");
    // The first two flags, CanDrag and IsPaintbrush, are true for the Food rows and false in every
    // other block. CanDrag concerns pulling an icon out of the list onto the scene, where a drop
    // test runs on release. ScrollItem also gives draggable rows 5 more units of cross movement
    // before a pull counts as a scroll. A new Food row that copies its flags from another block
    // would lose this behaviour.
    rows.Add("Apple_02", "Food", true, true, "Icon_Apple", "Icon_Apple", "", "", "", false, true, 90, "");
    rows.Add("Grape", "Food", true, true, "Icon_Grape", "Icon_Grape", "", "", "", false, true, 120, "");
    rows.Add("Lemon", "Food", true, true, "Icon_Lemon", "Icon_Lemon", "", "", "", false, false, 80, "");
    // Again the picture differs from the key: Cake_01 shows Icon_Icecream and Cake_02 shows
    // Icon_Cake. Code that needs the sprite must read the Icon column and not build the name from
    // the key.
    rows.Add("Cake_01", "Food", true, true, "Icon_Icecream", "Icon_Icecream", "", "", "", false, true, 90, "");
    rows.Add("Cake_02", "Food", true, true, "Icon_Cake", "Icon_Cake", "", "", "", false, true, 120, "");
    rows.Add("Pop_01", "Food", true, true, "Icon_Lollipop", "Icon_Lollipop", "", "", "", false, false, 80, "");
    // From here the icon suffix runs one behind the key: Pop_01 has no suffix, Pop_02 uses
    // Lollipop01, Pop_03 uses Lollipop02 and Pop_04 uses Lollipop03.
    rows.Add("Pop_02", "Food", true, true, "Icon_Lollipop01", "Icon_Lollipop01", "", "", "", false, true, 90, "");
    rows.Add("Pop_03", "Food", true, true, "Icon_Lollipop02", "Icon_Lollipop02", "", "", "", false, true, 120, "");
    // After Grass the Food rows repeat a round of three: 80 without IsLocked, then 90 and 120 with
    // it. This last row breaks the round, as it repeats the 120 with IsLocked set where an 80
    // would be due. Flags and prices therefore have to be read from the row and cannot be computed
    // from its position.
    rows.Add("Pop_04", "Food", true, true, "Icon_Lollipop03", "Icon_Lollipop03", "", "", "", false, true, 120, "");
    // Dress: rows 16-45
    rows.Add("Dress_01", "Dress", false, false, "Icon_dress_01", "Icon_dress_01", "", "", "", false, false, 0, "");
    // Dress_02 to Dress_28 repeat a round of three: 120 without IsLocked, then 180 and 200 with
    // it. That makes nine dresses, Dress_02, Dress_05 and so on up to Dress_26, that show a price
    // until bought. The other eighteen in this range count as owned from the start.
    rows.Add("Dress_02", "Dress", false, false, "Icon_dress_02", "Icon_dress_02", "", "", "", false, false, 120, "");
    // Decide tests a row in a fixed order: worn, then ownership, then level, then the new sign.
    // For this row ownership passes through IsLocked, so a level condition would be tested next.
    // With a condition of "5" and a player level of 3 the cell would show LevelLimit and its sign
    // would be set to new again, which makes it show New once level 5 is reached. Text that is not
    // a plain decimal integer, such as "5a", is treated as no condition.
    rows.Add("Dress_03", "Dress", false, false, "Icon_dress_03", "Icon_dress_03", "", "", "", false, true, 180, "");
    rows.Add("Dress_04", "Dress", false, false, "Icon_dress_04", "Icon_dress_04", "", "", "", false, true, 200, "");
    // This row starts the second round. Because ownership is tested before the level, a priced row
    // without IsLocked shows its price and not a level badge until it is bought, even if it also
    // has a level condition.
    rows.Add("Dress_05", "Dress", false, false, "Icon_dress_05", "Icon_dress_05", "", "", "", false, false, 120, "");
    rows.Add("Dress_06", "Dress", false, false, "Icon_dress_06", "Icon_dress_06", "", "", "", false, true, 180, "");
    rows.Add("Dress_07", "Dress", false, false, "Icon_dress_07", "Icon_dress_07", "", "", "", false, true, 200, "");
    rows.Add("Dress_08", "Dress", false, false, "Icon_dress_08", "Icon_dress_08", "", "", "", false, false, 120, "");
    rows.Add("Dress_09", "Dress", false, false, "Icon_dress_09", "Icon_dress_09", "", "", "", false, true, 180, "");
    rows.Add("Dress_10", "Dress", false, false, "Icon_dress_10", "Icon_dress_10", "", "", "", false, true, 200, "");
    rows.Add("Dress_11", "Dress", false, false, "Icon_dress_11", "Icon_dress_11", "", "", "", false, false, 120, "");
    rows.Add("Dress_12", "Dress", false, false, "Icon_dress_12", "Icon_dress_12", "", "", "", false, true, 180, "");
    rows.Add("Dress_13", "Dress", false, false, "Icon_dress_13", "Icon_dress_13", "", "", "", false, true, 200, "");
    rows.Add("Dress_14", "Dress", false, false, "Icon_dress_14", "Icon_dress_14", "", "", "", false, false, 120, "");
    rows.Add("Dress_15", "Dress", false, false, "Icon_dress_15", "Icon_dress_15", "", "", "", false, true, 180, "");
    rows.Add("Dress_16", "Dress", false, false, "Icon_dress_16", "Icon_dress_16", "", "", "", false, true, 200, "");
    rows.Add("Dress_17", "Dress", false, false, "Icon_dress_17", "Icon_dress_17", "", "", "", false, false, 120, "");
    rows.Add("Dress_18", "Dress", false, false, "Icon_dress_18", "Icon_dress_18", "", "", "", false, true, 180, "");
    rows.Add("Dress_19", "Dress", false, false, "Icon_dress_19", "Icon_dress_19", "", "", "", false, true, 200, "");
    rows.Add("Dress_20", "Dress", false, false, "Icon_dress_20", "Icon_dress_20", "", "", "", false, false, 120, "");
    rows.Add("Dress_21", "Dress", false, false, "Icon_dress_21", "Icon_dress_21", "", "", "", false, true, 180, "");
    rows.Add("Dress_22", "Dress", false, false, "Icon_dress_22", "Icon_dress_22", "", "", "", false, true, 200, "");
    rows.Add("Dress_23", "Dress", false, false, "Icon_dress_23", "Icon_dress_23", "", "", "", false, false, 120, "");
    rows.Add("Dress_24", "Dress", false, false, "Icon_dress_24", "Icon_dress_24", "", "", "", false, true, 180, "");
    rows.Add("Dress_25", "Dress", false, false, "Icon_dress_25", "Icon_dress_25", "", "", "", false, true, 200, "");
    rows.Add("Dress_26", "Dress", false, false, "Icon_dress_26", "Icon_dress_26", "", "", "", false, false, 120, "");
    rows.Add("Dress_27", "Dress", false, false, "Icon_dress_27", "Icon_dress_27", "", "", "", false, true, 180, "");
    rows.Add("Dress_28", "Dress", false, false, "Icon_dress_28", "Icon_dress_28", "", "", "", false, true, 200, "");
    // The last two dresses have another key stem but the same Type, so RowsOfType("Dress") returns
    // them at the end of its 30 rows. Their icons go on with numbers 29 and 30, so a dress icon
    // cannot be turned back into a key by its number alone.
    rows.Add("RideDress_01", "Dress", false, false, "Icon_dress_29", "Icon_dress_29", "", "", "", false, true, 180, "");
    // Both RideDress rows have IsLocked set, so the round of the rows above does not continue into
    // them. The block ends with 1 free row, 9 rows to buy and 20 rows with IsLocked.
    rows.Add("RideDress_02", "Dress", false, false, "Icon_dress_30", "Icon_dress_30", "", "", "", false, true, 200, "");
    // Makeup: rows 46-65
    rows.Add("Makeup_01", "Makeup", false, false, "Icon_makeup_01", "Icon_makeup_01", "", "", "", false, false, 0, "");
    // The round for Makeup is 80 without IsLocked, then 90 and 120 with it. Six rows have to be
    // bought: Makeup_02, 05, 08, 11, 14 and 17.
    rows.Add("Makeup_02", "Makeup", false, false, "Icon_makeup_02", "Icon_makeup_02", "", "", "", false, false, 80, "");
    rows.Add("Makeup_03", "Makeup", false, false, "Icon_makeup_03", "Icon_makeup_03", "", "", "", false, true, 90, "");
    rows.Add("Makeup_04", "Makeup", false, false, "Icon_makeup_04", "Icon_makeup_04", "", "", "", false, true, 120, "");
    rows.Add("Makeup_05", "Makeup", false, false, "Icon_makeup_05", "Icon_makeup_05", "", "", "", false, false, 80, "");
    rows.Add("Makeup_06", "Makeup", false, false, "Icon_makeup_06", "Icon_makeup_06", "", "", "", false, true, 90, "");
    rows.Add("Makeup_07", "Makeup", false, false, "Icon_makeup_07", "Icon_makeup_07", "", "", "", false, true, 120, "");
    rows.Add("Makeup_08", "Makeup", false, false, "Icon_makeup_08", "Icon_makeup_08", "", "", "", false, false, 80, "");
    rows.Add("Makeup_09", "Makeup", false, false, "Icon_makeup_09", "Icon_makeup_09", "", "", "", false, true, 90, "");
    rows.Add("Makeup_10", "Makeup", false, false, "Icon_makeup_10", "Icon_makeup_10", "", "", "", false, true, 120, "");
    rows.Add("Makeup_11", "Makeup", false, false, "Icon_makeup_11", "Icon_makeup_11", "", "", "", false, false, 80, "");
    rows.Add("Makeup_12", "Makeup", false, false, "Icon_makeup_12", "Icon_makeup_12", "", "", "", false, true, 90, "");
    rows.Add("Makeup_13", "Makeup", false, false, "Icon_makeup_13", "Icon_makeup_13", "", "", "", false, true, 120, "");
    rows.Add("Makeup_14", "Makeup", false, false, "Icon_makeup_14", "Icon_makeup_14", "", "", "", false, false, 80, "");
    rows.Add("Makeup_15", "Makeup", false, false, "Icon_makeup_15", "Icon_makeup_15", "", "", "", false, true, 90, "");
    rows.Add("Makeup_16", "Makeup", false, false, "Icon_makeup_16", "Icon_makeup_16", "", "", "", false, true, 120, "");
    rows.Add("Makeup_17", "Makeup", false, false, "Icon_makeup_17", "Icon_makeup_17", "", "", "", false, false, 80, "");
    rows.Add("Makeup_18", "Makeup", false, false, "Icon_makeup_18", "Icon_makeup_18", "", "", "", false, true, 90, "");
    rows.Add("Makeup_19", "Makeup", false, false, "Icon_makeup_19", "Icon_makeup_19", "", "", "", false, true, 120, "");
    // By the round this row would cost 80 and have IsLocked false, but it repeats the flag and the
    // price of Makeup_19. The other blocks of twenty rows end the same way, with row 20 equal to
    // row 19 in both columns. Take care when adding a row 21 by copying: the last row is not the
    // start of a round.
    rows.Add("Makeup_20", "Makeup", false, false, "Icon_makeup_20", "Icon_makeup_20", "", "", "", false, true, 120, "");
    // Hair: rows 66-93
    rows.Add("Hair_01", "Hair", false, false, "Icon_hair_01", "Icon_hair_01", "", "", "", false, false, 0, "");
    // The Hair round is 90 without IsLocked, then 120 and 180 with it. It runs complete from here
    // to Hair_28, giving nine rows to buy and eighteen with IsLocked after the free Hair_01.
    rows.Add("Hair_02", "Hair", false, false, "Icon_hair_02", "Icon_hair_02", "", "", "", false, false, 90, "");
    rows.Add("Hair_03", "Hair", false, false, "Icon_hair_03", "Icon_hair_03", "", "", "", false, true, 120, "");
    rows.Add("Hair_04", "Hair", false, false, "Icon_hair_04", "Icon_hair_04", "", "", "", false, true, 180, "");
    rows.Add("Hair_05", "Hair", false, false, "Icon_hair_05", "Icon_hair_05", "", "", "", false, false, 90, "");
    rows.Add("Hair_06", "Hair", false, false, "Icon_hair_06", "Icon_hair_06", "", "", "", false, true, 120, "");
    rows.Add("Hair_07", "Hair", false, false, "Icon_hair_07", "Icon_hair_07", "", "", "", false, true, 180, "");
    rows.Add("Hair_08", "Hair", false, false, "Icon_hair_08", "Icon_hair_08", "", "", "", false, false, 90, "");
    rows.Add("Hair_09", "Hair", false, false, "Icon_hair_09", "Icon_hair_09", "", "", "", false, true, 120, "");
    rows.Add("Hair_10", "Hair", false, false, "Icon_hair_10", "Icon_hair_10", "", "", "", false, true, 180, "");
    rows.Add("Hair_11", "Hair", false, false, "Icon_hair_11", "Icon_hair_11", "", "", "", false, false, 90, "");
    // From here to the end of the block the icon number no longer follows the key: Hair_12 shows
    // icon 16, Hair_13 icon 17 and Hair_14 icon 20. The keys 12 to 28 use the icons 12 to 28 once
    // each in a different order, so no picture is repeated or left out. When two rows are to swap
    // pictures, change both the Icon and the IconDrag column, which hold the same name in every
    // row of the table.
    rows.Add("Hair_12", "Hair", false, false, "Icon_hair_16", "Icon_hair_16", "", "", "", false, true, 120, "");
    rows.Add("Hair_13", "Hair", false, false, "Icon_hair_17", "Icon_hair_17", "", "", "", false, true, 180, "");
    rows.Add("Hair_14", "Hair", false, false, "Icon_hair_20", "Icon_hair_20", "", "", "", false, false, 90, "");
    rows.Add("Hair_15", "Hair", false, false, "Icon_hair_14", "Icon_hair_14", "", "", "", false, true, 120, "");
    rows.Add("Hair_16", "Hair", false, false, "Icon_hair_22", "Icon_hair_22", "", "", "", false, true, 180, "");
    rows.Add("Hair_17", "Hair", false, false, "Icon_hair_27", "Icon_hair_27", "", "", "", false, false, 90, "");
    rows.Add("Hair_18", "Hair", false, false, "Icon_hair_12", "Icon_hair_12", "", "", "", false, true, 120, "");
    rows.Add("Hair_19", "Hair", false, false, "Icon_hair_18", "Icon_hair_18", "", "", "", false, true, 180, "");
    rows.Add("Hair_20", "Hair", false, false, "Icon_hair_21", "Icon_hair_21", "", "", "", false, false, 90, "");
    rows.Add("Hair_21", "Hair", false, false, "Icon_hair_25", "Icon_hair_25", "", "", "", false, true, 120, "");
    rows.Add("Hair_22", "Hair", false, false, "Icon_hair_15", "Icon_hair_15", "", "", "", false, true, 180, "");
    // Key and icon number meet here, and again at Hair_28, but the neighbours differ: Hair_22
    // shows icon 15 and Hair_24 shows icon 26. The match is no sign that numbering is regular
    // again.
    rows.Add("Hair_23", "Hair", false, false, "Icon_hair_23", "Icon_hair_23", "", "", "", false, false, 90, "");
    rows.Add("Hair_24", "Hair", false, false, "Icon_hair_26", "Icon_hair_26", "", "", "", false, true, 120, "");
    rows.Add("Hair_25", "Hair", false, false, "Icon_hair_24", "Icon_hair_24", "", "", "", false, true, 180, "");
    rows.Add("Hair_26", "Hair", false, false, "Icon_hair_13", "Icon_hair_13", "", "", "", false, false, 90, "");
    rows.Add("Hair_27", "Hair", false, false, "Icon_hair_19", "Icon_hair_19", "", "", "", false, true, 120, "");
    rows.Add("Hair_28", "Hair", false, false, "Icon_hair_28", "Icon_hair_28", "", "", "", false, true, 180, "");
    // Earring: rows 94-113
    rows.Add("Earring_01", "Earring", false, false, "Icon_eraring_01", "Icon_eraring_01", "", "", "", false, false, 70,
             "");
    // Earrings have no free row: the first two both cost 70 with IsLocked false, so both show a
    // price to a player who has bought nothing. The same holds for the first row of Necklace,
    // Glove, Bracelets, Crown, Head, Leg and Tattoo. Code that puts on a default item must not
    // assume that the first row of a type costs nothing.
    rows.Add("Earring_02", "Earring", false, false, "Icon_eraring_02", "Icon_eraring_02", "", "", "", false, false, 70,
             "");
    // The icon names in this block use the stem Icon_eraring_, which is not the spelling of the
    // key. They are plain strings that the compiler cannot check, so a new row should copy the
    // stem from its neighbours and not derive it from the key.
    rows.Add("Earring_03", "Earring", false, false, "Icon_eraring_03", "Icon_eraring_03", "", "", "", false, true, 80,
             "");
    rows.Add("Earring_04", "Earring", false, false, "Icon_eraring_04", "Icon_eraring_04", "", "", "", false, true, 90,
             "");
    // Here the round starts over: 70 without IsLocked, then 80 and 90 with it. Counting the two
    // rows at the top, seven earrings have to be bought and thirteen have IsLocked set.
    rows.Add("Earring_05", "Earring", false, false, "Icon_eraring_05", "Icon_eraring_05", "", "", "", false, false, 70,
             "");
    rows.Add("Earring_06", "Earring", false, false, "Icon_eraring_06", "Icon_eraring_06", "", "", "", false, true, 80,
             "");
    rows.Add("Earring_07", "Earring", false, false, "Icon_eraring_07", "Icon_eraring_07", "", "", "", false, true, 90,
             "");
    rows.Add("Earring_08", "Earring", false, false, "Icon_eraring_08", "Icon_eraring_08", "", "", "", false, false, 70,
             "");
    rows.Add("Earring_09", "Earring", false, false, "Icon_eraring_09", "Icon_eraring_09", "", "", "", false, true, 80,
             "");
    rows.Add("Earring_10", "Earring", false, false, "Icon_eraring_10", "Icon_eraring_10", "", "", "", false, true, 90,
             "");
    rows.Add("Earring_11", "Earring", false, false, "Icon_eraring_11", "Icon_eraring_11", "", "", "", false, false, 70,
             "");
    rows.Add("Earring_12", "Earring", false, false, "Icon_eraring_12", "Icon_eraring_12", "", "", "", false, true, 80,
             "");
    rows.Add("Earring_13", "Earring", false, false, "Icon_eraring_13", "Icon_eraring_13", "", "", "", false, true, 90,
             "");
    rows.Add("Earring_14", "Earring", false, false, "Icon_eraring_14", "Icon_eraring_14", "", "", "", false, false, 70,
             "");
    rows.Add("Earring_15", "Earring", false, false, "Icon_eraring_15", "Icon_eraring_15", "", "", "", false, true, 80,
             "");
    rows.Add("Earring_16", "Earring", false, false, "Icon_eraring_16", "Icon_eraring_16", "", "", "", false, true, 90,
             "");
    rows.Add("Earring_17", "Earring", false, false, "Icon_eraring_17", "Icon_eraring_17", "", "", "", false, false, 70,
             "");
    rows.Add("Earring_18", "Earring", false, false, "Icon_eraring_18", "Icon_eraring_18", "", "", "", false, true, 80,
             "");
    rows.Add("Earring_19", "Earring", false, false, "Icon_eraring_19", "Icon_eraring_19", "", "", "", false, true, 90,
             "");
    rows.Add("Earring_20", "Earring", false, false, "Icon_eraring_20", "Icon_eraring_20", "", "", "", false, true, 90,
             "");
    // Necklace: rows 114-133
    rows.Add("Necklace_01", "Necklace", false, false, "Icon_necklace_01", "Icon_necklace_01", "", "", "", false, false,
             70, "");
    // The first necklace is the cheapest at 70, and that price does not return. From here the
    // round is 80 without IsLocked, then 90 and 100 with it.
    rows.Add("Necklace_02", "Necklace", false, false, "Icon_necklace_02", "Icon_necklace_02", "", "", "", false, false,
             80, "");
    // A price stays in the row even where IsLocked makes Decide pass over it. Setting the flag to
    // false is enough to put such an item on sale: this one would then show Costed at 90 until its
    // key is recorded as purchased.
    rows.Add("Necklace_03", "Necklace", false, false, "Icon_necklace_03", "Icon_necklace_03", "", "", "", false, true,
             90, "");
    rows.Add("Necklace_04", "Necklace", false, false, "Icon_necklace_04", "Icon_necklace_04", "", "", "", false, true,
             100, "");
    rows.Add("Necklace_05", "Necklace", false, false, "Icon_necklace_05", "Icon_necklace_05", "", "", "", false, false,
             80, "");
    rows.Add("Necklace_06", "Necklace", false, false, "Icon_necklace_06", "Icon_necklace_06", "", "", "", false, true,
             90, "");
    rows.Add("Necklace_07", "Necklace", false, false, "Icon_necklace_07", "Icon_necklace_07", "", "", "", false, true,
             100, "");
    rows.Add("Necklace_08", "Necklace", false, false, "Icon_necklace_08", "Icon_necklace_08", "", "", "", false, false,
             80, "");
    rows.Add("Necklace_09", "Necklace", false, false, "Icon_necklace_09", "Icon_necklace_09", "", "", "", false, true,
             90, "");
    rows.Add("Necklace_10", "Necklace", false, false, "Icon_necklace_10", "Icon_necklace_10", "", "", "", false, true,
             100, "");
    rows.Add("Necklace_11", "Necklace", false, false, "Icon_necklace_11", "Icon_necklace_11", "", "", "", false, false,
             80, "");
    rows.Add("Necklace_12", "Necklace", false, false, "Icon_necklace_12", "Icon_necklace_12", "", "", "", false, true,
             90, "");
    rows.Add("Necklace_13", "Necklace", false, false, "Icon_necklace_13", "Icon_necklace_13", "", "", "", false, true,
             100, "");
    rows.Add("Necklace_14", "Necklace", false, false, "Icon_necklace_14", "Icon_necklace_14", "", "", "", false, false,
             80, "");
    rows.Add("Necklace_15", "Necklace", false, false, "Icon_necklace_15", "Icon_necklace_15", "", "", "", false, true,
             90, "");
    rows.Add("Necklace_16", "Necklace", false, false, "Icon_necklace_16", "Icon_necklace_16", "", "", "", false, true,
             100, "");
    rows.Add("Necklace_17", "Necklace", false, false, "Icon_necklace_17", "Icon_necklace_17", "", "", "", false, false,
             80, "");
    rows.Add("Necklace_18", "Necklace", false, false, "Icon_necklace_18", "Icon_necklace_18", "", "", "", false, true,
             90, "");
    rows.Add("Necklace_19", "Necklace", false, false, "Icon_necklace_19", "Icon_necklace_19", "", "", "", false, true,
             100, "");
    // This repeats the 100 and the flag of Necklace_19, although the round would give 80 and false
    // here.
    rows.Add("Necklace_20", "Necklace", false, false, "Icon_necklace_20", "Icon_necklace_20", "", "", "", false, true,
             100, "");
    // Glove: rows 134-153
    rows.Add("Glove_01", "Glove", false, false, "Icon_glove_01", "Icon_glove_01", "", "", "", false, false, 70, "");
    // Gloves have the same prices and flags as the necklaces, row by row: 70, then rounds of 80,
    // 90 and 100, and 100 again at the end. Nothing in the code ties the two blocks together, so a
    // price change in one leaves the other as it was.
    rows.Add("Glove_02", "Glove", false, false, "Icon_glove_02", "Icon_glove_02", "", "", "", false, false, 80, "");
    rows.Add("Glove_03", "Glove", false, false, "Icon_glove_03", "Icon_glove_03", "", "", "", false, true, 90, "");
    rows.Add("Glove_04", "Glove", false, false, "Icon_glove_04", "Icon_glove_04", "", "", "", false, true, 100, "");
    rows.Add("Glove_05", "Glove", false, false, "Icon_glove_05", "Icon_glove_05", "", "", "", false, false, 80, "");
    rows.Add("Glove_06", "Glove", false, false, "Icon_glove_06", "Icon_glove_06", "", "", "", false, true, 90, "");
    rows.Add("Glove_07", "Glove", false, false, "Icon_glove_07", "Icon_glove_07", "", "", "", false, true, 100, "");
    rows.Add("Glove_08", "Glove", false, false, "Icon_glove_08", "Icon_glove_08", "", "", "", false, false, 80, "");
    rows.Add("Glove_09", "Glove", false, false, "Icon_glove_09", "Icon_glove_09", "", "", "", false, true, 90, "");
    rows.Add("Glove_10", "Glove", false, false, "Icon_glove_10", "Icon_glove_10", "", "", "", false, true, 100, "");
    rows.Add("Glove_11", "Glove", false, false, "Icon_glove_11", "Icon_glove_11", "", "", "", false, false, 80, "");
    rows.Add("Glove_12", "Glove", false, false, "Icon_glove_12", "Icon_glove_12", "", "", "", false, true, 90, "");
    rows.Add("Glove_13", "Glove", false, false, "Icon_glove_13", "Icon_glove_13", "", "", "", false, true, 100, "");
    rows.Add("Glove_14", "Glove", false, false, "Icon_glove_14", "Icon_glove_14", "", "", "", false, false, 80, "");
    rows.Add("Glove_15", "Glove", false, false, "Icon_glove_15", "Icon_glove_15", "", "", "", false, true, 90, "");
    rows.Add("Glove_16", "Glove", false, false, "Icon_glove_16", "Icon_glove_16", "", "", "", false, true, 100, "");
    rows.Add("Glove_17", "Glove", false, false, "Icon_glove_17", "Icon_glove_17", "", "", "", false, false, 80, "");
    rows.Add("Glove_18", "Glove", false, false, "Icon_glove_18", "Icon_glove_18", "", "", "", false, true, 90, "");
    rows.Add("Glove_19", "Glove", false, false, "Icon_glove_19", "Icon_glove_19", "", "", "", false, true, 100, "");
    rows.Add("Glove_20", "Glove", false, false, "Icon_glove_20", "Icon_glove_20", "", "", "", false, true, 100, "");
    // Bracelets: rows 154-173
    rows.Add("Bracelets_01", "Bracelets", false, false, "Icon_bracelet_01", "Icon_bracelet_01", "", "", "", false,
             false, 70, "");
    // Type and key use the plural Bracelets while the icon uses the singular Icon_bracelet_.
    // RowsOfType needs the plural, and "Bracelet" would match nothing and give an empty list.
    // Prices and flags are again those of the necklaces.
    rows.Add("Bracelets_02", "Bracelets", false, false, "Icon_bracelet_02", "Icon_bracelet_02", "", "", "", false,
             false, 80, "");
    rows.Add("Bracelets_03", "Bracelets", false, false, "Icon_bracelet_03", "Icon_bracelet_03", "", "", "", false, true,
             90, "");
    rows.Add("Bracelets_04", "Bracelets", false, false, "Icon_bracelet_04", "Icon_bracelet_04", "", "", "", false, true,
             100, "");
    rows.Add("Bracelets_05", "Bracelets", false, false, "Icon_bracelet_05", "Icon_bracelet_05", "", "", "", false,
             false, 80, "");
    rows.Add("Bracelets_06", "Bracelets", false, false, "Icon_bracelet_06", "Icon_bracelet_06", "", "", "", false, true,
             90, "");
    rows.Add("Bracelets_07", "Bracelets", false, false, "Icon_bracelet_07", "Icon_bracelet_07", "", "", "", false, true,
             100, "");
    rows.Add("Bracelets_08", "Bracelets", false, false, "Icon_bracelet_08", "Icon_bracelet_08", "", "", "", false,
             false, 80, "");
    rows.Add("Bracelets_09", "Bracelets", false, false, "Icon_bracelet_09", "Icon_bracelet_09", "", "", "", false, true,
             90, "");
    rows.Add("Bracelets_10", "Bracelets", false, false, "Icon_bracelet_10", "Icon_bracelet_10", "", "", "", false, true,
             100, "");
    rows.Add("Bracelets_11", "Bracelets", false, false, "Icon_bracelet_11", "Icon_bracelet_11", "", "", "", false,
             false, 80, "");
    rows.Add("Bracelets_12", "Bracelets", false, false, "Icon_bracelet_12", "Icon_bracelet_12", "", "", "", false, true,
             90, "");
    rows.Add("Bracelets_13", "Bracelets", false, false, "Icon_bracelet_13", "Icon_bracelet_13", "", "", "", false, true,
             100, "");
    rows.Add("Bracelets_14", "Bracelets", false, false, "Icon_bracelet_14", "Icon_bracelet_14", "", "", "", false,
             false, 80, "");
    rows.Add("Bracelets_15", "Bracelets", false, false, "Icon_bracelet_15", "Icon_bracelet_15", "", "", "", false, true,
             90, "");
    rows.Add("Bracelets_16", "Bracelets", false, false, "Icon_bracelet_16", "Icon_bracelet_16", "", "", "", false, true,
             100, "");
    rows.Add("Bracelets_17", "Bracelets", false, false, "Icon_bracelet_17", "Icon_bracelet_17", "", "", "", false,
             false, 80, "");
    rows.Add("Bracelets_18", "Bracelets", false, false, "Icon_bracelet_18", "Icon_bracelet_18", "", "", "", false, true,
             90, "");
    rows.Add("Bracelets_19", "Bracelets", false, false, "Icon_bracelet_19", "Icon_bracelet_19", "", "", "", false, true,
             100, "");
    // Bracelets_20 closes the block with the values of Bracelets_19. The first Shoes row that
    // follows has a different Type, and that change alone is what makes Types add the next name.
    rows.Add("Bracelets_20", "Bracelets", false, false, "Icon_bracelet_20", "Icon_bracelet_20", "", "", "", false, true,
             100, "");
    // Shoes: rows 174-193
    rows.Add("Shoes_01", "Shoes", false, false, "Icon_shoes_01", "Icon_shoes_01", "", "", "", false, false, 0, "");
    // Shoes_01 costs nothing, so Decide treats it as owned without asking for a purchase. From
    // here the round is 120 without IsLocked, then 130 and 180 with it, which leaves six pairs to
    // buy: Shoes_02, 05, 08, 11, 14 and 17.
    rows.Add("Shoes_02", "Shoes", false, false, "Icon_shoes_02", "Icon_shoes_02", "", "", "", false, false, 120, "");
    rows.Add("Shoes_03", "Shoes", false, false, "Icon_shoes_03", "Icon_shoes_03", "", "", "", false, true, 130, "");
    rows.Add("Shoes_04", "Shoes", false, false, "Icon_shoes_04", "Icon_shoes_04", "", "", "", false, true, 180, "");
    rows.Add("Shoes_05", "Shoes", false, false, "Icon_shoes_05", "Icon_shoes_05", "", "", "", false, false, 120, "");
    rows.Add("Shoes_06", "Shoes", false, false, "Icon_shoes_06", "Icon_shoes_06", "", "", "", false, true, 130, "");
    rows.Add("Shoes_07", "Shoes", false, false, "Icon_shoes_07", "Icon_shoes_07", "", "", "", false, true, 180, "");
    rows.Add("Shoes_08", "Shoes", false, false, "Icon_shoes_08", "Icon_shoes_08", "", "", "", false, false, 120, "");
    rows.Add("Shoes_09", "Shoes", false, false, "Icon_shoes_09", "Icon_shoes_09", "", "", "", false, true, 130, "");
    rows.Add("Shoes_10", "Shoes", false, false, "Icon_shoes_10", "Icon_shoes_10", "", "", "", false, true, 180, "");
    rows.Add("Shoes_11", "Shoes", false, false, "Icon_shoes_11", "Icon_shoes_11", "", "", "", false, false, 120, "");
    rows.Add("Shoes_12", "Shoes", false, false, "Icon_shoes_12", "Icon_shoes_12", "", "", "", false, true, 130, "");
    rows.Add("Shoes_13", "Shoes", false, false, "Icon_shoes_13", "Icon_shoes_13", "", "", "", false, true, 180, "");
    rows.Add("Shoes_14", "Shoes", false, false, "Icon_shoes_14", "Icon_shoes_14", "", "", "", false, false, 120, "");
    rows.Add("Shoes_15", "Shoes", false, false, "Icon_shoes_15", "Icon_shoes_15", "", "", "", false, true, 130, "");
    rows.Add("Shoes_16", "Shoes", false, false, "Icon_shoes_16", "Icon_shoes_16", "", "", "", false, true, 180, "");
    rows.Add("Shoes_17", "Shoes", false, false, "Icon_shoes_17", "Icon_shoes_17", "", "", "", false, false, 120, "");
    rows.Add("Shoes_18", "Shoes", false, false, "Icon_shoes_18", "Icon_shoes_18", "", "", "", false, true, 130, "");
    rows.Add("Shoes_19", "Shoes", false, false, "Icon_shoes_19", "Icon_shoes_19", "", "", "", false, true, 180, "");
    rows.Add("Shoes_20", "Shoes", false, false, "Icon_shoes_20", "Icon_shoes_20", "", "", "", false, true, 180, "");
    // Crown: rows 194-213
    rows.Add("Crown_01", "Crown", false, false, "Icon_crown_01", "Icon_crown_01", "", "", "", false, false, 70, "");
    // Crowns start at 70 and go on with rounds of 80, 90 and 120. The flags are those of the
    // necklaces, but the highest price is 120 and not 100, so the two blocks cannot share one
    // price list.
    rows.Add("Crown_02", "Crown", false, false, "Icon_crown_02", "Icon_crown_02", "", "", "", false, false, 80, "");
    rows.Add("Crown_03", "Crown", false, false, "Icon_crown_03", "Icon_crown_03", "", "", "", false, true, 90, "");
    rows.Add("Crown_04", "Crown", false, false, "Icon_crown_04", "Icon_crown_04", "", "", "", false, true, 120, "");
    rows.Add("Crown_05", "Crown", false, false, "Icon_crown_05", "Icon_crown_05", "", "", "", false, false, 80, "");
    rows.Add("Crown_06", "Crown", false, false, "Icon_crown_06", "Icon_crown_06", "", "", "", false, true, 90, "");
    rows.Add("Crown_07", "Crown", false, false, "Icon_crown_07", "Icon_crown_07", "", "", "", false, true, 120, "");
    rows.Add("Crown_08", "Crown", false, false, "Icon_crown_08", "Icon_crown_08", "", "", "", false, false, 80, "");
    rows.Add("Crown_09", "Crown", false, false, "Icon_crown_09", "Icon_crown_09", "", "", "", false, true, 90, "");
    rows.Add("Crown_10", "Crown", false, false, "Icon_crown_10", "Icon_crown_10", "", "", "", false, true, 120, "");
    rows.Add("Crown_11", "Crown", false, false, "Icon_crown_11", "Icon_crown_11", "", "", "", false, false, 80, "");
    rows.Add("Crown_12", "Crown", false, false, "Icon_crown_12", "Icon_crown_12", "", "", "", false, true, 90, "");
    rows.Add("Crown_13", "Crown", false, false, "Icon_crown_13", "Icon_crown_13", "", "", "", false, true, 120, "");
    rows.Add("Crown_14", "Crown", false, false, "Icon_crown_14", "Icon_crown_14", "", "", "", false, false, 80, "");
    rows.Add("Crown_15", "Crown", false, false, "Icon_crown_15", "Icon_crown_15", "", "", "", false, true, 90, "");
    rows.Add("Crown_16", "Crown", false, false, "Icon_crown_16", "Icon_crown_16", "", "", "", false, true, 120, "");
    rows.Add("Crown_17", "Crown", false, false, "Icon_crown_17", "Icon_crown_17", "", "", "", false, false, 80, "");
    rows.Add("Crown_18", "Crown", false, false, "Icon_crown_18", "Icon_crown_18", "", "", "", false, true, 90, "");
    rows.Add("Crown_19", "Crown", false, false, "Icon_crown_19", "Icon_crown_19", "", "", "", false, true, 120, "");
    rows.Add("Crown_20", "Crown", false, false, "Icon_crown_20", "Icon_crown_20", "", "", "", false, true, 120, "");
    // Photo: rows 214-217
    rows.Add("Photo_01", "Photo", false, false, "IconP005Princess_0", "IconP005Princess_0", "", "", "", false, false, 0,
             "");
    // Photo rows all cost 0 and have IsLocked false. A cost of 0 passes the ownership test at
    // once, so none of these cells shows a price and no purchase lookup is made for them: the test
    // is a chain of "or" that stops at its first true part.
    rows.Add("Photo_02", "Photo", false, false, "IconP005Horse_0", "IconP005Horse_0", "", "", "", false, false, 0, "");
    rows.Add("Photo_03", "Photo", false, false, "IconParticle_0", "IconParticle_0", "", "", "", false, false, 0, "");
    // Photo_03 and Photo_04 use the same sprite, so an icon name does not identify a row.
    // Selection and the new sign go by the key, which keeps the two cells apart: wearing Photo_04
    // leaves Photo_03 unselected.
    rows.Add("Photo_04", "Photo", false, false, "IconParticle_0", "IconParticle_0", "", "", "", false, false, 0, "");
    // HorseCoat: rows 218-232
    rows.Add("Horsecoat_01", "HorseCoat", false, false, "Icon_horsecoat_01", "Icon_horsecoat_01", "", "", "", false,
             false, 0, "");
    // The Type is "HorseCoat" but the keys are written Horsecoat_. The comparison in RowsOfType is
    // exact, so a type name cut from the key would find nothing.
    rows.Add("Horsecoat_02", "HorseCoat", false, false, "Icon_horsecoat_02", "Icon_horsecoat_02", "", "", "", false,
             false, 180, "");
    rows.Add("Horsecoat_03", "HorseCoat", false, false, "Icon_horsecoat_03", "Icon_horsecoat_03", "", "", "", false,
             true, 200, "");
    // The price does not tell how an item is obtained: 180 stands here with IsLocked true, and in
    // the row above the previous one with IsLocked false. Horsecoat_02 shows its price until
    // bought, whereas this one counts as owned at once.
    rows.Add("Horsecoat_04", "HorseCoat", false, false, "Icon_horsecoat_04", "Icon_horsecoat_04", "", "", "", false,
             true, 180, "");
    rows.Add("Horsecoat_05", "HorseCoat", false, false, "Icon_horsecoat_05", "Icon_horsecoat_05", "", "", "", false,
             false, 180, "");
    rows.Add("Horsecoat_06", "HorseCoat", false, false, "Icon_horsecoat_06", "Icon_horsecoat_06", "", "", "", false,
             true, 200, "");
    rows.Add("Horsecoat_07", "HorseCoat", false, false, "Icon_horsecoat_07", "Icon_horsecoat_07", "", "", "", false,
             true, 180, "");
    rows.Add("Horsecoat_08", "HorseCoat", false, false, "Icon_horsecoat_08", "Icon_horsecoat_08", "", "", "", false,
             false, 180, "");
    rows.Add("Horsecoat_09", "HorseCoat", false, false, "Icon_horsecoat_09", "Icon_horsecoat_09", "", "", "", false,
             true, 200, "");
    rows.Add("Horsecoat_10", "HorseCoat", false, false, "Icon_horsecoat_10", "Icon_horsecoat_10", "", "", "", false,
             true, 180, "");
    rows.Add("Horsecoat_11", "HorseCoat", false, false, "Icon_horsecoat_11", "Icon_horsecoat_11", "", "", "", false,
             false, 180, "");
    rows.Add("Horsecoat_12", "HorseCoat", false, false, "Icon_horsecoat_12", "Icon_horsecoat_12", "", "", "", false,
             true, 200, "");
    rows.Add("Horsecoat_13", "HorseCoat", false, false, "Icon_horsecoat_13", "Icon_horsecoat_13", "", "", "", false,
             true, 180, "");
    // The round ends at Horsecoat_13. The last two rows both have IsLocked set and go on
    // alternating between 200 and 180, where the pattern would have given a row to buy. Of the 15
    // coats, 1 is free, 4 have to be bought and 10 have IsLocked set.
    rows.Add("Horsecoat_14", "HorseCoat", false, false, "Icon_horsecoat_14", "Icon_horsecoat_14", "", "", "", false,
             true, 200, "");
    rows.Add("Horsecoat_15", "HorseCoat", false, false, "Icon_horsecoat_15", "Icon_horsecoat_15", "", "", "", false,
             true, 180, "");
    // Head: rows 233-249
    rows.Add("Horsehead_01", "Head", false, false, "Icon_horsehead_01", "Icon_horsehead_01", "", "", "", false, false,
             90, "");
    // This block's Type is "Head" and not a name starting with Horse, although keys and icons say
    // horsehead. The first row costs 90 once, and from here the round is 120 without IsLocked,
    // then 180 and 200 with it.
    rows.Add("Horsehead_02", "Head", false, false, "Icon_horsehead_02", "Icon_horsehead_02", "", "", "", false, false,
             120, "");
    rows.Add("Horsehead_03", "Head", false, false, "Icon_horsehead_03", "Icon_horsehead_03", "", "", "", false, true,
             180, "");
    rows.Add("Horsehead_04", "Head", false, false, "Icon_horsehead_04", "Icon_horsehead_04", "", "", "", false, true,
             200, "");
    rows.Add("Horsehead_05", "Head", false, false, "Icon_horsehead_05", "Icon_horsehead_05", "", "", "", false, false,
             120, "");
    rows.Add("Horsehead_06", "Head", false, false, "Icon_horsehead_06", "Icon_horsehead_06", "", "", "", false, true,
             180, "");
    rows.Add("Horsehead_07", "Head", false, false, "Icon_horsehead_07", "Icon_horsehead_07", "", "", "", false, true,
             200, "");
    rows.Add("Horsehead_08", "Head", false, false, "Icon_horsehead_08", "Icon_horsehead_08", "", "", "", false, false,
             120, "");
    rows.Add("Horsehead_09", "Head", false, false, "Icon_horsehead_09", "Icon_horsehead_09", "", "", "", false, true,
             180, "");
    rows.Add("Horsehead_10", "Head", false, false, "Icon_horsehead_10", "Icon_horsehead_10", "", "", "", false, true,
             200, "");
    rows.Add("Horsehead_11", "Head", false, false, "Icon_horsehead_11", "Icon_horsehead_11", "", "", "", false, false,
             120, "");
    // From this row to the end of the block IsLocked is true six times in a row, with prices
    // alternating between 180 and 200. The last head that has to be bought is Horsehead_11, which
    // makes five in all.
    rows.Add("Horsehead_12", "Head", false, false, "Icon_horsehead_12", "Icon_horsehead_12", "", "", "", false, true,
             180, "");
    rows.Add("Horsehead_13", "Head", false, false, "Icon_horsehead_13", "Icon_horsehead_13", "", "", "", false, true,
             200, "");
    rows.Add("Horsehead_14", "Head", false, false, "Icon_horsehead_14", "Icon_horsehead_14", "", "", "", false, true,
             180, "");
    rows.Add("Horsehead_15", "Head", false, false, "Icon_horsehead_15", "Icon_horsehead_15", "", "", "", false, true,
             200, "");
    rows.Add("Horsehead_16", "Head", false, false, "Icon_horsehead_16", "Icon_horsehead_16", "", "", "", false, true,
             180, "");
    rows.Add("Horsehead_17", "Head", false, false, "Icon_horsehead_17", "Icon_horsehead_17", "", "", "", false, true,
             200, "");
    // HorseEyes: rows 250-269
    rows.Add("Horseeyes_01", "HorseEyes", false, false, "Icon_horseeyes_01", "Icon_horseeyes_01", "", "", "", false,
             false, 0, "");
    // The round of 80, 90 and 100 runs on to Horseeyes_19, so these rows stay in step longer than
    // the other horse blocks, which stop offering rows to buy after number 11. Six pairs of eyes
    // have to be bought, the last being Horseeyes_17.
    rows.Add("Horseeyes_02", "HorseEyes", false, false, "Icon_horseeyes_02", "Icon_horseeyes_02", "", "", "", false,
             false, 80, "");
    rows.Add("Horseeyes_03", "HorseEyes", false, false, "Icon_horseeyes_03", "Icon_horseeyes_03", "", "", "", false,
             true, 90, "");
    rows.Add("Horseeyes_04", "HorseEyes", false, false, "Icon_horseeyes_04", "Icon_horseeyes_04", "", "", "", false,
             true, 100, "");
    rows.Add("Horseeyes_05", "HorseEyes", false, false, "Icon_horseeyes_05", "Icon_horseeyes_05", "", "", "", false,
             false, 80, "");
    rows.Add("Horseeyes_06", "HorseEyes", false, false, "Icon_horseeyes_06", "Icon_horseeyes_06", "", "", "", false,
             true, 90, "");
    rows.Add("Horseeyes_07", "HorseEyes", false, false, "Icon_horseeyes_07", "Icon_horseeyes_07", "", "", "", false,
             true, 100, "");
    rows.Add("Horseeyes_08", "HorseEyes", false, false, "Icon_horseeyes_08", "Icon_horseeyes_08", "", "", "", false,
             false, 80, "");
    rows.Add("Horseeyes_09", "HorseEyes", false, false, "Icon_horseeyes_09", "Icon_horseeyes_09", "", "", "", false,
             true, 90, "");
    rows.Add("Horseeyes_10", "HorseEyes", false, false, "Icon_horseeyes_10", "Icon_horseeyes_10", "", "", "", false,
             true, 100, "");
    rows.Add("Horseeyes_11", "HorseEyes", false, false, "Icon_horseeyes_11", "Icon_horseeyes_11", "", "", "", false,
             false, 80, "");
    rows.Add("Horseeyes_12", "HorseEyes", false, false, "Icon_horseeyes_12", "Icon_horseeyes_12", "", "", "", false,
             true, 90, "");
    rows.Add("Horseeyes_13", "HorseEyes", false, false, "Icon_horseeyes_13", "Icon_horseeyes_13", "", "", "", false,
             true, 100, "");
    rows.Add("Horseeyes_14", "HorseEyes", false, false, "Icon_horseeyes_14", "Icon_horseeyes_14", "", "", "", false,
             false, 80, "");
    rows.Add("Horseeyes_15", "HorseEyes", false, false, "Icon_horseeyes_15", "Icon_horseeyes_15", "", "", "", false,
             true, 90, "");
    rows.Add("Horseeyes_16", "HorseEyes", false, false, "Icon_horseeyes_16", "Icon_horseeyes_16", "", "", "", false,
             true, 100, "");
    rows.Add("Horseeyes_17", "HorseEyes", false, false, "Icon_horseeyes_17", "Icon_horseeyes_17", "", "", "", false,
             false, 80, "");
    rows.Add("Horseeyes_18", "HorseEyes", false, false, "Icon_horseeyes_18", "Icon_horseeyes_18", "", "", "", false,
             true, 90, "");
    rows.Add("Horseeyes_19", "HorseEyes", false, false, "Icon_horseeyes_19", "Icon_horseeyes_19", "", "", "", false,
             true, 100, "");
    rows.Add("Horseeyes_20", "HorseEyes", false, false, "Icon_horseeyes_20", "Icon_horseeyes_20", "", "", "", false,
             true, 100, "");
    // Leg: rows 270-284
    rows.Add("Horseleg_01", "Leg", false, false, "Icon_horseleg_01", "Icon_horseleg_01", "", "", "", false, false, 80,
             "");
    // Another short type name: "Leg" for keys that start with Horseleg_. The first row costs 80,
    // and from here the prices are those of the shoes, 120, 130 and 180, with the first of each
    // three to be bought.
    rows.Add("Horseleg_02", "Leg", false, false, "Icon_horseleg_02", "Icon_horseleg_02", "", "", "", false, false, 120,
             "");
    rows.Add("Horseleg_03", "Leg", false, false, "Icon_horseleg_03", "Icon_horseleg_03", "", "", "", false, true, 130,
             "");
    rows.Add("Horseleg_04", "Leg", false, false, "Icon_horseleg_04", "Icon_horseleg_04", "", "", "", false, true, 180,
             "");
    rows.Add("Horseleg_05", "Leg", false, false, "Icon_horseleg_05", "Icon_horseleg_05", "", "", "", false, false, 120,
             "");
    rows.Add("Horseleg_06", "Leg", false, false, "Icon_horseleg_06", "Icon_horseleg_06", "", "", "", false, true, 130,
             "");
    rows.Add("Horseleg_07", "Leg", false, false, "Icon_horseleg_07", "Icon_horseleg_07", "", "", "", false, true, 180,
             "");
    rows.Add("Horseleg_08", "Leg", false, false, "Icon_horseleg_08", "Icon_horseleg_08", "", "", "", false, false, 120,
             "");
    rows.Add("Horseleg_09", "Leg", false, false, "Icon_horseleg_09", "Icon_horseleg_09", "", "", "", false, true, 130,
             "");
    rows.Add("Horseleg_10", "Leg", false, false, "Icon_horseleg_10", "Icon_horseleg_10", "", "", "", false, true, 180,
             "");
    rows.Add("Horseleg_11", "Leg", false, false, "Icon_horseleg_11", "Icon_horseleg_11", "", "", "", false, false, 120,
             "");
    rows.Add("Horseleg_12", "Leg", false, false, "Icon_horseleg_12", "Icon_horseleg_12", "", "", "", false, true, 130,
             "");
    rows.Add("Horseleg_13", "Leg", false, false, "Icon_horseleg_13", "Icon_horseleg_13", "", "", "", false, true, 180,
             "");
    // The rounds stop before this row: Horseleg_14 and Horseleg_15 repeat 130 and 180 with
    // IsLocked set and no row at 120. That leaves five rows to buy and ten that count as owned.
    rows.Add("Horseleg_14", "Leg", false, false, "Icon_horseleg_14", "Icon_horseleg_14", "", "", "", false, true, 130,
             "");
    rows.Add("Horseleg_15", "Leg", false, false, "Icon_horseleg_15", "Icon_horseleg_15", "", "", "", false, true, 180,
             "");
    // Mane: rows 285-299
    rows.Add("Horsemane_01", "Mane", false, false, "Icon_horsemane_01", "Icon_horsemane_01", "", "", "", false, false,
             0, "");
    // After the free Horsemane_01 the round is 120 without IsLocked, then 180 and 200 with it, up
    // to Horsemane_13. The last two rows add 180 and 200 once more, both with IsLocked set.
    rows.Add("Horsemane_02", "Mane", false, false, "Icon_horsemane_02", "Icon_horsemane_02", "", "", "", false, false,
             120, "");
    rows.Add("Horsemane_03", "Mane", false, false, "Icon_horsemane_03", "Icon_horsemane_03", "", "", "", false, true,
             180, "");
    rows.Add("Horsemane_04", "Mane", false, false, "Icon_horsemane_04", "Icon_horsemane_04", "", "", "", false, true,
             200, "");
    rows.Add("Horsemane_05", "Mane", false, false, "Icon_horsemane_05", "Icon_horsemane_05", "", "", "", false, false,
             120, "");
    rows.Add("Horsemane_06", "Mane", false, false, "Icon_horsemane_06", "Icon_horsemane_06", "", "", "", false, true,
             180, "");
    rows.Add("Horsemane_07", "Mane", false, false, "Icon_horsemane_07", "Icon_horsemane_07", "", "", "", false, true,
             200, "");
    rows.Add("Horsemane_08", "Mane", false, false, "Icon_horsemane_08", "Icon_horsemane_08", "", "", "", false, false,
             120, "");
    rows.Add("Horsemane_09", "Mane", false, false, "Icon_horsemane_09", "Icon_horsemane_09", "", "", "", false, true,
             180, "");
    rows.Add("Horsemane_10", "Mane", false, false, "Icon_horsemane_10", "Icon_horsemane_10", "", "", "", false, true,
             200, "");
    rows.Add("Horsemane_11", "Mane", false, false, "Icon_horsemane_11", "Icon_horsemane_11", "", "", "", false, false,
             120, "");
    rows.Add("Horsemane_12", "Mane", false, false, "Icon_horsemane_12", "Icon_horsemane_12", "", "", "", false, true,
             180, "");
    rows.Add("Horsemane_13", "Mane", false, false, "Icon_horsemane_13", "Icon_horsemane_13", "", "", "", false, true,
             200, "");
    rows.Add("Horsemane_14", "Mane", false, false, "Icon_horsemane_14", "Icon_horsemane_14", "", "", "", false, true,
             180, "");
    rows.Add("Horsemane_15", "Mane", false, false, "Icon_horsemane_15", "Icon_horsemane_15", "", "", "", false, true,
             200, "");
    // Horsetail: rows 300-314
    rows.Add("Horsetail_01", "Horsetail", false, false, "Icon_horsetail_01", "Icon_horsetail_01", "", "", "", false,
             false, 0, "");
    // Horsetail rows carry the same prices and flags as the Mane rows with the same number, so a
    // change meant for a matching set has to be made in both blocks. Here the Type is spelled
    // "Horsetail" with a small t, unlike "HorseCoat", "HorseEyes" and "HorseSkin".
    rows.Add("Horsetail_02", "Horsetail", false, false, "Icon_horsetail_02", "Icon_horsetail_02", "", "", "", false,
             false, 120, "");
    rows.Add("Horsetail_03", "Horsetail", false, false, "Icon_horsetail_03", "Icon_horsetail_03", "", "", "", false,
             true, 180, "");
    rows.Add("Horsetail_04", "Horsetail", false, false, "Icon_horsetail_04", "Icon_horsetail_04", "", "", "", false,
             true, 200, "");
    rows.Add("Horsetail_05", "Horsetail", false, false, "Icon_horsetail_05", "Icon_horsetail_05", "", "", "", false,
             false, 120, "");
    rows.Add("Horsetail_06", "Horsetail", false, false, "Icon_horsetail_06", "Icon_horsetail_06", "", "", "", false,
             true, 180, "");
    rows.Add("Horsetail_07", "Horsetail", false, false, "Icon_horsetail_07", "Icon_horsetail_07", "", "", "", false,
             true, 200, "");
    rows.Add("Horsetail_08", "Horsetail", false, false, "Icon_horsetail_08", "Icon_horsetail_08", "", "", "", false,
             false, 120, "");
    rows.Add("Horsetail_09", "Horsetail", false, false, "Icon_horsetail_09", "Icon_horsetail_09", "", "", "", false,
             true, 180, "");
    rows.Add("Horsetail_10", "Horsetail", false, false, "Icon_horsetail_10", "Icon_horsetail_10", "", "", "", false,
             true, 200, "");
    rows.Add("Horsetail_11", "Horsetail", false, false, "Icon_horsetail_11", "Icon_horsetail_11", "", "", "", false,
             false, 120, "");
    rows.Add("Horsetail_12", "Horsetail", false, false, "Icon_horsetail_12", "Icon_horsetail_12", "", "", "", false,
             true, 180, "");
    rows.Add("Horsetail_13", "Horsetail", false, false, "Icon_horsetail_13", "Icon_horsetail_13", "", "", "", false,
             true, 200, "");
    rows.Add("Horsetail_14", "Horsetail", false, false, "Icon_horsetail_14", "Icon_horsetail_14", "", "", "", false,
             true, 180, "");
    rows.Add("Horsetail_15", "Horsetail", false, false, "Icon_horsetail_15", "Icon_horsetail_15", "", "", "", false,
             true, 200, "");
    // Tattoo: rows 315-330
    rows.Add("Horsetattoo_back_d_01", "Tattoo", false, false, "Icon_horsetattoo_01", "Icon_horsetattoo_01", "", "", "",
             false, false, 70, "");
    // Back and front tattoos alternate, and the lists show them in this mixed order. For a back
    // tattoo the icon number equals the key number, and for a front tattoo it is the key number
    // plus 8: front 01 shows icon 09, back 02 shows icon 02 and front 08 shows icon 16.
    rows.Add("Horsetattoo_front_d_01", "Tattoo", false, false, "Icon_horsetattoo_09", "Icon_horsetattoo_09", "", "", "",
             false, false, 90, "");
    rows.Add("Horsetattoo_back_d_02", "Tattoo", false, false, "Icon_horsetattoo_02", "Icon_horsetattoo_02", "", "", "",
             false, true, 100, "");
    rows.Add("Horsetattoo_front_d_02", "Tattoo", false, false, "Icon_horsetattoo_10", "Icon_horsetattoo_10", "", "", "",
             false, true, 120, "");
    rows.Add("Horsetattoo_back_d_03", "Tattoo", false, false, "Icon_horsetattoo_03", "Icon_horsetattoo_03", "", "", "",
             false, false, 90, "");
    // Price and flag follow the position in the list and not the tattoo number, so the two halves
    // of a number can differ. Back 03 costs 90 and has to be bought, while this front 03 has
    // IsLocked set and counts as owned. To treat a pair alike, both rows must be edited.
    rows.Add("Horsetattoo_front_d_03", "Tattoo", false, false, "Icon_horsetattoo_11", "Icon_horsetattoo_11", "", "", "",
             false, true, 100, "");
    rows.Add("Horsetattoo_back_d_04", "Tattoo", false, false, "Icon_horsetattoo_04", "Icon_horsetattoo_04", "", "", "",
             false, true, 120, "");
    rows.Add("Horsetattoo_front_d_04", "Tattoo", false, false, "Icon_horsetattoo_12", "Icon_horsetattoo_12", "", "", "",
             false, false, 90, "");
    rows.Add("Horsetattoo_back_d_05", "Tattoo", false, false, "Icon_horsetattoo_05", "Icon_horsetattoo_05", "", "", "",
             false, true, 100, "");
    rows.Add("Horsetattoo_front_d_05", "Tattoo", false, false, "Icon_horsetattoo_13", "Icon_horsetattoo_13", "", "", "",
             false, true, 120, "");
    rows.Add("Horsetattoo_back_d_06", "Tattoo", false, false, "Icon_horsetattoo_06", "Icon_horsetattoo_06", "", "", "",
             false, false, 90, "");
    rows.Add("Horsetattoo_front_d_06", "Tattoo", false, false, "Icon_horsetattoo_14", "Icon_horsetattoo_14", "", "", "",
             false, true, 100, "");
    rows.Add("Horsetattoo_back_d_07", "Tattoo", false, false, "Icon_horsetattoo_07", "Icon_horsetattoo_07", "", "", "",
             false, true, 120, "");
    rows.Add("Horsetattoo_front_d_07", "Tattoo", false, false, "Icon_horsetattoo_15", "Icon_horsetattoo_15", "", "", "",
             false, true, 100, "");
    rows.Add("Horsetattoo_back_d_08", "Tattoo", false, false, "Icon_horsetattoo_08", "Icon_horsetattoo_08", "", "", "",
             false, true, 120, "");
    rows.Add("Horsetattoo_front_d_08", "Tattoo", false, false, "Icon_horsetattoo_16", "Icon_horsetattoo_16", "", "", "",
             false, true, 120, "");
    // HorseSkin: rows 331-345
    rows.Add("Horseskin_01", "HorseSkin", false, false, "Icon_horseskin_01", "Icon_horseskin_01", "", "", "", false,
             false, 0, "");
    // The first round is cheaper than the later ones: 90, 120 and 180 here, then 120, 180 and 200
    // from Horseskin_05 on. As a result 120 stands on Horseskin_03 with IsLocked true and on
    // Horseskin_05 with IsLocked false, so again the flag and not the price decides what the cell
    // shows.
    rows.Add("Horseskin_02", "HorseSkin", false, false, "Icon_horseskin_02", "Icon_horseskin_02", "", "", "", false,
             false, 90, "");
    rows.Add("Horseskin_03", "HorseSkin", false, false, "Icon_horseskin_03", "Icon_horseskin_03", "", "", "", false,
             true, 120, "");
    rows.Add("Horseskin_04", "HorseSkin", false, false, "Icon_horseskin_04", "Icon_horseskin_04", "", "", "", false,
             true, 180, "");
    rows.Add("Horseskin_05", "HorseSkin", false, false, "Icon_horseskin_05", "Icon_horseskin_05", "", "", "", false,
             false, 120, "");
    rows.Add("Horseskin_06", "HorseSkin", false, false, "Icon_horseskin_06", "Icon_horseskin_06", "", "", "", false,
             true, 180, "");
    rows.Add("Horseskin_07", "HorseSkin", false, false, "Icon_horseskin_07", "Icon_horseskin_07", "", "", "", false,
             true, 200, "");
    rows.Add("Horseskin_08", "HorseSkin", false, false, "Icon_horseskin_08", "Icon_horseskin_08", "", "", "", false,
             false, 120, "");
    rows.Add("Horseskin_09", "HorseSkin", false, false, "Icon_horseskin_09", "Icon_horseskin_09", "", "", "", false,
             true, 180, "");
    rows.Add("Horseskin_10", "HorseSkin", false, false, "Icon_horseskin_10", "Icon_horseskin_10", "", "", "", false,
             true, 200, "");
    rows.Add("Horseskin_11", "HorseSkin", false, false, "Icon_horseskin_11", "Icon_horseskin_11", "", "", "", false,
             false, 120, "");
    rows.Add("Horseskin_12", "HorseSkin", false, false, "Icon_horseskin_12", "Icon_horseskin_12", "", "", "", false,
             true, 180, "");
    rows.Add("Horseskin_13", "HorseSkin", false, false, "Icon_horseskin_13", "Icon_horseskin_13", "", "", "", false,
             true, 200, "");
    rows.Add("Horseskin_14", "HorseSkin", false, false, "Icon_horseskin_14", "Icon_horseskin_14", "", "", "", false,
             true, 180, "");
    rows.Add("Horseskin_15", "HorseSkin", false, false, "Icon_horseskin_15", "Icon_horseskin_15", "", "", "", false,
             true, 200, "");
    // PrincessAni: rows 346-351
    rows.Add("PrincessAni_01", "PrincessAni", false, false, "but_princess01a", "but_princess01a", "", "", "", false,
             false, 0, "");
    // IsLocked is false from this block to the end of the table, so the price alone separates free
    // rows from rows to buy. The icon names also change their form: a but_ prefix and a letter
    // after the number.
    rows.Add("PrincessAni_02", "PrincessAni", false, false, "but_princess02a", "but_princess02a", "", "", "", false,
             false, 0, "");
    rows.Add("PrincessAni_03", "PrincessAni", false, false, "but_princess03a", "but_princess03a", "", "", "", false,
             false, 0, "");
    // A row to buy between free ones: PrincessAni_04 and PrincessAni_06 cost 180 and the other
    // four cost nothing. The free rows are not all at the front, so a list cannot treat the first
    // priced cell as the end of the free ones.
    rows.Add("PrincessAni_04", "PrincessAni", false, false, "but_princess04a", "but_princess04a", "", "", "", false,
             false, 180, "");
    rows.Add("PrincessAni_05", "PrincessAni", false, false, "but_princess05a", "but_princess05a", "", "", "", false,
             false, 0, "");
    rows.Add("PrincessAni_06", "PrincessAni", false, false, "but_princess06a", "but_princess06a", "", "", "", false,
             false, 180, "");
    // HorseAni: rows 352-357
    rows.Add("HorseAni_01", "HorseAni", false, false, "but_horse01a", "but_horse01a", "", "", "", false, false, 0, "");
    // The HorseAni rows match the PrincessAni rows in price by number: 01, 02, 03 and 05 are free,
    // and 04 and 06 cost 180. They remain separate items with their own keys, so buying
    // PrincessAni_04 does not unlock HorseAni_04.
    rows.Add("HorseAni_02", "HorseAni", false, false, "but_horse02a", "but_horse02a", "", "", "", false, false, 0, "");
    rows.Add("HorseAni_03", "HorseAni", false, false, "but_horse03a", "but_horse03a", "", "", "", false, false, 0, "");
    rows.Add("HorseAni_04", "HorseAni", false, false, "but_horse04a", "but_horse04a", "", "", "", false, false, 180,
             "");
    rows.Add("HorseAni_05", "HorseAni", false, false, "but_horse05a", "but_horse05a", "", "", "", false, false, 0, "");
    rows.Add("HorseAni_06", "HorseAni", false, false, "but_horse06a", "but_horse06a", "", "", "", false, false, 180,
             "");
    // PhotoPlace: rows 358-363
    rows.Add("PhotoPlace_01", "PhotoPlace", false, false, "but_photo01a", "but_photo01a", "", "", "", false, false, 0,
             "");
    rows.Add("PhotoPlace_02", "PhotoPlace", false, false, "but_photo02a", "but_photo02a", "", "", "", false, false, 0,
             "");
    rows.Add("PhotoPlace_03", "PhotoPlace", false, false, "but_photo03a", "but_photo03a", "", "", "", false, false, 0,
             "");
    // The three free places come first and the three to buy follow with rising prices: 120, 180
    // and 200. Each shows Costed until its own key is recorded as purchased.
    rows.Add("PhotoPlace_04", "PhotoPlace", false, false, "but_photo04a", "but_photo04a", "", "", "", false, false, 120,
             "");
    rows.Add("PhotoPlace_05", "PhotoPlace", false, false, "but_photo05a", "but_photo05a", "", "", "", false, false, 180,
             "");
    rows.Add("PhotoPlace_06", "PhotoPlace", false, false, "but_photo06a", "but_photo06a", "", "", "", false, false, 200,
             "");
    // PhotoParticle: rows 364-371
    rows.Add("PhotoParticle_01", "PhotoParticle", false, false, "but_particle01a", "but_particle01a", "", "", "", true,
             false, 0, "");
    // CanMultipleChoice is true in these eight rows and in no others. For a cell whose own
    // canMultipleChoice flag is set, Decide leaves an existing Selected state alone when the item
    // is not the worn one. Without that, each refresh would reset the cell to Normal, and two
    // effects could not stay selected together.
    rows.Add("PhotoParticle_02", "PhotoParticle", false, false, "but_particle02a", "but_particle02a", "", "", "", true,
             false, 0, "");
    rows.Add("PhotoParticle_03", "PhotoParticle", false, false, "but_particle03a", "but_particle03a", "", "", "", true,
             false, 0, "");
    // Ownership is tested before the multiple-choice rule, so being Selected does not protect a
    // cell that is not paid for: at a price of 120 it is set to Costed at the next refresh until
    // this key is recorded as purchased.
    rows.Add("PhotoParticle_04", "PhotoParticle", false, false, "but_particle04a", "but_particle04a", "", "", "", true,
             false, 120, "");
    rows.Add("PhotoParticle_05", "PhotoParticle", false, false, "but_particle05a", "but_particle05a", "", "", "", true,
             false, 0, "");
    rows.Add("PhotoParticle_06", "PhotoParticle", false, false, "but_particle06a", "but_particle06a", "", "", "", true,
             false, 120, "");
    rows.Add("PhotoParticle_07", "PhotoParticle", false, false, "but_particle07a", "but_particle07a", "", "", "", true,
             false, 0, "");
    // Free and priced rows alternate from PhotoParticle_03 on, and this is the third one at 120. A
    // new type can be added after this row as its own block, but a new row of an existing type
    // belongs inside that type's block, or Types would list the type a second time.
    rows.Add("PhotoParticle_08", "PhotoParticle", false, false, "but_particle08a", "but_particle08a", "", "", "", true,
             false, 120, "");
}

}  // namespace NORVA
