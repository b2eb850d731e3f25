/*
 * Checks what the player sees and hears around the pipe game: panels, labels, the music object, a
 * settings button and the two camera components. Most tests load the real scene, change the game
 * through its manager and read the widgets straight afterwards, stepping frames only where an
 * animation, a movement or a scene load needs time. References to widgets belong to one loaded
 * scene and are fetched again after a Restart. The last test works without a scene, to see how the
 * camera components cope with missing transforms.
 */
#include "engine/anim/Animator.h"
#include "engine/core/Transform.h"
#include "engine/prefs/PlayerPrefs.h"
#include "pipe/CameraFollow.h"
#include "pipe/CameraShake.h"
#include "pipe/Music.h"
#include "pipe/UIGame.h"
#include "pipe/UIGameOver.h"
#include "pipe/UISettings.h"
#include "pipe_test_support.h"

namespace pipetest {
namespace {

using engine::PlayerPrefs;
using State = PipeGame::GameManagerPipe::GameState;

// Goes through the canvas's transform, which also reaches panels that are switched off. The path
// has to exist, as the result is used unchecked.
engine::GameObject* Panel(const char* path) {
    return engine::GameObject::Find("Canvas")->GetTransform()->Find(path)->GetGameObject();
}

TEST_F(PipeSceneTest, PanelsFollowTheGameState) {
    Load();
    EXPECT_TRUE(Panel("MenuPanel")->ActiveSelf());
    EXPECT_FALSE(Panel("GamePanel")->ActiveSelf());
    Manager()->StartGame();
    EXPECT_FALSE(Panel("MenuPanel")->ActiveSelf());
    EXPECT_TRUE(Panel("GamePanel")->ActiveSelf());
    Manager()->GameOver(false);
    EXPECT_FALSE(Panel("GamePanel")->ActiveSelf());
    EXPECT_TRUE(Panel("GameOverPanel")->ActiveSelf());
    Manager()->Revive();
    EXPECT_TRUE(Panel("GamePanel")->ActiveSelf());
    EXPECT_FALSE(Panel("GameOverPanel")->ActiveSelf());
}

TEST_F(PipeSceneTest, BonusShowsFromTwoAndTheFillStaysWithinItsBar) {
    Load();
    Manager()->StartGame();
    PipeGame::UIGame* ui = Manager()->gameUI.Get();
    ui->SetBonus(1);
    EXPECT_FALSE(ui->bonusText->IsEnabled());
    ui->SetBonus(2);
    EXPECT_TRUE(ui->bonusText->IsEnabled());
    EXPECT_EQ(ui->bonusText->GetText(), "x2");
    // The animator enters its new state during a frame, not inside SetBonus.
    Frames(1);
    EXPECT_TRUE(ui->bonusAnim->GetCurrentAnimatorStateInfo(0).IsName("Pulse"));
    ui->SetFill(1.2f);
    EXPECT_FLOAT_EQ(ui->fillImage->GetFillAmount(), 1.0f);
    ui->SetFill(-0.1f);
    EXPECT_FLOAT_EQ(ui->fillImage->GetFillAmount(), 0.0f);
    ui->SetLevel(4);
    EXPECT_EQ(ui->levelText->GetText(), "LEVEL 4");
}

TEST_F(PipeSceneTest, TheResultPanelShowsTheLevelPlayedAndTheNewBestScore) {
    Load();
    PipeGame::GameManagerPipe* gm = Manager();
    PipeGame::UIGameOver* over = gm->gameOverUI.Get();
    gm->StartGame();
    gm->SetScore(105);
    gm->GameOver(true);
    // The win has already raised the manager's level to 2, yet the panel must name the level that
    // was played.
    EXPECT_EQ(over->levelText->GetText(), "LEVEL 1");
    EXPECT_EQ(over->scoreText->GetText(), "105");
    EXPECT_EQ(over->bestScoreText->GetText(), "BEST 105");
    EXPECT_EQ(over->rewardText->GetText(), "10");
    EXPECT_TRUE(over->won->ActiveSelf());
    EXPECT_FALSE(over->lost->ActiveSelf());

    gm->Restart();
    Frames(2);
    // Both pointers are renewed, as the manager and its result panel were replaced by the restart.
    gm = Manager();
    over = gm->gameOverUI.Get();
    gm->StartGame();
    gm->GameOver(false);  // at the very start of level 2
    EXPECT_EQ(over->levelText->GetText(), "LEVEL 2");
    // Progress counts from the score at which the level began. The goal is now 225, so taking the
    // carried 105 as progress would show about 47% instead of the 4% head start.
    EXPECT_EQ(over->percentsCompleteText->GetText(), "4% CLEARED");
    EXPECT_FALSE(over->won->ActiveSelf());
    EXPECT_TRUE(over->lost->ActiveSelf());
}

TEST_F(PipeSceneTest, ThreeRestartsLeaveOneMusicObject) {
    Load();
    PipeGame::Music* first = PipeGame::Music::instance.Get();
    ASSERT_NE(first, nullptr);
    for (int i = 0; i < 3; ++i) {
        Manager()->Restart();
        Frames(2);
    }
    EXPECT_EQ(engine::GameObject::FindObjectsOfType<PipeGame::Music>().size(), 1u);
    // Counting alone is not enough: a newer object could have replaced the old one, and the music
    // would have begun again.
    EXPECT_EQ(PipeGame::Music::instance.Get(), first);
}

TEST_F(PipeSceneTest, ASettingNeverSavedShowsOnAndFlipsWhenPressed) {
    Load();
    auto* sound = engine::GameObject::Find("SoundBtn")->GetComponent<PipeGame::UISettings>();
    EXPECT_TRUE(sound->isActive);
    EXPECT_EQ(sound->targetImage->GetSprite(), sound->activaSprite);
    sound->SetSettings();
    // The default of -1 tells a stored 0 from a key that was never written.
    EXPECT_EQ(PlayerPrefs::GetInt("sound", -1), 0);
    EXPECT_EQ(sound->targetImage->GetSprite(), sound->inactiveSprite);
}

TEST_F(PipeSceneTest, TheCameraFollowsTheCutterAndStopsWhenTheGameIsOver) {
    Load();
    engine::Transform* rig = engine::GameObject::Find("CameraRig")->GetTransform();
    engine::Transform* cutter = Cutter()->GetTransform();
    // Gives the camera time to settle at its distance before it is measured.
    Seconds(0.5f);
    const float offset = rig->GetPosition().y - cutter->GetPosition().y;
    EXPECT_NEAR(offset, 6.0f, 1e-3f);
    Manager()->StartGame();
    Manager()->GameOver(true);
    // Both heights are taken after the win, so the next half second shows the camera standing
    // still while the cutter climbs about 5 units.
    const float stopped = rig->GetPosition().y, from = cutter->GetPosition().y;
    Seconds(0.5f);  // the cutter rises on
    EXPECT_FLOAT_EQ(rig->GetPosition().y, stopped);
    EXPECT_NEAR(cutter->GetPosition().y - from, 5.0f, 0.2f);
}

TEST_F(PipeSceneTest, AShakeCalmsDownAndReturnsTheCameraWhereItWas) {
    Load();
    PipeGame::CameraShake* shake = PipeGame::CameraShake::Instance();
    engine::Transform* cam = shake->camTransform.Get();
    // Read before the shake begins, since the camera's own position is displaced while it runs.
    const engine::Vector3 home = shake->originalPos;
    shake->Shake(2.0f);
    Frames(2);
    EXPECT_GT((cam->GetLocalPosition() - home).Magnitude(), 0.0f);
    // Runs past the 2 seconds asked for. The camera must then be exactly at home, as a small
    // leftover would add up over many shakes.
    Seconds(2.1f);
    EXPECT_FLOAT_EQ(shake->shakeDuration, 0.0f);
    EXPECT_EQ(cam->GetLocalPosition(), home);
}

TEST_F(EngineTest, CameraPiecesWithoutTheirTransformsSayWhatIsMissing) {
    engine::GameObject* go = engine::GameObject::Create("Rig");
    auto* follow = go->AddComponent<PipeGame::CameraFollow>();
    EXPECT_FALSE(follow->IsEnabled());
    go->AddComponent<PipeGame::CameraShake>();
    // No frame has run yet: both components report while they are being added.
    EXPECT_TRUE(Logged("[CameraFollow] Target not assigned!"));
    EXPECT_TRUE(Logged("[CameraShake] camTransform no assigned! Will be taken the MainCamera's transform."));
    Frames(2);  // no camera at all: nothing to shake
}

}  // namespace
}  // namespace pipetest
