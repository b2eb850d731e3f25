// The horse dress-up page's item taps: the coin price of a priced item, the
// tap lock-out, taking the worn item off, and a tap through the touch input.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <string>

#include "characters/ScrollContainer.h"
#include "characters/ScrollItemTemplate.h"
#include "engine/core/GameObject.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/runtime/Debug.h"
#include "engine/scene/InputScript.h"
#include "components/entity/AnimatorEntity.h"
#include "framework/progress/GameProgressData.h"
#include "framework/QDUtils.h"
#include "tests/minigames/care/p002_test_support.h"
#include "shell/dialogs/CoinTipDialog.h"
#include "shell/coins/FlyCoins.h"

using engine::GameObject;
using NORVA::GameProgressData;
using NORVA::HorseRole;
using NORVA::ScrollItem;
using State = NORVA::ScrollItem::State;
using namespace p002test;

namespace {

class P002ItemsTest : public P002Test {};

TEST_F(P002ItemsTest, SceneOpensWithTheListArrived) {
    ASSERT_NE(LoadAndArrive(), nullptr);
    ASSERT_NE(mPage->GetHorse(), nullptr);
    ASSERT_NE(mPage->GetScrollContainer(), nullptr);
    EXPECT_EQ(mPage->GetScrollContainer()->GetCurItemType(), "HorseCoat");
    EXPECT_EQ(mPage->GetScrollContainer()->GetTransform()->GetLocalPosition(), mPage->GetEnterPos());
    ASSERT_NE(mPage->GetFlyCoinsMask(), nullptr);
    EXPECT_FALSE(mPage->GetFlyCoinsMask()->ActiveSelf());
    ASSERT_NE(Cell("Horsecoat_02"), nullptr);
    EXPECT_EQ(Cell("Horsecoat_02")->GetGameObject()->GetName(), "Horsecoat_02");
    EXPECT_EQ(Cell("Horsecoat_02")->GetCurState(), State::Costed);
    EXPECT_NEAR(mPage->GetHorse()->GetTransform()->GetPosition().x, NORVA::P002Scene::kHorseSlideX, 1e-3f);
}

}  // namespace

