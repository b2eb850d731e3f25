#pragma once
#include <functional>
#include <memory>
#include <string>

#include "framework/http/HttpSendPackage.h"

namespace NORVA {

using EventResponseSuccessed = std::function<void(HttpRevPackage* revPackge)>;
using EventResponseFailed = std::function<void(const std::string& error)>;

enum class SessionState { Wait = 0, Processing = 1, Completed = 2 };

// One queued request and its poster's listeners.
class HttpSession {
public:
    HttpSession(std::shared_ptr<HttpSendPackage> sendPackage, EventResponseSuccessed successed,
                EventResponseFailed failed)
        : OnResponseSuccessed(std::move(successed)),
          OnResponseFailed(std::move(failed)),
          SendPackage(std::move(sendPackage)) {}

    EventResponseSuccessed OnResponseSuccessed;
    EventResponseFailed OnResponseFailed;
    std::shared_ptr<HttpSendPackage> SendPackage;
    // Set by a kill request, and by the queue once the session was answered.
    bool IsKilled = false;
    SessionState State = SessionState::Wait;
};

}  // namespace NORVA
