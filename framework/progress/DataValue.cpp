/*
 * Formats numbers into text on construction and parses that text again on each read, caching no
 * result. As relies on TryAs, which relies on the Parse template here, and adds the exception that
 * names the wanted type. Parsing goes through from_chars, so the locale has no influence on it.
 */
#include "framework/progress/DataValue.h"

#include <charconv>
#include <cmath>
#include <stdexcept>
#include <type_traits>

#include <fmt/format.h>

namespace NORVA {
namespace {

// The result is a view into the caller's text, valid only as long as that text; a text of blanks
// gives an empty view.
std::string_view Trimmed(std::string_view s) {
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; };
    while (!s.empty() && blank(s.front())) s.remove_prefix(1);
    while (!s.empty() && blank(s.back())) s.remove_suffix(1);
    return s;
}

// Folds the ASCII letters only; other bytes must match exactly.
bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

// Trims the text, then requires all the rest to be one value: " +12 " gives 12, while "1 2" and
// the empty text give nothing.
template <typename T>
std::optional<T> Parse(std::string_view text) {
    std::string_view s = Trimmed(text);
    if constexpr (std::is_same_v<T, bool>) {
        if (EqualsIgnoringCase(s, "true")) return true;
        if (EqualsIgnoringCase(s, "false")) return false;
        return std::nullopt;
    } else {
        // from_chars takes no plus sign, so one is removed by hand. The second test keeps "+-3"
        // from being read as -3.
        if (!s.empty() && s.front() == '+') {
            s.remove_prefix(1);
            if (!s.empty() && s.front() == '-') return std::nullopt;
        }
        // Catches blank text and a plus sign standing alone.
        if (s.empty()) return std::nullopt;
        T value{};
        std::from_chars_result r;
        if constexpr (std::is_floating_point_v<T>) {
            // The general format takes both fixed and scientific notation, so "1e3" reads as 1000.
            r = std::from_chars(s.data(), s.data() + s.size(), value, std::chars_format::general);
        } else {
            // "-0" is a valid unsigned zero.
            if constexpr (std::is_unsigned_v<T>) {
                // For unsigned types from_chars refuses a minus sign. "-0" and "-00" therefore
                // give zero here, while "-5" goes on and fails below.
                if (s.size() >= 2 && s.front() == '-' && s.find_first_not_of('0', 1) == std::string_view::npos)
                    return T{0};
            }
            r = std::from_chars(s.data(), s.data() + s.size(), value, 10);
        }
        // Both tests are needed: "99999999999" as an int sets the error code, while "12abc" parses
        // 12 and leaves the pointer at the a.
        if (r.ec != std::errc() || r.ptr != s.data() + s.size()) return std::nullopt;
        return value;
    }
}

// The pointer argument only selects the overload by type; As passes null and it is not read.
const char* TypeName(float*) { return "float"; }
const char* TypeName(double*) { return "double"; }
const char* TypeName(bool*) { return "bool"; }
const char* TypeName(int*) { return "int"; }
const char* TypeName(unsigned*) { return "uint"; }
const char* TypeName(uint8_t*) { return "byte"; }
const char* TypeName(int64_t*) { return "long"; }

}  // namespace

// The float is formatted as a float: 0.1f gives "0.1", where widening it to double first would
// give "0.10000000149011612".
DataValue::DataValue(float value) : RealValue(fmt::format("{}", value)) {}
DataValue::DataValue(double value) : RealValue(fmt::format("{}", value)) {}
DataValue::DataValue(int value) : RealValue(std::to_string(value)) {}
DataValue::DataValue(unsigned value) : RealValue(std::to_string(value)) {}
// A byte is written as a number: 65 gives "65", not "A".
DataValue::DataValue(uint8_t value) : RealValue(std::to_string(static_cast<unsigned>(value))) {}
DataValue::DataValue(int64_t value) : RealValue(std::to_string(value)) {}

template <typename T>
std::optional<T> DataValue::TryAs() const {
    return Parse<T>(RealValue);
}

// Reading "abc" as an int throws with the message: DataValue: "abc" is not a valid int.
template <typename T>
T DataValue::As() const {
    std::optional<T> value = TryAs<T>();
    if (!value)
        throw std::invalid_argument("DataValue: \"" + RealValue + "\" is not a valid " +
                                    TypeName(static_cast<T*>(nullptr)));
    return *value;
}

// The template bodies are visible only in this file, so a further type needs its own
// instantiations here, or its users fail to link, and a TypeName overload for As.
template std::optional<float> DataValue::TryAs<float>() const;
template std::optional<double> DataValue::TryAs<double>() const;
template std::optional<bool> DataValue::TryAs<bool>() const;
template std::optional<int> DataValue::TryAs<int>() const;
template std::optional<unsigned> DataValue::TryAs<unsigned>() const;
template std::optional<uint8_t> DataValue::TryAs<uint8_t>() const;
template std::optional<int64_t> DataValue::TryAs<int64_t>() const;
template float DataValue::As<float>() const;
template double DataValue::As<double>() const;
template bool DataValue::As<bool>() const;
template int DataValue::As<int>() const;
template unsigned DataValue::As<unsigned>() const;
template uint8_t DataValue::As<uint8_t>() const;
template int64_t DataValue::As<int64_t>() const;

}  // namespace NORVA
