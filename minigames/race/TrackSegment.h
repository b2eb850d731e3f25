#pragma once
#include <string>

#include "engine/anim/SplinePath.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "minigames/race/RaceTypes.h"

namespace NORVA {

// One piece of the race track ("TrackSegment_" + number): a path object
// (the spline the runners follow) and a road object (the ground with its
// obstacle, power-up and coin layouts), both children of the piece. Either
// can be removed on its own; the piece object goes with the last of them.
class TrackSegment : public engine::Component {
    ENGINE_TYPE(TrackSegment, engine::Component)
public:
    static constexpr const char* s_PathSegmentPrefix = "Entities/RaceScene/Prefab/PathSegment/PathSegment_";
    static constexpr const char* s_RoadSegmentPrefix = "Entities/RaceScene/Prefab/RoadSegment/RoadSegment_";
    static constexpr const char* s_ObjectsPrefix = "Entities/RaceScene/Prefab/Objects/";

    // A new empty piece under `parent` at the world position `startPos`.
    static TrackSegment* CreateTrackSegment(engine::GameObject* parent, int trackSegmentIndex,
                                            int trackSegmentTypeIndex, E_TrackSegmentCategory trackSegmentCategory,
                                            const engine::Vector3& startPos);

    // Reads the templates of a piece type ahead of its first piece: the path,
    // the road (whose hidden copy is built) and those its layouts lay, so that
    // laying a piece reads and parses no file.
    static void Preload(int trackSegmentTypeIndex, E_TrackSegmentCategory trackSegmentCategory);

    // The path template of the piece's type, as the path object. A piece
    // that already has a path keeps it.
    void SpawnPathSegment();
    // The road template of the piece's type with one random layout of
    // obstacles, power-ups and coins. A piece that already has a road keeps it.
    void SpawnRoadSegment();
    void SpawnObstacles();
    void SpawnProps();
    void SpawnCoins();

    // The path's spline; null without a path.
    engine::SplinePath* GetSplinePath() const { return mPathSegmentSpline.Get(); }
    // World point at the end of the path; the piece's own position without a path.
    engine::Vector3 GetPathEndPoint() const;

    // Destroy the path (road) object at once. When the piece has no child
    // left its object is destroyed at once too and true is returned: the
    // component is gone then and must not be used again.
    bool DestroyPathSegment();
    bool DestroyRoadSegment();

    bool HasPathSegment() const { return mPathSegmentRoot.Get() != nullptr; }
    bool HasRoadSegment() const { return mRoadSegmentRoot.Get() != nullptr; }
    engine::GameObject* GetPathSegmentRoot() const { return mPathSegmentRoot.Get(); }
    engine::GameObject* GetRoadSegmentRoot() const { return mRoadSegmentRoot.Get(); }
    engine::GameObject* GetObstaclesRoot() const { return mObstaclesRoot.Get(); }
    engine::GameObject* GetPropsRoot() const { return mPropsRoot.Get(); }
    engine::GameObject* GetCoinsRoot() const { return mCoinsRoot.Get(); }

    int GetTrackSegmentIndex() const { return mTrackSegmentIndex; }
    void SetTrackSegmentIndex(int v) { mTrackSegmentIndex = v; }
    int GetTrackSegmentTypeIndex() const { return mTrackSegmentTypeIndex; }
    void SetTrackSegmentTypeIndex(int v) { mTrackSegmentTypeIndex = v; }
    E_TrackSegmentCategory GetTrackSegmentCategory() const { return mTrackSegmentCategory; }
    void SetTrackSegmentCategory(E_TrackSegmentCategory v) { mTrackSegmentCategory = v; }

    // The variant name of an obstacle placeholder: its name up to and
    // including the last "_", followed by the variant number.
    static std::string VariantName(const std::string& placeholderName, int variant);
    // The folder of the obstacle templates of a category.
    static std::string ObstacleFolder(E_TrackSegmentCategory category);

protected:
    // A piece placed in scene data with exactly two children takes the first
    // as its path and the second as its road.
    void Awake() override;

private:
    void TakeRoad(engine::GameObject* road);
    // Keeps one random child of the layout root and destroys the others;
    // null (and -1 as the index) for a missing root or one without children.
    static engine::GameObject* ChooseLayout(engine::GameObject* layoutRoot, int& chosenIndex);
    // Replaces every placeholder of the layout by the template
    // `folder` + its name (or, with `obstacleVariants`, by a random variant).
    // A layout built without placeholders takes those of `templateLayout`.
    void ReplacePlaceholders(engine::GameObject* layout, const engine::GameObject* templateLayout,
                             const std::string& folder, bool obstacleVariants);
    // Chooses a layout of the root and fills it.
    void SpawnLayout(engine::GameObject* layoutRoot, const char* rootName, const std::string& folder,
                     bool obstacleVariants);
    bool DestroyPieceWhenEmpty();

    int mTrackSegmentIndex = 0;
    int mTrackSegmentTypeIndex = 0;
    E_TrackSegmentCategory mTrackSegmentCategory = E_TrackSegmentCategory::eGrassland;
    engine::Ref<engine::GameObject> mPathSegmentRoot;
    engine::Ref<engine::SplinePath> mPathSegmentSpline;
    engine::Ref<engine::GameObject> mRoadSegmentRoot;
    engine::Ref<engine::GameObject> mObstaclesRoot;
    engine::Ref<engine::GameObject> mPropsRoot;
    engine::Ref<engine::GameObject> mCoinsRoot;
    // The road template's hidden copy, whose layouts hold the placeholders.
    engine::Ref<engine::GameObject> mTemplateRoad;
    std::string mTemplatePath;  // kept buffer for the templates laid in place of placeholders
};

}  // namespace NORVA
