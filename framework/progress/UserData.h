#pragma once
#include <string>

#include "framework/progress/DataValue.h"
#include "framework/Singleton.h"

namespace NORVA {

// A general key-value wrapper over the preference store, values as text.
class UserData : public Singleton<UserData> {
public:
    // The text under key, "" when absent.
    DataValue GetValue(const std::string& key) const;
    // The text under key, defaultValue's text when absent.
    DataValue GetValue(const std::string& key, const DataValue& defaultValue) const;
    // Stores value's text and saves.
    void SetValue(const std::string& key, const DataValue& value);
    // Delete one key / every key of the store, without a save: the change
    // reaches storage with the next save.
    void Remove(const std::string& key);
    void ClearAll();

private:
    friend class Singleton<UserData>;
    UserData() = default;
};

}  // namespace NORVA
