#pragma once
#include <string>
#include <utility>

#include "framework/QDTemplate.h"

namespace NORVA {

// The training levels: Tem("Training_" + level) for the levels 0 to 2.
class TrainingTemplate : public QDTemplate<TrainingTemplate> {
public:
    TrainingTemplate(std::string rowKey, int single, int dbl, std::string interval, int right, int wrong)
        : key(std::move(rowKey)),
          SingleProbability(single),
          DoubleProbability(dbl),
          TouchNodeIntervalRange(std::move(interval)),
          PhasesRightTotal(right),
          PhasesWrongTotal(wrong) {}

    std::string key;
    int SingleProbability = 0;           // percentage of single nodes
    int DoubleProbability = 0;           // 100 - SingleProbability
    std::string TouchNodeIntervalRange;  // "min,max" seconds between nodes
    int PhasesRightTotal = 0;            // good taps that complete a phase
    int PhasesWrongTotal = 0;            // misses that fail a phase

    static void BuildRows(TemplateRows<TrainingTemplate>& rows);

    static std::string RowKey(int level) { return "Training_" + std::to_string(level); }
};

}  // namespace NORVA
