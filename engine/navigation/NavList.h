#pragma once
#include <cstdint>
#include <vector>

namespace engine::nav {

// The enabled members of one navigation type, each knowing its place, so
// that joining and leaving take constant time. T has an `int32_t` place, -1
// while not listed, reached through `Place(T&)`.
template <typename T>
struct NavList {
    static std::vector<T*>& Items() {
        static std::vector<T*> s_items;
        return s_items;
    }
    static void Join(T* item, int32_t& place) {
        if (place >= 0) return;
        place = static_cast<int32_t>(Items().size());
        Items().push_back(item);
    }
    // The last member takes the leaver's place.
    static void Leave(int32_t& place) {
        if (place < 0) return;
        auto& items = Items();
        const size_t i = static_cast<size_t>(place);
        items[i] = items.back();
        T::Place(*items[i]) = place;
        items.pop_back();
        place = -1;
    }
};

}  // namespace engine::nav
