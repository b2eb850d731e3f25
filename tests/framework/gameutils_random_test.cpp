/*
 * Tests the random, comparison and digit-list helpers of GameUtils, along with its lookup of a
 * placed component. The fixture installs a ScriptedRandom as the global generator, so tests queue
 * raw 32-bit draws with Push and know the exact results, while PendingInts tells how many draws
 * were left unused. The not-repeat helpers keep their state in an OrderedIntSet owned by the
 * caller, which remembers what was drawn, in order, until a cycle is complete.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/math/Random.h"
#include "engine/runtime/Debug.h"
#include "engine/runtime/Player.h"
#include "engine/runtime/Time.h"
#include "framework/GameUtils.h"
#include "fixtures/EngineTest.h"

using NORVA::GameUtils;
using NORVA::OrderedIntSet;

namespace {

class GameUtilsRandomTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::Random::SetGlobal(&mRandom);
    }
    // The global generator points at a member of this fixture, so it must be reset before the
    // fixture is destroyed.
    void TearDown() override {
        engine::Random::SetGlobal(nullptr);
        EngineTest::TearDown();
    }
    void Push(std::initializer_list<uint32_t> raws) {
        for (uint32_t r : raws) mRandom.PushInt(r);
    }
    static int Errors(const char* needle) { return engine::Debug::CountContaining(engine::LogLevel::Error, needle); }

    engine::ScriptedRandom mRandom;
};

TEST_F(GameUtilsRandomTest, RandomIntIncludesBothBoundsAndDrawsOnce) {
    struct Case {
        int min, max;
        uint32_t raw;
        int expected;
    };
    // The result is min + raw % (max - min + 1): for 1..6 with raw 5 that is 1 + 5 % 6 = 6. The
    // full int range has 2^32 numbers, a count that does not fit in 32 bits, so there the raw draw
    // is added to INT_MIN directly.
    const Case cases[] = {
        {3, 3, 12345, 3},  // a one-number range is always that number
        {0, 1, 0, 0},
        {0, 1, 1, 1},
        {0, 1, 2, 0},
        {1, 6, 5, 6},  // max is reachable
        {-5, 5, 0, -5},
        {-5, 5, 10, 5},
        {INT_MAX - 1, INT_MAX, 1, INT_MAX},  // no overflow at the top
        {INT_MIN, INT_MAX, 0, INT_MIN},      // the whole range takes the raw draw
        {INT_MIN, INT_MAX, 0xFFFFFFFFu, INT_MAX},
    };
    for (const Case& c : cases) {
        mRandom.Clear();
        Push({c.raw});
        EXPECT_EQ(GameUtils::RandomInt(c.min, c.max), c.expected) << c.min << ".." << c.max << " raw " << c.raw;
        // One draw is used even for the one-number range; longer scripts depend on this count.
        EXPECT_EQ(mRandom.PendingInts(), 0u);
    }
}

TEST_F(GameUtilsRandomTest, RandomIntWithReversedBoundsReportsAndReturnsMin) {
    Push({7});
    EXPECT_EQ(GameUtils::RandomInt(5, 1), 5);
    EXPECT_EQ(mRandom.PendingInts(), 1u);  // nothing drawn
    EXPECT_EQ(Errors("RandomInt"), 1);
}

// Nothing is queued here, so the values are those ScriptedRandom supplies once its script is
// empty.
TEST_F(GameUtilsRandomTest, UnscriptedDrawsStayInRangeAndReachBothEnds) {
    bool seen[2] = {false, false};
    for (int i = 0; i < 200; ++i) {
        int v = GameUtils::RandomInt(0, 1);
        ASSERT_TRUE(v == 0 || v == 1);
        seen[v] = true;
    }
    EXPECT_TRUE(seen[0] && seen[1]);
}

TEST_F(GameUtilsRandomTest, SignedDrawAndEvenChance) {
    Push({0, 3});  // sign draw 0 negates; then 2 + 3 % 4 = 5
    EXPECT_EQ(GameUtils::RandomIntOPP(2, 5), -5);
    // Sign draw 1 keeps the value positive: 2 + 0 % 4 = 2.
    Push({1, 0});
    EXPECT_EQ(GameUtils::RandomIntOPP(2, 5), 2);
    // The only number in the range is INT_MIN, whose negation does not fit in an int, so the
    // result is held at INT_MAX.
    Push({0, 0});
    EXPECT_EQ(GameUtils::RandomIntOPP(INT_MIN, INT_MIN), INT_MAX);  // no overflow on negation

    // Hit takes one draw; 1 gives true and 0 gives false.
    Push({1, 0});
    EXPECT_TRUE(GameUtils::Hit());
    EXPECT_FALSE(GameUtils::Hit());
}

TEST_F(GameUtilsRandomTest, IsExitAddsUnseenValues) {
    OrderedIntSet set;
    // The call answers whether the value was already in the set and adds it if not, so asking
    // twice gives two different answers.
    EXPECT_FALSE(GameUtils::IsExit(set, 4));
    EXPECT_TRUE(GameUtils::IsExit(set, 4));
    EXPECT_EQ(set.Count(), 1u);
}

TEST_F(GameUtilsRandomTest, NotRepeatGivesEachNumberOncePerCycle) {
    // Raw draws map to 1 + raw % 3; repeats are drawn again.
    Push({1, 1, 0, 1, 2,  // cycle 1: 2, (2 again), 1, (2 again), 3
          2, 2, 0, 1});   // cycle 2 after the set emptied: 3, (3 again), 1, 2
    OrderedIntSet set;
    std::vector<int> got;
    for (int i = 0; i < 6; ++i) got.push_back(GameUtils::RandomIntNotRepeat(1, 3, set));
    EXPECT_EQ(got, (std::vector<int>{2, 1, 3, 3, 1, 2}));
    // The full set is emptied by the next call, not by the one that fills it, so after six calls
    // it still holds the whole second cycle.
    EXPECT_EQ(set.Values(), (std::vector<int>{3, 1, 2}));
}

TEST_F(GameUtilsRandomTest, NotRepeatEndsWithForeignMembersAndReversedBounds) {
    // The set holds the whole range and a number from elsewhere: it is a
    // finished cycle, not an endless search.
    OrderedIntSet set;
    for (int v : {1, 2, 3, 9}) set.Add(v);
    // Raw 1 gives 1 + 1 % 3 = 2. The foreign 9 goes too, because the whole set is emptied once it
    // holds all of 1..3.
    Push({1});
    EXPECT_EQ(GameUtils::RandomIntNotRepeat(1, 3, set), 2);
    EXPECT_EQ(set.Values(), (std::vector<int>{2}));

    // Reversed bounds mean the same range and still fill it.
    OrderedIntSet reversed;
    std::vector<int> got;
    for (int i = 0; i < 3; ++i) got.push_back(GameUtils::RandomIntNotRepeat(3, 1, reversed));
    // No draws were queued, so the order is not known and only the content is compared.
    std::sort(got.begin(), got.end());
    EXPECT_EQ(got, (std::vector<int>{1, 2, 3}));
}

TEST_F(GameUtilsRandomTest, FillingASetKeepsTheDrawOrder) {
    Push({3, 0, 3, 1, 4, 2});  // 4, 1, (4), 2, 5, 3
    // This overload fills a whole set in one call. Draws map to 1 + raw % 5, so the third one
    // repeats 4 and costs one draw more.
    OrderedIntSet set = GameUtils::RandomIntNotRepeat(1, 5);
    EXPECT_EQ(set.Values(), (std::vector<int>{4, 1, 2, 5, 3}));

    // 0..INT_MAX holds 2^31 numbers, one more than an int can count, so the call gives up with an
    // error and an empty set.
    EXPECT_TRUE(GameUtils::RandomIntNotRepeat(0, INT_MAX).Empty());
    EXPECT_EQ(Errors("RandomIntNotRepeat"), 1);
}

TEST_F(GameUtilsRandomTest, ListPicks) {
    const std::vector<std::string> empty;
    Push({1});
    EXPECT_EQ(GameUtils::RandomList(empty), "");
    OrderedIntSet unused;
    EXPECT_EQ(GameUtils::RandomListNotRepeat(empty, unused), "");
    EXPECT_EQ(mRandom.PendingInts(), 1u);  // no draw for an empty list

    const std::vector<std::string> names{"a", "b", "c"};
    // The draw left over from the empty list picks index 1 % 3 = 1.
    EXPECT_EQ(GameUtils::RandomList(names), "b");
    OrderedIntSet set;
    // The set holds list indices. The second call draws 2 again, finds it there and goes on to 0.
    Push({2, 2, 0});
    EXPECT_EQ(GameUtils::RandomListNotRepeat(names, set), "c");
    EXPECT_EQ(GameUtils::RandomListNotRepeat(names, set), "a");
}

TEST_F(GameUtilsRandomTest, FloatComparisons) {
    engine::Time::SetFixedDeltaTime(0.02f);  // tolerance 0.01
    struct Case {
        float num, reference;
        bool expected;
    };
    // The check is whether num lies beyond reference on the side away from zero: -2 is beyond -1,
    // -0.5 is not, and equal values fail.
    const Case compare[] = {
        {0.5f, 0.0f, true},    {-2.0f, -1.0f, true}, {0.5f, 1.0f, false},   {2.0f, 1.0f, true},
        {-0.5f, -1.0f, false}, {1.0f, 1.0f, false},  {-9.0f, 0.009f, true},  // near-zero reference always passes
    };
    for (const Case& c : compare)
        EXPECT_EQ(GameUtils::CompareAbs(c.num, c.reference), c.expected) << c.num << " vs " << c.reference;
    EXPECT_TRUE(GameUtils::floatEquals(1.0f, 1.009f));
    EXPECT_FALSE(GameUtils::floatEquals(1.0f, 1.02f));
}

TEST_F(GameUtilsRandomTest, DigitLists) {
    EXPECT_EQ(GameUtils::getIntList("305"), (std::vector<int>{3, 0, 5}));
    EXPECT_TRUE(GameUtils::getIntList("").empty());
    // A single character that is not a digit, even a sign or a blank, empties the whole result and
    // logs one error, hence 4 for these four texts.
    for (const char* bad : {"3a5", "-1", " 1", "1.5"}) {
        EXPECT_TRUE(GameUtils::getIntList(bad).empty()) << bad;
    }
    EXPECT_EQ(Errors("getIntList"), 4);
}

// Instance does not create the component: it logs and returns null until one is placed, and the
// later lookup adds no further error.
TEST_F(GameUtilsRandomTest, PrefabSingletonFindsThePlacedComponent) {
    EXPECT_EQ(GameUtils::Instance(), nullptr);
    EXPECT_EQ(Errors("No Instance"), 1);
    auto* placed = engine::GameObject::Create("GameUtils")->AddComponent<GameUtils>();
    EXPECT_EQ(GameUtils::Instance(), placed);
    EXPECT_EQ(Errors("No Instance"), 1);
    EXPECT_NE(engine::TypeRegistry::Find("GameUtils"), nullptr);
}

}  // namespace
