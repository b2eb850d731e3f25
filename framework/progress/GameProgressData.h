#pragma once
#include <string>

#include "framework/Singleton.h"

namespace NORVA {

// The player's progress, kept under one preference key per fact. Writers save
// the preference store at once, except the first-run switches and the
// clearing of outfit slots, whose changes reach storage with the next save.
// Absent keys read as a fresh installation: 1000 coins, role "1001", both
// first-run flags set, no outfits, every item new, nothing bought, no food,
// sign-in "1970/1/1_0", race gate 5, race tutorial due.
//
// Role keys are "1001" (princess), "1002" (prince) and "horse"; a dress type
// is the name of a slot of the role's slot enumeration ("Brow"). Both are
// plain texts here and are concatenated into the keys as given.
class GameProgressData : public Singleton<GameProgressData> {
public:
    static constexpr const char* s_datakey_select_role_key = "[select_role_key]";

    // Run state, never saved: the mini game last drawn as the race's entry
    // condition, whether the race results may offer a replay after a rewarded
    // video, and the races started outside the tutorial in this run.
    int g_SaveRaceNeedScene = 0;
    bool g_NeedGetFreePlayRace = true;
    int g_P007PlayCount = 0;

    // Coins ("CollectCoins"); the balance may go negative. Changes saturate at
    // the ends of the int range.
    int GetCoins() const;
    void SaveCoins(int value);
    void ChangeCoins(int changeValue);

    // The selected role ("[select_role_key]").
    std::string SelectRoleKey() const { return GetSelectRoleKey(); }
    void SetSelectRoleKey(const std::string& value) { SaveSelectRoleKey(value); }
    std::string GetSelectRoleKey() const;
    void SaveSelectRoleKey(const std::string& selectRoleKey);

    // First-run flags ("IsFirstRunMainScene", "IsFirstRunMiniGame"); cleared without a save.
    bool IsFirstRunMainScene() const;
    void DisenableFirstRunMainScene();
    bool IsFirstRunMiniGame() const;
    void DisenableFirstRunMiniGame();

    // Worn item per role and slot: "[Role" + roleKey + "_Dress" + dressType + "]".
    static std::string ConnectDressKey(const std::string& roleKey, const std::string& dressType);
    std::string QueryDress(const std::string& roleKey, const std::string& dressType) const;
    void SetDress(const std::string& roleKey, const std::string& dressType, const std::string& dressKey);
    // Deletes the slot's key without a save.
    void ClearDress(const std::string& roleKey, const std::string& dressType);

    // Item held in the hands per role and slot: "[Role" + roleKey + "_Hands" + dressType + "]".
    static std::string ConnectHandsKey(const std::string& roleKey, const std::string& dressType);
    std::string QueryHands(const std::string& roleKey, const std::string& dressType) const;
    void SetHands(const std::string& roleKey, const std::string& dressType, const std::string& dressKey);
    // Deletes the slot's key without a save.
    void ClearHands(const std::string& roleKey, const std::string& dressType);

    // "IsNewDress_" + dressKey: new while not 0 (default 1).
    bool IsNewDress(const std::string& dressKey) const;
    void SetIsNewDress(const std::string& dressKey, bool isNew);

    // "PurchasedByCoin_" + key: bought once greater than 0.
    bool IsPurchasedByCoin(const std::string& key) const;
    void PurchasedByCoin(const std::string& key);

    // "Food_" + key: stock, no bounds.
    int GetFood(const std::string& key) const;
    void SaveFood(const std::string& key, int value);
    void ChangeFood(const std::string& key, int value);

    // "SignInfo": last sign-in as "year/month/day_consecutiveDays".
    std::string GetSignInfo() const;
    void SaveSignInfo(const std::string& info);

    // "RaceNeedScene": 0 none drawn yet, 1 race open, else the page number to finish first.
    int GetRaceNeedScene() const;
    void SetRaceNeedScene(int sceneEnum);

    // "RaceNewbieTutorial": due while 1.
    bool GetRaceNewbieTutorial() const;
    void SetRaceNewbieTutorial(bool isNeed);

private:
    friend class Singleton<GameProgressData>;
    GameProgressData() = default;
};

}  // namespace NORVA
