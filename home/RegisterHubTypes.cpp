#include "home/RegisterHubTypes.h"

#include "components/RegisterGestureTypes.h"
#include "components/RegisterMotionTypes.h"
#include "home/MainScene.h"
#include "home/RegisterSignInTypes.h"
#include "shell/RegisterMenuTypes.h"
#include "shell/RegisterPageTypes.h"
#include "shell/RegisterScrollTypes.h"

namespace NORVA {

void RegisterHubTypes() {
    RegisterGestureTypes();
    RegisterMotionTypes();
    RegisterScrollTypes();
    RegisterMenuTypes();
    RegisterPageTypes();
    RegisterSignInTypes();
    (void)MainScene::StaticType();
}

}  // namespace NORVA
