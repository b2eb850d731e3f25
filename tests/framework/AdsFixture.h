#pragma once
// Shared set-up of the advertising tests: a fresh engine, preferences in
// memory, the shipped data folder, a recording native host, and helpers to
// place the advertising components.
#include <gtest/gtest.h>

#include <string>

#include "NativeRecorder.h"
#include "engine/core/GameObject.h"
#include "engine/platform/MobileAdsService.h"
#include "engine/platform/VideoAdsService.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Player.h"
#include "framework/ads/AdCalls.h"
#include "framework/GameUtils.h"
#include "framework/QDUtils.h"
#include "framework/ads/TolvaneAdsManager.h"
#include "fixtures/EngineTest.h"

namespace adstest {

class AdsTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::PlayerPrefs::OpenInMemory();
        NORVA::GameUtils::ResetStatics();
        engine::Application::SetDataFolder(GAME_DATA_DIR);
        NORVA::QDUtils::SetNativeHost(&mHost);
    }
    void TearDown() override {
        NORVA::GameUtils::ResetStatics();
        EngineTest::TearDown();
    }

    static void Step(int frames = 1) { engine::Player::StepFrames(frames, 1.0f / 60.0f); }

    // An AdCalls with an ad unit id for every kind, started by one frame.
    static NORVA::AdCalls* AddAdCalls(const std::string& name = "Ads") {
        auto* ads = engine::GameObject::Create(name)->AddComponent<NORVA::AdCalls>();
        ads->MobileAds_Interstitial_Android = "unit/interstitial";
        ads->MobileAds_Rewarded_Android = "unit/rewarded";
        ads->MobileAds_Native_Android = "unit/native";
        ads->MobileAds_Banner_Android1 = "unit/banner1";
        ads->MobileAds_Banner_Android2 = "unit/banner2";
        ads->MobileAds_SmartBanner_Android3 = "unit/smart3";
        ads->PlacementIdAndroid = "game-7";
        return ads;
    }
    static NORVA::TolvaneAdsManager* AddFacade(const std::string& name = "Facade") {
        return engine::GameObject::Create(name)->AddComponent<NORVA::TolvaneAdsManager>();
    }
    static int Cash() { return engine::PlayerPrefs::GetInt("Cash", 0); }

    apptest::NativeRecorder mHost;
};

}  // namespace adstest
