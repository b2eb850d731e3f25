#include <gtest/gtest.h>

#include "bench/PipeBot.h"
#include "fixtures/EngineTest.h"

namespace {

class PipeBotTest : public EngineTest {};

// The bot's rule is enough to clear levels: it wins its games, cuts rings,
// and the field keeps three blocks and reuses its props meanwhile.
TEST_F(PipeBotTest, WinsLevelsByItsLookAheadAndRestartsAfterEachResult) {
    pipebench::PipeBot bot(20261227u);
    ASSERT_TRUE(bot.IsReady());
    for (int f = 0; f < 60 * 90; ++f) bot.Step();
    const auto r = bot.Result();
    EXPECT_GE(r.won, 2);
    EXPECT_EQ(r.lost, 0);
    EXPECT_GE(r.level, 3);
    EXPECT_GE(r.bestScore, 225);  // level 2 asked for 225 points
    EXPECT_GE(r.ringsCut, 225);
    EXPECT_EQ(r.blocksMade - r.blocksFreed, 3 * (r.won + r.lost + 1));  // three live blocks a scene
    // A scene lays at most three blocks of 13 props a ring, three rings a block,
    // before the first is freed and its props come back.
    EXPECT_LE(r.propsMade, (r.won + r.lost + 1) * 4 * 3 * 13);
    EXPECT_EQ(r.frames, 60 * 90);
}

}  // namespace
