/*
 * Hands colliders straight to the cutter's HandleContact and checks the effect on the cutter, the
 * score and the game state. The cutter's public fields are set beforehand to select the case, and
 * the outcome can be read right after the call without a physics step. Time is advanced where a
 * delay is part of the rule. The last test instead lets the cutter rise by itself and watches the
 * generator's list of blocks.
 */
#include "engine/audio/AudioMixer.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/runtime/Debug.h"
#include "pipe/CameraShake.h"
#include "pipe/Pipe.h"
#include "pipe/PropLine.h"
#include "pipe_test_support.h"

namespace pipetest {
namespace {

using PipeGame::PipeGenerator;
using PipeGame::PlayerControllerPipe;
using Cause = PlayerControllerPipe::DeathCause;
using State = PipeGame::GameManagerPipe::GameState;

// The scene's cutter held still in a game, met by colliders made here.
class CutterContactTest : public PipeSceneTest {
protected:
    // The scene has to be loaded before the cutter and manager can be fetched. Speed is zeroed so
    // that the cutter does not run into the scene's own blocks while a test lets time pass.
    void SetUp() override {
        PipeSceneTest::SetUp();
        Load();
        Cutter()->speed = 0.0f;
        Manager()->StartGame();
    }
    // Position and size are left at their defaults, because the collider is passed to the cutter
    // directly and never has to overlap it.
    static engine::BoxCollider* Thing(const std::string& tag) {
        engine::GameObject* go = engine::GameObject::Create(tag + " thing");
        go->SetTag(tag);
        auto* c = go->AddComponent<engine::BoxCollider>();
        c->SetTrigger(true);
        return c;
    }
    // A block needs both the "Pipe" tag and a Pipe component, whose type gives its width.
    static engine::BoxCollider* Block(PipeGenerator::PropType type) {
        engine::BoxCollider* c = Thing("Pipe");
        c->GetGameObject()->AddComponent<PipeGame::Pipe>()->type = type;
        return c;
    }
};

TEST_F(CutterContactTest, EnteringAWiderBlockWhileCuttingBreaksTheCutter) {
    PlayerControllerPipe* p = Cutter();
    // Size 2 corresponds to a Medium block and Big to size 3, so this block is one step wider than
    // the cutter.
    p->mySize = 2;
    p->isCutting = true;
    p->isInvulnerable = true;  // a wider block breaks it all the same
    engine::BoxCollider* big = Block(PipeGenerator::PropType::Big);
    p->HandleContact(big);
    EXPECT_TRUE(p->isBroken);
    EXPECT_EQ(p->deathCause, Cause::Pipe);
    EXPECT_EQ(Manager()->gameState, State::GameOver);
    EXPECT_TRUE(big->IsEnabled());  // what broke it stays
    EXPECT_FALSE(p->cutter->ActiveSelf());
}

TEST_F(CutterContactTest, BlocksSetTheSizeWhenNotCuttingAndCountOnce) {
    PlayerControllerPipe* p = Cutter();
    struct Case {
        PipeGenerator::PropType type;
        int sizeBefore;
        bool cutting;
        int sizeAfter;
    };
    // The cutting rows use blocks narrower than the cutter, 3 to 2 and 3 to 1, since a wider one
    // would break it. When not cutting it may also grow, as from 1 to 3.
    const Case cases[] = {
        {PipeGenerator::PropType::Big, 1, false, 3},   {PipeGenerator::PropType::Medium, 1, false, 2},
        {PipeGenerator::PropType::Medium, 3, true, 2}, {PipeGenerator::PropType::Small, 3, true, 1},
        {PipeGenerator::PropType::Small, 1, false, 1},
    };
    p->ignorePipes = 100;  // no block generation here
    for (const Case& c : cases) {
        p->mySize = c.sizeBefore;
        p->isCutting = c.cutting;
        engine::BoxCollider* block = Block(c.type);
        p->HandleContact(block);
        EXPECT_FALSE(p->isBroken);
        EXPECT_EQ(p->mySize, c.sizeAfter);
        EXPECT_EQ(p->cutterAnim->GetInteger("SizeID"), c.sizeAfter);
        // Switching off the block's collider is what keeps one block from being counted twice.
        EXPECT_FALSE(block->IsEnabled());
    }
}

TEST_F(CutterContactTest, ObstaclesBreakByCuttingAndNotWithinASecondOfARevive) {
    struct Case {
        const char* tag;
        bool cutting;
        bool breaks;
    };
    // The two tags mirror each other: "Obstacle" breaks a cutter that is cutting, "Inverse
    // Obstacle" one that is not.
    const Case cases[] = {
        {"Obstacle", true, true},
        {"Obstacle", false, false},
        {"Inverse Obstacle", false, true},
        {"Inverse Obstacle", true, false},
    };
    PlayerControllerPipe* p = Cutter();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.tag) + (c.cutting ? " cutting" : " not cutting"));
        p->isCutting = c.cutting;
        p->HandleContact(Thing(c.tag));
        EXPECT_EQ(p->isBroken, c.breaks);
        // Rows that leave the cutter whole have nothing to revive; the rest go on to test the
        // protection after a revive.
        if (!p->isBroken) continue;
        EXPECT_EQ(p->deathCause, Cause::Obstacle);
        Manager()->Revive();
        EXPECT_FALSE(p->isBroken);
        EXPECT_FALSE(p->isCutting);
        EXPECT_FALSE(p->cutterAnim->GetBool("Cut"));
        // The revive cleared isCutting, so it is set again. Without this the "Obstacle" row would
        // pass because the cutter is not cutting, and would prove nothing about the protection.
        p->isCutting = c.cutting;
        p->HandleContact(Thing(c.tag));
        EXPECT_FALSE(p->isBroken) << "within 1 s of the revive";
        // Waits a little over the one second, which also lets the next row start without
        // protection.
        Seconds(1.05f);
        EXPECT_FALSE(p->isInvulnerable);
    }
}

