/*
 * Checks the sign-in reward table, the weighted pool drawn from it, and the container that deals
 * eight rewards onto boxes. The fixture installs its own random source as the global one, so a
 * test can push the exact numbers a draw will consume or seed it for repeatable rounds. The tests
 * build on one another: table IDs and weights come first, then pools filled from those rows, then
 * box tags that must fall in the same ID ranges. Coins hold IDs 1 to 16, food 17 to 26 and dress
 * items 27 to 137.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "components/drag/DragObject.h"
#include "engine/core/GameObject.h"
#include "engine/math/Random.h"
#include "engine/runtime/Player.h"
#include "home/RandomRewards.h"
#include "home/RewardsContainer.h"
#include "home/SignRewardsTemplate.h"
#include "fixtures/EngineTest.h"

using NORVA::RandomRewards;
using NORVA::RewardsContainer;
using NORVA::SignRewardsTemplate;

namespace {

class SignRewardsTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::Random::SetGlobal(&mRandom);
    }
    void TearDown() override {
        // The global pointer refers to a member of this fixture, so it has to be cleared before
        // the fixture is destroyed.
        engine::Random::SetGlobal(nullptr);
        EngineTest::TearDown();
    }

    // The coin pool as the container builds it.
    static RandomRewards CoinPool() {
        RandomRewards pool(1);
        // Rows go in by table order, which fixes the running weight sums that the scripted draws
        // below depend on.
        for (const SignRewardsTemplate& row : SignRewardsTemplate::Dic())
            if (row.Type == "Coin") pool.AddReward(row.ID, row.Weight);
        return pool;
    }
    static RandomRewards FoodPool() {
        // 17 is the ID of the first food row, as 1 is for coins. Ten rows of weight 1 give a Total
        // of 10.
        RandomRewards pool(17);
        for (const SignRewardsTemplate& row : SignRewardsTemplate::Dic())
            if (row.Type == "Food") pool.AddReward(row.ID, row.Weight);
        return pool;
    }

    engine::ScriptedRandom mRandom;
};

TEST_F(SignRewardsTest, TableRowsInOrderWithTotals) {
    const auto& dic = SignRewardsTemplate::Dic();
    ASSERT_EQ(dic.Count(), 137u);
    int expectedId = 1, coinWeight = 0, coins = 0, food = 0, dress = 0;
    for (const SignRewardsTemplate& row : dic) {
        // IDs must rise by one without gaps, because the draw test turns an ID into a table index
        // with At(id - 1).
        EXPECT_EQ(row.ID, expectedId++) << row.key;
        if (row.Type == "Coin") {
            ++coins;
            coinWeight += row.Weight;
            EXPECT_EQ(row.CoinValue, 0);
        } else if (row.Type == "Food") {
            ++food;
            EXPECT_EQ(row.Number, 1);
            EXPECT_EQ(row.Weight, 1);
        } else {
            // A row of an unknown type stops the test here, so the three counts below must cover
            // the whole table: 16 + 10 + 111 = 137.
            ASSERT_EQ(row.Type, "Dress");
            ++dress;
            EXPECT_EQ(row.Number, 1);
            EXPECT_EQ(row.CoinValue, 100);
            EXPECT_EQ(row.Weight, 1);
        }
    }
    EXPECT_EQ(coins, 16);
    EXPECT_EQ(food, 10);
    EXPECT_EQ(dress, 111);
    EXPECT_EQ(coinWeight, 61);

    struct Probe {
        const char* key;
        int id;
        int number;
        int weight;
    };
    // The number inside a key is not the row's ID: Dress_26 has ID 36 and Hair_26 has ID 53.
    const Probe probes[] = {
        {"Coin_01", 1, 100, 7},
        {"Coin_06", 6, 200, 6},
        {"Coin_08", 8, 300, 4},
        {"Coin_10", 10, 400, 3},
        {"Coin_12", 12, 600, 2},
        {"Coin_16", 16, 1000, 1},
        {"Apple_01", 17, 1, 1},
        {"Pop_04", 26, 1, 1},
        {"Dress_01", 27, 1, 1},
        {"Dress_26", 36, 1, 1},
        {"Makeup_01", 37, 1, 1},
        {"Hair_26", 53, 1, 1},
        {"Crown_17", 95, 1, 1},
        {"Horsecoat_01", 96, 1, 1},
        {"Horseeyes_17", 112, 1, 1},
        {"Horsetail_11", 127, 1, 1},
        {"Horsetattoo_back_d_01", 128, 1, 1},
        {"Horsetattoo_back_d_06", 132, 1, 1},
        {"Horseskin_01", 133, 1, 1},
        {"Horseskin_11", 137, 1, 1},
    };
    for (const Probe& p : probes) {
        const SignRewardsTemplate* row = SignRewardsTemplate::Tem(p.key);
        ASSERT_NE(row, nullptr) << p.key;
        EXPECT_EQ(row->ID, p.id) << p.key;
        EXPECT_EQ(row->Number, p.number) << p.key;
        EXPECT_EQ(row->Weight, p.weight) << p.key;
    }
    // Dress keys have gaps, and a missing one must give null instead of a neighbouring row.
    EXPECT_EQ(SignRewardsTemplate::Tem("Dress_03"), nullptr);
    EXPECT_EQ(SignRewardsTemplate::Tem(""), nullptr);
}

TEST_F(SignRewardsTest, WeightedDrawPicksFirstEntryPastR) {
    struct Case {
        uint32_t r;
        int id;
    };
    // Each pair sits on a boundary of the running weight sum. Coins 1 to 3 weigh 7 each, so r 0 to
    // 6 gives ID 1, 7 to 13 ID 2 and 14 to 20 ID 3. Coin 4 weighs 6 and covers 21 to 26, and r 60
    // is the last value below the Total of 61.
    const Case cases[] = {{0, 1}, {6, 1}, {7, 2}, {13, 2}, {14, 3}, {20, 3}, {21, 4}, {26, 4}, {60, 16}};
    for (const Case& c : cases) {
        // A draw removes its entry, so each case needs a full pool.
        RandomRewards pool = CoinPool();
        ASSERT_EQ(pool.Total, 61);
        mRandom.PushInt(c.r);
        auto drawn = pool.RandomByNumber(1);
        ASSERT_TRUE(drawn.has_value());
        EXPECT_EQ(drawn->at(0), c.id) << "r " << c.r;
        EXPECT_EQ(pool.Total, 61 - SignRewardsTemplate::Dic().At(static_cast<size_t>(c.id - 1)).Weight);
    }
}

TEST_F(SignRewardsTest, DrawnEntryLeavesThePool) {
    RandomRewards pool = CoinPool();
    mRandom.PushInt(0);   // Coin_01
    mRandom.PushInt(0);   // from Total 54: Coin_02
    // 6 is the highest r that still lands on Coin_03, which now comes first with weight 7.
    mRandom.PushInt(6);   // from Total 47: Coin_03
    mRandom.PushInt(39);  // from Total 40: the last entry
    auto drawn = pool.RandomByNumber(4);
    ASSERT_TRUE(drawn.has_value());
    EXPECT_EQ(*drawn, (std::vector<int>{1, 2, 3, 16}));
    // The four removed weights add up to 22, leaving 39 spread over 12 entries.
    EXPECT_EQ(pool.Total, 61 - 7 - 7 - 7 - 1);
    EXPECT_EQ(pool.GetEntries().size(), 12u);
}

TEST_F(SignRewardsTest, PoolMustBeLargerThanTheCount) {
    RandomRewards pool = FoodPool();
    // The pool holds ten entries, so a request for ten is refused while nine is accepted. A
    // refused request must leave the pool as it was, hence the Total of 10 afterwards.
    EXPECT_FALSE(pool.RandomByNumber(10).has_value());
    EXPECT_FALSE(pool.RandomByNumber(-1).has_value());
    EXPECT_EQ(pool.Total, 10);
    // Unscripted draws: nine distinct food IDs.
    auto drawn = pool.RandomByNumber(9);
    ASSERT_TRUE(drawn.has_value());
    std::set<int> distinct(drawn->begin(), drawn->end());
    EXPECT_EQ(distinct.size(), 9u);
    for (int id : distinct) EXPECT_TRUE(id >= 17 && id <= 26);
    EXPECT_EQ(pool.Total, 1);

    RandomRewards zero;
    zero.AddReward(1, 0);
    // Zero and negative weights add nothing to Total; a plain sum would give -3 here.
    zero.AddReward(2, -3);
    EXPECT_EQ(zero.Total, 0);
    EXPECT_FALSE(zero.RandomByNumber(1).has_value());  // nothing can be picked
}

TEST_F(SignRewardsTest, ShuffleTakesScriptedIndicesAndEmptiesTheList) {
    std::vector<int> list{10, 20, 30, 40};
    // Each index counts within what is left: after 30 and 10 are taken the list is 20, 40, so
    // index 1 gives 40.
    mRandom.PushInt(2);  // 30
    mRandom.PushInt(0);  // 10
    mRandom.PushInt(1);  // 40
    mRandom.PushInt(0);  // 20
    EXPECT_EQ(RandomRewards::RandomByArrays(list), (std::vector<int>{30, 10, 40, 20}));
    EXPECT_TRUE(list.empty());
    EXPECT_TRUE(RandomRewards::RandomByArrays(list).empty());
}

// A container with its boxes nested one level down, as in the panel.
struct BoxArea {
    engine::GameObject* root = nullptr;
    RewardsContainer* container = nullptr;
};
// The boxes are created before the component is added, so they already exist when it arrives. The
// caller holds the root and may destroy it to remove the whole tree.
BoxArea MakeBoxArea(int boxes) {
    BoxArea area;
    area.root = engine::GameObject::Create("RewardsContainer");
    engine::GameObject* grid = engine::GameObject::Create("Grid", area.root->GetTransform());
    for (int i = 0; i < boxes; ++i) engine::GameObject::Create("RewardsBox_" + std::to_string(i), grid->GetTransform());
    area.container = area.root->AddComponent<RewardsContainer>();
    return area;
}

TEST_F(SignRewardsTest, InitRewardsLaysFourCoinsThreeFoodOneDress) {
    for (int round = 0; round < 20; ++round) {
        mRandom.Seed(static_cast<uint32_t>(round + 1));
        BoxArea area = MakeBoxArea(8);
        std::vector<NORVA::DragObject*> clicked;
        area.container->OnClick.Add([&](NORVA::DragObject* sender) {
            clicked.push_back(sender);
            return false;
        });
        area.container->InitRewards();
        const std::vector<int>& tags = area.container->mTagList;
        ASSERT_EQ(tags.size(), 8u);
        // A set of the same size as the list proves that no reward was dealt twice.
        EXPECT_EQ(std::set<int>(tags.begin(), tags.end()).size(), 8u);
        int coins = 0, food = 0, dress = 0;
        for (int i = 0; i < 8; ++i) {
            auto* drag = area.container->FindBox(i)->GetComponent<NORVA::DragObject>();
            ASSERT_NE(drag, nullptr);
            EXPECT_EQ(drag->Tag, tags[static_cast<size_t>(i)]);
            EXPECT_FALSE(drag->CanDragMove);
            EXPECT_TRUE(drag->NoTouchEffect);
            const int id = drag->Tag;
            // Each comparison adds 1 or 0, so the three sums sort the eight tags by ID range.
            coins += id >= 1 && id <= 16;
            food += id >= 17 && id <= 26;
            dress += id >= 27 && id <= 137;
        }
        EXPECT_EQ(coins, 4);
        EXPECT_EQ(food, 3);
        EXPECT_EQ(dress, 1);
        EXPECT_EQ(area.container->IdKeyDic.size(), 137u);
        EXPECT_EQ(area.container->IdKeyDic.at(1), "Coin_01");
        EXPECT_EQ(area.container->IdKeyDic.at(137), "Horseskin_11");

        // A box's click reaches the container's handler with the box as sender.
        auto* third = area.container->FindBox(3)->GetComponent<NORVA::DragObject>();
        third->OnClick.Invoke(third);
        ASSERT_EQ(clicked.size(), 1u);
        EXPECT_EQ(clicked[0], third);
        // Destroying the tree now keeps rounds apart, and does so while the vector captured by the
        // click handler still exists.
        engine::Object::DestroyImmediate(area.root);
    }
}

TEST_F(SignRewardsTest, MissingBoxIsLeftOutWithoutACrash) {
    // One box fewer than the eight rewards dealt: the tag list must match the boxes found.
    BoxArea area = MakeBoxArea(7);
    area.container->InitRewards();
    EXPECT_EQ(area.container->mTagList.size(), 7u);
}

}  // namespace
