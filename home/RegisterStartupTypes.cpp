#include "home/RegisterStartupTypes.h"

#include "home/ApplicationScene.h"
#include "home/RootAnimationReceiver.h"
#include "home/TitleVideo.h"

namespace NORVA {

void RegisterStartupTypes() {
    (void)ApplicationScene::StaticType();
    (void)TitleVideo::StaticType();
    (void)RootAnimationReceiver::StaticType();
}

}  // namespace NORVA
