#pragma once
#include "framework/http/HttpPackage.h"
#include "framework/http/HttpRevPackage.h"

namespace NORVA {

// A request; the answer is read into RelevantRevPackage, which must be the
// same object on every read.
class HttpSendPackage : public HttpPackage {
public:
    virtual HttpRevPackage* RelevantRevPackage() { return nullptr; }
};

}  // namespace NORVA
