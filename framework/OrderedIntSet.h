#pragma once
#include <cstddef>
#include <unordered_set>
#include <vector>

namespace NORVA {

// A set of integers that remembers the order in which its members were
// added: membership tests by hash, iteration in insertion order. Used for
// the draws without repetition, whose callers read the numbers back in the
// order they were drawn.
class OrderedIntSet {
public:
    OrderedIntSet() = default;

    bool Contains(int value) const { return mLookup.count(value) != 0; }
    // True when the value was not yet a member and has been added.
    bool Add(int value);
    // True when the value was a member; the others keep their order.
    bool Remove(int value);
    void Clear();
    std::size_t Count() const { return mOrder.size(); }
    bool Empty() const { return mOrder.empty(); }

    // The members in the order they were added.
    const std::vector<int>& Values() const { return mOrder; }
    std::vector<int>::const_iterator begin() const { return mOrder.begin(); }
    std::vector<int>::const_iterator end() const { return mOrder.end(); }

private:
    std::vector<int> mOrder;
    std::unordered_set<int> mLookup;
};

}  // namespace NORVA
