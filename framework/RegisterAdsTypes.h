#pragma once

namespace NORVA {

// Registers the advertising components (AdCalls, TolvaneAdsManager,
// NativeAd, Rewarded) and the UI types of the banner strip, routes the
// get-free video's rewarded video through the advertising facade, and
// clears the advertising state on Player::ResetAll.
void RegisterAdsTypes();

}  // namespace NORVA
