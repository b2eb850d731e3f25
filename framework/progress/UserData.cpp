/*
 * Passes keys and text values straight to the engine's preference store and keeps no copy here, so
 * other code using PlayerPrefs with the same key sees and changes the same value as UserData does.
 */
#include "framework/progress/UserData.h"

#include "engine/prefs/PlayerPrefs.h"

namespace NORVA {

using engine::PlayerPrefs;

DataValue UserData::GetValue(const std::string& key) const { return DataValue(PlayerPrefs::GetString(key, "")); }

DataValue UserData::GetValue(const std::string& key, const DataValue& defaultValue) const {
    return DataValue(PlayerPrefs::GetString(key, defaultValue.RealValue));
}

void UserData::SetValue(const std::string& key, const DataValue& value) {
    PlayerPrefs::SetString(key, value.RealValue);
    PlayerPrefs::Save();
}

void UserData::Remove(const std::string& key) { PlayerPrefs::DeleteKey(key); }

void UserData::ClearAll() { PlayerPrefs::DeleteAll(); }

}  // namespace NORVA
