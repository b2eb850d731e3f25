#pragma once
#include "framework/http/INetPackage.h"

namespace NORVA {

// The base of packages meant for the TCP client.
class SocketPackage : public INetPackage {};

}  // namespace NORVA
