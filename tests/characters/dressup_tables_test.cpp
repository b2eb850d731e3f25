/*
 * Checks three lookup tables, the dress-up items, the default looks and the roles, against values
 * written out here. Dic() walks the rows in building order, Tem() finds one by its exact key or
 * gives null, and Lis() collects the rows whose key has the given part before the colon. The item
 * checks overlap on purpose: kBlocks fixes order and counts, the rule tests fix numbering and
 * pairing, and the case lists pin single rows and exceptions, so a changed row can need edits in
 * several places. The defaults are also compared with the item rows they name, which ties the
 * first two tables together.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "characters/DefaultDressupTemplate.h"
#include "characters/DressupTemplate.h"
#include "characters/RoleTemplate.h"
#include "framework/QDUtils.h"

namespace NORVA {
namespace {

// For rows a test takes for granted. A missing key throws with the key in the message, which the
// test framework reports as a failure, where a null pointer would crash the whole run.
const DressupTemplate& ItemRow(const std::string& key) {
    const DressupTemplate* row = DressupTemplate::Tem(key);
    if (!row) throw std::runtime_error("no dress-up row " + key);
    return *row;
}

// Keeps empty pieces, so a stray comma changes the count: "a,,b" gives three pieces and "a," gives
// two.
std::vector<std::string> Split(const std::string& text) {
    std::vector<std::string> out;
    // Empty text means no entries at all; the loop below would return one empty piece.
    if (text.empty()) return out;
    size_t start = 0;
    for (;;) {
        size_t comma = text.find(',', start);
        out.push_back(text.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (comma == std::string::npos) return out;
        // May equal the length after a trailing comma; substr accepts that position and returns an
        // empty string.
        start = comma + 1;
    }
}

// ---- DressupTemplate: shape ----------------------------------------------

struct Block {
    // Compared with the Type column and not with the key prefix: HorseCoat rows have keys such as
    // Horsecoat_01, and the Dress block ends with RideDress_02.
    const char* type;
    // Must be at least 1, since the walk finds the last row at index + count - 1. The counts add
    // up to the 522 rows of the table.
    int count;
    const char* firstKey;
    const char* lastKey;
};

// Blocks in building order; each block starts right after the previous one.
const std::vector<Block> kBlocks = {
    {"Skin", 4, "Skin_01", "Skin_04"},
    {"Brow", 20, "Brow_01", "Brow_20"},
    {"Eyes", 20, "Eyes_01", "Eyes_20"},
    {"Eyelash", 20, "Eyelash_01", "Eyelash_20"},
    {"Eyeline", 21, "Eyeline_01", "Eyeline_21"},
    {"Eyeshadow", 21, "Eyeshadow_01", "Eyeshadow_21"},
    {"Blusher", 21, "Blusher_01", "Blusher_21"},
    {"Lipstick", 21, "Lipstick_01", "Lipstick_21"},
    {"Lipgloss", 21, "Lipgloss_01", "Lipgloss_21"},
    {"Facepaint", 20, "Facepaint_01", "Facepaint_20"},
    {"Hair", 28, "Hair_01", "Hair_28"},
    {"Makeup", 20, "Makeup_01", "Makeup_20"},
    {"Earring", 20, "Earring_01", "Earring_20"},
    {"Necklace", 20, "Necklace_01", "Necklace_20"},
    {"Glove", 20, "Glove_01", "Glove_20"},
    {"Dress", 30, "Dress_01", "RideDress_02"},
    {"Bracelets", 20, "Bracelets_01", "Bracelets_20"},
    {"Shoes", 20, "Shoes_01", "Shoes_20"},
    {"Crown", 20, "Crown_01", "Crown_20"},
    {"Hair_M", 1, "Hair_M01", "Hair_M01"},
    {"Shirt", 1, "Shirt01", "Shirt01"},
    {"Chest", 1, "Chest01", "Chest01"},
    {"Coat", 1, "Coat01", "Coat01"},
    {"Trousers", 1, "Trousers01", "Trousers01"},
    {"Shoes_M", 1, "Shoes_M01", "Shoes_M01"},
    {"Skin_M", 1, "Skin_M01", "Skin_M01"},
    {"HorseCoat", 15, "Horsecoat_01", "Horsecoat_15"},
    {"Head", 17, "Horsehead_01", "Horsehead_17"},
    {"Leg", 15, "Horseleg_01", "Horseleg_15"},
    {"Mane", 15, "Horsemane_01", "Horsemane_15"},
    {"Horsetail", 15, "Horsetail_01", "Horsetail_15"},
    {"Tattoo", 16, "Horsetattoo_back_d_01", "Horsetattoo_front_d_08"},
    {"HorseSkin", 15, "Horseskin_01", "Horseskin_15"},
    {"HorseEyes", 20, "Horseeyes_01", "Horseeyes_20"},
};

TEST(DressupTemplateTest, WalkVisitsEveryBlockInBuildingOrder) {
    const auto& dic = DressupTemplate::Dic();
    // Has to stop the test on a mismatch, because the fixed positions below reach up to row 521.
    ASSERT_EQ(dic.Count(), 522u);
    EXPECT_EQ(dic.At(0).key, "Skin_01");
    // The blocks before Dress, from Skin to Glove, hold 297 rows, so Dress starts at index 297.
    EXPECT_EQ(dic.At(297).key, "Dress_01");  // the 298th row
    EXPECT_EQ(dic.At(521).key, "Horseeyes_20");

    size_t index = 0;
    for (const Block& b : kBlocks) {
        SCOPED_TRACE(b.type);
        // Guards the lookups of this block. For Skin the index is 0 and the count 4, so row 3 has
        // to exist.
        ASSERT_LT(index + b.count - 1, dic.Count());
        EXPECT_EQ(dic.At(index).key, b.firstKey);
        EXPECT_EQ(dic.At(index + b.count - 1).key, b.lastKey);
        // The end keys alone would miss a foreign row in the middle of a block, so each row's type
        // is checked too.
        for (int i = 0; i < b.count; ++i) EXPECT_EQ(dic.At(index + i).Type, b.type) << dic.At(index + i).key;
        index += b.count;
    }
    // No row may be left over after the last block.
    EXPECT_EQ(index, dic.Count());
}

TEST(DressupTemplateTest, NumberedBlocksAscendAndTattoosAlternate) {
    const auto& dic = DressupTemplate::Dic();
    // Last number seen for each key prefix. A new prefix starts at 0, so its first row has to be
    // 01.
    std::map<std::string, int> lastNumber;
    for (const DressupTemplate& row : dic) {
        // The colon separates group from slot in the default table; item keys must stay free of
        // it.
        EXPECT_EQ(row.key.find(':'), std::string::npos) << row.key;
        // Tattoos get their own check below because back and front rows take turns. The length
        // test keeps the substr calls in range.
        if (row.Type == "Tattoo" || row.key.size() < 3) continue;
        // The last two characters have to be digits, or stoi throws. "Hair_12" splits into group
        // "Hair_" and 12, "Shirt01" into "Shirt" and 1.
        int n = std::stoi(row.key.substr(row.key.size() - 2));
        // Grouping by prefix and not by type lets RideDress_01 start again at 1 inside the Dress
        // block.
        std::string group = row.key.substr(0, row.key.size() - 2);
        EXPECT_EQ(n, lastNumber[group] + 1) << row.key;
        lastNumber[group] = n;
    }
    // Finds the first tattoo row, which the block counts place at index 471. The search relies on
    // the table holding such a row.
    size_t tattoo = 0;
    while (dic.At(tattoo).Type != "Tattoo") ++tattoo;
    // Eight pairs fill sixteen rows: 471 is back 01, 472 is front 01, and 486 is front 08.
    for (int n = 1; n <= 8; ++n) {
        EXPECT_EQ(dic.At(tattoo++).key, fmt::format("Horsetattoo_back_d_{:02d}", n));
        EXPECT_EQ(dic.At(tattoo++).key, fmt::format("Horsetattoo_front_d_{:02d}", n));
    }
}

TEST(DressupTemplateTest, EffectPointsPairWithEffectNames) {
    // Only the eraser rows carry an effect without a point.
    for (const DressupTemplate& row : DressupTemplate::Dic()) {
        if (row.EffectPoint.empty()) {
            // An eraser is known by its texture and not by its key, so this covers row 21 of
            // Eyeline, Eyeshadow, Blusher, Lipstick and Lipgloss alike.
            bool eraser = row.ResName == "Entities/Character/Texture/clean";
            EXPECT_EQ(row.EffectName, eraser ? "Particles/p001/clean" : "") << row.key;
        } else {
            // Points and names belong together by position, so the lists must be equally long.
            // Glove_02 has two of each, a Horseleg row four of each.
            EXPECT_EQ(Split(row.EffectPoint).size(), Split(row.EffectName).size()) << row.key;
        }
    }
}

// ---- DressupTemplate: rows by rule and every exception --------------------

struct ItemCase {
    // The fields are compared as whole strings, so the order, commas and spaces inside a list
    // count as well.
    const char* key;
    const char* type;
    const char* locationAdjust;
    const char* resName;
    const char* effectPoint;
    const char* effectName;
};

// Holds samples of the regular rows and the rows that depart from the pattern. Names must match
// the table letter for letter, "eraring_09" included. Some departures are easy to miss:
// Bracelets_20 pairs bracelet_19 with bracelet_20, and the Makeup_19 list mixes eyeshadow_01_d
// with eyeshadow_19_d.
const std::vector<ItemCase> kItemCases = {
    // Skin: 03 and 04 swap textures.
    {"Skin_01", "Skin", "",
     "Entities/Character/Texture/princess_01_body_d,Entities/Character/Texture/princess_01_head_d", "Epos1",
     "Particles/p001/makeupface01"},
    {"Skin_03", "Skin", "",
     "Entities/Character/Texture/princess_04_body_d,Entities/Character/Texture/princess_04_head_d", "Epos1",
     "Particles/p001/makeupface01"},
    {"Skin_04", "Skin", "",
     "Entities/Character/Texture/princess_03_body_d,Entities/Character/Texture/princess_03_head_d", "Epos1",
     "Particles/p001/makeupface01"},
    {"Brow_07", "Brow", "", "Entities/Character/Materials/brow_07", "Epos1", "Particles/p001/makeupface01"},
    {"Eyes_20", "Eyes", "", "Entities/Character/Materials/eyes_20", "Epos1", "Particles/p001/makeupface01"},
    {"Eyelash_01", "Eyelash", "", "Entities/Character/Materials/eyelash_01", "Epos1", "Particles/p001/makeupface01"},
    // Painted textures, with Lipstick and Lipgloss crossed, and the erasers.
    {"Eyeline_20", "Eyeline", "", "Entities/Character/Texture/eyeline_20_d", "", ""},
    {"Eyeshadow_03", "Eyeshadow", "", "Entities/Character/Texture/eyeshadow_03_d", "", ""},
    {"Blusher_11", "Blusher", "", "Entities/Character/Texture/blusher_11_d", "", ""},
    {"Lipstick_05", "Lipstick", "", "Entities/Character/Texture/lipgloss_05_d", "", ""},
    {"Lipgloss_05", "Lipgloss", "", "Entities/Character/Texture/lipstick_05_d", "", ""},
    {"Eyeline_21", "Eyeline", "", "Entities/Character/Texture/clean", "", "Particles/p001/clean"},
    {"Eyeshadow_21", "Eyeshadow", "", "Entities/Character/Texture/clean", "", "Particles/p001/clean"},
    {"Blusher_21", "Blusher", "", "Entities/Character/Texture/clean", "", "Particles/p001/clean"},
    {"Lipstick_21", "Lipstick", "", "Entities/Character/Texture/clean", "", "Particles/p001/clean"},
    {"Lipgloss_21", "Lipgloss", "", "Entities/Character/Texture/clean", "", "Particles/p001/clean"},
    {"Facepaint_20", "Facepaint", "", "Entities/Character/Texture/facepaint_20_d", "Epos2",
     "Particles/p001/makeupface02"},
    {"Hair_12", "Hair", "", "Entities/DressUp/Prefab/hair_16", "Epos4", "Particles/p001/change004"},
    // Makeup presets: the rule, then each deviation.
    {"Makeup_02", "Makeup", "",
     "brow_02_d,eyes_02,eyelash_02_d,eyeline_02_d,eyeline_02_d,eyeshadow_02_d,eyeshadow_02_d,blusher_02_d,"
     "blusher_02_d,lipgloss_02_d,facepaint_02_d",
     "Epos4", "Particles/p001/change004"},
    {"Makeup_01", "Makeup", "",
     "brow_03_d,eyes_01,eyelash_01_d,eyeline_01_d,eyeline_01_d,eyeshadow_01_d,eyeshadow_01_d,blusher_01_d,"
     "blusher_01_d,lipgloss_01_d,facepaint_01_d",
     "Epos4", "Particles/p001/change004"},
    {"Makeup_11", "Makeup", "",
     "brow_11_d,eyes_11,eyelash_11_d,eyeline_11_d,eyeline_11_d,eyeshadow_11_d,eyeshadow_11_d,blusher_10_d,"
     "blusher_10_d,lipgloss_11_d,facepaint_11_d",
     "Epos4", "Particles/p001/change004"},
    {"Makeup_14", "Makeup", "",
     "brow_14_d,eyes_14,eyelash_14_d,eyeline_14_d,eyeline_14_d,eyeshadow_14_d,eyeshadow_14_d,blusher_14_d,"
     "blusher_14_d,lipgloss_12_d,facepaint_14_d",
     "Epos4", "Particles/p001/change004"},
    {"Makeup_15", "Makeup", "",
     "brow_15_d,eyes_15,eyelash_15_d,eyeline_15_d,eyeline_15_d,eyeshadow_15_d,eyeshadow_15_d,blusher_15_d,"
     "blusher_15_d,lipgloss_11_d,facepaint_15_d",
     "Epos4", "Particles/p001/change004"},
    {"Makeup_18", "Makeup", "",
     "brow_18_d,eyes_18,eyelash_18_d,eyeline_18_d,eyeline_18_d,eyeshadow_18_d,eyeshadow_18_d,blusher_18_d,"
     "blusher_18_d,lipgloss_01_d,facepaint_18_d",
     "Epos4", "Particles/p001/change004"},
    {"Makeup_19", "Makeup", "",
     "brow_19_d,eyes_19,eyelash_19_d,eyeline_19_d,eyeline_19_d,eyeshadow_01_d,eyeshadow_19_d,blusher_19_d,"
     "blusher_19_d,lipgloss_19_d,facepaint_02_d",
     "Epos4", "Particles/p001/change004"},
    {"Makeup_20", "Makeup", "",
     "brow_20_d,eyes_20,eyelash_20_d,eyeline_20_d,eyeline_20_d,eyeshadow_20_d,eyeshadow_20_d,blusher_20_d,"
     "blusher_20_d,lipgloss_20_d,facepaint_10_d",
     "Epos5", "Particles/p001/change005"},
    {"Earring_09", "Earring", "", "Entities/Character/Materials/eraring_09", "Epos2", "Particles/p001/change007"},
    {"Necklace_20", "Necklace", "", "necklace_20", "Epos2", "Particles/p001/change003"},
    {"Glove_01", "Glove", "", "Entities/Character/Materials/glove_01", "Epos5_L,Epos5_R",
     "Particles/p001/change008,Particles/p001/change008"},
    {"Glove_02", "Glove", "", "Entities/Character/Materials/glove_02", "Epos5_L,Epos5_R",
     "Particles/p001/change008,Particles/p001/change009"},
    {"Dress_01", "Dress", "(1.3, 1.3, 1.3)", "dress_01", "Epos3", "Particles/p001/changedress"},
    {"Dress_02", "Dress", "(1.4, 1.4, 1.4)", "dress_02", "Epos3", "Particles/p001/changedress"},
    {"RideDress_02", "Dress", "(0.7, 0.7, 0.7)", "dress_30", "Epos3", "Particles/p001/changedress"},
    {"Bracelets_19", "Bracelets", "",
     "Entities/Character/Materials/bracelet_19,Entities/Character/Materials/bracelet_19", "Epos5_L,Epos5_R",
     "Particles/p001/change005,Particles/p001/change005"},
    {"Bracelets_20", "Bracelets", "",
     "Entities/Character/Materials/bracelet_19,Entities/Character/Materials/bracelet_20", "Epos5_L,Epos5_R",
     "Particles/p001/change005,Particles/p001/change005"},
    {"Shoes_13", "Shoes", "", "Entities/Character/Materials/shoes_13", "Epos3", "Particles/p001/change009"},
    {"Crown_07", "Crown", "_07", "Entities/DressUp/Prefab/crown_07", "Epos6", "Particles/p001/change006"},
    // Prince.
    {"Hair_M01", "Hair_M", "", "hair_01", "", ""},
    {"Shirt01", "Shirt", "", "Entities/Character/Materials/shirt_01", "", ""},
    {"Chest01", "Chest", "", "Entities/Character/Materials/pants_01", "", ""},
    {"Coat01", "Coat", "", "coat_01", "", ""},
    {"Trousers01", "Trousers", "", "pants_01", "", ""},
    {"Shoes_M01", "Shoes_M", "", "shoes_01", "", ""},
    {"Skin_M01", "Skin_M", "", "Entities/Character/Texture/prince_01_d_01", "", ""},
    // Horse.
    {"Horsecoat_15", "HorseCoat", "", "Entities/DressUp/Prefab/Horsecoat_15", "Horsebodyeffectpos",
     "Particles/p002/horsebody"},
    {"Horsehead_17", "Head", "", "Entities/DressUp/Prefab/Horsehead_17", "Horseheadeffectpos", "Particles/p002/head"},
    {"Horseleg_04", "Leg", "", "Entities/DressUp/Prefab/Horseleg_04",
     "Horseleg_L02,Horseleg_R02,Horseleg_L01,Horseleg_R01",
     "Particles/p002/legs,Particles/p002/legs,Particles/p002/legs,Particles/p002/legs"},
    {"Horsemane_03", "Mane", "", "Entities/DressUp/Prefab/Horsemane_03", "Horsemaneeffectpos", "Particles/p002/mane"},
    {"Horsetail_15", "Horsetail", "", "Entities/DressUp/Prefab/Horsetail_15", "Horsetaileffectpos",
     "Particles/p002/mane"},
    {"Horsetattoo_back_d_05", "Tattoo", "", "Entities/Character/Texture/horsetattoo_back_d_05", "Horsetaileffectpos",
     "Particles/p002/tattoo"},
    {"Horsetattoo_front_d_05", "Tattoo", "", "Entities/Character/Texture/horsetattoo_front_d_05", "Horseheadeffectpos",
     "Particles/p002/tattoo"},
    {"Horseskin_02", "HorseSkin", "", "Entities/Character/Texture/Horse_d_02", "Horsebodyeffectpos",
     "Particles/p002/horsebody"},
    {"Horseeyes_20", "HorseEyes", "", "Entities/Character/Materials/eyes_20", "Horseheadeffectpos",
     "Particles/p002/head"},
};

TEST(DressupTemplateTest, RowsMatchTheirRuleAndExceptions) {
    for (const ItemCase& c : kItemCases) {
        SCOPED_TRACE(c.key);
        const DressupTemplate* row = DressupTemplate::Tem(c.key);
        // Ends the test at the first missing key, since the checks below read through the pointer;
        // the trace names the key.
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->key, c.key);
        EXPECT_EQ(row->Type, c.type);
        EXPECT_EQ(row->LocationAdjust, c.locationAdjust);
        EXPECT_EQ(row->ResName, c.resName);
        EXPECT_EQ(row->EffectPoint, c.effectPoint);
        EXPECT_EQ(row->EffectName, c.effectName);
    }
}

TEST(DressupTemplateTest, HairTemplateNumbers) {
    // The entry at n - 1 is the template number of Hair_n: Hair_12 reads hair[11], which is 16.
    // Each number from 1 to 28 occurs once, so two items never share a template, and a swap has to
    // change two entries.
    const int hair[28] = {1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 16, 17, 20,
                          14, 22, 27, 12, 18, 21, 25, 15, 23, 26, 24, 13, 19, 28};
    for (int n = 1; n <= 28; ++n)
        EXPECT_EQ(ItemRow(fmt::format("Hair_{:02d}", n)).ResName,
                  fmt::format("Entities/DressUp/Prefab/hair_{:02d}", hair[n - 1]))
            << n;
}

TEST(DressupTemplateTest, DressTemplatesAndShadowScales) {
    struct DressCase {
        const char* key;
        // Number in the template name, which can differ from the number in the key: Dress_12 uses
        // dress_15.
        int dress;
        // The same factor is expected on all three axes of LocationAdjust.
        float scale;
    };
    // Lists all 30 rows of the Dress block. The template numbers run through 1 to 30 without a
    // repeat, with 29 and 30 taken by the two RideDress rows.
    const DressCase cases[] = {
        {"Dress_01", 1, 1.3f},      {"Dress_02", 2, 1.4f},      {"Dress_03", 3, 0.7f},  {"Dress_04", 4, 1.3f},
        {"Dress_05", 5, 1.3f},      {"Dress_06", 6, 0.7f},      {"Dress_07", 7, 1.3f},  {"Dress_08", 8, 0.7f},
        {"Dress_09", 9, 0.9f},      {"Dress_10", 10, 1.3f},     {"Dress_11", 11, 0.7f}, {"Dress_12", 15, 0.7f},
        {"Dress_13", 12, 1.3f},     {"Dress_14", 16, 0.7f},     {"Dress_15", 26, 1.3f}, {"Dress_16", 20, 0.9f},
        {"Dress_17", 23, 1.3f},     {"Dress_18", 13, 0.7f},     {"Dress_19", 22, 0.7f}, {"Dress_20", 24, 1.3f},
        {"Dress_21", 27, 1.3f},     {"Dress_22", 25, 0.9f},     {"Dress_23", 14, 0.7f}, {"Dress_24", 19, 1.3f},
        {"Dress_25", 17, 0.7f},     {"Dress_26", 18, 0.9f},     {"Dress_27", 21, 1.3f}, {"Dress_28", 28, 0.7f},
        {"RideDress_01", 29, 1.3f}, {"RideDress_02", 30, 0.7f},
    };
    // Float keys work here because the lookups below use the same literals as the case list; a
    // computed 1.3 could land on another key.
    std::map<float, int> perScale;
    for (const DressCase& c : cases) {
        SCOPED_TRACE(c.key);
        const DressupTemplate& row = ItemRow(c.key);
        EXPECT_EQ(row.ResName, fmt::format("dress_{:02d}", c.dress));
        // The princess reads the scale back with the framework's 3-vector parser.
        engine::Vector3 v = QDUtils::ParseVector3String(row.LocationAdjust);
        // The scale went through decimal text, so a comparison that allows for rounding in the
        // last bits is used.
        EXPECT_FLOAT_EQ(v.x, c.scale);
        EXPECT_FLOAT_EQ(v.y, c.scale);
        EXPECT_FLOAT_EQ(v.z, c.scale);
        ++perScale[c.scale];
    }
    // These totals count the case list, which the checks above tie to the table. 13, 1, 4 and 12
    // add up to the 30 dresses, so a mistyped scale in the list shows up here.
    EXPECT_EQ(perScale[1.3f], 13);
    EXPECT_EQ(perScale[1.4f], 1);
    EXPECT_EQ(perScale[0.9f], 4);
    EXPECT_EQ(perScale[0.7f], 12);

    // No other block carries a LocationAdjust except Crown.
    for (const DressupTemplate& row : DressupTemplate::Dic())
        if (row.Type != "Dress" && row.Type != "Crown") {
            // Crown is left out because its field holds a suffix such as "_07" for Crown_07, and
            // Dress because it holds a scale.
            EXPECT_EQ(row.LocationAdjust, "") << row.key;
        }
}

TEST(DressupTemplateTest, GloveEffects) {
    // Numbers of the gloves whose second effect, the one at Epos5_R, is change009. The first ten
    // follow the even numbers, but then come 13, 15, 17 and 20, so a parity rule would not do.
    const std::set<int> withChange009 = {2, 4, 6, 8, 10, 13, 15, 17, 20};
    for (int n = 1; n <= 20; ++n)
        EXPECT_EQ(ItemRow(fmt::format("Glove_{:02d}", n)).EffectName,
                  withChange009.count(n) ? "Particles/p001/change008,Particles/p001/change009"
                                         : "Particles/p001/change008,Particles/p001/change008")
            << n;
}

TEST(DressupTemplateTest, PrincessAndHorseEyesShareMaterials) {
    for (int n = 1; n <= 20; ++n) {
        std::string nn = fmt::format("{:02d}", n);
        // A horse eye item reuses the material of the princess item with the same number, so
        // changing a path in one block means changing it in the other.
        EXPECT_EQ(ItemRow("Eyes_" + nn).ResName, ItemRow("Horseeyes_" + nn).ResName);
    }
}

TEST(DressupTemplateTest, UnknownKeysYieldNone) {
    // Near misses show that the match is exact: lower case, a missing leading zero, one number
    // past the end, a trailing space, a type name used as a key, and a tattoo key without its
    // side.
    for (const char* key : {"", "Nope", "hair_01", "Hair_1", "Hair_29", "Hair_01 ", "HorseSkin", "Horsetattoo_d_01"})
        EXPECT_EQ(DressupTemplate::Tem(key), nullptr) << '"' << key << '"';
    // A typed variable, so that the lookup receives a null C string. A std::string must not be
    // built from null, so Tem has to test the pointer first.
    const char* nullKey = nullptr;
    EXPECT_EQ(DressupTemplate::Tem(nullKey), nullptr);
    EXPECT_TRUE(DressupTemplate::Lis("Hair").empty());  // keys hold no ":"
}

// ---- DefaultDressupTemplate ----------------------------------------------

TEST(DefaultDressupTemplateTest, RowsInBuildingOrder) {
    // Princess slots come first, then the prince's, then the horse's. The order is part of what is
    // tested, so a new default has to be inserted here at its place in the table.
    const std::vector<std::string> keys = {
        "1001:Brow",     "1001:Eyes",       "1001:Eyelash",    "1001:Eyeline",    "1001:Eyeshadow", "1001:Blusher",
        "1001:Lipstick", "1001:Lipgloss",   "1001:Facepaint",  "1001:Hair",       "1001:Earring",   "1001:Necklace",
        "1001:Dress",    "1001:Bracelets",  "1001:Glove",      "1001:Shoes",      "1001:Crown",     "1001:Skin",
        "1002:Hair_M",   "1002:Shirt",      "1002:Chest",      "1002:Coat",       "1002:Trousers",  "1002:Shoes_M",
        "1002:Skin_M",   "horse:HorseSkin", "horse:HorseEyes", "horse:Horsetail", "horse:Mane"};
    const auto& dic = DefaultDressupTemplate::Dic();
    ASSERT_EQ(dic.Count(), keys.size());
    for (size_t i = 0; i < keys.size(); ++i) EXPECT_EQ(dic.At(i).key, keys[i]);

    // The three groups hold 18, 7 and 4 rows, together the 29 keys above, so no row belongs to
    // another group.
    EXPECT_EQ(DefaultDressupTemplate::Lis("1001").size(), 18u);
    EXPECT_EQ(DefaultDressupTemplate::Lis("1002").size(), 7u);
    EXPECT_EQ(DefaultDressupTemplate::Lis("horse").size(), 4u);
    // "100" is the beginning of "1001" and still finds nothing: the whole part before the colon
    // has to match.
    EXPECT_TRUE(DefaultDressupTemplate::Lis("100").empty());
}

TEST(DefaultDressupTemplateTest, LookupsAndSlotsWithoutDefault) {
    const DefaultDressupTemplate* glove = DefaultDressupTemplate::Tem("1001:Glove");
    ASSERT_NE(glove, nullptr);
    // A default can have a look without naming an item. The Glove items start at 01, and glove_00
    // is not among them.
    EXPECT_EQ(glove->DressKey, "");
    EXPECT_EQ(glove->ResName, "Entities/Character/Materials/glove_00");

    // The two-part form has to find the same row as the joined key "1001:Dress".
    const DefaultDressupTemplate* dress = DefaultDressupTemplate::Tem("1001", "Dress");
    ASSERT_NE(dress, nullptr);
    EXPECT_EQ(dress->DressKey, "Dress_01");
    EXPECT_EQ(dress->ResName, "dress_01");
    EXPECT_EQ(dress->LocationAdjust, "(1.3, 1.3, 1.3)");

    const DefaultDressupTemplate* mane = DefaultDressupTemplate::Tem("horse:Mane");
    ASSERT_NE(mane, nullptr);
    // For the horse this field repeats the slot name and is no item key; the test below checks
    // that for all horse rows.
    EXPECT_EQ(mane->DressKey, "Mane");
    EXPECT_EQ(mane->ResName, "Entities/DressUp/Prefab/Horsemane_01");
    EXPECT_EQ(DefaultDressupTemplate::Tem("horse:Horsetail")->ResName, "Entities/DressUp/Prefab/Horsetail_01");

    // Covers slots without a default, a group without a slot, the empty key, a slot in the wrong
    // case and an unknown group.
    for (const char* key : {"1001:Makeup", "horse:Leg", "horse:HorseCoat", "horse:Tattoo", "horse:Head", "1001", "",
                            "1001:hair", "1003:Hair"})
        EXPECT_EQ(DefaultDressupTemplate::Tem(key), nullptr) << key;
}

TEST(DefaultDressupTemplateTest, DressKeysNameItemsOfTheSameSlot) {
    // A princess or prince default that names an item is that item's look;
    // the horse's names only its slot. The prince's Chest default shows
    // nothing although its item has a material.
    for (const DefaultDressupTemplate& def : DefaultDressupTemplate::Dic()) {
        SCOPED_TRACE(def.key);
        // "1001:Dress" gives "Dress", the value the item's Type must have.
        std::string slot = def.key.substr(def.key.find(':') + 1);
        // Looked up before the horse branch, because that branch expects the lookup to find
        // nothing.
        const DressupTemplate* item = DressupTemplate::Tem(def.DressKey);
        // Searching backwards from position 0 can match only at the start, so this is true just
        // for keys that begin with "horse:".
        if (def.key.rfind("horse:", 0) == 0) {
            EXPECT_EQ(def.DressKey, slot);
            EXPECT_EQ(item, nullptr);
            // The remaining checks need an item row, which a horse default does not have.
            continue;
        }
        // A slot may start without an item, as 1001:Glove does, and then there is nothing to
        // compare.
        if (def.DressKey.empty()) continue;
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->Type, slot);
        // Holds for all named items, the prince's Chest included. 1001:Dress has to repeat the
        // "(1.3, 1.3, 1.3)" of Dress_01, so a new scale has to go into both tables.
        EXPECT_EQ(item->LocationAdjust, def.LocationAdjust);
        if (def.key != "1002:Chest") {
            EXPECT_EQ(item->ResName, def.ResName);
        }
    }
    // Pins the exception skipped above, so giving this default a resource makes the test fail.
    EXPECT_EQ(DefaultDressupTemplate::Tem("1002:Chest")->ResName, "");
}

// ---- RoleTemplate --------------------------------------------------------

TEST(RoleTemplateTest, RowsAndLookups) {
    const auto& dic = RoleTemplate::Dic();
    // Stops the test on a wrong count, since the loop and the lookups below use fixed positions.
    ASSERT_EQ(dic.Count(), 4u);
    for (int i = 0; i < 4; ++i) {
        const RoleTemplate& row = dic.At(static_cast<size_t>(i));
        // Keys start at 1001 while icon and prefab numbers start at 01: i = 2 expects "1003",
        // "PonyIcon_03" and "princess_03".
        EXPECT_EQ(row.key, fmt::format("{}", 1001 + i));
        EXPECT_EQ(row.Icon, fmt::format("PonyIcon_{:02d}", i + 1));
        EXPECT_EQ(row.PrefabPathName, fmt::format("Entities/Character/Prefab/princess_{:02d}", i + 1));
    }
    // Compares addresses, so a lookup has to return the row inside the table and not a copy. The
    // number 1001 below has to reach its row just as text does.
    EXPECT_EQ(RoleTemplate::Tem("1002"), &dic.At(1));
    EXPECT_EQ(RoleTemplate::Tem(1001), &dic.At(0));
    // "1005" is one past the last role, and "1001:" shows that a trailing separator is not
    // trimmed.
    for (const char* key : {"1005", "", "horse", "1001:"}) EXPECT_EQ(RoleTemplate::Tem(key), nullptr) << key;
}

}  // namespace
}  // namespace NORVA
