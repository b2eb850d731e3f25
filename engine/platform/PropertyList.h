#pragma once
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

// A value of a property list in its XML text form: a string, an array or a
// dictionary (entries kept in file order). Other scalar elements (integer,
// real, true, false, date, data) are read as Other with their text, so that
// a caller can tell a value of the wrong kind.
struct PListValue {
    enum class Kind { String, Array, Dict, Other };
    Kind kind = Kind::String;
    std::string text;  // String and Other
    std::vector<PListValue> items;
    std::vector<std::pair<std::string, PListValue>> entries;

    static PListValue String(std::string s) {
        PListValue v;
        v.text = std::move(s);
        return v;
    }
    static PListValue Array(std::vector<PListValue> items = {}) {
        PListValue v;
        v.kind = Kind::Array;
        v.items = std::move(items);
        return v;
    }
    static PListValue Dict() {
        PListValue v;
        v.kind = Kind::Dict;
        return v;
    }
    void Add(std::string key, PListValue value) { entries.emplace_back(std::move(key), std::move(value)); }
};

// The writer and a bounded reader of property-list documents. The reader
// takes the XML declaration, comments and a document-type line without an
// internal subset; it resolves no entity besides the five predefined ones and
// character references, and fetches nothing.
class PropertyList {
public:
    static constexpr std::size_t kMaxFileSize = 1 << 20;
    static constexpr int kMaxDepth = 32;

    static std::string Write(const PListValue& root);
    // The root value; nullopt with a reason in `error` when the text is not a property list.
    static std::optional<PListValue> Parse(std::string_view text, std::string* error = nullptr);
    // Reads at most kMaxFileSize bytes; a larger, missing or bad file gives nullopt.
    static std::optional<PListValue> ReadFile(const std::filesystem::path& file, std::string* error = nullptr);
};

}  // namespace engine
