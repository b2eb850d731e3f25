#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <vector>

#include "components/motion/SplineMotion.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Debug.h"
#include "engine/runtime/Player.h"
#include "engine/scene/Resources.h"
#include "framework/progress/GameProgressData.h"
#include "minigames/race/RaceObstacle.h"
#include "minigames/race/TrackSegmentManager.h"
#include "tests/minigames/race/track_test_data.h"
#include "fixtures/EngineTest.h"

using namespace NORVA;
using engine::GameObject;

namespace {

constexpr float kDt = 1.0f / 60.0f;

class RaceTrackManagerTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::Random::SetGlobal(&mRandom);
        GameProgressData::Instance()->g_P007PlayCount = 0;
        mManager = GameObject::Create("TrackSegmentManager")->AddComponent<TrackSegmentManager>();
    }
    void TearDown() override {
        engine::Random::SetGlobal(nullptr);
        GameProgressData::Instance()->g_P007PlayCount = 0;
        EngineTest::TearDown();
    }

    // Runners as the runner list drives them: each path end counts one more
    // path for that runner, the fewest paths of all is the head, and the
    // track hands the runner its next path.
    struct Runners {
        std::vector<SplineMotion*> motions;
        std::vector<int> counts;
        int head = 0;
        int events = 0;
    };

    void AddRunners(const std::vector<float>& speeds) {
        for (size_t i = 0; i < speeds.size(); ++i) {
            auto* motion = GameObject::Create("Runner_" + std::to_string(i))->AddComponent<SplineMotion>();
            motion->speed = speeds[i];
            mRunners.motions.push_back(motion);
            mRunners.counts.push_back(0);
            motion->onCallback.Add([this, i](SplineMotion* m) {
                int& count = mRunners.counts[i];
                ++count;
                mRunners.head = *std::min_element(mRunners.counts.begin(), mRunners.counts.end());
                ++mRunners.events;
                mManager->ChangeNextSplinePath(m, count, mRunners.head);
                // The piece a lone runner has just left has no path any more.
                if (const TrackSegment* left = mManager->FindTrackSegment(mRunners.head - 1)) {
                    EXPECT_FALSE(left->HasPathSegment());
                }
            });
        }
    }

    void StartRunners() {
        for (SplineMotion* m : mRunners.motions) {
            m->spline = mManager->currentTrackSegment->GetSplinePath();
            m->isRun = true;
        }
    }

    int RoadCount() const {
        int roads = 0;
        for (const auto& ref : mManager->GetTrackSegmentList())
            if (ref.Get() && ref->HasRoadSegment()) ++roads;
        return roads;
    }

    // Every listed piece is live, has a road only around the followed runner
    // and a path only while some runner has still to run it.
    void CheckWindow() const {
        const int ref = mManager->GetReferenceTrackSegmentIndex();
        for (const auto& piece : mManager->GetTrackSegmentList()) {
            ASSERT_NE(piece.Get(), nullptr) << "a destroyed piece stays listed";
            const int k = piece->GetTrackSegmentIndex();
            if (piece->HasRoadSegment()) {
                EXPECT_GE(k, ref - 1);
                EXPECT_LE(k, ref + 1);
            }
            if (piece->HasPathSegment()) {
                EXPECT_GE(k, mRunners.head);
            }
            EXPECT_TRUE(piece->HasPathSegment() || piece->HasRoadSegment()) << "an empty piece is kept";
        }
        EXPECT_LE(RoadCount(), 3);
    }

    racetracktest::TrackTestData mData;
    engine::ScriptedRandom mRandom;
    TrackSegmentManager* mManager = nullptr;
    Runners mRunners;
};

