/*
 * Lays the race track ahead of the runners and clears it behind them. A table row is parsed into
 * piece types and categories, and a running count of created pieces picks the next entry, wrapping
 * round at the end of the row. After set-up two events drive it: the end of the followed runner's
 * path shifts the window of roads, and a runner's handover gives out the next path and removes a
 * used one. Either may need a piece first, so both look it up by number before creating it.
 */
#include "minigames/race/TrackSegmentManager.h"

#include <charconv>
#include <string>
#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/runtime/Debug.h"
#include "engine/scene/JsonRef.h"
#include "framework/progress/GameProgressData.h"
#include "framework/QDUtils.h"
#include "minigames/race/RunnerEntity.h"
#include "minigames/race/RunnerEntityManager.h"
#include "minigames/race/TrackSegmentTemplate.h"

namespace NORVA {

ENGINE_IMPLEMENT_TYPE(TrackSegmentManager)

void TrackSegmentManager::Reflect(engine::TypeBuilder<TrackSegmentManager>& b) {
    b.Field("previousTrackSegment", &TrackSegmentManager::previousTrackSegment);
    b.Field("currentTrackSegment", &TrackSegmentManager::currentTrackSegment);
    b.Field("nextTrackSegment", &TrackSegmentManager::nextTrackSegment);
}

namespace {

// The ","-separated integers of a table column; a part that is not a number
// reads as 0 (and is reported), so the lists keep their lengths.
std::vector<int> ParseIntList(const std::string& text, const std::string& rowKey) {
    // An empty column gives an empty list, while an empty part still counts: "1,,3" becomes 1, 0,
    // 3 and "4," becomes 4, 0.
    std::vector<int> out;
    if (text.empty()) return out;
    size_t start = 0;
    while (true) {
        const size_t comma = text.find(',', start);
        std::string_view part(text.data() + start, (comma == std::string::npos ? text.size() : comma) - start);
        while (!part.empty() && part.front() == ' ') part.remove_prefix(1);
        while (!part.empty() && part.back() == ' ') part.remove_suffix(1);
        int value = 0;
        auto [end, ec] = std::from_chars(part.data(), part.data() + part.size(), value);
        // The end check turns down a part such as "12x", where from_chars reads 12 and stops; a
        // value too large for int fails through ec.
        if (ec != std::errc() || end != part.data() + part.size()) {
            engine::Debug::LogWarning("TrackSegmentManager: bad number \"" + std::string(part) + "\" in " + rowKey);
            value = 0;
        }
        out.push_back(value);
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return out;
}

}  // namespace

void TrackSegmentManager::LoadTrackSegmentTypeIndexConfig(bool isNewbieTutorial) {
    mTrackSegmentIndexList.clear();
    mTrackSegmentCategoryList.clear();
    mTrackSegmentList.clear();

    int row = TrackSegmentTemplate::kTutorialRow;
    if (!isNewbieTutorial) {
        // The race count alternates the scenery: even counts (the first race
        // after start-up included) run on snow, odd ones on grass. Every row of
        // the family can come up.
        int& playCount = GameProgressData::Instance()->g_P007PlayCount;
        const bool grassland = (playCount % 2) != 0;
        const int first =
            grassland ? TrackSegmentTemplate::kFirstGrasslandRow : TrackSegmentTemplate::kFirstSnowfieldRow;
        const int last = grassland ? TrackSegmentTemplate::kLastGrasslandRow : TrackSegmentTemplate::kLastSnowfieldRow;
        row = first + QDUtils::RandomInt(last - first + 1);
        // Raises the stored count through the reference: 0 gives snow, then the next race sees 1
        // and gets grass.
        ++playCount;
    }
    mTrackSegmentRow = row;

    const std::string key = TrackSegmentTemplate::RowKey(row);
    const TrackSegmentTemplate* tem = TrackSegmentTemplate::Tem(key);
    if (!tem) {
        // The type and category lists stay empty here, and the Produce methods then answer type 0
        // and grassland.
        engine::Debug::LogError("TrackSegmentManager: no track row " + key);
        return;
    }
    mTrackSegmentIndexList = ParseIntList(tem->TrackSegmentStr, key);
    for (int c : ParseIntList(tem->TrackSegmentCategoryStr, key))
        mTrackSegmentCategoryList.push_back(static_cast<E_TrackSegmentCategory>(c));
    // The row's piece types are read now, so that no piece laid during the race waits for a file.
    for (size_t i = 0; i < mTrackSegmentIndexList.size(); ++i)
        TrackSegment::Preload(mTrackSegmentIndexList[i], CategoryAt(i));
}

E_TrackSegmentCategory TrackSegmentManager::CategoryAt(size_t i) const {
    // A shorter category list leaves the rest grassland.
    return i < mTrackSegmentCategoryList.size() ? mTrackSegmentCategoryList[i] : E_TrackSegmentCategory::eGrassland;
}

int TrackSegmentManager::ProduceTrackSegmentTypeIndex() const {
    if (mTrackSegmentIndexList.empty()) return 0;
    // With the row "1,2,3,4" and five pieces created, 5 % 4 = 1 picks type 2.
    const size_t i = static_cast<size_t>(mTotalTrackSegmentIndex) % mTrackSegmentIndexList.size();
    return mTrackSegmentIndexList[i];
}

E_TrackSegmentCategory TrackSegmentManager::ProduceTrackSegmentCategory() const {
    // Indexed like the type list.
    if (mTrackSegmentIndexList.empty()) return E_TrackSegmentCategory::eGrassland;
    // Wraps by the length of the type list, not of the category list, so that both values come
    // from the same position even when the category list is shorter.
    return CategoryAt(static_cast<size_t>(mTotalTrackSegmentIndex) % mTrackSegmentIndexList.size());
}

TrackSegment* TrackSegmentManager::CreateTrackSegment(int trackSegmentIndex, int trackSegmentTypeIndex,
                                                      E_TrackSegmentCategory trackSegmentCategory) {
    float startZ = 0.0f;
    // Searches from the back, past pieces already destroyed. A piece without a path reports its
    // own position as its end, so a new piece needs its path before the next one is created, or
    // both start at the same z.
    for (auto it = mTrackSegmentList.rbegin(); it != mTrackSegmentList.rend(); ++it)
        if (const TrackSegment* last = it->Get()) {
            startZ = last->GetPathEndPoint().z;
            break;
        }
    TrackSegment* segment = TrackSegment::CreateTrackSegment(GetGameObject(), trackSegmentIndex, trackSegmentTypeIndex,
                                                             trackSegmentCategory, engine::Vector3(0.0f, 0.0f, startZ));
    mTrackSegmentList.emplace_back(segment);
    ++mTotalTrackSegmentIndex;
    return segment;
}

TrackSegment* TrackSegmentManager::CreateNextTrackSegment(int trackSegmentIndex) {
    // Both are read before CreateTrackSegment raises the count they depend on.
    const int type = ProduceTrackSegmentTypeIndex();
    const E_TrackSegmentCategory category = ProduceTrackSegmentCategory();
    return CreateTrackSegment(trackSegmentIndex, type, category);
}

TrackSegment* TrackSegmentManager::FindTrackSegment(int trackSegmentIndex) const {
    for (const auto& ref : mTrackSegmentList)
        if (TrackSegment* s = ref.Get(); s && s->GetTrackSegmentIndex() == trackSegmentIndex) return s;
    return nullptr;
}

void TrackSegmentManager::RefreshTrackSegmentList() {
    for (auto it = mTrackSegmentList.begin(); it != mTrackSegmentList.end(); ++it)
        if (!it->Get()) {
            // erase invalidates the iterator, so the loop ends here; one removal is enough because
            // callers refresh after each single piece destroyed.
            mTrackSegmentList.erase(it);
            return;
        }
}

void TrackSegmentManager::SetReferenceSplineMotion(SplineMotion* referenceSplineMotion) {
    // Leaving the old motion first keeps a single subscription when the same motion is set again.
    // Null just ends the following.
    if (SplineMotion* old = mReferenceSplineMotion.Get())
        old->onCallback.Remove(this, &TrackSegmentManager::SplineFinish);
    mReferenceSplineMotion = referenceSplineMotion;
    if (referenceSplineMotion) referenceSplineMotion->onCallback.Add(this, &TrackSegmentManager::SplineFinish);
}

void TrackSegmentManager::SplineFinish(SplineMotion* /*splineMotion*/) {
    // The first finish has no previous piece, so no road goes and the window becomes 0, 1, 2; the
    // second removes the road of piece 0 before moving on to 1, 2, 3.
    if (TrackSegment* previous = previousTrackSegment.Get()) {
        if (previous->DestroyRoadSegment()) RefreshTrackSegmentList();
    }
    TrackSegment* next = nextTrackSegment.Get();
    if (!next) return;
    const int ahead = mReferenceTrackSegmentIndex + 2;
    TrackSegment* piece = FindTrackSegment(ahead);
    if (!piece) {
        piece = CreateNextTrackSegment(ahead);
        piece->SpawnPathSegment();
    }
    // A piece made earlier by a runner further ahead has a path but no road yet.
    piece->SpawnRoadSegment();
    // Shifted from the oldest on, since each assignment overwrites a reference that the one before
    // it has just copied.
    previousTrackSegment = currentTrackSegment;
    currentTrackSegment = nextTrackSegment;
    nextTrackSegment = piece;
    ++mReferenceTrackSegmentIndex;
}

TrackSegment* TrackSegmentManager::SetupTrack(bool isNewbieTutorial, SplineMotion* referenceSplineMotion) {
    LoadTrackSegmentTypeIndexConfig(isNewbieTutorial);
    mTotalTrackSegmentIndex = 0;
    mReferenceTrackSegmentIndex = 0;
    TrackSegment* first = CreateNextTrackSegment(0);
    first->SpawnPathSegment();
    first->SpawnRoadSegment();
    TrackSegment* second = CreateNextTrackSegment(1);
    second->SpawnPathSegment();
    second->SpawnRoadSegment();
    previousTrackSegment.Reset();
    currentTrackSegment = first;
    nextTrackSegment = second;
    // Subscribed last, when the window and the counters that SplineFinish works on are in place.
    SetReferenceSplineMotion(referenceSplineMotion);
    return first;
}

TrackSegment* TrackSegmentManager::ChangeNextSplinePath(SplineMotion* runnerSplineMotion, int nextTrackSegmentIndex,
                                                        int headTrackSegmentIndex) {
    TrackSegment* piece = FindTrackSegment(nextTrackSegmentIndex);
    if (!piece) {
        piece = CreateNextTrackSegment(nextTrackSegmentIndex);
        piece->SpawnPathSegment();
    }
    // The new path is handed over before an old one is destroyed below, so this motion has already
    // left the spline that may go.
    if (runnerSplineMotion) runnerSplineMotion->spline = piece->GetSplinePath();

    const int behind = headTrackSegmentIndex - 1;
    if (behind >= 0) {
        TrackSegment* left = FindTrackSegment(behind);
        // The piece just handed out is spared even if it is the one behind the head.
        // DestroyPathSegment returns true only when the road is gone as well, and then the list
        // entry is dropped too.
        if (left && left != piece && left->HasPathSegment()) {
            if (left->DestroyPathSegment()) RefreshTrackSegmentList();
        }
    }
    return piece;
}

TrackSegment* TrackSegmentManager::OnChangeNextSplinePath(const RunnerEntityManager* runnerEntityManager,
                                                          RunnerEntity* runnerEntity, int nextTrackSegmentIndex) {
    if (!runnerEntity) return nullptr;
    // Without a runner list the runner itself is the slowest one.
    const int head = runnerEntityManager ? runnerEntityManager->headTrackSegmentIndex : nextTrackSegmentIndex;
    TrackSegment* piece = ChangeNextSplinePath(runnerEntity->GetSplineMotion(), nextTrackSegmentIndex, head);
    runnerEntity->SetCurrentTrackSegmentIndex(nextTrackSegmentIndex);
    return piece;
}

void TrackSegmentManager::OnDestroy() {
    // The motion can outlive this component, and the callback was registered with a pointer to it.
    if (SplineMotion* motion = mReferenceSplineMotion.Get())
        motion->onCallback.Remove(this, &TrackSegmentManager::SplineFinish);
}

}  // namespace NORVA
