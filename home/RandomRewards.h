#pragma once
#include <optional>
#include <utility>
#include <vector>

namespace NORVA {

// A pool of reward IDs with weights, drawn from by weight without
// replacement. Draws use the process random source (engine::Random::Global).
class RandomRewards {
public:
    struct Entry {
        int id = 0;
        int weight = 0;
    };

    // An empty pool; firstId is the ID of the first row of the pool's type.
    explicit RandomRewards(int firstId = 0) : mFirstId(firstId) {}

    // Appends the entry; a negative weight counts as 0 (never drawn).
    void AddReward(int id, int weight);

    // `count` distinct IDs drawn by weight, or none when the pool does not
    // hold more than `count` entries (or count is negative). Each draw takes
    // r in [0, Total) and picks the first entry whose running weight sum
    // exceeds r; the entry then leaves the pool. None, too, when the weights
    // left cannot pick an entry (all zero).
    std::optional<std::vector<int>> RandomByNumber(int count);

    // The list's elements in a uniformly random order; the list is emptied.
    static std::vector<int> RandomByArrays(std::vector<int>& list);

    // Sum of the weights still in the pool.
    int Total = 0;

    int GetFirstId() const { return mFirstId; }
    const std::vector<Entry>& GetEntries() const { return mEntries; }

private:
    int mFirstId = 0;
    std::vector<Entry> mEntries;
};

}  // namespace NORVA
