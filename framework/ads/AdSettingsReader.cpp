/*
 * Names the resource from which the base class reads the settings.
 */
#include "framework/ads/AdSettingsReader.h"

namespace NORVA {

std::string AdSettingsReader::ScriptableObjectAssetNameInResources() const { return "AdSettings"; }

}  // namespace NORVA
