#pragma once
#include <string>

#include "framework/ads/AdSettings.h"
#include "framework/IScriptableObjectReader.h"

namespace NORVA {

// Reads the advertising settings "AdSettings". ScriptableObject() is null
// (with an error naming the file) while the file is missing or unreadable.
class AdSettingsReader : public IScriptableObjectReader<AdSettingsReader, AdSettings> {
public:
    std::string ScriptableObjectAssetNameInResources() const override;
};

}  // namespace NORVA
