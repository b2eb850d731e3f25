/*
 * Fills the reward table in one pass, with a single running id shared by coins, food and dress
 * items. IDs therefore follow the order of the code: coins take 1 to 16, food 17 to 26 and dress
 * items 27 to 137. Inserting or moving a row shifts the ID of the rows after it.
 */
#include "home/SignRewardsTemplate.h"

#include <fmt/format.h>

namespace NORVA {

void SignRewardsTemplate::BuildRows(TemplateRows<SignRewardsTemplate>& rows) {
    int id = 0;

    // Coins: amount and weight per ID, keys "Coin_01" to "Coin_16".
    struct CoinRow {
        int number;
        int weight;
    };
    // The weights add up to 61, so each 100-coin row counts for 7 of 61 within its type and the
    // 1000-coin row for 1 of 61.
    static const CoinRow kCoins[] = {{100, 7}, {100, 7}, {100, 7}, {200, 6}, {200, 6}, {200, 6}, {300, 4}, {300, 4},
                                     {400, 3}, {400, 3}, {500, 2}, {600, 2}, {700, 1}, {800, 1}, {900, 1}, {1000, 1}};
    for (const CoinRow& c : kCoins) {
        // Raised in its own statement because the call below uses id twice and the order of
        // argument evaluation is not fixed.
        ++id;
        rows.Add(fmt::format("Coin_{:02}", id), id, "Coin", c.number, 0, c.weight);
    }

    static const char* const kFood[] = {"Apple_01", "Apple_02", "Grape",  "Lemon",  "Cake_01",
                                        "Cake_02",  "Pop_01",   "Pop_02", "Pop_03", "Pop_04"};
    for (const char* food : kFood) rows.Add(food, ++id, "Food", 1, 0, 1);

    // Dress items: a prefix and the numbers it runs through.
    static const int kSeven[] = {1, 2, 5, 8, 11, 14, 17};
    static const int kTen[] = {1, 2, 5, 8, 11, 14, 17, 20, 23, 26};
    static const int kFive[] = {1, 2, 5, 8, 11};
    // Captures id by reference to carry the numbering on between groups; number 2 under "Dress_"
    // becomes "Dress_02".
    auto addDress = [&](const char* prefix, const auto& numbers) {
        for (int n : numbers) rows.Add(fmt::format("{}{:02}", prefix, n), ++id, "Dress", 1, 100, 1);
    };
    addDress("Dress_", kTen);
    addDress("Makeup_", kSeven);
    addDress("Hair_", kTen);
    addDress("Earring_", kSeven);
    addDress("Necklace_", kSeven);
    addDress("Glove_", kSeven);
    addDress("Bracelets_", kSeven);
    addDress("Shoes_", kSeven);
    addDress("Crown_", kSeven);
    addDress("Horsecoat_", kFive);
    addDress("Horsehead_", kFive);
    addDress("Horseeyes_", kSeven);
    addDress("Horseleg_", kFive);
    addDress("Horsemane_", kFive);
    addDress("Horsetail_", kFive);
    // Listed in full because these keys mix back and front and do not follow one prefix.
    static const char* const kTattoos[] = {"Horsetattoo_back_d_01", "Horsetattoo_front_d_01", "Horsetattoo_back_d_03",
                                           "Horsetattoo_front_d_04", "Horsetattoo_back_d_06"};
    for (const char* tattoo : kTattoos) rows.Add(tattoo, ++id, "Dress", 1, 100, 1);
    addDress("Horseskin_", kFive);
}

}  // namespace NORVA
