/*
 * Maps SystemLanguage values to English names and back through one table. Both directions use a
 * name's position in the table as the enum's number, so the two must keep the same order.
 */
#include "engine/runtime/SystemLanguage.h"

#include <array>

namespace engine {
namespace {

// Inserting or moving a name shifts each later one onto another enum value; the array size has to
// change with the count.
constexpr std::array<std::string_view, 43> kNames = {
    "Afrikaans",  "Arabic",   "Basque",  "Belarusian",    "Bulgarian",  "Catalan",           "Chinese",
    "Czech",      "Danish",   "Dutch",   "English",       "Estonian",   "Faroese",           "Finnish",
    "French",     "German",   "Greek",   "Hebrew",        "Hungarian",  "Icelandic",         "Indonesian",
    "Italian",    "Japanese", "Korean",  "Latvian",       "Lithuanian", "Norwegian",         "Polish",
    "Portuguese", "Romanian", "Russian", "SerboCroatian", "Slovak",     "Slovenian",         "Spanish",
    "Swedish",    "Thai",     "Turkish", "Ukrainian",     "Vietnamese", "ChineseSimplified", "ChineseTraditional",
    "Unknown",
};

}  // namespace

std::string_view SystemLanguageName(SystemLanguage language) {
    int index = static_cast<int>(language);
    // A value cast from an out-of-range number gives an empty view instead of reading past the
    // table.
    if (index < 0 || index >= static_cast<int>(kNames.size())) return {};
    return kNames[static_cast<size_t>(index)];
}

std::optional<SystemLanguage> SystemLanguageFromName(std::string_view name) {
    // Exact, case-sensitive match: "english" finds nothing.
    for (size_t i = 0; i < kNames.size(); ++i)
        if (kNames[i] == name) return static_cast<SystemLanguage>(i);
    return std::nullopt;
}

}  // namespace engine
