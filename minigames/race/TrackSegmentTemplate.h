#pragma once
#include <string>
#include <utility>

#include "framework/QDTemplate.h"

namespace NORVA {

// The piece sequences of the race track: Tem("TrackSegmentSet_" + row).
// Row 0 is the tutorial's; rows 1-5 are grassland (piece types 1-4), rows
// 6-10 snowfield (piece types 5-8). Both columns are ","-separated lists of
// the same length: the piece types and each piece's category.
class TrackSegmentTemplate : public QDTemplate<TrackSegmentTemplate> {
public:
    TrackSegmentTemplate(std::string rowKey, std::string segments, std::string categories)
        : key(std::move(rowKey)),
          TrackSegmentStr(std::move(segments)),
          TrackSegmentCategoryStr(std::move(categories)) {}

    std::string key;
    std::string TrackSegmentStr;          // piece types, ","-separated
    std::string TrackSegmentCategoryStr;  // E_TrackSegmentCategory of each piece, ","-separated

    static void BuildRows(TemplateRows<TrackSegmentTemplate>& rows);

    // The row keys: "TrackSegmentSet_" + row number.
    static std::string RowKey(int row) { return "TrackSegmentSet_" + std::to_string(row); }
    static constexpr int kTutorialRow = 0;
    static constexpr int kFirstGrasslandRow = 1;
    static constexpr int kLastGrasslandRow = 5;
    static constexpr int kFirstSnowfieldRow = 6;
    static constexpr int kLastSnowfieldRow = 10;
};

}  // namespace NORVA
