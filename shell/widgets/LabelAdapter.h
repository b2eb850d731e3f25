#pragma once
#include <string>

#include "engine/core/Script.h"

namespace NORVA {

// Fills the label on its object with the localised text of `stringKey`.
class LabelAdapter : public engine::Script {
    ENGINE_TYPE(LabelAdapter, engine::Script)
public:
    LabelAdapter() = default;

    // Writes the text of `stringKey` into the label. Nothing without a label
    // or with an empty key; a key the table lacks is logged and leaves the
    // label's text as it was.
    void Reset();
    void Reset(const std::string& newStringKey);

    void Start() override;

    std::string stringKey;
};

}  // namespace NORVA
