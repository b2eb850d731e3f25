#include "home/RandomRewards.h"

#include <cstddef>

#include "engine/math/Random.h"

namespace NORVA {

void RandomRewards::AddReward(int id, int weight) {
    if (weight < 0) weight = 0;
    mEntries.push_back({id, weight});
    Total += weight;
}

std::optional<std::vector<int>> RandomRewards::RandomByNumber(int count) {
    if (count < 0 || static_cast<std::size_t>(count) >= mEntries.size()) return std::nullopt;
    std::vector<int> drawn;
    drawn.reserve(static_cast<std::size_t>(count));
    for (int slot = 0; slot < count; ++slot) {
        if (Total <= 0) return std::nullopt;
        const int r = engine::Random::RangeInt(0, Total);
        int sum = 0;
        std::size_t chosen = mEntries.size();
        for (std::size_t i = 0; i < mEntries.size(); ++i) {
            sum += mEntries[i].weight;
            if (r < sum) {
                chosen = i;
                break;
            }
        }
        if (chosen == mEntries.size()) return std::nullopt;
        drawn.push_back(mEntries[chosen].id);
        Total -= mEntries[chosen].weight;
        mEntries.erase(mEntries.begin() + static_cast<std::ptrdiff_t>(chosen));
    }
    return drawn;
}

std::vector<int> RandomRewards::RandomByArrays(std::vector<int>& list) {
    std::vector<int> out;
    out.reserve(list.size());
    while (!list.empty()) {
        const int i = engine::Random::RangeInt(0, static_cast<int>(list.size()));
        out.push_back(list[static_cast<std::size_t>(i)]);
        list.erase(list.begin() + i);
    }
    return out;
}

}  // namespace NORVA
