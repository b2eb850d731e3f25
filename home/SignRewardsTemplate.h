#pragma once
#include <string>

#include "framework/QDTemplate.h"

namespace NORVA {

// The sign-in reward table: 137 rows of coins, food and dress items, each
// with a draw weight within its type. A row's ID is the tag its gift box
// carries; Food and Dress keys are also item keys of the item catalogue.
class SignRewardsTemplate : public QDTemplate<SignRewardsTemplate> {
public:
    SignRewardsTemplate(std::string rowKey, int id, std::string type, int number, int coinValue, int weight)
        : key(std::move(rowKey)), ID(id), Type(std::move(type)), Number(number), CoinValue(coinValue), Weight(weight) {}

    std::string key;
    int ID = 0;
    // "Coin", "Food" or "Dress".
    std::string Type;
    // Coins or food units granted; 1 for dress rows.
    int Number = 0;
    // Coins granted instead of an already owned dress item; 0 elsewhere.
    int CoinValue = 0;
    int Weight = 0;

    static void BuildRows(TemplateRows<SignRewardsTemplate>& rows);
};

}  // namespace NORVA
