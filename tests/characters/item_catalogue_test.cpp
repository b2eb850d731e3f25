/*
 * Checks the item catalogue held by ScrollItemTemplate against expectations written out by hand.
 * Blocks() describes the whole table as consecutive runs of rows, and the first test walks those
 * runs comparing position, keys, prices and locks. The later tests take other cuts through the
 * same rows: totals, column defaults, the numbering of keys and icons, and single rows read in
 * full. The rest cover the lookups by key and by type, and cross-check the dress rows with
 * DressupTemplate. The tests only read the shared table, renaming nothing but a copy, so they can
 * run in any order.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "characters/DressupTemplate.h"
#include "characters/ScrollItemTemplate.h"

namespace NORVA {
namespace {

using Row = ScrollItemTemplate;

// Prices written the way the catalogue's blocks are laid out: a first price,
// a repeated group, then a tail.
std::vector<int> Prices(std::vector<int> head, std::vector<int> group, int times, std::vector<int> tail) {
    // The result has head + times * group + tail entries. Prices({70}, {80, 90, 100}, 6, {100})
    // gives 1 + 18 + 1 = 20 prices, which has to equal the count of the block it is used for.
    std::vector<int> out = std::move(head);
    for (int i = 0; i < times; ++i) out.insert(out.end(), group.begin(), group.end());
    out.insert(out.end(), tail.begin(), tail.end());
    return out;
}

// 1-based row numbers from inclusive spans.
std::set<int> Spans(std::initializer_list<std::pair<int, int>> spans) {
    std::set<int> out;
    // Both ends are included, so {18, 20} adds 18, 19 and 20. A pair whose first number is the
    // larger adds nothing, and overlapping pairs merge because the result is a set.
    for (auto [a, b] : spans)
        for (int i = a; i <= b; ++i) out.insert(i);
    return out;
}

// Lock patterns shared by the blocks of 20 and of 15 rows, numbered from the start of the block
// and not of the table. Both leave row 1 open, then lock two rows out of three, with a longer
// locked run at the end: 13 locked rows of 20 and 10 of 15. Editing one changes the expectation
// for each block that names it.
const std::set<int> kLocked20 = Spans({{3, 4}, {6, 7}, {9, 10}, {12, 13}, {15, 16}, {18, 20}});
const std::set<int> kLocked15 = Spans({{3, 4}, {6, 7}, {9, 10}, {12, 15}});

// Expected content of one run of rows with the same type. The prices are indexed from 0 while the
// locked numbers start at 1, so the first row's price is prices[0] and its lock is looked up as 1.
struct BlockCase {
    std::string type;
    int firstRow;  // 1-based position in the whole table
    int count;
    std::string firstKey;
    std::string lastKey;
    std::vector<int> prices;
    std::set<int> locked;
};

// The order of the entries matters, because their types are compared with Row::Types() as a
// sequence. The runs leave no gaps: firstRow + count is the firstRow of the next entry, as with
// Dress, 16 + 30 = 46, where Makeup starts. The last one ends at 364 + 8 - 1 = 371, the size of
// the table. Adding a row to a block therefore shifts the firstRow of all blocks after it, besides
// the totals checked elsewhere.
std::vector<BlockCase> Blocks() {
    // Shared by Necklace, Glove and Bracelets; a price change in just one of them needs a list of
    // its own.
    const std::vector<int> necklace = Prices({70}, {80, 90, 100}, 6, {100});
    // Shared by Mane and Horsetail: 1 + 4 * 3 + 2 = 15 prices.
    const std::vector<int> mane = Prices({0}, {120, 180, 200}, 4, {180, 200});
    return {
        {"Skin", 1, 4, "Skin_01", "Skin_04", {0, 80, 90, 120}, {2, 4}},
        {"Food",
         5,
         11,
         "Grass",
         "Pop_04",
         {0, 80, 90, 120, 80, 90, 120, 80, 90, 120, 120},
         Spans({{3, 4}, {6, 7}, {9, 11}})},
        {"Dress", 16, 30, "Dress_01", "RideDress_02", Prices({0}, {120, 180, 200}, 9, {180, 200}),
         Spans({{3, 4}, {6, 7}, {9, 10}, {12, 13}, {15, 16}, {18, 19}, {21, 22}, {24, 25}, {27, 30}})},
        {"Makeup", 46, 20, "Makeup_01", "Makeup_20", Prices({0}, {80, 90, 120}, 6, {120}), kLocked20},
        {"Hair", 66, 28, "Hair_01", "Hair_28", Prices({0}, {90, 120, 180}, 9, {}),
         Spans({{3, 4}, {6, 7}, {9, 10}, {12, 13}, {15, 16}, {18, 19}, {21, 22}, {24, 25}, {27, 28}})},
        {"Earring", 94, 20, "Earring_01", "Earring_20", Prices({70}, {70, 80, 90}, 6, {90}), kLocked20},
        {"Necklace", 114, 20, "Necklace_01", "Necklace_20", necklace, kLocked20},
        {"Glove", 134, 20, "Glove_01", "Glove_20", necklace, kLocked20},
        {"Bracelets", 154, 20, "Bracelets_01", "Bracelets_20", necklace, kLocked20},
        {"Shoes", 174, 20, "Shoes_01", "Shoes_20", Prices({0}, {120, 130, 180}, 6, {180}), kLocked20},
        {"Crown", 194, 20, "Crown_01", "Crown_20", Prices({70}, {80, 90, 120}, 6, {120}), kLocked20},
        {"Photo", 214, 4, "Photo_01", "Photo_04", {0, 0, 0, 0}, {}},
        {"HorseCoat",
         218,
         15,
         "Horsecoat_01",
         "Horsecoat_15",
         {0, 180, 200, 180, 180, 200, 180, 180, 200, 180, 180, 200, 180, 200, 180},
         kLocked15},
        {"Head", 233, 17, "Horsehead_01", "Horsehead_17", Prices({90}, {120, 180, 200}, 4, {180, 200, 180, 200}),
         Spans({{3, 4}, {6, 7}, {9, 10}, {12, 17}})},
        {"HorseEyes", 250, 20, "Horseeyes_01", "Horseeyes_20", Prices({0}, {80, 90, 100}, 6, {100}), kLocked20},
        {"Leg", 270, 15, "Horseleg_01", "Horseleg_15", Prices({80}, {120, 130, 180}, 4, {130, 180}), kLocked15},
        {"Mane", 285, 15, "Horsemane_01", "Horsemane_15", mane, kLocked15},
        {"Horsetail", 300, 15, "Horsetail_01", "Horsetail_15", mane, kLocked15},
        {"Tattoo", 315, 16, "Horsetattoo_back_d_01", "Horsetattoo_front_d_08",
         Prices({70}, {90, 100, 120}, 4, {100, 120, 120}), Spans({{3, 4}, {6, 7}, {9, 10}, {12, 16}})},
        {"HorseSkin", 331, 15, "Horseskin_01", "Horseskin_15",
         Prices({0, 90, 120, 180}, {120, 180, 200}, 3, {180, 200}), kLocked15},
        {"PrincessAni", 346, 6, "PrincessAni_01", "PrincessAni_06", {0, 0, 0, 180, 0, 180}, {}},
        {"HorseAni", 352, 6, "HorseAni_01", "HorseAni_06", {0, 0, 0, 180, 0, 180}, {}},
        {"PhotoPlace", 358, 6, "PhotoPlace_01", "PhotoPlace_06", {0, 0, 0, 120, 180, 200}, {}},
        {"PhotoParticle", 364, 8, "PhotoParticle_01", "PhotoParticle_08", {0, 0, 0, 120, 0, 120, 0, 120}, {}},
    };
}

TEST(ItemCatalogueTest, BlocksHoldTheirRowsPricesAndLocksInTableOrder) {
    const auto& dic = Row::Dic();
    // Fatal on a mismatch, since the loop below indexes the table up to row 371 through At().
    ASSERT_EQ(dic.Count(), 371u);
    const std::vector<BlockCase> blocks = Blocks();

    std::vector<std::string> types;
    for (const BlockCase& b : blocks) types.push_back(b.type);
    // Compares order as well as content, so two swapped blocks fail here even if their rows are
    // right.
    EXPECT_EQ(Row::Types(), types);

    for (const BlockCase& b : blocks) {
        SCOPED_TRACE(b.type);
        // Guards the expectations themselves: prices[i] is read for each row further down, and a
        // list that is too short would be read past its end.
        ASSERT_EQ(b.prices.size(), static_cast<size_t>(b.count)) << "bad test data";
        std::vector<const Row*> rows = Row::RowsOfType(b.type);
        // Must stop the test on a mismatch, because rows[i], front() and back() below rely on the
        // block having exactly this many rows.
        ASSERT_EQ(rows.size(), static_cast<size_t>(b.count));
        // The block is contiguous and starts where the table says.
        for (int i = 0; i < b.count; ++i) EXPECT_EQ(&dic.At(static_cast<size_t>(b.firstRow - 1 + i)), rows[i]);
        // The first and last key pin both ends of the block, which also covers blocks that change
        // prefix on the way, such as Dress, ending in RideDress_02.
        EXPECT_EQ(rows.front()->key, b.firstKey);
        EXPECT_EQ(rows.back()->key, b.lastKey);
        for (int i = 0; i < b.count; ++i) {
            EXPECT_EQ(rows[i]->Costed, b.prices[i]) << rows[i]->key;
            EXPECT_EQ(rows[i]->IsLocked, b.locked.count(i + 1) != 0) << rows[i]->key;
        }
    }
}

// Sorts each row into exactly one of three groups, so the totals add up to the table: 31 + 116 +
// 224 = 371. A price or lock edited in the table moves a row from one group to another and shows
// up here as well as in the block test.
TEST(ItemCatalogueTest, TotalsOfFreePricedAndLockedRows) {
    int free = 0, bought = 0, locked = 0;
    for (const Row& row : Row::Dic()) {
        // The lock is tested before the price, so a locked row counts as locked whatever it costs.
        // The price check inside then makes sure that no locked row is free.
        if (row.IsLocked) {
            ++locked;
            EXPECT_GT(row.Costed, 0) << row.key;
        } else if (row.Costed == 0) {
            ++free;
        } else {
            ++bought;
        }
    }
    EXPECT_EQ(free, 31);
    EXPECT_EQ(bought, 116);
    EXPECT_EQ(locked, 224);
}

TEST(ItemCatalogueTest, ColumnsKeepTheirDefaultsExceptFoodAndPhotoParticle) {
    int drag = 0, multi = 0;
    std::set<std::string> keys;
    for (const Row& row : Row::Dic()) {
        SCOPED_TRACE(row.key);
        // insert() reports false for a key already seen, which makes this the check that keys are
        // unique across the whole table and not just within a type.
        EXPECT_TRUE(keys.insert(row.key).second);
        EXPECT_EQ(row.key.find(':'), std::string::npos);
        EXPECT_FALSE(row.Icon.empty());
        EXPECT_EQ(row.IconDrag, row.Icon);
        EXPECT_TRUE(row.Offset.empty());
        EXPECT_TRUE(row.Collision.empty());
        EXPECT_TRUE(row.CollisionIcon.empty());
        EXPECT_TRUE(row.LevelCondition.empty());
        EXPECT_EQ(row.CanDrag, row.Type == "Food");
        EXPECT_EQ(row.IsPaintbrush, row.Type == "Food");
        EXPECT_EQ(row.CanMultipleChoice, row.Type == "PhotoParticle");
        // A bool adds 0 or 1. The totals make sure that Food and PhotoParticle rows were really
        // met, 11 and 8 of them; without them the comparisons above would also pass on a table
        // lacking both types.
        drag += row.CanDrag;
        multi += row.CanMultipleChoice;
    }
    EXPECT_EQ(drag, 11);
    EXPECT_EQ(multi, 8);
}

// Types whose keys and icons follow "<prefix>NN" with the row's number.
TEST(ItemCatalogueTest, NumberedKeysAndIconsFollowTheRowNumber) {
    struct Case {
        const char* type;
        const char* keyPrefix;
        const char* iconPrefix;
        const char* iconSuffix;
    };
    // The texts are compared character for character, so an icon prefix has to be spelled here
    // just as the rows spell it. The suffix is for icons that carry a letter after the number.
    const Case cases[] = {
        {"Skin", "Skin_", "Icon_color_", ""},
        {"Makeup", "Makeup_", "Icon_makeup_", ""},
        {"Earring", "Earring_", "Icon_eraring_", ""},
        {"Necklace", "Necklace_", "Icon_necklace_", ""},
        {"Glove", "Glove_", "Icon_glove_", ""},
        {"Bracelets", "Bracelets_", "Icon_bracelet_", ""},
        {"Shoes", "Shoes_", "Icon_shoes_", ""},
        {"Crown", "Crown_", "Icon_crown_", ""},
        {"HorseCoat", "Horsecoat_", "Icon_horsecoat_", ""},
        {"Head", "Horsehead_", "Icon_horsehead_", ""},
        {"HorseEyes", "Horseeyes_", "Icon_horseeyes_", ""},
        {"Leg", "Horseleg_", "Icon_horseleg_", ""},
        {"Mane", "Horsemane_", "Icon_horsemane_", ""},
        {"Horsetail", "Horsetail_", "Icon_horsetail_", ""},
        {"HorseSkin", "Horseskin_", "Icon_horseskin_", ""},
        {"PrincessAni", "PrincessAni_", "but_princess", "a"},
        {"HorseAni", "HorseAni_", "but_horse", "a"},
        {"PhotoPlace", "PhotoPlace_", "but_photo", "a"},
        {"PhotoParticle", "PhotoParticle_", "but_particle", "a"},
    };
    for (const Case& c : cases) {
        std::vector<const Row*> rows = Row::RowsOfType(c.type);
        ASSERT_FALSE(rows.empty()) << c.type;
        for (size_t i = 0; i < rows.size(); ++i) {
            // The index starts at 0 and the numbering at 1, padded to two digits: for
            // PhotoParticle, i = 3 gives the key PhotoParticle_04 and the icon but_particle04a.
            EXPECT_EQ(rows[i]->key, fmt::format("{}{:02}", c.keyPrefix, i + 1));
            EXPECT_EQ(rows[i]->Icon, fmt::format("{}{:02}{}", c.iconPrefix, i + 1, c.iconSuffix));
        }
    }
}

// Rows whose key or icon breaks its block's numbering.
TEST(ItemCatalogueTest, IrregularKeysAndIcons) {
    struct Case {
        const char* key;
        const char* type;
        const char* icon;
    };
    // Looked up one by one by key, since no formula yields these icons. Apple_01 shows Icon_Carrot
    // and Apple_02 shows Icon_Apple, and two Photo rows share one icon, so an icon name does not
    // identify a row.
    const Case cases[] = {
        {"Grass", "Food", "Icon_Grass"},
        {"Apple_01", "Food", "Icon_Carrot"},
        {"Apple_02", "Food", "Icon_Apple"},
        {"Grape", "Food", "Icon_Grape"},
        {"Lemon", "Food", "Icon_Lemon"},
        {"Cake_01", "Food", "Icon_Icecream"},
        {"Cake_02", "Food", "Icon_Cake"},
        {"Pop_01", "Food", "Icon_Lollipop"},
        {"Pop_02", "Food", "Icon_Lollipop01"},
        {"Pop_03", "Food", "Icon_Lollipop02"},
        {"Pop_04", "Food", "Icon_Lollipop03"},
        {"Dress_28", "Dress", "Icon_dress_28"},
        {"RideDress_01", "Dress", "Icon_dress_29"},
        {"RideDress_02", "Dress", "Icon_dress_30"},
        {"Hair_11", "Hair", "Icon_hair_11"},
        {"Photo_01", "Photo", "IconP005Princess_0"},
        {"Photo_02", "Photo", "IconP005Horse_0"},
        {"Photo_03", "Photo", "IconParticle_0"},
        {"Photo_04", "Photo", "IconParticle_0"},
    };
    for (const Case& c : cases) {
        const Row* row = Row::Tem(c.key);
        ASSERT_NE(row, nullptr) << c.key;
        EXPECT_EQ(row->Type, c.type) << c.key;
        EXPECT_EQ(row->Icon, c.icon) << c.key;
    }

    // Hair rows 12-28 show these icon numbers.
    const int hairIcons[] = {16, 17, 20, 14, 22, 27, 12, 18, 21, 25, 15, 23, 26, 24, 13, 19, 28};
    // Entry 0 belongs to Hair_12, which shows Icon_hair_16, and entry 16 to Hair_28, which shows
    // Icon_hair_28. The list is a reordering of 12 to 28 with each number used once.
    for (int i = 0; i < 17; ++i) {
        const Row* row = Row::Tem(fmt::format("Hair_{:02}", 12 + i));
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->Icon, fmt::format("Icon_hair_{:02}", hairIcons[i])) << row->key;
    }

    // Tattoo keys alternate back and front; a front row shows the icon eight on.
    std::vector<const Row*> tattoo = Row::RowsOfType("Tattoo");
    ASSERT_EQ(tattoo.size(), 16u);
    // Pair n sits at indices 2(n - 1) and 2(n - 1) + 1. For n = 8 these are 14 and 15: the back
    // row shows icon 08 and the front row icon 16.
    for (int n = 1; n <= 8; ++n) {
        const Row* back = tattoo[static_cast<size_t>(2 * (n - 1))];
        const Row* front = tattoo[static_cast<size_t>(2 * (n - 1) + 1)];
        EXPECT_EQ(back->key, fmt::format("Horsetattoo_back_d_{:02}", n));
        EXPECT_EQ(back->Icon, fmt::format("Icon_horsetattoo_{:02}", n));
        EXPECT_EQ(front->key, fmt::format("Horsetattoo_front_d_{:02}", n));
        EXPECT_EQ(front->Icon, fmt::format("Icon_horsetattoo_{:02}", n + 8));
    }
}

// Reads single rows field by field, picked so that the kinds differ: free, locked with a price,
// priced but open, draggable, multiple choice, and a row whose key prefix is not its type.
TEST(ItemCatalogueTest, TellingRowsInFull) {
    const Row* skin1 = Row::Tem("Skin_01");
    ASSERT_NE(skin1, nullptr);
    EXPECT_EQ(skin1->Type, "Skin");
    EXPECT_FALSE(skin1->CanDrag);
    EXPECT_FALSE(skin1->IsPaintbrush);
    EXPECT_EQ(skin1->Icon, "Icon_color_01");
    EXPECT_EQ(skin1->IconDrag, "Icon_color_01");
    EXPECT_FALSE(skin1->CanMultipleChoice);
    EXPECT_FALSE(skin1->IsLocked);
    EXPECT_EQ(skin1->Costed, 0);

    const Row* skin2 = Row::Tem("Skin_02");
    ASSERT_NE(skin2, nullptr);
    EXPECT_EQ(skin2->Icon, "Icon_color_02");
    EXPECT_TRUE(skin2->IsLocked);
    EXPECT_EQ(skin2->Costed, 80);

    const Row* skin3 = Row::Tem("Skin_03");
    ASSERT_NE(skin3, nullptr);
    EXPECT_FALSE(skin3->IsLocked);
    EXPECT_EQ(skin3->Costed, 90);

    const Row* grass = Row::Tem("Grass");
    ASSERT_NE(grass, nullptr);
    EXPECT_TRUE(grass->CanDrag);
    EXPECT_TRUE(grass->IsPaintbrush);
    EXPECT_EQ(grass->Costed, 0);
    EXPECT_FALSE(grass->IsLocked);

    const Row* particle = Row::Tem("PhotoParticle_04");
    ASSERT_NE(particle, nullptr);
    EXPECT_EQ(particle->Icon, "but_particle04a");
    EXPECT_TRUE(particle->CanMultipleChoice);
    EXPECT_FALSE(particle->IsLocked);
    EXPECT_EQ(particle->Costed, 120);

    const Row* ride = Row::Tem("RideDress_02");
    ASSERT_NE(ride, nullptr);
    EXPECT_EQ(ride->Type, "Dress");
    EXPECT_EQ(ride->Icon, "Icon_dress_30");
    EXPECT_EQ(ride->Costed, 200);
}

TEST(ItemCatalogueTest, LookupsOfUnknownKeysAnswerNone) {
    EXPECT_EQ(Row::Tem("Brow_01"), nullptr);  // single makeup slots are not offered
    EXPECT_EQ(Row::Tem(""), nullptr);
    // The cast gives the null the type const char*, so the call is resolved as it would be for a C
    // string that happens to be null.
    EXPECT_EQ(Row::Tem(static_cast<const char*>(nullptr)), nullptr);
    EXPECT_EQ(Row::Tem("skin_01"), nullptr);  // keys are case-sensitive
    // Dress_01 exists, so this also shows that the two arguments are not simply joined with an
    // underscore.
    EXPECT_EQ(Row::Tem("Dress", "01"), nullptr);
    EXPECT_TRUE(Row::RowsOfType("Brow").empty());
    EXPECT_TRUE(Row::RowsOfType("").empty());
    // A key is not a type, even though both are plain strings.
    EXPECT_TRUE(Row::RowsOfType("Glove_01").empty());
}

TEST(ItemCatalogueTest, ListsMatchWholeKeysAndKeepRowsShared) {
    std::vector<const Row*> one = Row::Lis("Dress_01");
    ASSERT_EQ(one.size(), 1u);
    EXPECT_EQ(one[0], Row::Tem("Dress_01"));
    // Thirty rows have the type Dress and most of their keys begin with it, yet nothing comes
    // back: the argument is neither a prefix nor a type. Without an argument the whole table is
    // returned.
    EXPECT_TRUE(Row::Lis("Dress").empty());
    EXPECT_EQ(Row::Lis().size(), 371u);

    std::vector<const Row*> gloves = Row::RowsOfType("Glove");
    ASSERT_EQ(gloves.size(), 20u);
    for (size_t i = 0; i < gloves.size(); ++i) {
        EXPECT_EQ(gloves[i]->key, fmt::format("Glove_{:02}", i + 1));
        EXPECT_EQ(gloves[i], Row::Tem(gloves[i]->key));  // the same row, not a copy
    }
}

// A key taken from a dress list is the key a role puts on: every row of a
// dress type names an item of the same slot in the dress-up item table.
TEST(ItemCatalogueTest, DressRowsNameDressUpItemsOfTheSameSlot) {
    // Types left out of the cross-check. They hold 11 + 4 + 6 + 6 + 6 + 8 = 41 rows, which leaves
    // 371 - 41 = 330. The count at the end notices when a misspelt or added type changes what is
    // skipped.
    const std::set<std::string> nonDress = {"Food", "Photo", "PrincessAni", "HorseAni", "PhotoPlace", "PhotoParticle"};
    int dressRows = 0;
    for (const Row& row : Row::Dic()) {
        if (nonDress.count(row.Type)) continue;
        ++dressRows;
        const DressupTemplate* item = DressupTemplate::Tem(row.key);
        ASSERT_NE(item, nullptr) << row.key;
        EXPECT_EQ(item->Type, row.Type) << row.key;
    }
    EXPECT_EQ(dressRows, 330);
}

// The rename touches the copy's key and leaves its icon alone. The table keeps its row under the
// old key and does not learn the new one, so a renamed copy cannot be found through Tem().
TEST(ItemCatalogueTest, ChekRenamesOnlyACopy) {
    const Row* row = Row::Tem("Crown_05");
    ASSERT_NE(row, nullptr);
    Row copy = *row;
    copy.chek("Crown_99");
    EXPECT_EQ(copy.key, "Crown_99");
    EXPECT_EQ(copy.Icon, "Icon_crown_05");
    EXPECT_EQ(row->key, "Crown_05");
    EXPECT_EQ(Row::Tem("Crown_99"), nullptr);
}

}  // namespace
}  // namespace NORVA
