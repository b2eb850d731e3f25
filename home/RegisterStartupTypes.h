#pragma once

namespace NORVA {
void RegisterStartupTypes();
}
