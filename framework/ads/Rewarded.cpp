/*
 * Connects a button bound by name to the ad facade and to the coin balance. The two handlers share
 * no state: one asks for the video, the other changes the coins.
 */
#include "framework/ads/Rewarded.h"

#include "engine/core/TypeInfo.h"
#include "engine/prefs/PlayerPrefs.h"
#include "framework/progress/GameProgressData.h"
#include "framework/ads/TolvaneAdsManager.h"

namespace NORVA {

ENGINE_IMPLEMENT_TYPE(Rewarded)

void Rewarded::Reflect(engine::TypeBuilder<Rewarded>& b) {
    b.Method("ad", &Rewarded::ad);
    b.Method("adcall", &Rewarded::adcall);
}

Rewarded* Rewarded::instance() { return s_instance.Get(); }

void Rewarded::Start() { s_instance = this; }

void Rewarded::ad() {
    // The marker is saved before the video is requested, so it is already stored while the video
    // runs.
    engine::PlayerPrefs::SetString(kRewardVideoKey, "single");
    engine::PlayerPrefs::Save();
    TolvaneAdsManager::showRewardedVideoAdTolvane();
}

void Rewarded::adcall() { GameProgressData::Instance()->ChangeCoins(kCoins); }

}  // namespace NORVA
