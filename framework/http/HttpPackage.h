#pragma once
#include <string>

#include "framework/http/StringConvertPackege.h"

namespace NORVA {

// A package sent to or read from the web service at MessageAPI.
class HttpPackage : public StringConvertPackege {
public:
    // The request path, appended to the service's base address.
    virtual std::string MessageAPI() const { return "Unknown"; }
};

}  // namespace NORVA
