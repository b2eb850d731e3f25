#pragma once
#include <string>

namespace NORVA {

// The request side of the native host plug-in. The base class is the host of
// this build: one-way requests do nothing and queries answer the empty text,
// so every query yields its default. A real host (or a test recorder)
// derives from it and is installed with QDUtils::SetNativeHost.
class INativeHost {
public:
    virtual ~INativeHost() = default;
    // A one-way request.
    virtual void CallAction_Void(int /*actiontype*/, const std::string& /*param*/) {}
    // A query answered with text.
    virtual std::string CallAction_Retstr(int /*actiontype*/, const std::string& /*param*/) { return {}; }
    // A one-way request whose answer comes back later as a reply carrying `callbackTag`.
    virtual void CallAction_Void_Callback(int /*actiontype*/, int /*callbackTag*/, const std::string& /*param*/) {}
};

}  // namespace NORVA
