/*
 * Turns JSON text into a parsed value without exceptions and hands it to the virtual overload that
 * a derived package overrides.
 */
#include "framework/http/INetPackage.h"

#include "engine/runtime/Debug.h"

namespace NORVA {

bool INetPackage::SerializeFromJson(const std::string& jsonString) {
    const nlohmann::json doc = nlohmann::json::parse(jsonString, nullptr, false);
    if (doc.is_discarded()) {
        engine::Debug::LogError("INetPackage: the text is not JSON");
        return false;
    }
    SerializeFromJson(doc);
    return true;
}

}  // namespace NORVA
