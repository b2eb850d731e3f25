/*
 * Loads the pipe scene and checks its field of blocks: the starting layout, laying and freeing
 * blocks, the return of props to the pool, and the choice of obstacles. Several tests call
 * GenerateBlock directly instead of waiting for the cutter to reach an entry. A freed block is put
 * away at the end of its frame, so those tests run a frame before looking at it. The generator's
 * list runs from oldest to newest: the front is the next to go, the back the last one laid.
 */
#include <algorithm>
#include <set>

#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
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

namespace pipetest {
namespace {

using PipeGame::PipeGenerator;

TEST_F(PipeSceneTest, NoBlockFollowsTheFinish) {
    Load();
    PipeGenerator* gen = Generator();
    gen->SpawnFinish();
    gen->GenerateBlock();
    EXPECT_TRUE(gen->finishSpawned);
    ASSERT_TRUE(gen->listOfGeneratedPipes.back().Get());
    EXPECT_TRUE(gen->listOfGeneratedPipes.back()->CompareTag("Finish"));
    // The finish takes the place after the blocks at 0, 10 and 20.
    EXPECT_FLOAT_EQ(gen->listOfGeneratedPipes.back()->GetTransform()->GetPosition().y, 30.0f);
    const auto made = gen->listOfGeneratedPipes.size();
    gen->GenerateBlock();
    EXPECT_EQ(gen->listOfGeneratedPipes.size(), made);
    // The spawn point stays one block length above the finish at 30, so the refused call moved
    // nothing.
    EXPECT_FLOAT_EQ(gen->lastSpawnPoint.y, 40.0f);
}

TEST_F(PipeSceneTest, AMenuRunNeverBreaksAndThePoolStopsGrowing) {
    Load();
    // Before Start every obstacle is its list's first: an "Obstacle", which a
    // cutter that is not cutting passes.
    EXPECT_EQ(Generator()->GetObstacle(PipeGenerator::PropType::Big, 5.0f), Generator()->bigObstacles.front());
    Seconds(10.0f);
    // By now the pool should have made as many props as the field needs. The same count has to
    // hold twenty seconds later, which works because freed blocks hand their props back for reuse.
    const int made = Pool()->propAmount;
    EXPECT_GT(made, 0);
    EXPECT_FALSE(Pool()->listOfProps.empty());  // freed blocks gave theirs back
    Seconds(20.0f);
    EXPECT_FALSE(Cutter()->isBroken);
    // Thirty seconds at 10 a second from -2 gives about 298, so passing 250 shows that the cutter
    // kept rising.
    EXPECT_GT(Cutter()->GetTransform()->GetPosition().y, 250.0f);
    EXPECT_EQ(Pool()->propAmount, made);
    for (const auto& prop : Pool()->listOfProps) {
        ASSERT_TRUE(prop.Get());
        EXPECT_FALSE(prop->ActiveSelf());
    }
}

// A freed block is kept, not destroyed, and comes back for a later block of
// its template as a new copy would be laid: entry on, rings full of props at
// their markers, one obstacle at its spawn point. The field then stops making blocks.
TEST_F(PipeSceneTest, FreedBlocksComeBackAsNewOnesWouldBeLaid) {
    Load();
    PipeGame::PipeGenerator* gen = Generator();
    // Collects the block's direct children carrying either obstacle tag; a freed block should have
    // none and a laid one exactly one.
    auto obstacles = [](engine::GameObject* block) {
        std::vector<engine::Transform*> found;
        for (engine::Transform* c : block->GetTransform()->Children())
            if (c->GetGameObject()->CompareTag("Obstacle") || c->GetGameObject()->CompareTag("Inverse Obstacle"))
                found.push_back(c);
        return found;
    };
    // Raw pointers can identify blocks here because freed blocks are kept alive, so an address is
    // not handed to a different block.
    std::set<engine::GameObject*> seen;
    engine::Ref<engine::GameObject> reused;
    for (int i = 0; i < 60; ++i) {
        // The cutter switches off the entries it passes; the oldest block goes.
        for (const auto& b : gen->listOfGeneratedPipes) b->GetComponent<engine::BoxCollider>()->SetEnabled(false);
        // The reference is taken before GenerateBlock, which drops this block from the list.
        engine::Ref<engine::GameObject> freed = gen->listOfGeneratedPipes.front();
        gen->GenerateBlock();
        EXPECT_TRUE(freed->ActiveSelf());  // until the frame is over
        Frames(1);
        ASSERT_TRUE(freed.Get());
        EXPECT_FALSE(freed->ActiveSelf());
        EXPECT_TRUE(obstacles(freed.Get()).empty());
        // The block is inactive by now, so the search has to be told to include inactive objects;
        // otherwise it could find no rings to check.
        for (auto* ring : freed->GetComponentsInChildren<PipeGame::PropLine>(true))
            EXPECT_TRUE(ring->propsList.empty());

        engine::GameObject* laid = gen->listOfGeneratedPipes.back().Get();
        ASSERT_NE(laid, nullptr);
        // insert reports false when this block was laid before. With at most 12 different blocks
        // in 60 rounds, at least 48 rounds reuse one, and the latest of them is examined below.
        if (!seen.insert(laid).second) reused = engine::Ref<engine::GameObject>(laid);
        // lastSpawnPoint is already where the next block will go, one length of 10 above the
        // newest.
        EXPECT_FLOAT_EQ(laid->GetTransform()->GetPosition().y, gen->lastSpawnPoint.y - 10.0f);
    }
    ASSERT_TRUE(reused.Get());
    EXPECT_LE(seen.size(), 12u);  // at most four of each of the three widths
    engine::GameObject* block = reused.Get();
    EXPECT_TRUE(block->ActiveInHierarchy());
    // The entry was switched off during the block's earlier use, so finding it on shows that
    // laying the block again restored it.
    EXPECT_TRUE(block->GetComponent<engine::BoxCollider>()->IsEnabled());
    const auto placed = obstacles(block);
    ASSERT_EQ(placed.size(), 1u);
    auto* pipe = block->GetComponent<PipeGame::Pipe>();
    EXPECT_NEAR(placed[0]->GetPosition().y, pipe->spawnPoint->GetPosition().y, 1e-4f);
    EXPECT_TRUE(placed[0]->GetGameObject()->ActiveInHierarchy());
    for (auto* ring : block->GetComponentsInChildren<PipeGame::PropLine>()) {
        // The ring's children are its markers, so equal sizes mean one prop for each marker, with
        // none missing and none left over from the earlier use.
        ASSERT_EQ(ring->propsList.size(), ring->GetTransform()->Children().size());
        for (const auto& prop : ring->propsList) {
            EXPECT_TRUE(prop->GetGameObject()->ActiveInHierarchy());
            EXPECT_TRUE(prop->IsKinematic());
            EXPECT_NEAR(prop->GetTransform()->GetPosition().y, ring->GetTransform()->GetPosition().y, 1e-4f);
        }
    }
}

TEST_F(PipeSceneTest, ObstacleHeightsBelowZeroRightAfterOnesAboveGiveNone) {
    Load();
    PipeGenerator* gen = Generator();
    Manager()->StartGame();
    // The result depends on the height asked for before, so the order of these calls matters: 2
    // then -1 gives none, and a second -1 right after gives an obstacle again.
    EXPECT_FALSE(gen->GetObstacle(PipeGenerator::PropType::Small, 2.0f).empty());
    EXPECT_TRUE(gen->GetObstacle(PipeGenerator::PropType::Small, -1.0f).empty());
    EXPECT_FALSE(gen->GetObstacle(PipeGenerator::PropType::Small, -1.0f).empty());
    // With no obstacles to choose from the result is empty, even for a height above zero.
    gen->smallObstacles.clear();
    EXPECT_TRUE(gen->GetObstacle(PipeGenerator::PropType::Small, 3.0f).empty());
}

TEST_F(PipeSceneTest, RingsGoneAfterTheirPoolAndABlockListWithoutTemplatesAreHarmless) {
    Load();
    // Drops earlier messages so that the check at the end sees what is logged from here on.
    engine::Debug::ClearCapture();
    // The pool goes first, and a frame completes its removal, so the block destroyed next has
    // rings with no pool left to return their props to.
    engine::Object::Destroy(Pool()->GetGameObject());
    Frames(1);
    engine::Object::Destroy(Generator()->listOfGeneratedPipes[0].Get());
    Frames(1);
    // With no templates left, GenerateBlock is expected to log a message and return without laying
    // a block.
    Generator()->pipePrefabs.clear();
    Generator()->GenerateBlock();
    EXPECT_TRUE(Logged("[PipeGenerator] no block templates to place"));
}

}  // namespace
}  // namespace pipetest
