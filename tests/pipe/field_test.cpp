#include <algorithm>

#include "engine/core/Transform.h"
#include "pipe/Pipe.h"
#include "pipe/PropLine.h"
#include "pipe_test_support.h"

namespace pipetest {
namespace {

using PipeGame::GameManagerPipe;

TEST_F(PipeSceneTest, StartsWithThreeBlocksAtZeroTenAndTwentyFilledWithProps) {
    Load();
    const auto& blocks = Generator()->listOfGeneratedPipes;
    ASSERT_EQ(blocks.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        ASSERT_TRUE(blocks[i].Get());
        EXPECT_FLOAT_EQ(blocks[i]->GetTransform()->GetPosition().y, 10.0f * static_cast<float>(i));
        for (auto* ring : blocks[i]->GetComponentsInChildren<PipeGame::PropLine>()) {
            EXPECT_FALSE(ring->propsList.empty());
            for (const auto& prop : ring->propsList) {
                ASSERT_TRUE(prop.Get());
                EXPECT_TRUE(prop->GetGameObject()->ActiveInHierarchy());
                EXPECT_NEAR(prop->GetTransform()->GetPosition().y, ring->GetTransform()->GetPosition().y, 1e-4f);
            }
        }
    }
}

}  // namespace
}  // namespace pipetest
