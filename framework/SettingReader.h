#pragma once
#include <string>

#include "framework/IScriptableObjectReader.h"
#include "framework/SettingAsset.h"

namespace NORVA {

// Reads the framework's setting asset "SettingAsset".
class SettingReader : public IScriptableObjectReader<SettingReader, SettingAsset> {
public:
    std::string ScriptableObjectAssetNameInResources() const override;
};

}  // namespace NORVA
