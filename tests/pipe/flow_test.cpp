/*
 * Drives the pipe game's manager through its rounds and checks its state, score, coins and bonus
 * together with what it saves in the preferences. Each test loads the scene and then calls the
 * manager directly instead of touching the screen. Saved values have to be set before Load when
 * they should shape the opening state. A Restart puts a new manager in place within two frames, so
 * a pointer taken earlier must not be followed after that.
 */
#include "engine/prefs/PlayerPrefs.h"
#include "engine/scene/SceneManager.h"
#include "pipe_test_support.h"

namespace pipetest {
namespace {

using engine::PlayerPrefs;
using State = PipeGame::GameManagerPipe::GameState;

TEST_F(PipeSceneTest, FirstGameEverWantsHundredAndTenAndStartsTheFillAtFourPercent) {
    Load();
    auto* gm = Manager();
    EXPECT_EQ(gm->gameState, State::Menu);
    EXPECT_EQ(gm->score, 0);
    EXPECT_EQ(gm->level, 1);
    EXPECT_EQ(gm->coins, 0);
    // The goal is the saved score plus ten per level plus 100, here 0 + 10 + 100.
    EXPECT_EQ(gm->wantedScore, 110);
    EXPECT_EQ(gm->bonusCounter, 1);  // the score setter counts too
    EXPECT_EQ(gm->bonus, 1);
    EXPECT_FLOAT_EQ(gm->progressFill, 0.001f / 110.0f + 0.04f);
}

TEST_F(PipeSceneTest, WinningCreditsTheRewardAtOnceAndTheNextLevelWantsMore) {
    Load();
    auto* gm = Manager();
    gm->StartGame();
    gm->SetScore(105);
    gm->GameOver(true);
    EXPECT_EQ(gm->reward, 10);
    EXPECT_EQ(gm->level, 2);
    EXPECT_EQ(PlayerPrefs::GetInt("level"), 2);
    EXPECT_EQ(PlayerPrefs::GetInt("score"), 105);
    // Credited and saved at the win: leaving by any way keeps it.
    EXPECT_EQ(gm->coins, 10);
    EXPECT_EQ(PlayerPrefs::GetInt("coins"), 10);
    gm->Restart();
    Frames(2);
    // The old pointer is only compared here, since its manager went with the old scene; later
    // checks ask Manager() again.
    ASSERT_NE(Manager(), gm);
    EXPECT_EQ(Manager()->coins, 10);  // Restart adds nothing more
    EXPECT_EQ(Manager()->wantedScore, 105 + 20 + 100);
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name, "PipeGame");
}

TEST_F(PipeSceneTest, LosingSavesTheScoreAndRestartStartsAgainFromNothing) {
    // Set before Load because the manager works out its goal from the saved score and level while
    // starting.
    PlayerPrefs::SetInt("score", 40);
    PlayerPrefs::SetInt("level", 3);
    Load();
    auto* gm = Manager();
    EXPECT_EQ(gm->wantedScore, 40 + 30 + 100);
    gm->StartGame();
    gm->SetScore(57);
    gm->GameOver(false);
    EXPECT_EQ(gm->reward, 0);
    EXPECT_EQ(PlayerPrefs::GetInt("score"), 57);
    EXPECT_EQ(PlayerPrefs::GetInt("level"), 3);
    EXPECT_EQ(PlayerPrefs::GetInt("bestScore"), 57);
    gm->GameOver(true);  // already over: nothing
    EXPECT_EQ(gm->level, 3);
    gm->Restart();
    EXPECT_EQ(PlayerPrefs::GetInt("score"), 0);
}

TEST_F(PipeSceneTest, BonusStopsAtFiveAndAStepStillClearsTheCounter) {
    Load();
    auto* gm = Manager();
    gm->SetBonus(7);
    EXPECT_EQ(gm->bonus, 5);
    gm->SetBonusCounter(21);
    EXPECT_EQ(gm->bonusCounter, 21);
    EXPECT_FALSE(Cutter()->lastPipeComplete);
    // With the bonus at its cap of five, 21 is merely stored, while 22 completes a step: the
    // counter returns to 0 and the bonus stays at 5.
    gm->SetBonusCounter(22);
    EXPECT_EQ(gm->bonus, 5);
    EXPECT_EQ(gm->bonusCounter, 0);
    EXPECT_TRUE(Cutter()->lastPipeComplete);
}

TEST_F(PipeSceneTest, BestScoreIsWrittenOnlyWhenStrictlyGreater) {
    Load();
    auto* gm = Manager();
    gm->StartGame();
    gm->GameOver(false);  // 0 is not above the default best of 0
    EXPECT_FALSE(PlayerPrefs::HasKey("bestScore"));
    PlayerPrefs::SetInt("bestScore", 30);
    // Back to the running state, because a second GameOver in a row would be ignored and the best
    // score left alone.
    gm->Revive();
    gm->SetScore(31);
    gm->GameOver(false);
    EXPECT_EQ(PlayerPrefs::GetInt("bestScore"), 31);
}

TEST_F(PipeSceneTest, StartGameActsOnlyInTheMenuAndReviveOnlyAfterALoss) {
    Load();
    auto* gm = Manager();
    gm->Revive();
    EXPECT_EQ(gm->gameState, State::Menu);
    gm->StartGame();
    EXPECT_EQ(gm->gameState, State::Game);
    gm->StartGame();
    EXPECT_EQ(gm->gameState, State::Game);
    gm->GameOver(true);
    gm->StartGame();
    EXPECT_EQ(gm->gameState, State::GameOver);
    // After a win the cutter is past the finish: there is nothing to resume.
    gm->Revive();
    EXPECT_EQ(gm->gameState, State::GameOver);
}

TEST_F(PipeSceneTest, FinishIsOrderedOnceTheLevelReachesNinetyTwoPercent) {
    Load();
    auto* gm = Manager();
    // 101 of 110 is 0.918 and 102 of 110 is 0.927, so the limit falls between them. The 0.04 head
    // start of the fill is not part of this ratio, or 101 would already pass with 0.958.
    gm->SetScore(101);
    Frames(2);
    EXPECT_TRUE(gm->trackFill);
    EXPECT_FALSE(Generator()->spawnFinish);
    gm->SetScore(102);
    Frames(2);
    EXPECT_FALSE(gm->trackFill);
    EXPECT_TRUE(Generator()->spawnFinish);
}

}  // namespace
}  // namespace pipetest
