#pragma once
#include <string>
#include <string_view>

#include "framework/QDTemplate.h"

namespace NORVA {

// The game's localised texts (and the few resource names that differ by
// language), by key. The language is read from the setting asset when the
// table is first used and kept for the process: Chinese when its name is
// "Chinese", English for any other value, and English (with a warning) when
// the asset cannot be read.
class StringsTemplate : public QDTemplate<StringsTemplate> {
public:
    StringsTemplate(std::string rowKey, std::string rowText) : key(std::move(rowKey)), text(std::move(rowText)) {}

    std::string key;
    std::string text;

    static void BuildRows(TemplateRows<StringsTemplate>& rows);

    // The text of a key; for a key not in the table, a warning and the empty text.
    static const std::string& GetText(std::string_view textKey);
};

}  // namespace NORVA
