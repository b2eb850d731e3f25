/*
 * On activation, compares the local hour with one kept in the preferences and advances a stored
 * day number when the current hour is lower.
 */
#include "home/DailyChallenge.h"

#include <string>

#include "engine/prefs/PlayerPrefs.h"
#include "engine/runtime/Clock.h"
#include "engine/runtime/Debug.h"
#include "framework/progress/PrefManager.h"

namespace NORVA {

using engine::PlayerPrefs;

ENGINE_IMPLEMENT_TYPE(DailyChallenge)

void DailyChallenge::Reflect(engine::TypeBuilder<DailyChallenge>& b) {
    b.Field("sysHour", &DailyChallenge::sysHour);
    b.Field("challengeDay", &DailyChallenge::challengeDay);
}

void DailyChallenge::OnEnable() {
    sysHour = PlayerPrefs::GetInt(PrefManager::timePassed, 0);
    const int hour = engine::Clock::Now().hour;
    // With nothing stored sysHour is 0, which no hour is below, so no day is counted then.
    if (hour < sysHour) {
        engine::Debug::LogError("Time has been reset");
        const int day = PlayerPrefs::GetInt(PrefManager::dayProgress, 1) + 1;
        PlayerPrefs::SetInt(PrefManager::dayProgress, day);
        challengeDay = day + 1;
    }
    // An hour already stored is kept; a first activation at 9 stores 22.
    if (sysHour > 0) return;
    engine::Debug::Log("Time has been Set");
    sysHour = hour + 13;
    engine::Debug::Log("sysHour " + std::to_string(sysHour));
    PlayerPrefs::SetInt(PrefManager::timePassed, sysHour);
}

}  // namespace NORVA
