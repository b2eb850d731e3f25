/*
 * Keeps the same integers in a vector for order and a hash set for lookup, so each change updates
 * both; removal searches the vector.
 */
#include "framework/OrderedIntSet.h"

#include <algorithm>

namespace NORVA {

bool OrderedIntSet::Add(int value) {
    if (!mLookup.insert(value).second) return false;
    mOrder.push_back(value);
    return true;
}

bool OrderedIntSet::Remove(int value) {
    if (mLookup.erase(value) == 0) return false;
    mOrder.erase(std::find(mOrder.begin(), mOrder.end(), value));
    return true;
}

void OrderedIntSet::Clear() {
    mOrder.clear();
    mLookup.clear();
}

}  // namespace NORVA
