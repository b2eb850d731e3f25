#pragma once
#include <string>

#include "framework/http/HttpSendPackage.h"

namespace NORVA {

class HttpSession;

// BREAK stops the step it answers; CONTINUE lets it go on.
enum class HttpResponseResult { BREAK = 0, CONTINUE = 1 };

// Sees every request before it is queued and every answer before the poster.
class IHttpResponser {
public:
    virtual ~IHttpResponser() = default;
    virtual HttpResponseResult OnNotifyBeforePost(HttpSendPackage* sendPackage) = 0;
    virtual HttpResponseResult OnNotifyResponseSucceed(HttpSession* session) = 0;
    virtual HttpResponseResult OnNotifyResponseFailed(const std::string& e, HttpSendPackage* sendPackage) = 0;
};

}  // namespace NORVA
