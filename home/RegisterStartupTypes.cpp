#include "home/RegisterStartupTypes.h"

#include "home/ApplicationScene.h"

namespace NORVA {

void RegisterStartupTypes() { (void)ApplicationScene::StaticType(); }

}  // namespace NORVA
