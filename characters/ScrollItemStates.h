#pragma once
#include <string>
#include <vector>

#include "characters/ScrollItem.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

namespace NORVA {

// The state routine shared by the item lists (the tabbed container and the
// single layer): decides each cell's state (worn, new, priced, free,
// level-gated) from its catalogue row, the player's purchases, the level
// query and the "IsNewSign_" preferences.
struct ScrollItemStates {
    using QueryCurValue = engine::Event<int()>;

    // What a cell without a catalogue row does to the pass.
    enum class RowlessCell {
        SetNormal,  // the cell shows as Normal and the pass goes on
        StopPass,   // a warning, and the pass ends at that cell
    };

    // `worn` is the key of the item the character wears (empty for none).
    static void Decide(const std::vector<engine::Ref<ScrollItem>>& items, const std::string& worn,
                       QueryCurValue& levelQuery, RowlessCell rowless);

    static inline const std::string kNewSignPrefix = "IsNewSign_";
    // The new-sign preference of an item (1, or absent, while new).
    static bool IsNewSign(const std::string& key);
    // Writes (and saves) only when the stored sign changes.
    static void SetIsNewSign(const std::string& key, bool isNew);
};

}  // namespace NORVA
