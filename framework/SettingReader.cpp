/*
 * Gives the base reader the resource name to load from.
 */
#include "framework/SettingReader.h"

namespace NORVA {

std::string SettingReader::ScriptableObjectAssetNameInResources() const { return "SettingAsset"; }

}  // namespace NORVA
