#pragma once
// Reading and showing values of data files safely: integers that do not fit
// their field, and values too long or too deep to print whole.
#include <cmath>
#include <limits>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include <nlohmann/json.hpp>

namespace engine {

// At most `maxLength` characters of a value as JSON text, ending in "..." when
// cut; deep or long values are never walked whole.
std::string JsonExcerpt(const nlohmann::json& value, size_t maxLength = 60);

// While one lives on this thread, warnings about the values being read name
// this place (the scene loader sets one around each field it sets).
class JsonReadContext {
public:
    explicit JsonReadContext(std::string where);
    // "<source>: <where>: field '<field>'", joined only when a warning asks for
    // it: most fields read cleanly. The texts must outlive the context.
    JsonReadContext(std::string_view source, std::string_view where, std::string_view field);
    // As above, with "object '<objectPath>' component <componentType>" as the place.
    JsonReadContext(std::string_view source, std::string_view objectPath, std::string_view componentType,
                    std::string_view field);
    ~JsonReadContext();
    JsonReadContext(const JsonReadContext&) = delete;
    JsonReadContext& operator=(const JsonReadContext&) = delete;

    // The innermost place, or null outside any.
    static const std::string* Current();

private:
    mutable std::string mWhere;
    std::string_view mSource, mPlace, mComponentType, mField;
    bool mComponentPlace = false;
    mutable bool mJoined = true;
    const JsonReadContext* mPrevious;
};

namespace detail {
void WarnIntegerClamped(const nlohmann::json& value, const std::string& used);

template <typename I>
I ClampedInteger(const nlohmann::json& value, I used) {
    WarnIntegerClamped(value, std::to_string(used));
    return used;
}
}  // namespace detail

// A JSON value as an integer type. A number outside the type's range (1e30 for
// a width) is clamped to it with a warning, where a plain conversion would be
// undefined; fractions are cut toward zero. Other kinds convert as the JSON
// library does (booleans to 0 or 1; strings, arrays and objects throw).
template <typename I>
I JsonToInteger(const nlohmann::json& j) {
    static_assert(std::is_integral_v<I> && !std::is_same_v<I, bool>);
    using L = std::numeric_limits<I>;
    if (j.is_number_float()) {
        const double t = std::trunc(j.get<double>());
        // Both bounds are exact doubles: the lowest value, and one past the highest.
        constexpr double kLow = static_cast<double>(L::min());
        constexpr double kPastHigh = static_cast<double>(L::max() / 2 + 1) * 2.0;
        if (std::isnan(t)) return detail::ClampedInteger<I>(j, 0);
        if (t < kLow) return detail::ClampedInteger<I>(j, L::min());
        if (t >= kPastHigh) return detail::ClampedInteger<I>(j, L::max());
        return static_cast<I>(t);
    }
    if (j.is_number_unsigned()) {
        const auto u = j.get<unsigned long long>();
        if (std::cmp_greater(u, L::max())) return detail::ClampedInteger<I>(j, L::max());
        return static_cast<I>(u);
    }
    if (j.is_number_integer()) {
        const auto v = j.get<long long>();
        if (std::cmp_less(v, L::min())) return detail::ClampedInteger<I>(j, L::min());
        if (std::cmp_greater(v, L::max())) return detail::ClampedInteger<I>(j, L::max());
        return static_cast<I>(v);
    }
    return j.get<I>();
}

// Reads a JSON value into a variable the way a data field does: integers and
// enumerations through JsonToInteger, everything else by the JSON library.
template <typename T>
void JsonReadField(const nlohmann::json& j, T& out) {
    if constexpr (std::is_integral_v<T> && !std::is_same_v<T, bool>) {
        if (j.is_number()) return void(out = JsonToInteger<T>(j));
    } else if constexpr (std::is_enum_v<T>) {
        if (j.is_number()) return void(out = static_cast<T>(JsonToInteger<std::underlying_type_t<T>>(j)));
    }
    j.get_to(out);
}

}  // namespace engine
