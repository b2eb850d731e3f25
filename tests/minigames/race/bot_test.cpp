// The headless race on the bundled data gives the same figures for a seed:
// coins, obstacles and power-ups met, distance run and track pieces made.
// They were taken before the race's frame cost was worked on; any change to
// contacts, look-ahead or track shows here.
#include <gtest/gtest.h>

#include "bench/RaceBot.h"

namespace {

using racebench::RaceBot;

struct Case {
    int runners;
    float seconds;
    uint32_t seed;
    RaceBot::Figures expected;  // coins, obstacles, power-ups, most live roads, frames (unused), distance, made, freed
};

class RaceBotFigures : public ::testing::TestWithParam<Case> {};

TEST_P(RaceBotFigures, AreTheRecordedOnes) {
    const Case c = GetParam();
    RaceBot bot(c.runners, c.seed);
    ASSERT_TRUE(bot.IsReady());
    bot.Run(c.seconds);
    const RaceBot::Figures f = bot.Result();
    const RaceBot::Figures& e = c.expected;
    EXPECT_EQ(f.coins, e.coins);
    EXPECT_EQ(f.obstacles, e.obstacles);
    EXPECT_EQ(f.powerUps, e.powerUps);
    EXPECT_EQ(f.mostRoads, e.mostRoads);
    EXPECT_NEAR(f.distance, e.distance, 0.01);
    EXPECT_EQ(f.piecesMade, e.piecesMade);
    EXPECT_EQ(f.piecesFreed, e.piecesFreed);
}

// 64 runners share three lanes: they overlap one another all race long.
INSTANTIATE_TEST_SUITE_P(Seeds, RaceBotFigures,
                         ::testing::Values(Case{1, 60, 20261226u, {980, 13, 5, 3, 0, 1272.917603, 11, 8}},
                                           Case{3, 60, 20261226u, {1820, 15, 6, 3, 0, 4207.930542, 12, 9}},
                                           Case{3, 60, 7u, {1600, 13, 3, 3, 0, 4237.082642, 12, 9}},
                                           Case{8, 30, 20261226u, {1220, 6, 4, 3, 0, 5792.688904, 7, 4}},
                                           Case{64, 3, 20261226u, {130, 0, 0, 2, 0, 3986.622559, 2, 0}}));

}  // namespace
