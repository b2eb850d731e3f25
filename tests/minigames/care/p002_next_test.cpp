// Hearts, the Next button and leaving for the race; the outfit chosen in one
// visit is what the horse wears after the preference store is reopened.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "characters/ScrollContainer.h"
#include "engine/platform/MobileAdsService.h"
#include "engine/prefs/PlayerPrefs.h"
#include "framework/progress/GameProgressData.h"
#include "tests/minigames/care/p002_test_support.h"
#include "shell/coins/HeartProgressBar.h"

using engine::GameObject;
using NORVA::GameProgressData;
using NORVA::HorseRole;
using NORVA::ScrollItem;
using State = NORVA::ScrollItem::State;
using Slot = NORVA::HorseRole::E_DressUpType;
using namespace p002test;

namespace {

class P002NextTest : public P002Test {
protected:
    // Cells that a tap wears without paying, across all tabs, at most one per
    // tab first so that the keys differ; `count` of them.
    std::vector<ScrollItem*> FreeCells(size_t count) {
        std::vector<ScrollItem*> out;
        NORVA::ScrollContainer* list = mPage->GetScrollContainer();
        for (const std::string& type : list->GetTypes())
            for (ScrollItem* cell : list->GetScrollItems(type)) {
                if (out.size() == count) return out;
                if (cell->GetCurState() == State::Normal || cell->GetCurState() == State::New) out.push_back(cell);
            }
        return out;
    }
    NORVA::HeartProgressBar* Gauge() {
        GameObject* go = GameObject::Find("HeartProgressBar");
        return go ? go->GetComponent<NORVA::HeartProgressBar>() : nullptr;
    }
    GameObject* NextButton() { return mPage->GetNextButton(); }
    void TapAndWait(ScrollItem* cell) {
        mPage->OnSelectedItem(cell);
        StepSeconds(0.5f);
    }
};

TEST_F(P002NextTest, EighthDifferentItemShowsNext) {
    ASSERT_NE(LoadAndArrive(), nullptr);
    ASSERT_NE(NextButton(), nullptr);
    EXPECT_FALSE(NextButton()->ActiveSelf());
    std::vector<ScrollItem*> cells = FreeCells(8);
    ASSERT_EQ(cells.size(), 8u);
    for (size_t i = 0; i < 7; ++i) TapAndWait(cells[i]);
    StepSeconds(3.0f);
    EXPECT_NEAR(Gauge()->GetCurProgressBarValue(), 0.91f, 1e-4f);
    EXPECT_FALSE(NextButton()->ActiveSelf());
    EXPECT_FALSE(mPage->IsOkBtnShowd());

    TapAndWait(cells[7]);
    StepSeconds(3.0f);
    EXPECT_TRUE(mPage->IsOkBtnShowd());
    EXPECT_TRUE(NextButton()->ActiveSelf());
    EXPECT_EQ(mPage->GetUsedItemKeys().size(), 8u);
}

TEST_F(P002NextTest, OneItemTappedEightTimesGivesOneHeart) {
    ASSERT_NE(LoadAndArrive(), nullptr);
    ScrollItem* cell = FreeCells(1).at(0);
    // Worn, then taken off (it is Selected from the next refresh), then worn again...
    for (int i = 0; i < 8; ++i) {
        mPage->OnSelectedItem(cell);
        StepSeconds(1.1f);
    }
    StepSeconds(2.0f);
    EXPECT_EQ(mPage->GetUsedItemKeys().size(), 1u);
    EXPECT_NEAR(Gauge()->GetTargetValue(), 0.13f, 1e-5f);
    EXPECT_FALSE(NextButton()->ActiveSelf());
}

TEST_F(P002NextTest, NextRequestsAnInterstitialThenTheRaceWhateverTheGate) {
    for (int gate : {0, 1, 5, 6}) {
        SCOPED_TRACE("race gate " + std::to_string(gate));
        RestartEngine(false);
        GameProgressData::Instance()->SetRaceNeedScene(gate);
        ASSERT_NE(LoadAndArrive(), nullptr);
        const int before = engine::MobileAdsService::ShowCount(engine::MobileAdsService::AdKind::Interstitial);
        mPage->OnClickNextBtn();
        ASSERT_EQ(mRequests, (std::vector<std::string>{"P007 via LoadingScene"}));
        // The interstitial was shown before the change was requested.
        EXPECT_EQ(mInterstitialsAtRequest.at(0), before + 1);
    }
}

TEST_F(P002NextTest, OutfitIsRestoredAfterTheStoreIsReopened) {
    ASSERT_NE(LoadAndArrive(), nullptr);
    EXPECT_FALSE(GameProgressData::Instance()->IsFirstRunMiniGame());  // ended by the first loaded visit
    GameProgressData::Instance()->SaveCoins(500);
    TapCell("Horsecoat_02");  // bought: 180
    StepSeconds(0.5f);
    mPage->OnSelectedItem(Cell("Horsehead_01"));  // priced too (90), on another tab
    StepSeconds(2.0f);
    ASSERT_EQ(mPage->GetHorse()->QueryDress(Slot::Head), "Horsehead_01");
    ASSERT_EQ(GameProgressData::Instance()->GetCoins(), 500 - 180 - 90);

    RestartEngine(true);
    ASSERT_NE(LoadAndArrive(), nullptr);
    NORVA::P002Horse* horse = mPage->GetHorse();
    EXPECT_EQ(horse->QueryDress(Slot::HorseCoat), "Horsecoat_02");
    EXPECT_EQ(horse->QueryDress(Slot::Head), "Horsehead_01");
    EXPECT_EQ(horse->QueryDress(Slot::Mane), "Mane");  // untouched slots keep their defaults
    EXPECT_EQ(Cell("Horsecoat_02")->GetCurState(), State::Selected);
    EXPECT_TRUE(GameProgressData::Instance()->IsPurchasedByCoin("Horsehead_01"));
    EXPECT_EQ(GameProgressData::Instance()->GetCoins(), 230);
}

}  // namespace
