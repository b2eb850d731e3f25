#include <gtest/gtest.h>

#include "bench/PipeBot.h"
#include "fixtures/EngineTest.h"

namespace {

class PipeBotTest : public EngineTest {};

TEST_F(PipeBotTest, PlaysGamesThroughToResultsAndRestarts) {
    pipebench::PipeBot bot(20261227u);
    ASSERT_TRUE(bot.IsReady());
    for (int f = 0; f < 60 * 90; ++f) bot.Step();
    const auto r = bot.Result();
    printf("won %d lost %d best %d level %d rings %d blocks %d/%d props %d\n", r.won, r.lost, r.bestScore, r.level,
           r.ringsCut, r.blocksMade, r.blocksFreed, r.propsMade);
    EXPECT_GT(r.won + r.lost, 0);
}

}  // namespace
