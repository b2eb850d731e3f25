#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "framework/http/INetPackage.h"

namespace NORVA {

// A package with field parsers: each gives the value of the whole text, or
// nothing when the text is malformed or out of the type's range.
class StringConvertPackege : public INetPackage {
protected:
    static std::string To_string(const std::string& s) { return s; }
    static std::optional<double> To_double(const std::string& s);
    static std::optional<float> To_float(const std::string& s);
    // "true" or "false", in any case.
    static std::optional<bool> To_bool(const std::string& s);
    static std::optional<uint8_t> To_byte(const std::string& s);
    static std::optional<int64_t> To_long(const std::string& s);
    static std::optional<int32_t> To_int(const std::string& s);
};

}  // namespace NORVA
