#pragma once

namespace NORVA {
// Registers the capture components and hooks the capture module.
void RegisterCaptureTypes();
}  // namespace NORVA
