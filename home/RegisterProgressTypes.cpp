#include "home/RegisterProgressTypes.h"

#include "home/BackgroundChange.h"
#include "home/CheckParentStatus.h"
#include "home/DailyChallenge.h"
#include "home/GetChildProperties.h"
#include "home/buttonhandler.h"
#include "home/levelmanager.h"
#include "home/loading.h"

namespace NORVA {

void RegisterProgressTypes() {
    (void)levelmanager::StaticType();
    (void)CheckParentStatus::StaticType();
    (void)GetChildProperties::StaticType();
    (void)DailyChallenge::StaticType();
    (void)BackgroundChange::StaticType();
    (void)loading::StaticType();
    (void)buttonhandler::StaticType();
}

}  // namespace NORVA
