/*
 * Turns numbers and booleans into xml text and back for the serialiser's templates. The parse
 * functions share one pattern: trim the white space, convert, and set the out parameter only once
 * the whole text has been accepted, so a failed parse leaves the caller's value as it was. They
 * report failure only by returning false; the templates then call BadValue to build the message.
 */
#include "framework/xml/XmlSerializer.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace NORVA {
namespace {

std::string_view Trim(std::string_view s) {
    const char* ws = " \t\n\r";
    size_t b = s.find_first_not_of(ws);
    if (b == std::string_view::npos) return {};
    size_t e = s.find_last_not_of(ws);
    return s.substr(b, e - b + 1);
}

}  // namespace

std::string XmlSerializer::FormatDouble(double v, bool asFloat) {
    if (std::isnan(v)) return "NaN";
    // Spelled as ParseReal compares them, so infinities survive a write and a read.
    if (std::isinf(v)) return v > 0 ? "INF" : "-INF";
    // A float arrives widened to double and is narrowed again before formatting: 0.1f gives "0.1",
    // not "0.10000000149011612".
    char buf[64];
    // The shortest text that reads back as the same value.
    std::to_chars_result r =
        asFloat ? std::to_chars(buf, buf + sizeof buf, static_cast<float>(v)) : std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

bool XmlSerializer::ParseBool(std::string_view text, bool& out) {
    std::string_view t = Trim(text);
    if (t == "true" || t == "1") {
        out = true;
        return true;
    }
    if (t == "false" || t == "0") {
        out = false;
        return true;
    }
    return false;
}

bool XmlSerializer::ParseSigned(std::string_view text, long long& out, long long min, long long max) {
    std::string_view t = Trim(text);
    // from_chars takes no leading plus sign, so one is dropped first.
    if (!t.empty() && t[0] == '+') t.remove_prefix(1);
    long long v = 0;
    auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
    // Comparing `end` refuses trailing text: "12abc" stops after 12. The range test refuses 300
    // for an 8-bit field before the template's cast could cut it down.
    if (t.empty() || ec != std::errc() || end != t.data() + t.size() || v < min || v > max) return false;
    out = v;
    return true;
}

bool XmlSerializer::ParseUnsigned(std::string_view text, unsigned long long& out, unsigned long long max) {
    std::string_view t = Trim(text);
    if (!t.empty() && t[0] == '+') t.remove_prefix(1);
    unsigned long long v = 0;
    auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
    // For an unsigned type from_chars accepts no minus sign, so "-1" fails here instead of
    // wrapping to a huge number.
    if (t.empty() || ec != std::errc() || end != t.data() + t.size() || v > max) return false;
    out = v;
    return true;
}

namespace {

template <typename D>
bool ParseReal(std::string_view text, D& out) {
    std::string_view t = Trim(text);
    if (t == "NaN") {
        out = std::numeric_limits<D>::quiet_NaN();
        return true;
    }
    if (t == "INF" || t == "+INF") {
        out = std::numeric_limits<D>::infinity();
        return true;
    }
    if (t == "-INF") {
        out = -std::numeric_limits<D>::infinity();
        return true;
    }
    if (!t.empty() && t[0] == '+') t.remove_prefix(1);
    D v = 0;
    // The general format takes both "0.5" and "5e-1". A number too large for D, such as "1e400"
    // for a double, sets `ec` and fails.
    auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), v, std::chars_format::general);
    if (t.empty() || ec != std::errc() || end != t.data() + t.size()) return false;
    out = v;
    return true;
}

}  // namespace

bool XmlSerializer::ParseDouble(std::string_view text, double& out) { return ParseReal(text, out); }

bool XmlSerializer::ParseFloat(std::string_view text, float& out) { return ParseReal(text, out); }

// Returns false in every case, so a reader can write `ParseX(...) || BadValue(...)`. The quoted
// text is cut to 64 bytes to keep the message short.
bool XmlSerializer::BadValue(const XmlElement& e, const char* kind, std::string& error) {
    std::string shown = e.GetText().substr(0, 64);
    error = "<" + e.GetName() + "> holds '" + shown + "', which is not " + kind;
    return false;
}

}  // namespace NORVA
