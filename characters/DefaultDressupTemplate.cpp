/*
 * Fills the table of default looks, one row per role slot, that a role falls back on when no item
 * is worn. HorseRole::LoadDefaultDress joins role key, colon and slot name to find a row, loads
 * its ResName and returns its DressKey. A row of empty texts is still found, while a slot without
 * a row gives null.
 */
#include "characters/DefaultDressupTemplate.h"

namespace NORVA {

// Columns: key, DressKey, ResName, LocationAdjust. Rows by role: princess
// "1001", prince "1002", horse "horse".
void DefaultDressupTemplate::BuildRows(TemplateRows<DefaultDressupTemplate>& rows) {
    rows.Add("1001:Brow", "Brow_01", "Entities/Character/Materials/brow_01", "");
    rows.Add("1001:Eyes", "Eyes_01", "Entities/Character/Materials/eyes_01", "");
    rows.Add("1001:Eyelash", "Eyelash_01", "Entities/Character/Materials/eyelash_01", "");
    rows.Add("1001:Eyeline", "", "", "");
    rows.Add("1001:Eyeshadow", "", "", "");
    rows.Add("1001:Blusher", "", "", "");
    rows.Add("1001:Lipstick", "", "", "");
    rows.Add("1001:Lipgloss", "", "", "");
    rows.Add("1001:Facepaint", "", "", "");
    rows.Add("1001:Hair", "Hair_01", "Entities/DressUp/Prefab/hair_01", "");
    rows.Add("1001:Earring", "", "", "");
    rows.Add("1001:Necklace", "", "", "");
    // The same text that item row Dress_01 builds from its shadow scale 1.3, so the default and
    // the item agree.
    rows.Add("1001:Dress", "Dress_01", "dress_01", "(1.3, 1.3, 1.3)");
    rows.Add("1001:Bracelets", "", "", "");
    // Bare hands still need a glove material.
    rows.Add("1001:Glove", "", "Entities/Character/Materials/glove_00", "");
    rows.Add("1001:Shoes", "Shoes_01", "Entities/Character/Materials/shoes_01", "");
    rows.Add("1001:Crown", "", "", "");
    rows.Add("1001:Skin", "Skin_01",
             "Entities/Character/Texture/princess_01_body_d,Entities/Character/Texture/princess_01_head_d", "");
    rows.Add("1002:Hair_M", "Hair_M01", "hair_01", "");
    rows.Add("1002:Shirt", "Shirt01", "Entities/Character/Materials/shirt_01", "");
    rows.Add("1002:Chest", "Chest01", "", "");
    rows.Add("1002:Coat", "Coat01", "coat_01", "");
    rows.Add("1002:Trousers", "Trousers01", "pants_01", "");
    rows.Add("1002:Shoes_M", "Shoes_M01", "shoes_01", "");
    rows.Add("1002:Skin_M", "Skin_M01", "Entities/Character/Texture/prince_01_d_01", "");
    rows.Add("horse:HorseSkin", "HorseSkin", "Entities/Character/Texture/Horse_d_01", "");
    rows.Add("horse:HorseEyes", "HorseEyes", "Entities/Character/Materials/eyes_01", "");
    // HorseRole names the part object after this key, so the default tail is kept as Horsetail,
    // apart from item Horsetail_01, though both use one prefab.
    rows.Add("horse:Horsetail", "Horsetail", "Entities/DressUp/Prefab/Horsetail_01", "");
    rows.Add("horse:Mane", "Mane", "Entities/DressUp/Prefab/Horsemane_01", "");
}

}  // namespace NORVA
