#pragma once
#include <vector>

#include "components/motion/SplineMotion.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "minigames/race/RaceTypes.h"
#include "minigames/race/TrackSegment.h"

namespace NORVA {

class RunnerEntity;
class RunnerEntityManager;

// Lays the race track: pieces are its children, created along +z one after
// another from one row of TrackSegmentTemplate. Three pieces carry roads
// (previous, current and next as seen from the followed runner); paths exist
// only for pieces some runner has still to run.
class TrackSegmentManager : public engine::Component {
    ENGINE_TYPE(TrackSegmentManager, engine::Component)
public:
    engine::Ref<TrackSegment> previousTrackSegment;
    engine::Ref<TrackSegment> currentTrackSegment;
    engine::Ref<TrackSegment> nextTrackSegment;

    // Chooses the row (the tutorial's, else by the parity of the race count,
    // which then goes up) and loads its piece types and categories.
    void LoadTrackSegmentTypeIndexConfig(bool isNewbieTutorial);
    // Type and category of the next piece to create; the row repeats.
    int ProduceTrackSegmentTypeIndex() const;
    E_TrackSegmentCategory ProduceTrackSegmentCategory() const;

    // A new piece without path or road, starting where the last listed
    // piece's path ends (z 0 for the first), appended to the list.
    TrackSegment* CreateTrackSegment(int trackSegmentIndex, int trackSegmentTypeIndex,
                                     E_TrackSegmentCategory trackSegmentCategory);
    // The first listed live piece with that number, or null.
    TrackSegment* FindTrackSegment(int trackSegmentIndex) const;
    // Drops the first destroyed piece from the list.
    void RefreshTrackSegmentList();

    // Follows this runner's path motion: its path ends advance the road window.
    void SetReferenceSplineMotion(SplineMotion* referenceSplineMotion);
    SplineMotion* GetReferenceSplineMotion() const { return mReferenceSplineMotion.Get(); }
    void SplineFinish(SplineMotion* splineMotion);

    // The race's track set-up: the row, pieces 0 and 1 with paths and roads,
    // current = 0, next = 1, following `referenceSplineMotion`. Returns piece 0
    // (its category picks the scenery); null only when it could not be made.
    TrackSegment* SetupTrack(bool isNewbieTutorial, SplineMotion* referenceSplineMotion);

    // Hands a runner whose path just ended the path of piece
    // `nextTrackSegmentIndex` (created with its path only when missing: the
    // runner is ahead of the followed one), then removes the path of the
    // piece the slowest runner has just left (`headTrackSegmentIndex` - 1).
    // Returns the piece handed over.
    TrackSegment* ChangeNextSplinePath(SplineMotion* runnerSplineMotion, int nextTrackSegmentIndex,
                                       int headTrackSegmentIndex);
    // The race manager's handover step for a runner of `runnerEntityManager`:
    // the path above, and the runner's current piece = `nextTrackSegmentIndex`.
    TrackSegment* OnChangeNextSplinePath(const RunnerEntityManager* runnerEntityManager, RunnerEntity* runnerEntity,
                                         int nextTrackSegmentIndex);

    const std::vector<int>& GetTrackSegmentIndexList() const { return mTrackSegmentIndexList; }
    const std::vector<E_TrackSegmentCategory>& GetTrackSegmentCategoryList() const { return mTrackSegmentCategoryList; }
    const std::vector<engine::Ref<TrackSegment>>& GetTrackSegmentList() const { return mTrackSegmentList; }
    int GetTotalTrackSegmentIndex() const { return mTotalTrackSegmentIndex; }
    int GetReferenceTrackSegmentIndex() const { return mReferenceTrackSegmentIndex; }
    // The row loaded last (-1 before any).
    int GetTrackSegmentRow() const { return mTrackSegmentRow; }

protected:
    void OnDestroy() override;

private:
    TrackSegment* CreateNextTrackSegment(int trackSegmentIndex);
    // The category of the row's i-th piece.
    E_TrackSegmentCategory CategoryAt(size_t i) const;

    engine::Ref<SplineMotion> mReferenceSplineMotion;
    int mReferenceTrackSegmentIndex = 0;
    std::vector<int> mTrackSegmentIndexList;
    std::vector<E_TrackSegmentCategory> mTrackSegmentCategoryList;
    int mTotalTrackSegmentIndex = 0;
    std::vector<engine::Ref<TrackSegment>> mTrackSegmentList;
    int mTrackSegmentRow = -1;
};

}  // namespace NORVA
