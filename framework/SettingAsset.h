#pragma once
#include <string>

#include <nlohmann/json.hpp>

#include "engine/runtime/SystemLanguage.h"

namespace NORVA {

// The framework's settings, read from the resource "SettingAsset"
// (resources/SettingAsset.json): {"Language": 10}. The language may be given
// by value or by name ("English").
class SettingAsset {
public:
    engine::SystemLanguage Language = engine::SystemLanguage::English;

    // Takes the values present in `doc` (an object); false with `error` on a
    // value of the wrong kind or an unknown language name.
    bool Read(const nlohmann::json& doc, std::string& error);
};

}  // namespace NORVA
