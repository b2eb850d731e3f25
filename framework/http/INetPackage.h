#pragma once
#include <string>

#include <nlohmann/json.hpp>

namespace NORVA {

// The root of the request and response packages.
class INetPackage {
public:
    virtual ~INetPackage() = default;
    // The package as JSON text ("" in the base).
    virtual std::string ToJson() { return ""; }
    // Fills the package from a parsed value (nothing in the base).
    virtual void SerializeFromJson(const nlohmann::json& /*json*/) {}
    // Parses the text and fills the package from it; false (with an error)
    // when the text is not JSON.
    bool SerializeFromJson(const std::string& jsonString);
};

}  // namespace NORVA
