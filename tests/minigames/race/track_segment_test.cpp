/*
 * Creates track pieces, fills them from JSON templates and tears them down, using a temporary data
 * folder and a scripted random source. Most tests make an empty piece under a fresh parent, spawn
 * its path or road, then read the resulting objects back by name, position and component. Random
 * draws are consumed in the order they were pushed, so a test queues them before the spawn that
 * reads them. The row table test stands apart and runs without the engine fixture.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "engine/runtime/Player.h"
#include "minigames/race/RaceObstacle.h"
#include "minigames/race/TrackSegment.h"
#include "minigames/race/TrackSegmentTemplate.h"
#include "tests/minigames/race/track_test_data.h"
#include "fixtures/EngineTest.h"

using namespace NORVA;
using engine::GameObject;

namespace {

// The constructor of mData writes the templates and switches the data folder, and it runs before
// SetUp, so the files are in place by the time the base fixture sets up the engine. Its destructor
// restores the old folder after TearDown.
class RaceTrackSegmentTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::Random::SetGlobal(&mRandom);
    }
    void TearDown() override {
        // mRandom is destroyed with the fixture soon after this, so the global pointer is cleared
        // first; otherwise it would dangle.
        engine::Random::SetGlobal(nullptr);
        EngineTest::TearDown();
    }

    // Every call makes its own parent, so two pieces in one test are not siblings. The start at z
    // = 40 is the base that the end point check adds the path length to.
    TrackSegment* MakePiece(int type, E_TrackSegmentCategory category) {
        GameObject* parent = GameObject::Create("Track");
        return TrackSegment::CreateTrackSegment(parent, 0, type, category, engine::Vector3(0, 0, 40));
    }

    // Lists direct children in child order and does not descend further. A null object gives an
    // empty list, so a missing root shows up as a failed comparison instead of a crash.
    static std::vector<std::string> ChildNames(const GameObject* go) {
        std::vector<std::string> out;
        if (!go) return out;
        for (int i = 0; i < go->GetTransform()->GetChildCount(); ++i)
            out.push_back(go->GetTransform()->GetChild(i)->GetGameObject()->GetName());
        return out;
    }

    racetracktest::TrackTestData mData;
    engine::ScriptedRandom mRandom;
};

TEST(RaceTrackTemplateTest, RowsPairTypesWithTheirFamilyCategory) {
    const auto& rows = TrackSegmentTemplate::Dic();
    ASSERT_EQ(rows.Count(), 11u);
    for (int r = 0; r <= 10; ++r) {
        const TrackSegmentTemplate* row = TrackSegmentTemplate::Tem(TrackSegmentTemplate::RowKey(r));
        ASSERT_NE(row, nullptr) << r;
        // Addresses are compared, not contents: looking a row up by key and by position has to
        // reach the same object.
        EXPECT_EQ(&rows.At(static_cast<size_t>(r)), row) << "rows are kept in row order";
        // Same number of entries in both columns; grassland rows use types 1-4,
        // snowfield rows 5-8, the tutorial 0-4 on grass.
        const std::string& types = row->TrackSegmentStr;
        const std::string& cats = row->TrackSegmentCategoryStr;
        ASSERT_EQ(types.size(), cats.size()) << r;
        // Rows 6 to 10 belong to category 1, rows 0 to 5 to category 0.
        const char family = r >= 6 ? '1' : '0';
        // Entries are single digits with a comma between them, so they sit at even offsets: in
        // "5,6,7,8" the offsets 0, 2, 4 and 6 read 5, 6, 7 and 8. A type of two digits would break
        // this walk.
        for (size_t i = 0; i < types.size(); i += 2) {
            EXPECT_EQ(cats[i], family) << r;
            const int type = types[i] - '0';
            const int lowest = r == 0 ? 0 : (r <= 5 ? 1 : 5);
            const int highest = r == 0 ? 4 : (r <= 5 ? 4 : 8);
            EXPECT_TRUE(type >= lowest && type <= highest) << r;
            // Row 0 also fixes the order: offset 6, for example, is entry 3 and has to hold type
            // 3.
            if (r == 0) {
                EXPECT_EQ(type, static_cast<int>(i / 2));
            }
        }
    }
    EXPECT_EQ(TrackSegmentTemplate::Tem("TrackSegmentSet_6")->TrackSegmentStr, "5,6,7,8");
    // A key past the last row gives null, not some default row, so callers have to check the
    // result.
    EXPECT_EQ(TrackSegmentTemplate::Tem("TrackSegmentSet_11"), nullptr);
}

TEST_F(RaceTrackSegmentTest, CreateMakesAnEmptyNamedPieceAtTheStart) {
    GameObject* parent = GameObject::Create("Track");
    // The parent is moved off the origin so that a start taken as a local position would show: the
    // piece would land at (5, 1, 12) instead of (0, 0, 12).
    parent->GetTransform()->SetPosition(engine::Vector3(5, 1, 0));
    TrackSegment* s =
        TrackSegment::CreateTrackSegment(parent, 7, 3, E_TrackSegmentCategory::eSnowfield, engine::Vector3(0, 0, 12));
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->GetGameObject()->GetName(), "TrackSegment_7");
    EXPECT_EQ(s->GetTransform()->GetParent(), parent->GetTransform());
    EXPECT_EQ(s->GetTransform()->GetPosition(), engine::Vector3(0, 0, 12));  // world position
    EXPECT_EQ(s->GetTrackSegmentIndex(), 7);
    EXPECT_EQ(s->GetTrackSegmentTypeIndex(), 3);
    EXPECT_EQ(s->GetTrackSegmentCategory(), E_TrackSegmentCategory::eSnowfield);
    EXPECT_EQ(s->GetTransform()->GetChildCount(), 0);
    EXPECT_EQ(s->GetSplinePath(), nullptr);
    // With no path spawned yet, the end point falls back to the piece's own position.
    EXPECT_EQ(s->GetPathEndPoint(), engine::Vector3(0, 0, 12));
}

TEST_F(RaceTrackSegmentTest, PathSpawnsTheTypesSplineAheadOfThePiece) {
    TrackSegment* s = MakePiece(4, E_TrackSegmentCategory::eGrassland);
    s->SpawnPathSegment();
    ASSERT_NE(s->GetSplinePath(), nullptr);
    EXPECT_EQ(s->GetPathSegmentRoot()->GetTransform()->GetParent(), s->GetTransform());
    // The spline's points are relative to the piece. Type 4 has length 24, so the end lies at 40 +
    // 24 = 64.
    EXPECT_NEAR(s->GetPathEndPoint().z, 40.0f + racetracktest::PathLength(4), 1e-3f);
    s->SpawnPathSegment();  // a second call keeps the one path
    EXPECT_EQ(s->GetTransform()->GetChildCount(), 1);
}

// The chosen index of each layout root keeps exactly that child; the
// obstacle placeholder becomes its variant, the others their own template.
TEST_F(RaceTrackSegmentTest, EachLayoutRootKeepsTheOneDrawnLayout) {
    // The three integers are the child indices drawn for the obstacle, prop and coin roots; the
    // remaining fields are what should be left after the spawn.
    struct Case {
        int obstacle, prop, coin;
        const char* layout;
        const char* obstacleName;
        const char* propName;
        size_t coins;
    };
    const Case cases[] = {
        {0, 0, 0, "A", "JumpObstacle_2", "QuickProp", 2},
        {1, 1, 1, "B", "HighObstacle_0", "MagnetProp", 0},
        {2, 0, 1, "C", "SurfaceObstacle_0", "QuickProp", 0},
    };
    for (const Case& c : cases) {
        // Draws are queued in the order the spawn reads them: obstacle layout, its variant if
        // there is one to choose, prop layout, coin layout. Layout B's obstacle has a variant
        // count of 0 and gets no draw; an extra value there would shift the prop and coin choices
        // by one.
        mRandom.Clear();
        mRandom.PushInt(static_cast<uint32_t>(c.obstacle));
        if (c.obstacle == 0) mRandom.PushInt(2);  // variant of the three-variant obstacle
        if (c.obstacle == 2) mRandom.PushInt(7);  // one variant: any draw gives 0
        mRandom.PushInt(static_cast<uint32_t>(c.prop));
        mRandom.PushInt(static_cast<uint32_t>(c.coin));
        TrackSegment* s = MakePiece(1, E_TrackSegmentCategory::eGrassland);
        s->SpawnRoadSegment();
        ASSERT_TRUE(s->HasRoadSegment());
        EXPECT_EQ(ChildNames(s->GetObstaclesRoot()), std::vector<std::string>{c.layout});
        GameObject* layout = s->GetObstaclesRoot()->GetTransform()->GetChild(0)->GetGameObject();
        EXPECT_EQ(ChildNames(layout), std::vector<std::string>{c.obstacleName}) << c.layout;
        ASSERT_EQ(s->GetPropsRoot()->GetTransform()->GetChildCount(), 1);
        GameObject* props = s->GetPropsRoot()->GetTransform()->GetChild(0)->GetGameObject();
        EXPECT_EQ(ChildNames(props), std::vector<std::string>{c.propName});
        // The kept layout may itself be empty. Coin index 1 selects C1, which still counts as the
        // one child of the root although it holds no coins.
        ASSERT_EQ(s->GetCoinsRoot()->GetTransform()->GetChildCount(), 1);
        GameObject* coins = s->GetCoinsRoot()->GetTransform()->GetChild(0)->GetGameObject();
        EXPECT_EQ(ChildNames(coins).size(), c.coins);
    }
}

TEST_F(RaceTrackSegmentTest, ObstacleVariantComesFromTheCategoryFolderAtThePlaceholder) {
    // Both passes draw the same layout and variant, so the category is what differs between them.
    // Props and coins are not looked at here, so no draws are queued for them.
    for (auto category : {E_TrackSegmentCategory::eGrassland, E_TrackSegmentCategory::eSnowfield}) {
        mRandom.Clear();
        mRandom.PushInt(0);  // layout A: JumpObstacle_0 at (3.7, 0, 5), three variants
        mRandom.PushInt(1);  // variant 1
        TrackSegment* s = MakePiece(2, category);
        s->SpawnRoadSegment();
        GameObject* layout = s->GetObstaclesRoot()->GetTransform()->GetChild(0)->GetGameObject();
        ASSERT_EQ(layout->GetTransform()->GetChildCount(), 1);
        GameObject* obstacle = layout->GetTransform()->GetChild(0)->GetGameObject();
        EXPECT_EQ(obstacle->GetName(), "JumpObstacle_1");
        const RaceObstacle* race = obstacle->GetComponent<RaceObstacle>();
        ASSERT_NE(race, nullptr);
        // The test templates store their folder number in the sound key, so "cat1" shows that the
        // variant was read from Objects/1.
        EXPECT_EQ(race->disappearSound, "cat" + std::to_string(static_cast<int>(category)));
        // The variant's template has no position, so these coordinates have to come from the
        // placeholder it replaced.
        EXPECT_EQ(obstacle->GetTransform()->GetLocalPosition(), engine::Vector3(3.7f, 0, 5));
    }
}

TEST_F(RaceTrackSegmentTest, VariantNameKeepsTheBaseUpToTheLastUnderscore) {
    EXPECT_EQ(TrackSegment::VariantName("JumpObstacle_0", 2), "JumpObstacle_2");
    // An earlier underscore belongs to the base: the cut comes after "High_Obstacle_", and the new
    // number follows.
    EXPECT_EQ(TrackSegment::VariantName("High_Obstacle_1", 0), "High_Obstacle_0");
    // Without an underscore there is no base to keep, and the result is the number alone.
    EXPECT_EQ(TrackSegment::VariantName("Plain", 1), "1");
}

TEST_F(RaceTrackSegmentTest, MissingTemplatesAndEmptyRootsYieldNothing) {
    TrackSegment* s = MakePiece(42, E_TrackSegmentCategory::eGrassland);  // no templates for type 42
    s->SpawnPathSegment();
    s->SpawnRoadSegment();
    EXPECT_FALSE(s->HasPathSegment());
    EXPECT_FALSE(s->HasRoadSegment());
    EXPECT_EQ(s->GetSplinePath(), nullptr);

    // A road whose roots are empty or missing spawns without objects.
    mData.WriteTemplate("Entities/RaceScene/Prefab/RoadSegment/RoadSegment_43",
                        {{"name", "RoadSegment_43"}, {"children", {{{"name", "ObstaclesRoot"}}}}});
    TrackSegment* bare = MakePiece(43, E_TrackSegmentCategory::eGrassland);
    bare->SpawnRoadSegment();
    ASSERT_TRUE(bare->HasRoadSegment());
    // The two cases differ: a root present without children is found and stays empty, while a root
    // absent from the template reads as null.
    EXPECT_EQ(bare->GetObstaclesRoot()->GetTransform()->GetChildCount(), 0);
    EXPECT_EQ(bare->GetPropsRoot(), nullptr);
}

TEST_F(RaceTrackSegmentTest, PieceObjectGoesWithItsLastPart) {
    // Refs are held because they read as null once their object is destroyed, where a raw pointer
    // would dangle. The checks below rely on that.
    engine::Ref<TrackSegment> s = MakePiece(1, E_TrackSegmentCategory::eGrassland);
    s->SpawnPathSegment();
    s->SpawnRoadSegment();
    engine::Ref<GameObject> piece = s->GetGameObject();
    engine::Ref<GameObject> road = s->GetRoadSegmentRoot();
    // The return value tells whether the whole piece went too. It is false here because the path
    // is still attached, and true below when the last part goes.
    EXPECT_FALSE(s->DestroyRoadSegment());
    EXPECT_EQ(road.Get(), nullptr) << "destroyed at once";
    EXPECT_FALSE(s->HasRoadSegment());
    EXPECT_EQ(s->GetTransform()->GetChildCount(), 1);
    // After a true result the piece object and its TrackSegment are both gone, so a caller must
    // not touch the component again.
    EXPECT_TRUE(s->DestroyPathSegment());
    EXPECT_EQ(piece.Get(), nullptr);
    EXPECT_EQ(s.Get(), nullptr);
}

TEST_F(RaceTrackSegmentTest, PiecePlacedInSceneDataTakesItsTwoChildren) {
    GameObject* go = GameObject::Create("TrackSegment_0");
    GameObject* path = GameObject::Create("Path", go->GetTransform());
    path->AddComponent<engine::SplinePath>()->SetPoints({{0, 0, 0}, {0, 0, 10}});
    GameObject* road = GameObject::Create("Road", go->GetTransform());
    GameObject::Create("ObstaclesRoot", road->GetTransform());
    // Both children are in place before the component is added, since adding it is what picks them
    // up; no spawn call follows.
    TrackSegment* s = go->AddComponent<TrackSegment>();
    EXPECT_EQ(s->GetPathSegmentRoot(), path);
    EXPECT_NE(s->GetSplinePath(), nullptr);
    EXPECT_EQ(s->GetRoadSegmentRoot(), road);
    EXPECT_NE(s->GetObstaclesRoot(), nullptr);

    // A lone child is assigned to neither part, so such a piece reports no path and no road.
    GameObject* single = GameObject::Create("TrackSegment_1");
    GameObject::Create("Only", single->GetTransform());
    TrackSegment* t = single->AddComponent<TrackSegment>();
    EXPECT_FALSE(t->HasPathSegment());
    EXPECT_FALSE(t->HasRoadSegment());
}

}  // namespace
