#pragma once

namespace NORVA {
void RegisterProgressTypes();
}
