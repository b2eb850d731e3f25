/*
 * Reads the language from parsed JSON as an integer or a name. Language is assigned only after its
 * value passed the checks, so a failed read leaves it as it was.
 */
#include "framework/SettingAsset.h"

#include <limits>

namespace NORVA {

bool SettingAsset::Read(const nlohmann::json& doc, std::string& error) {
    if (!doc.is_object()) {
        error = "the settings are not a JSON object";
        return false;
    }
    auto it = doc.find("Language");
    // A missing key is no error: the present language stays.
    if (it == doc.end()) return true;
    if (it->is_number_integer()) {
        // Tested while still unsigned, because converting to long long could wrap:
        // 18446744073709551615 would turn into -1 and pass the range check below.
        bool tooLarge =
            it->is_number_unsigned() &&
            it->get<unsigned long long>() > static_cast<unsigned long long>(std::numeric_limits<int>::max());
        long long value = tooLarge ? 0 : it->get<long long>();
        if (tooLarge || value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max()) {
            error = "Language is out of range";
            return false;
        }
        Language = static_cast<engine::SystemLanguage>(static_cast<int>(value));
        return true;
    }
    if (it->is_string()) {
        auto named = engine::SystemLanguageFromName(it->get<std::string>());
        if (!named) {
            error = "unknown Language \"" + it->get<std::string>() + "\"";
            return false;
        }
        Language = *named;
        return true;
    }
    error = "Language must be a language value or name";
    return false;
}

}  // namespace NORVA
