/*
 * Parses whole field texts into optional numbers and bools, so malformed text gives an empty
 * optional instead of an exception or a zero.
 */
#include "framework/http/StringConvertPackege.h"

#include <algorithm>
#include <charconv>
#include <limits>

namespace NORVA {
namespace {
// from_chars skips no blanks and takes no plus sign, so " 5" and "+5" fail; the end check refuses
// leftovers such as the a in "12a".
template <typename T>
std::optional<T> Parse(const std::string& s) {
    T value{};
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    if (s.empty() || ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
    return value;
}
}  // namespace

std::optional<double> StringConvertPackege::To_double(const std::string& s) { return Parse<double>(s); }
std::optional<float> StringConvertPackege::To_float(const std::string& s) { return Parse<float>(s); }
std::optional<int64_t> StringConvertPackege::To_long(const std::string& s) { return Parse<int64_t>(s); }
std::optional<int32_t> StringConvertPackege::To_int(const std::string& s) { return Parse<int32_t>(s); }
// Reads a decimal number, not a character: "65" gives 65 and "256" gives nothing.
std::optional<uint8_t> StringConvertPackege::To_byte(const std::string& s) { return Parse<uint8_t>(s); }

std::optional<bool> StringConvertPackege::To_bool(const std::string& s) {
    std::string lower = s;
    // The unsigned char parameter keeps negative char values out of tolower, where they are
    // undefined.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (lower == "true") return true;
    if (lower == "false") return false;
    return std::nullopt;
}

}  // namespace NORVA
