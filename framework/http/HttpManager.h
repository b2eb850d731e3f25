#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Script.h"
#include "engine/platform/WebRequest.h"
#include "framework/http/HttpSession.h"
#include "framework/http/IHttpDataConvertor.h"
#include "framework/http/IHttpResponser.h"

namespace NORVA {

// Sends request packages to one configured web service strictly one at a
// time, first in first out, and hands each answer to the poster's listeners.
// The body encoding is the installed data convertor's; an installed responder
// may veto a request or an answer. Every session ends: an answer, an error
// (status, time-out, a missing or failing convertor) or a kill.
class HttpManager : public engine::Script {
    ENGINE_TYPE(HttpManager, engine::Script)
public:
    // The service's base address; a request goes to it followed directly by the package's MessageAPI.
    static inline std::string HTTP_HOST_IP = "127.0.0.1";
    static inline HttpHeaders HTTPHeader;
    static inline std::shared_ptr<IHttpDataConvertor> DataConvertor;
    static inline std::shared_ptr<IHttpResponser> HttpResponser;
    static inline engine::Ref<HttpManager> HttpManagerInstance;
    static std::vector<std::shared_ptr<HttpSession>>& HttpSessions();

    // Makes the queue component when there is none, then queues the package.
    static void POST(std::shared_ptr<HttpSendPackage> sendPackage, EventResponseSuccessed onResponseSuccessed,
                     EventResponseFailed onResponseFailed);
    // Marks killed every queued session whose package has that MessageAPI.
    static void KillSession(const std::string& netMsg);
    static void KillAllSession();

    void Post(std::shared_ptr<HttpSendPackage> package, EventResponseSuccessed onResponseSuccessed,
              EventResponseFailed onResponseFailed);

    // The log line of a request made without a data convertor.
    static const char* const kNoConvertorMessage;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    engine::Routine RequestRoutine(std::shared_ptr<HttpSession> session);
    // Ends the session with OnResponseFailed (unless the responder vetoes it).
    void Fail(HttpSession& session, const std::string& error, bool log = true);

    std::shared_ptr<HttpSession> mCurrent;  // the session this component is sending
    engine::WebRequestPtr mRequest;
};

}  // namespace NORVA
