#pragma once

namespace NORVA {

// Makes the role component types known by name (scene and template data).
void RegisterRoleTypes();

}  // namespace NORVA
