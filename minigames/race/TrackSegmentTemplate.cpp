/*
 * Fills the table of race tracks, one row per track, as comma-separated text that the track
 * manager parses. The two lists of a row pair up by position, so they hold equally many entries.
 */
#include "minigames/race/TrackSegmentTemplate.h"

namespace NORVA {

// Columns: key, TrackSegmentStr, TrackSegmentCategoryStr.
void TrackSegmentTemplate::BuildRows(TemplateRows<TrackSegmentTemplate>& rows) {
    rows.Add("TrackSegmentSet_0", "0,1,2,3,4", "0,0,0,0,0");
    rows.Add("TrackSegmentSet_1", "1,2,3,4", "0,0,0,0");
    rows.Add("TrackSegmentSet_2", "4,3,2,3", "0,0,0,0");
    rows.Add("TrackSegmentSet_3", "2,2,1,4", "0,0,0,0");
    rows.Add("TrackSegmentSet_4", "3,2,3,1", "0,0,0,0");
    rows.Add("TrackSegmentSet_5", "4,2,3,4", "0,0,0,0");
    // From here on the rows use types 5 to 8, all with category 1.
    rows.Add("TrackSegmentSet_6", "5,6,7,8", "1,1,1,1");
    rows.Add("TrackSegmentSet_7", "5,8,7,6", "1,1,1,1");
    rows.Add("TrackSegmentSet_8", "6,7,5,7", "1,1,1,1");
    rows.Add("TrackSegmentSet_9", "8,7,7,5", "1,1,1,1");
    rows.Add("TrackSegmentSet_10", "7,6,8,5", "1,1,1,1");
}

}  // namespace NORVA
