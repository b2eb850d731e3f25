/*
 * Reads and writes the player's progress directly in PlayerPrefs; getters supply the default for
 * an absent key, so no setup step has to run first. Most setters go through two helpers that write
 * and then save. The Change methods read the current value, add to it and store it through the
 * matching Save method. QueryDress and IsPurchasedByCoin reuse static key buffers without a lock,
 * so calls to them must not overlap between threads.
 */
#include "framework/progress/GameProgressData.h"

#include <algorithm>
#include <climits>

#include "engine/prefs/PlayerPrefs.h"

namespace NORVA {
namespace {

using engine::PlayerPrefs;

// These texts are the stored format: after a change to one, an existing installation no longer
// finds its value and reads the default.
constexpr const char* kCoins = "CollectCoins";
constexpr const char* kFirstRunMainScene = "IsFirstRunMainScene";
constexpr const char* kFirstRunMiniGame = "IsFirstRunMiniGame";
constexpr const char* kSignInfo = "SignInfo";
constexpr const char* kRaceNeedScene = "RaceNeedScene";
constexpr const char* kRaceNewbieTutorial = "RaceNewbieTutorial";

// Saves with each write, so a caller changing several values pays for one save per value.
void SetIntAndSave(const std::string& key, int value) {
    PlayerPrefs::SetInt(key, value);
    PlayerPrefs::Save();
}

void SetStringAndSave(const std::string& key, const std::string& value) {
    PlayerPrefs::SetString(key, value);
    PlayerPrefs::Save();
}

}  // namespace

int GameProgressData::GetCoins() const { return PlayerPrefs::GetInt(kCoins, 1000); }
void GameProgressData::SaveCoins(int value) { SetIntAndSave(kCoins, value); }
// On a fresh installation ChangeCoins(-1500) reads the default 1000 and stores -500; whether the
// player can afford a price is for the caller to check.
void GameProgressData::ChangeCoins(int changeValue) {
    // Saturates at the ends of the int range, as the store does with what it reads.
    const long long sum = static_cast<long long>(GetCoins()) + changeValue;
    // The sum is made in long long because int addition could overflow before the clamp:
    // 2147483000 plus 1000 is 2147484000, stored as 2147483647.
    SaveCoins(static_cast<int>(std::clamp<long long>(sum, INT_MIN, INT_MAX)));
}

std::string GameProgressData::GetSelectRoleKey() const {
    return PlayerPrefs::GetString(s_datakey_select_role_key, "1001");
}
void GameProgressData::SaveSelectRoleKey(const std::string& selectRoleKey) {
    SetStringAndSave(s_datakey_select_role_key, selectRoleKey);
}

// The default of 1 makes an absent key count as a first run; any stored value other than 1 ends
// it.
bool GameProgressData::IsFirstRunMainScene() const { return PlayerPrefs::GetInt(kFirstRunMainScene, 1) == 1; }
void GameProgressData::DisenableFirstRunMainScene() { PlayerPrefs::SetInt(kFirstRunMainScene, 0); }
bool GameProgressData::IsFirstRunMiniGame() const { return PlayerPrefs::GetInt(kFirstRunMiniGame, 1) == 1; }
void GameProgressData::DisenableFirstRunMiniGame() { PlayerPrefs::SetInt(kFirstRunMiniGame, 0); }

// "1001" and "Brow" give "[Role1001_DressBrow]".
std::string GameProgressData::ConnectDressKey(const std::string& roleKey, const std::string& dressType) {
    return "[Role" + roleKey + "_Dress" + dressType + "]";
}
std::string GameProgressData::QueryDress(const std::string& roleKey, const std::string& dressType) const {
    // Built in a kept buffer (the same text as ConnectDressKey): the item lists ask every second.
    static std::string key;
    // Must match ConnectDressKey character for character, or what SetDress stored is not found.
    // assign keeps the buffer's capacity, so later keys seldom allocate.
    key.assign("[Role").append(roleKey).append("_Dress").append(dressType).append("]");
    // The empty text stands for an empty slot, which is also what a read gives after ClearDress.
    return PlayerPrefs::GetString(key, "");
}
void GameProgressData::SetDress(const std::string& roleKey, const std::string& dressType, const std::string& dressKey) {
    SetStringAndSave(ConnectDressKey(roleKey, dressType), dressKey);
}
void GameProgressData::ClearDress(const std::string& roleKey, const std::string& dressType) {
    PlayerPrefs::DeleteKey(ConnectDressKey(roleKey, dressType));
}

// Differs from the dress key only in the word Hands, so one role and slot can hold a worn item and
// a held item side by side.
std::string GameProgressData::ConnectHandsKey(const std::string& roleKey, const std::string& dressType) {
    return "[Role" + roleKey + "_Hands" + dressType + "]";
}
std::string GameProgressData::QueryHands(const std::string& roleKey, const std::string& dressType) const {
    return PlayerPrefs::GetString(ConnectHandsKey(roleKey, dressType), "");
}
void GameProgressData::SetHands(const std::string& roleKey, const std::string& dressType, const std::string& dressKey) {
    SetStringAndSave(ConnectHandsKey(roleKey, dressType), dressKey);
}
void GameProgressData::ClearHands(const std::string& roleKey, const std::string& dressType) {
    PlayerPrefs::DeleteKey(ConnectHandsKey(roleKey, dressType));
}

// An item without a record counts as new until SetIsNewDress stores 0 for it.
bool GameProgressData::IsNewDress(const std::string& dressKey) const {
    return PlayerPrefs::GetInt("IsNewDress_" + dressKey, 1) != 0;
}
void GameProgressData::SetIsNewDress(const std::string& dressKey, bool isNew) {
    SetIntAndSave("IsNewDress_" + dressKey, isNew ? 1 : 0);
}

bool GameProgressData::IsPurchasedByCoin(const std::string& key) const {
    // Asked for every item each time a list is refreshed: the key is built in
    // a buffer kept between calls, so the read allocates nothing.
    static std::string prefKey;
    // PurchasedByCoin builds the same key on its own, so the prefix must be changed in both
    // places.
    prefKey.assign("PurchasedByCoin_").append(key);
    return PlayerPrefs::GetInt(prefKey, 0) > 0;
}
// Only records the purchase; the price has to be taken separately through ChangeCoins.
void GameProgressData::PurchasedByCoin(const std::string& key) { SetIntAndSave("PurchasedByCoin_" + key, 1); }

int GameProgressData::GetFood(const std::string& key) const { return PlayerPrefs::GetInt("Food_" + key, 0); }
void GameProgressData::SaveFood(const std::string& key, int value) { SetIntAndSave("Food_" + key, value); }
void GameProgressData::ChangeFood(const std::string& key, int value) {
    // Adding as unsigned avoids undefined signed overflow, and negative changes still work: 5 and
    // -2 give 3. Unlike coins, the stock wraps at the limit instead of saturating: 2147483647 plus
    // 1 becomes -2147483648.
    SaveFood(key, static_cast<int>(static_cast<unsigned>(value) + static_cast<unsigned>(GetFood(key))));
}

// The default has the form of a real record, a date long past with a count of 0, so it can be
// split like any other.
std::string GameProgressData::GetSignInfo() const { return PlayerPrefs::GetString(kSignInfo, "1970/1/1_0"); }
void GameProgressData::SaveSignInfo(const std::string& info) { SetStringAndSave(kSignInfo, info); }

// An absent key gives 5, a page to finish first, so a fresh installation starts with the race
// closed rather than undrawn.
int GameProgressData::GetRaceNeedScene() const { return PlayerPrefs::GetInt(kRaceNeedScene, 5); }
void GameProgressData::SetRaceNeedScene(int sceneEnum) { SetIntAndSave(kRaceNeedScene, sceneEnum); }

// Due only at exactly 1, whereas IsNewDress accepts any value but 0.
bool GameProgressData::GetRaceNewbieTutorial() const { return PlayerPrefs::GetInt(kRaceNewbieTutorial, 1) == 1; }
void GameProgressData::SetRaceNewbieTutorial(bool isNeed) { SetIntAndSave(kRaceNewbieTutorial, isNeed ? 1 : 0); }

}  // namespace NORVA
