#pragma once
// Small readers shared by the widget types' field setters: enums from their
// index or name, and layer masks written signed or unsigned. Bad values leave
// the target unchanged.
#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/JsonValue.h"

namespace engine::uijson {

template <typename E, size_t N>
bool ReadEnum(const nlohmann::json& j, const char* const (&names)[N], E& out) {
    if (j.is_number_integer()) {
        const long long v = j.get<long long>();
        if (v < 0 || v >= static_cast<long long>(N)) return false;
        out = static_cast<E>(v);
        return true;
    }
    if (!j.is_string()) return false;
    const std::string& s = j.get_ref<const std::string&>();
    for (size_t i = 0; i < N; ++i)
        if (s == names[i]) {
            out = static_cast<E>(i);
            return true;
        }
    return false;
}

inline bool ReadMask(const nlohmann::json& j, int& out) {
    if (j.is_number_unsigned()) {
        out = static_cast<int>(static_cast<uint32_t>(j.get<uint64_t>()));
        return true;
    }
    if (j.is_number_integer()) {
        out = static_cast<int>(j.get<long long>());
        return true;
    }
    return false;
}

template <typename T>
bool ReadNumber(const nlohmann::json& j, T& out) {
    if (!j.is_number()) return false;
    JsonReadField(j, out);
    return true;
}

inline bool ReadBool(const nlohmann::json& j, bool& out) {
    if (j.is_boolean()) {
        out = j.get<bool>();
        return true;
    }
    if (j.is_number()) {
        out = j.get<double>() != 0.0;
        return true;
    }
    return false;
}

}  // namespace engine::uijson