TEST_F(RaceTrackManagerTest, TutorialTakesRowZeroAndLeavesTheRaceCountAlone) {
    GameProgressData::Instance()->g_P007PlayCount = 3;
    mManager->LoadTrackSegmentTypeIndexConfig(true);
    EXPECT_EQ(mManager->GetTrackSegmentRow(), 0);
    EXPECT_EQ(GameProgressData::Instance()->g_P007PlayCount, 3);
    EXPECT_EQ(mManager->GetTrackSegmentIndexList(), (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_EQ(mManager->GetTrackSegmentCategoryList(),
              std::vector<E_TrackSegmentCategory>(5, E_TrackSegmentCategory::eGrassland));
}

TEST_F(RaceTrackManagerTest, OrdinaryRacesAlternateSnowAndGrassFromStartUp) {
    // Even counts (the first race after start-up) draw from rows 6-10, odd ones
    // from rows 1-5; a tutorial between changes nothing. Both ends of each
    // family can come up.
    struct Step {
        bool tutorial;
        uint32_t draw;
        int row;
    };
    const Step steps[] = {{false, 0, 6}, {true, 0, 0}, {false, 4, 5}, {false, 4, 10}, {false, 2, 3}};
    int count = 0;
    for (const Step& s : steps) {
        mRandom.Clear();
        mRandom.PushInt(s.draw);
        mManager->LoadTrackSegmentTypeIndexConfig(s.tutorial);
        EXPECT_EQ(mManager->GetTrackSegmentRow(), s.row);
        if (!s.tutorial) ++count;
        EXPECT_EQ(GameProgressData::Instance()->g_P007PlayCount, count);
    }
    // The categories follow the row.
    EXPECT_EQ(mManager->GetTrackSegmentCategoryList(),
              std::vector<E_TrackSegmentCategory>(4, E_TrackSegmentCategory::eGrassland));
    mManager->LoadTrackSegmentTypeIndexConfig(false);
    EXPECT_EQ(mManager->GetTrackSegmentCategoryList(),
              std::vector<E_TrackSegmentCategory>(4, E_TrackSegmentCategory::eSnowfield));
}

TEST_F(RaceTrackManagerTest, PieceTypesRepeatTheRowInCycle) {
    mManager->LoadTrackSegmentTypeIndexConfig(true);
    std::vector<int> types;
    for (int k = 0; k < 12; ++k) {
        TrackSegment* s = mManager->CreateTrackSegment(k, mManager->ProduceTrackSegmentTypeIndex(),
                                                       mManager->ProduceTrackSegmentCategory());
        types.push_back(s->GetTrackSegmentTypeIndex());
    }
    EXPECT_EQ(types, (std::vector<int>{0, 1, 2, 3, 4, 0, 1, 2, 3, 4, 0, 1}));
    EXPECT_EQ(mManager->GetTotalTrackSegmentIndex(), 12);
}

TEST_F(RaceTrackManagerTest, LoadingARowReadsTheTemplatesOfItsPieceTypes) {
    mManager->LoadTrackSegmentTypeIndexConfig(true);  // types 0-4 on grass
    mData.RemoveTemplates();
    // Every draw 0: layouts A, P0 and C0, the first variant of JumpObstacle.
    for (int i = 0; i < 20; ++i) mRandom.PushInt(0);
    for (int k = 0; k < 5; ++k) {
        TrackSegment* s = mManager->CreateTrackSegment(k, mManager->ProduceTrackSegmentTypeIndex(),
                                                       mManager->ProduceTrackSegmentCategory());
        s->SpawnPathSegment();
        s->SpawnRoadSegment();
        ASSERT_TRUE(s->HasPathSegment()) << k;
        ASSERT_TRUE(s->HasRoadSegment()) << k;
        const engine::Transform* obstacles = s->GetObstaclesRoot()->GetTransform()->GetChild(0);
        ASSERT_EQ(obstacles->GetChildCount(), 1) << k;
        EXPECT_EQ(obstacles->GetChild(0)->GetGameObject()->GetName(), "JumpObstacle_0");
        EXPECT_EQ(s->GetCoinsRoot()->GetTransform()->GetChild(0)->GetChildCount(), 2) << k;
    }
    EXPECT_EQ(engine::Debug::CountContaining(engine::LogLevel::Warning, "no template"), 0);
}

TEST_F(RaceTrackManagerTest, SetupLaysPiecesZeroAndOneWithPathsAndRoads) {
    mRandom.PushInt(0);  // row 6: types 5, 6, 7, 8
    AddRunners({0.0f});
    TrackSegment* first = mManager->SetupTrack(false, mRunners.motions[0]);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(mManager->GetTrackSegmentRow(), 6);
    EXPECT_EQ(first->GetTrackSegmentCategory(), E_TrackSegmentCategory::eSnowfield);
    EXPECT_EQ(mManager->previousTrackSegment.Get(), nullptr);
    EXPECT_EQ(mManager->currentTrackSegment.Get(), first);
    ASSERT_NE(mManager->nextTrackSegment.Get(), nullptr);
    EXPECT_EQ(mManager->nextTrackSegment->GetTrackSegmentIndex(), 1);
    EXPECT_EQ(mManager->nextTrackSegment->GetTrackSegmentTypeIndex(), 6);
    EXPECT_EQ(RoadCount(), 2);
    EXPECT_EQ(mManager->GetReferenceSplineMotion(), mRunners.motions[0]);
    EXPECT_EQ(mManager->GetTrackSegmentList().size(), 2u);
}

// One runner over many paths: the row 6 sequence of the design, pieces end
// to end along +z, at most three roads, paths gone behind the runner.
TEST_F(RaceTrackManagerTest, LoneRunnerWalksTheWindowAlongContinuousPieces) {
    mRandom.PushInt(0);  // row 6
    AddRunners({60.0f});
    mManager->SetupTrack(false, mRunners.motions[0]);
    StartRunners();

    std::map<int, float> startZ;
    std::map<int, int> typeOf;
    for (int frame = 0; frame < 60 * 8; ++frame) {
        engine::Player::Step(kDt);
        for (const auto& piece : mManager->GetTrackSegmentList()) {
            if (!piece.Get()) continue;
            const engine::Vector3 p = piece->GetTransform()->GetPosition();
            EXPECT_EQ(p.x, 0.0f);
            EXPECT_EQ(p.y, 0.0f);
            startZ.emplace(piece->GetTrackSegmentIndex(), p.z);
            typeOf.emplace(piece->GetTrackSegmentIndex(), piece->GetTrackSegmentTypeIndex());
        }
        CheckWindow();
        if (HasFatalFailure()) return;
    }
    ASSERT_GE(mRunners.events, 10);
    float z = 0.0f;
    const int expectedTypes[] = {5, 6, 7, 8};
    for (int k = 0; k < static_cast<int>(startZ.size()); ++k) {
        ASSERT_TRUE(startZ.count(k)) << k;
        EXPECT_NEAR(startZ[k], z, 1e-3f) << "piece " << k << " starts where piece " << k - 1 << " ends";
        EXPECT_EQ(typeOf[k], expectedTypes[k % 4]);
        z += racetracktest::PathLength(typeOf[k]);
    }
    // Pieces are freed, not piled up: only the window around the runner is left.
    EXPECT_LE(mManager->GetTrackSegmentList().size(), 3u);
    EXPECT_EQ(mManager->GetReferenceTrackSegmentIndex(), mRunners.counts[0]);
}

TEST_F(RaceTrackManagerTest, PathsAreFreedOnlyBehindTheSlowestRunner) {
    // Runner 0 is followed; runner 1 runs three times as fast and needs pieces
    // beyond the road window (paths only); runner 2 lags and holds paths back.
    mRandom.PushInt(1);  // row 7
    AddRunners({30.0f, 90.0f, 20.0f});
    mManager->SetupTrack(false, mRunners.motions[0]);
    StartRunners();
    bool sawPathOnly = false;
    for (int frame = 0; frame < 60 * 6; ++frame) {
        engine::Player::Step(kDt);
        CheckWindow();
        if (HasFatalFailure()) return;
        for (const auto& piece : mManager->GetTrackSegmentList())
            if (piece->HasPathSegment() && !piece->HasRoadSegment() &&
                piece->GetTrackSegmentIndex() > mManager->GetReferenceTrackSegmentIndex() + 1)
                sawPathOnly = true;
        // Every runner still has a path to run.
        for (SplineMotion* m : mRunners.motions) ASSERT_NE(m->spline.Get(), nullptr);
    }
    EXPECT_TRUE(sawPathOnly);
    EXPECT_GT(mRunners.counts[1], mRunners.counts[0] + 2);
    EXPECT_LT(mRunners.counts[2], mRunners.counts[0]);
    // The slow runner's piece and everything ahead of it still has its path.
    for (int k = mRunners.head; k <= mRunners.counts[1]; ++k) {
        const TrackSegment* s = mManager->FindTrackSegment(k);
        ASSERT_NE(s, nullptr) << k;
        EXPECT_TRUE(s->HasPathSegment()) << k;
    }
}

TEST_F(RaceTrackManagerTest, ListDropsDestroyedPiecesAndFindAnswersNoneForThem) {
    mManager->LoadTrackSegmentTypeIndexConfig(true);
    TrackSegment* a = mManager->CreateTrackSegment(0, 1, E_TrackSegmentCategory::eGrassland);
    mManager->CreateTrackSegment(1, 2, E_TrackSegmentCategory::eGrassland);
    EXPECT_EQ(mManager->FindTrackSegment(0), a);
    EXPECT_EQ(mManager->FindTrackSegment(5), nullptr);
    EXPECT_TRUE(a->DestroyPathSegment());  // an empty piece goes at once
    EXPECT_EQ(mManager->FindTrackSegment(0), nullptr);
    mManager->RefreshTrackSegmentList();
    ASSERT_EQ(mManager->GetTrackSegmentList().size(), 1u);
    EXPECT_EQ(mManager->GetTrackSegmentList()[0]->GetTrackSegmentIndex(), 1);
    // A piece without a path starts the next one at its own position.
    TrackSegment* c = mManager->CreateTrackSegment(2, 3, E_TrackSegmentCategory::eGrassland);
    EXPECT_EQ(c->GetTransform()->GetPosition().z, 0.0f);
}

TEST_F(RaceTrackManagerTest, EmptyOrMissingRowProducesGrasslandTypeZero) {
    // Before any row is loaded there is nothing to cycle through.
    EXPECT_EQ(mManager->ProduceTrackSegmentTypeIndex(), 0);
    EXPECT_EQ(mManager->ProduceTrackSegmentCategory(), E_TrackSegmentCategory::eGrassland);
}

// The bundled data: every piece type has a path ahead along +z and a road
// whose layouts resolve to existing templates in both obstacle folders.
using RaceTrackBundledDataTest = EngineTest;

TEST_F(RaceTrackBundledDataTest, EveryPieceTypeBuildsFromTheGamesData) {
    const auto previous = engine::Application::DataFolder();
    engine::Application::SetDataFolder(GAME_DATA_DIR);
    engine::Resources::ClearCache();
    engine::Debug::SetCapture(true);
    engine::Random random(1234);
    engine::Random::SetGlobal(&random);
    for (int round = 0; round < 4; ++round)
        for (int type = 0; type <= 8; ++type) {
            const auto category = type >= 5 ? E_TrackSegmentCategory::eSnowfield : E_TrackSegmentCategory::eGrassland;
            TrackSegment* s = TrackSegment::CreateTrackSegment(nullptr, type, type, category, engine::Vector3::Zero());
            s->SpawnPathSegment();
            s->SpawnRoadSegment();
            ASSERT_NE(s->GetSplinePath(), nullptr) << type;
            const engine::Vector3 end = s->GetPathEndPoint();
            EXPECT_GT(end.z, 50.0f) << type;
            EXPECT_NEAR(end.x, 0.0f, 1e-3f) << type;
            for (GameObject* root : {s->GetObstaclesRoot(), s->GetPropsRoot(), s->GetCoinsRoot()}) {
                ASSERT_NE(root, nullptr) << type;
                EXPECT_LE(root->GetTransform()->GetChildCount(), 1) << type;
            }
            GameObject* obstacles = s->GetObstaclesRoot()->GetTransform()->GetChild(0)->GetGameObject();
            EXPECT_GT(obstacles->GetTransform()->GetChildCount(), 0) << type;
            for (int i = 0; i < obstacles->GetTransform()->GetChildCount(); ++i)
                EXPECT_NE(obstacles->GetTransform()->GetChild(i)->GetGameObject()->GetComponent<RaceObstacle>(),
                          nullptr);
            engine::Object::DestroyImmediate(s->GetGameObject());
        }
    EXPECT_EQ(engine::Debug::CountContaining(engine::LogLevel::Warning, ""), 0);
    EXPECT_EQ(engine::Debug::CountContaining(engine::LogLevel::Error, ""), 0);
    engine::Random::SetGlobal(nullptr);
    engine::Application::SetDataFolder(previous);
}

}  // namespace
