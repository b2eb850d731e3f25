/*
 * Names "AdSettings" as the settings asset to look for in resources.
 */
#include "framework/AdSettingsReader.h"

namespace NORVA {

std::string AdSettingsReader::ScriptableObjectAssetNameInResources() const { return "AdSettings"; }

}  // namespace NORVA