namespace {

int Coins() { return GameProgressData::Instance()->GetCoins(); }
std::string SavedCoat() { return GameProgressData::Instance()->QueryDress("horse", "HorseCoat"); }

// "Horsecoat_02" costs 180 and is not given for free.
TEST_F(P002ItemsTest, PricedItemAgainstTheBalance) {
    struct Case {
        int balance;
        bool bought;
        int after;
    };
    const Case cases[] = {{150, false, 150}, {180, true, 0}, {200, true, 20}};
    ASSERT_EQ(NORVA::ScrollItemTemplate::Tem("Horsecoat_02")->Costed, 180);
    for (const Case& c : cases) {
        SCOPED_TRACE("balance " + std::to_string(c.balance));
        RestartEngine(false);
        engine::PlayerPrefs::DeleteAll();
        GameProgressData::Instance()->SaveCoins(c.balance);
        ASSERT_NE(LoadAndArrive(), nullptr);
        ASSERT_EQ(Cell("Horsecoat_02")->GetCurState(), State::Costed);

        TapCell("Horsecoat_02");
        // Charged at once, before any coin has landed.
        EXPECT_EQ(Coins(), c.after);
        EXPECT_EQ(mPage->GetHorse()->QueryDress(HorseRole::E_DressUpType::HorseCoat), c.bought ? "Horsecoat_02" : "");
        EXPECT_EQ(SavedCoat(), c.bought ? "Horsecoat_02" : "");
        EXPECT_EQ(GameProgressData::Instance()->IsPurchasedByCoin("Horsecoat_02"), c.bought);
        EXPECT_EQ(GameObject::FindObjectOfType<NORVA::CoinTipDialog>() != nullptr, !c.bought);
        EXPECT_EQ(GameObject::FindObjectOfType<NORVA::FlyCoins>() != nullptr, c.bought);
        EXPECT_EQ(mPage->GetFlyCoinsMask()->ActiveSelf(), c.bought);
        EXPECT_FALSE(mPage->CanMakeUp());  // the lock-out applies either way
        EXPECT_EQ(mPage->GetUsedItemKeys().size(), c.bought ? 1u : 0u);

        // The coins land: nothing more is taken or given, the mask is gone.
        StepSeconds(2.0f);
        EXPECT_EQ(Coins(), c.after);
        EXPECT_EQ(GameObject::FindObjectOfType<NORVA::FlyCoins>(), nullptr);
        EXPECT_FALSE(mPage->GetFlyCoinsMask()->ActiveSelf());
        EXPECT_EQ(Cell("Horsecoat_02")->GetCurState(), c.bought ? State::Selected : State::Costed);
    }
    // A later visit shows the bought item without a price, worn.
    RestartEngine(true);
    ASSERT_NE(LoadAndArrive(), nullptr);
    EXPECT_EQ(Cell("Horsecoat_02")->GetCurState(), State::Selected);
    EXPECT_EQ(Coins(), 20);
}

TEST_F(P002ItemsTest, TapsLockForAFractionOfASecond) {
    ASSERT_NE(LoadAndArrive(), nullptr);
    ScrollItem* free = Cell("Horsecoat_01");
    ScrollItem* given = Cell("Horsecoat_03");
    ASSERT_EQ(free->GetCurState(), State::Normal);
    ASSERT_EQ(given->GetCurState(), State::New);
    auto worn = [this] { return mPage->GetHorse()->QueryDress(HorseRole::E_DressUpType::HorseCoat); };

    mPage->OnSelectedItem(free);
    EXPECT_EQ(worn(), "Horsecoat_01");
    StepSeconds(0.3f);
    mPage->OnSelectedItem(given);  // dropped
    EXPECT_EQ(worn(), "Horsecoat_01");
    StepSeconds(0.2f);  // 0.5 s after the first tap, still 0.4 s after it
    mPage->OnSelectedItem(given);
    EXPECT_EQ(worn(), "Horsecoat_03");

    // Once the list has refreshed, the worn cell is Selected and a tap takes it off.
    StepSeconds(1.2f);
    ASSERT_EQ(given->GetCurState(), State::Selected);
    mPage->OnSelectedItem(given);
    EXPECT_EQ(worn(), "");
    EXPECT_EQ(SavedCoat(), "");
    EXPECT_EQ(mPage->GetUsedItemKeys(), (std::vector<std::string>{"Horsecoat_01", "Horsecoat_03"}));
}

// The balance and the item's purchase mark as they are on disk, "coins item".
std::string StoredPurchase(const std::filesystem::path& folder, const std::string& item) {
    sqlite3* db = nullptr;
    sqlite3_open((folder / engine::PlayerPrefs::kFileName).string().c_str(), &db);
    std::string out;
    for (const std::string& key : {std::string("CollectCoins"), "PurchasedByCoin_" + item}) {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, "SELECT ivalue FROM prefs WHERE key = ?1", -1, &st, nullptr);
        sqlite3_bind_text(st, 1, key.c_str(), -1, SQLITE_TRANSIENT);
        out += (out.empty() ? "" : " ") + std::string(sqlite3_step(st) == SQLITE_ROW
                                                          ? reinterpret_cast<const char*>(sqlite3_column_text(st, 0))
                                                          : "-");
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return out;
}

// When the coins cannot fly (the cell has no "CoinsFlyPos"), the purchase
// still completes once and the input mask does not stay up. The price and the
// item reach storage in one save: a crash while the coins are set off (the
// refused flight's warning) finds neither on disk.
TEST_F(P002ItemsTest, PurchaseWithoutAFlightLeavesNoMask) {
    GameProgressData::Instance()->SaveCoins(200);
    ASSERT_NE(LoadAndArrive(), nullptr);
    ScrollItem* cell = Cell("Horsecoat_02");
    GameObject* flyPos = NORVA::QDUtils::FindGameObjectByNameInAllChildren(cell->GetGameObject(), "CoinsFlyPos");
    ASSERT_NE(flyPos, nullptr);
    engine::Object::DestroyImmediate(flyPos);

    std::string midPurchase;
    const int sink = engine::Debug::AddSink([&](engine::LogLevel, const std::string& text) {
        if (text.find("the paid coins do not fly") != std::string::npos)
            midPurchase = StoredPurchase(mPrefsFolder, "Horsecoat_02");
    });
    mPage->OnSelectedItem(cell);
    engine::Debug::RemoveSink(sink);
    EXPECT_EQ(midPurchase, "200 -");
    EXPECT_EQ(StoredPurchase(mPrefsFolder, "Horsecoat_02"), "20 1");
    EXPECT_EQ(Coins(), 20);
    EXPECT_FALSE(mPage->GetFlyCoinsMask()->ActiveSelf());
    EXPECT_EQ(GameObject::FindObjectOfType<NORVA::FlyCoins>(), nullptr);
    EXPECT_TRUE(GameProgressData::Instance()->IsPurchasedByCoin("Horsecoat_02"));
    EXPECT_EQ(SavedCoat(), "Horsecoat_02");
    StepSeconds(1.0f);
    EXPECT_EQ(Coins(), 20);
}

// Item taps in quick succession leave one return-to-idle subscription, which
// goes once the horse is back in "aniIdle".
TEST_F(P002ItemsTest, ItemAnimationsReturnToIdleOnce) {
    ASSERT_NE(LoadAndArrive(), nullptr);
    NORVA::AnimatorEntity* anim = mPage->GetHorse()->OldAnimatorEntity();
    ASSERT_NE(anim, nullptr);
    mPage->OnSelectedItem(Cell("Horsecoat_01"));  // "aniBody"
    StepSeconds(0.5f);
    mPage->OnSelectedItem(Cell("Horseeyes_01"));  // "aniHead", while "aniBody" still plays
    EXPECT_TRUE(anim->IsPlaying("aniHead", 0));
    EXPECT_EQ(anim->OnAnimationCompleted.Count(), 1u);
    StepSeconds(2.0f);
    EXPECT_TRUE(anim->IsPlaying("aniIdle", 0));
    EXPECT_EQ(anim->OnAnimationCompleted.Count(), 0u);
}

// An input script dresses the horse by tapping cells by name: each cell
// is named after its item.
TEST_F(P002ItemsTest, ScriptTapsCellsByName) {
    GameProgressData::Instance()->SaveCoins(300);
    ASSERT_NE(LoadAndArrive(), nullptr);
    engine::InputScript script;
    ASSERT_EQ(script.Parse("0 tap @Horsecoat_03\n1 tap @Horsecoat_05\n", "p002"), 0);
    script.FeedUntil(0.0);
    Steps(2);
    EXPECT_EQ(SavedCoat(), "Horsecoat_03");  // given: worn without paying
    EXPECT_EQ(Coins(), 300);
    StepSeconds(1.0f);
    script.FeedUntil(1.0);
    Steps(2);
    EXPECT_EQ(SavedCoat(), "Horsecoat_05");  // priced 180
    EXPECT_EQ(Coins(), 120);
}

}  // namespace
