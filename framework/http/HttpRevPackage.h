#pragma once
#include "framework/http/HttpPackage.h"

namespace NORVA {

// A response package.
class HttpRevPackage : public HttpPackage {};

}  // namespace NORVA
