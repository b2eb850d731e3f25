/*
 * Fills the advertising settings from a JSON object, one optional string at a time, stopping at
 * the first value of the wrong type.
 */
#include "framework/ads/AdSettings.h"

namespace NORVA {

namespace {
bool ReadString(const nlohmann::json& doc, const char* name, std::string& out, std::string& error) {
    auto it = doc.find(name);
    // An absent key is no error; the field keeps its earlier value.
    if (it == doc.end()) return true;
    if (!it->is_string()) {
        error = std::string(name) + " must be a string";
        return false;
    }
    out = it->get<std::string>();
    return true;
}
}  // namespace

bool AdSettings::Read(const nlohmann::json& doc, std::string& error) {
    if (!doc.is_object()) {
        error = "the advertising settings are not a JSON object";
        return false;
    }
    // Values read before a failing one stay assigned.
    return ReadString(doc, "MediationAppKey", MediationAppKey, error) &&
           ReadString(doc, "MobileAdsAppId", MobileAdsAppId, error) &&
           ReadString(doc, "BannerAdUnitId", BannerAdUnitId, error);
}

}  // namespace NORVA
