/*
 * Each higher level has more double nodes, shorter waits, more good taps to reach and fewer misses
 * allowed.
 */
#include "minigames/care/TrainingTemplate.h"

namespace NORVA {

void TrainingTemplate::BuildRows(TemplateRows<TrainingTemplate>& rows) {
    rows.Add("Training_0", 70, 30, "0.7,1.0", 5, 5);
    rows.Add("Training_1", 50, 50, "0.5,0.7", 7, 4);
    rows.Add("Training_2", 30, 70, "0.3,0.5", 10, 3);
}

}  // namespace NORVA
