/*
 * Sends queued web requests singly through a coroutine. Post appends a session to a static queue,
 * Update drops killed sessions and starts the front one if it is waiting, and RequestRoutine
 * encodes the package, sends it, decodes the answer and calls the listener. A finished session is
 * marked killed and Completed, which lets a later Update erase it and reach the next. The queue
 * outlives the component, so mCurrent tells a component whether the session in progress is its
 * own.
 */
#include "framework/http/HttpManager.h"

#include <algorithm>

#include "engine/runtime/Debug.h"
#include "engine/runtime/Player.h"

namespace NORVA {

ENGINE_IMPLEMENT_TYPE_EMPTY(HttpManager)

const char* const HttpManager::kNoConvertorMessage = "请在HttpManager中配置一个数据转化器";

std::vector<std::shared_ptr<HttpSession>>& HttpManager::HttpSessions() {
    static std::vector<std::shared_ptr<HttpSession>> sessions;
    return sessions;
}

ENGINE_ON_LINK(HttpManagerReset) {
    engine::Player::AddResetHandler([] {
        HttpManager::HttpSessions().clear();
        HttpManager::HttpManagerInstance = nullptr;
    });
}

void HttpManager::POST(std::shared_ptr<HttpSendPackage> sendPackage, EventResponseSuccessed onResponseSuccessed,
                       EventResponseFailed onResponseFailed) {
    // Once the old component is destroyed, the next call makes a new one, which takes over the
    // same static queue.
    HttpManager* m = HttpManagerInstance.Get();
    if (!m) {
        m = engine::GameObject::Create("_")->AddComponent<HttpManager>();
        HttpManagerInstance = m;
    }
    m->Post(std::move(sendPackage), std::move(onResponseSuccessed), std::move(onResponseFailed));
}

// Only sets a mark: a waiting session is erased by the next Update without calling its listeners,
// while one being sent stays until its coroutine sees the mark.
void HttpManager::KillSession(const std::string& netMsg) {
    for (auto& s : HttpSessions())
        if (s->SendPackage && s->SendPackage->MessageAPI() == netMsg) s->IsKilled = true;
}

void HttpManager::KillAllSession() {
    for (auto& s : HttpSessions()) s->IsKilled = true;
}

void HttpManager::Post(std::shared_ptr<HttpSendPackage> package, EventResponseSuccessed onResponseSuccessed,
                       EventResponseFailed onResponseFailed) {
    if (!package) return;
    // The responder is asked before queuing, so a vetoed package gets no session and neither
    // listener is called.
    if (HttpResponser && HttpResponser->OnNotifyBeforePost(package.get()) == HttpResponseResult::BREAK) return;
    HttpSessions().push_back(
        std::make_shared<HttpSession>(std::move(package), std::move(onResponseSuccessed), std::move(onResponseFailed)));
}

void HttpManager::Awake() {
    GetGameObject()->SetName("_");
    engine::Object::DontDestroyOnLoad(GetGameObject());
    GetGameObject()->SendMessage("OnNotifyInitialize", {}, engine::SendMessageOptions::DontRequireReceiver);
}

void HttpManager::OnDestroy() {
    if (mRequest) mRequest->Abort();
    mRequest.reset();
}

void HttpManager::Fail(HttpSession& session, const std::string& error, bool log) {
    if (log) engine::Debug::LogError("HttpManager: " + error);
    // The session is closed before the responder and listener run, so code they call finds it
    // already ended.
    session.IsKilled = true;
    session.State = SessionState::Completed;
    if (mCurrent.get() == &session) mCurrent.reset();
    if (HttpResponser && session.SendPackage &&
        HttpResponser->OnNotifyResponseFailed(error, session.SendPackage.get()) == HttpResponseResult::BREAK)
        return;
    if (session.OnResponseFailed) session.OnResponseFailed(error);
}

void HttpManager::Update() {
    auto& queue = HttpSessions();
    // A killed session still in Processing is kept, since erasing it would let the next request
    // start beside the running one.
    queue.erase(std::remove_if(queue.begin(), queue.end(),
                               [](const std::shared_ptr<HttpSession>& s) {
                                   return s->IsKilled && s->State != SessionState::Processing;
                               }),
                queue.end());
    if (queue.empty()) return;
    std::shared_ptr<HttpSession> front = queue.front();
    if (front->State == SessionState::Processing && front != mCurrent) {
        // Its sender was destroyed mid-request: nothing else would ever end it.
        Fail(*front, "the request was abandoned by a destroyed queue");
        return;
    }
    if (front->State != SessionState::Wait) return;
    // Set before the coroutine starts, so later frames see the session as taken and do not start
    // it twice.
    front->State = SessionState::Processing;
    mCurrent = front;
    StartCoroutine(RequestRoutine(front));
}

engine::Routine HttpManager::RequestRoutine(std::shared_ptr<HttpSession> session) {
    co_await engine::WaitForFixedUpdate{};
    auto done = [this, &session] {
        session->IsKilled = true;
        session->State = SessionState::Completed;
        mCurrent.reset();
    };
    // A kill may arrive during the wait above; nothing is sent then.
    if (session->IsKilled) {
        done();
        co_return;
    }
    if (!DataConvertor) {
        engine::Debug::LogError(kNoConvertorMessage);
        // The message was logged just above, so Fail is told not to log it again.
        Fail(*session, kNoConvertorMessage, false);
        co_return;
    }
    std::vector<uint8_t> body;
    try {
        body = DataConvertor->ConvertSendNetDataToBytes(session->SendPackage.get(), HTTPHeader);
    } catch (const std::exception& e) {
        Fail(*session, std::string("the request cannot be encoded: ") + e.what());
        co_return;
    }
    // The two strings are joined without a separator, so one of them must carry the slash.
    mRequest = engine::WebRequest::Post(HTTP_HOST_IP + session->SendPackage->MessageAPI(), std::move(body), HTTPHeader);
    mRequest->Send();
    co_await std::static_pointer_cast<engine::AsyncOperation>(mRequest);
    // Moved out of the member so that OnDestroy no longer aborts a finished request, while the
    // local keeps the response alive for decoding.
    engine::WebRequestPtr request = std::move(mRequest);
    if (session->IsKilled) {
        done();
        co_return;
    }
    if (request->IsError()) {
        Fail(*session, request->Error());
        co_return;
    }
    try {
        DataConvertor->FillRevNetData(session->SendPackage->RelevantRevPackage(), request->Text(),
                                      request->ResponseHeaders());
    } catch (const std::exception& e) {
        Fail(*session, std::string("the answer cannot be read: ") + e.what());
        co_return;
    }
    // Closing first frees the queue even when the responder answers BREAK and the listener is
    // skipped.
    done();
    if (HttpResponser && HttpResponser->OnNotifyResponseSucceed(session.get()) == HttpResponseResult::BREAK) co_return;
    if (session->OnResponseSuccessed) session->OnResponseSuccessed(session->SendPackage->RelevantRevPackage());
}

}  // namespace NORVA