TEST_F(CutterContactTest, ReviveAfterABlockDeathSkipsTheNextGenerationOnly) {
    PlayerControllerPipe* p = Cutter();
    p->ignorePipes = 0;
    p->mySize = 1;
    p->isCutting = true;
    p->HandleContact(Block(PipeGenerator::PropType::Medium));
    ASSERT_TRUE(p->isBroken);
    Manager()->Revive();
    EXPECT_EQ(p->ignorePipes, 1);

    p->ignorePipes = 0;
    p->isCutting = true;
    // No time has passed since the revive, so its protection is still on and has to be cleared by
    // hand for the obstacle to break the cutter.
    p->isInvulnerable = false;
    p->HandleContact(Thing("Obstacle"));
    ASSERT_TRUE(p->isBroken);
    Manager()->Revive();
    // An obstacle death leaves the count at 0, whereas the block death above set it to 1.
    EXPECT_EQ(p->ignorePipes, 0);
}

TEST_F(CutterContactTest, RingsScoreOnlyWhileCuttingByTheBonusOrOne) {
    PlayerControllerPipe* p = Cutter();
    PipeGame::GameManagerPipe* gm = Manager();
    // A ring of the scene's first block, with its props.
    PipeGame::PropLine* ring = Generator()->listOfGeneratedPipes[0]->GetComponentInChildren<PipeGame::PropLine>();
    ASSERT_NE(ring, nullptr);
    ASSERT_FALSE(ring->propsList.empty());
    auto* ringCollider = ring->GetComponent<engine::BoxCollider>();
    const int score = gm->score, counter = gm->bonusCounter;
    // A ring met without cutting gives no points, and its props stay kinematic, that is, held in
    // place.
    p->isCutting = false;
    p->HandleContact(ringCollider);
    EXPECT_EQ(gm->score, score);
    EXPECT_TRUE(ring->propsList[0]->IsKinematic());

    p->isCutting = true;
    gm->bonus = 3;
    p->HandleContact(ringCollider);
    // The score rises by the bonus of 3 while the counter stands 2 above its start, so the two are
    // not tied to one amount. The cut also frees the props to physics and sets them moving.
    EXPECT_EQ(gm->score, score + 3);
    EXPECT_EQ(gm->bonusCounter, counter + 2);
    EXPECT_FALSE(ring->propsList[0]->IsKinematic());
    EXPECT_GT(ring->propsList[0]->GetVelocity().SqrMagnitude(), 0.0f);
    // With no bonus a cut is still worth 1, so the total is 3 + 1 = 4. The same ring scores again
    // when it is handed in again.
    gm->bonus = 0;
    p->HandleContact(ringCollider);
    EXPECT_EQ(gm->score, score + 4);
}

