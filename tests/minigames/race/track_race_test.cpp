// The track under real runners on the game's data: the race manager's
// handover step gives each runner the path of the piece it has reached.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/math/Random.h"
#include "framework/progress/GameProgressData.h"
#include "minigames/race/TrackSegmentManager.h"
#include "tests/minigames/race/runner_test_support.h"

using namespace NORVA;

namespace {

// Two tests drive runners from the shared fixture along a track built under its art root. A runner
// that finishes its path raises the finish callback, where the track hands over the next piece, so
// the callback has to be in place before the runners start. The first test spreads three runners
// by speed and watches which roads and paths stay alive; the second answers tutorial prompts
// between frames. Both rely on the seeded global random and the zeroed play count set up here.
class RaceTrackRaceTest : public racetest::RunnerFixture {
protected:
    void SetUp() override {
        RunnerFixture::SetUp();
        engine::Random::SetGlobal(&mRandom);
        // The count picks the row family: zero is even, so an ordinary race draws from rows 6-10.
        GameProgressData::Instance()->g_P007PlayCount = 0;
    }
    void TearDown() override {
        // The global holds a pointer to this fixture's member, so it is cleared before the member
        // is destroyed.
        engine::Random::SetGlobal(nullptr);
        GameProgressData::Instance()->g_P007PlayCount = 0;
        RunnerFixture::TearDown();
    }
    engine::Random mRandom{77};
};

TEST_F(RaceTrackRaceTest, RunnersFollowTheTrackTheyAreHandedPieceByPiece) {
    RunnerEntityManager* runners = MakeRunners(3);
    ASSERT_NE(runners, nullptr);
    ASSERT_EQ(runners->GetRunnerCount(), 3);
    auto* track =
        engine::GameObject::Create("TrackSegmentManager", mArt->GetTransform())->AddComponent<TrackSegmentManager>();
    RunnerEntity* player = runners->GetRunnerEntityByIndex(0);
    ASSERT_NE(track->SetupTrack(false, player->GetSplineMotion()), nullptr);
    // A failed ASSERT in here leaves only the callback, not the test; the frame loop would carry
    // on.
    runners->onSplineMotionFinishCallback.Add([&](RunnerEntity* runner, int next) {
        TrackSegment* piece = track->OnChangeNextSplinePath(runners, runner, next);
        ASSERT_NE(piece, nullptr);
        EXPECT_EQ(runner->GetSplineMotion()->spline.Get(), piece->GetSplinePath());
    });
    for (int i = 0; i < 3; ++i) {
        RunnerEntity* r = runners->GetRunnerEntityByIndex(i);
        r->SetRunnerSpace(3.7f);
        r->GetSplineMotion()->spline = track->currentTrackSegment->GetSplinePath();
        // One lane apart around the centre: -3.7, 0 and 3.7 for runners 0, 1 and 2.
        r->GetSplineMotion()->positionOffset = {3.7f * static_cast<float>(i - 1), 0, 0};
        r->normalMaxSpeed = 25.0f + 15.0f * static_cast<float>(i);  // 25, 40, 55
        r->StartRun();
    }
    // Setup lays roads on pieces 0 and 1 only, so the peak reaches 3 once the followed runner has
    // moved on and has a piece behind it as well.
    int mostRoads = 0;
    for (int frame = 0; frame < 60 * 30; ++frame) {
        engine::Player::Step(racetest::kFrame);
        int roads = 0;
        for (const auto& piece : track->GetTrackSegmentList()) {
            ASSERT_NE(piece.Get(), nullptr);
            if (piece->HasRoadSegment()) ++roads;
            if (piece->HasPathSegment()) {
                // Paths behind the slowest runner are freed, so a listed path has at least the
                // head's index.
                EXPECT_GE(piece->GetTrackSegmentIndex(), runners->headTrackSegmentIndex);
            }
        }
        mostRoads = std::max(mostRoads, roads);
    }
    EXPECT_EQ(mostRoads, 3);
    for (int i = 0; i < 3; ++i) {
        RunnerEntity* r = runners->GetRunnerEntityByIndex(i);
        EXPECT_EQ(r->GetCurrentTrackSegmentIndex(), r->GetSplineFinishCount()) << i;
        EXPECT_NE(r->GetSplineMotion()->spline.Get(), nullptr) << i;
    }
    EXPECT_GE(runners->GetRunnerEntityByIndex(0)->GetSplineFinishCount(), 3);
    // The road window follows the runner given to SetupTrack, here the slowest one.
    EXPECT_EQ(track->GetReferenceTrackSegmentIndex(), player->GetSplineFinishCount());
    EXPECT_GT(runners->lastTrackSegmentIndex, runners->headTrackSegmentIndex);
}

// The tutorial piece of the game's data stops a look-ahead runner three
// times on that piece: a dodge to the right, a jump, a dodge to the left.
TEST_F(RaceTrackRaceTest, TutorialPieceRaisesItsThreePrompts) {
    RunnerEntityManager* runners = MakeRunners(1);
    ASSERT_NE(runners, nullptr);
    auto* track =
        engine::GameObject::Create("TrackSegmentManager", mArt->GetTransform())->AddComponent<TrackSegmentManager>();
    RunnerEntity* player = runners->GetRunnerEntityByIndex(0);
    ASSERT_NE(track->SetupTrack(true, player->GetSplineMotion()), nullptr);
    EXPECT_EQ(track->currentTrackSegment->GetTrackSegmentTypeIndex(), 0);
    runners->onSplineMotionFinishCallback.Add(
        [&](RunnerEntity* runner, int next) { track->OnChangeNextSplinePath(runners, runner, next); });
    player->SetRunnerSpace(3.7f);
    // Start in the middle lane, so the right dodge (to 2) and the left one (back to 1) both have
    // room.
    player->SetCurSplinePathIndex(1);
    player->GetSplineMotion()->spline = track->currentTrackSegment->GetSplinePath();
    player->SetNewbieTutorial(true);
    player->SetIntelligentModuleEnable(true);

    std::vector<E_ControllerType> prompts;
    // The callback only records the prompt and stops the runner; the loop answers after Step has
    // returned, outside the runner's own update.
    bool waiting = false;
    player->onIntelligentTip.Add([&](RunnerEntity* runner, E_ControllerType direction) {
        prompts.push_back(direction);
        runner->GetSplineMotion()->isRun = false;  // the race stops the horse until the swipe
        waiting = true;
    });
    player->StartRun();
    // The frame limit makes a missing prompt fail the comparison below instead of looping forever.
    for (int frame = 0; frame < 60 * 20 && prompts.size() < 3; ++frame) {
        engine::Player::Step(racetest::kFrame);
        if (!waiting) continue;
        waiting = false;
        switch (prompts.back()) {  // the player answers at once
            case E_ControllerType::eRight: player->TurnRight(); break;
            case E_ControllerType::eLeft: player->TurnLeft(); break;
            default: player->PlayAnimation(E_RunnerAnimation::eJump); break;
        }
        player->GetSplineMotion()->isRun = true;
    }
    EXPECT_EQ(prompts, (std::vector<E_ControllerType>{E_ControllerType::eRight, E_ControllerType::eUp,
                                                      E_ControllerType::eLeft}));
    EXPECT_EQ(player->GetSplineFinishCount(), 0) << "all three on the tutorial piece";
}

}  // namespace
