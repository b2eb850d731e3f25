#include "home/RegisterTitleTypes.h"

#include "home/MainPage.h"
#include "home/MainPageRandomIdle.h"

namespace NORVA {

void RegisterTitleTypes() {
    (void)MainPage::StaticType();
    (void)MainPageRandomIdle::StaticType();
}

}  // namespace NORVA