TEST_F(CutterContactTest, EnteringABlockClearsTheCounterAndTheBonusUnlessTheLastEndedWithAStep) {
    PlayerControllerPipe* p = Cutter();
    PipeGame::GameManagerPipe* gm = Manager();
    p->ignorePipes = 100;
    gm->SetBonus(2);
    gm->SetBonusCounter(21);
    // This flag saves the bonus for one entry. The first block takes the counter from 21 to 0,
    // keeps the bonus of 2 and lowers the flag; the second finds the flag down and clears the
    // bonus.
    p->lastPipeComplete = true;
    p->HandleContact(Block(PipeGenerator::PropType::Small));
    EXPECT_EQ(gm->bonusCounter, 0);
    EXPECT_EQ(gm->bonus, 2);
    EXPECT_FALSE(p->lastPipeComplete);
    p->HandleContact(Block(PipeGenerator::PropType::Small));
    EXPECT_EQ(gm->bonus, 0);
}

TEST_F(CutterContactTest, TheFinishWinsAndSpeedsTheCutterUp) {
    PlayerControllerPipe* p = Cutter();
    p->speed = 10.0f;
    p->HandleContact(Thing("Finish"));
    EXPECT_EQ(Manager()->gameState, State::GameOver);
    // Winning and dying both end in GameOver, so playerWon is what tells them apart.
    EXPECT_TRUE(Manager()->playerWon);
    EXPECT_FLOAT_EQ(p->speed, 50.0f);
    EXPECT_EQ(engine::AudioMixer::CountStarts("win"), 1);
}

TEST_F(CutterContactTest, CutsAndBreaksPlayTheirSoundsAndTheBurst) {
    PlayerControllerPipe* p = Cutter();
    p->isCutting = true;
    p->HandleContact(Generator()
                         ->listOfGeneratedPipes[1]
                         ->GetComponentInChildren<PipeGame::PropLine>()
                         ->GetComponent<engine::BoxCollider>());
    EXPECT_EQ(engine::AudioMixer::CountStarts("collect"), 1);
    EXPECT_TRUE(p->cutParticles->IsPlaying());
    // isCutting is still set from the ring above, which is why this obstacle breaks the cutter.
    p->HandleContact(Thing("Obstacle"));
    EXPECT_EQ(engine::AudioMixer::CountStarts("lost"), 1);
    engine::GameObject* burst = engine::GameObject::Find("BreakEffect(Clone)");
    ASSERT_NE(burst, nullptr);
    EXPECT_EQ(burst->GetTransform()->GetPosition(), p->GetTransform()->GetPosition());
    EXPECT_FLOAT_EQ(PipeGame::CameraShake::Instance()->shakeDuration, 2.0f);
    Seconds(5.1f);
    EXPECT_EQ(engine::GameObject::Find("BreakEffect(Clone)"), nullptr);
}

TEST_F(PipeSceneTest, TheFirstTwoEntriesMakeNoBlockAndTheThirdFreesTheFirst) {
    Load();
    // Reads the list afresh on each call, because the indices shift when the first block is freed:
    // y(0) is 0 before that and 10 after.
    auto y = [](size_t i) { return Generator()->listOfGeneratedPipes[i]->GetTransform()->GetPosition().y; };
    // The cutter starts at -2 and rises 10 a second; entries are at 0, 10 and 20.
    Seconds(1.8f);
    // After 1.8 s the cutter is at -2 + 18 = 16, past the entries at 0 and 10. Those two used up
    // the skips, so no block was added.
    ASSERT_EQ(Generator()->listOfGeneratedPipes.size(), 3u);
    EXPECT_FLOAT_EQ(y(0), 0.0f);
    EXPECT_EQ(Cutter()->ignorePipes, 0);
    // One more second brings it to 26, past the entry at 20. That entry lays a block at 30 and
    // drops the one at 0, so the count stays at three.
    Seconds(1.0f);
    Frames(1);  // the freed block goes at the end of its frame
    ASSERT_EQ(Generator()->listOfGeneratedPipes.size(), 3u);
    EXPECT_FLOAT_EQ(y(0), 10.0f);
    EXPECT_FLOAT_EQ(y(2), 30.0f);
}

}  // namespace
}  // namespace pipetest
