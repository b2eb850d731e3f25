#pragma once
#include <string>

#include <nlohmann/json.hpp>

namespace NORVA {

// The advertising configuration of the build, read from the resource
// "AdSettings" (resources/AdSettings.json):
//   {"MediationAppKey": "...", "MobileAdsAppId": "...", "BannerAdUnitId": "..."}
// The keys are build configuration, not code: a build for another account
// changes this file only.
class AdSettings {
public:
    // The mediation service's application key.
    std::string MediationAppKey;
    // The mobile ads service's application id.
    std::string MobileAdsAppId;
    // The ad unit id of the page banner requested from the native host.
    std::string BannerAdUnitId;

    // Takes the values present in `doc` (an object of strings); false with
    // `error` on a value that is not a string.
    bool Read(const nlohmann::json& doc, std::string& error);
};

}  // namespace NORVA
