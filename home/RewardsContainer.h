#pragma once
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "components/drag/DragObject.h"
#include "engine/core/Script.h"
#include "home/RandomRewards.h"

namespace NORVA {

// The sign-in panel's box area: fills the eight boxes "RewardsBox_0" to
// "RewardsBox_7" below it with four coin, three food and one dress reward of
// SignRewardsTemplate, in random order, and makes each box tappable.
class RewardsContainer : public engine::Script {
    ENGINE_TYPE(RewardsContainer, engine::Script)
public:
    static constexpr int kBoxCount = 8;
    static constexpr int kCoinCount = 4;
    static constexpr int kFoodCount = 3;
    static constexpr int kDressCount = 1;
    static constexpr const char* kBoxPrefix = "RewardsBox_";

    RewardsContainer() = default;

    // Fills the boxes once: every box gets a DragObject whose Tag is its
    // reward ID and whose click goes to OnClick. A missing box is logged and
    // left out.
    void InitRewards();

    // The box object of index 0 to 7 below this object, or null.
    engine::GameObject* FindBox(int index) const;

    std::optional<RandomRewards> CoinRange, FoodRange, DressRange;
    // Reward ID to row key, for every row put into a pool.
    std::map<int, std::string> IdKeyDic;
    // Raised by a click on any box.
    DragObject::EventClick OnClick;
    // IDs of the boxes not opened yet, in box order.
    std::vector<int> mTagList;
};

}  // namespace NORVA
