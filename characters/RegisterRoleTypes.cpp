#include "characters/RegisterRoleTypes.h"

#include "characters/HorseRole.h"
#include "characters/PrinceRole.h"
#include "characters/PrincessRole.h"
#include "characters/characterselection.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SkinnedMeshRenderer.h"

namespace NORVA {

void RegisterRoleTypes() {
    (void)PrincessRole::StaticType();
    (void)characterselection::StaticType();
    (void)HorseRole::StaticType();
    (void)PrinceRole::StaticType();
    // The role models and their parts are built from these renderer kinds.
    (void)engine::MeshRenderer::StaticType();
    (void)engine::SkinnedMeshRenderer::StaticType();
}

}  // namespace NORVA
