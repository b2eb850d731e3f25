/*
 * Registers the track segment and its manager by requesting their static types.
 */
#include "minigames/race/RegisterTrackTypes.h"

#include "minigames/race/TrackSegment.h"
#include "minigames/race/TrackSegmentManager.h"

namespace NORVA {

void RegisterTrackTypes() {
    TrackSegment::StaticType();
    TrackSegmentManager::StaticType();
}

}  // namespace NORVA
