/*
 * Runs HttpManager against a local test server and checks the order, failure and cancelling of
 * queued posts. A post first passes the responder's veto, then the convertor builds its body, and
 * the answer is read into the package's own EchoRev before the success listener hears it. The
 * manager's settings and session list are static, so the fixture sets them up and clears them
 * around each test. Tests step the engine with StepUntil until the expected outcomes have arrived.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/platform/WebRequest.h"
#include "engine/runtime/Debug.h"
#include "fixtures/EngineTest.h"
#include "fixtures/HttpTestServer.h"
#include "fixtures/StepUntil.h"
#include "framework/http/HttpManager.h"

using namespace NORVA;

namespace {

class EchoRev : public HttpRevPackage {
public:
    // An object without the key gives the default text instead of throwing.
    void SerializeFromJson(const nlohmann::json& j) override { answer = j.value("answer", ""); }
    std::string answer;
};

class EchoSend : public HttpSendPackage {
public:
    explicit EchoSend(std::string api) : mApi(std::move(api)) {}
    std::string MessageAPI() const override { return mApi; }
    // Points at a member, so it is valid only while this package lives; Post therefore hands the
    // package over in a shared_ptr.
    HttpRevPackage* RelevantRevPackage() override { return &rev; }
    std::string ToJson() override { return "{\"ask\":\"" + mApi + "\"}"; }
    EchoRev rev;

private:
    std::string mApi;
};

// JSON bodies; a package whose API is "/bad-body" cannot be encoded and an
// answer "not json" cannot be read.
class JsonConvertor : public IHttpDataConvertor {
public:
    std::vector<uint8_t> ConvertSendNetDataToBytes(HttpSendPackage* p, HttpHeaders& header) override {
        if (p->MessageAPI() == "/bad-body") throw std::runtime_error("no body for this one");
        header["Content-Type"] = "application/json";
        const std::string text = p->ToJson();
        return {text.begin(), text.end()};
    }
    HttpRevPackage* FillRevNetData(HttpRevPackage* rev, const std::string& text, const HttpHeaders&) override {
        // Through the base pointer this picks the overload that takes text and tells whether it
        // could be parsed. On an EchoRev the json override would hide that overload.
        if (!rev->SerializeFromJson(text)) throw std::runtime_error("the answer is not JSON");
        return rev;
    }
};

// Two flags, which a test can flip between posts, decide whether a stage is broken off; failures
// always continue.
class Vetoes : public IHttpResponser {
public:
    bool breakBeforePost = false, breakSuccess = false;
    HttpResponseResult OnNotifyBeforePost(HttpSendPackage*) override { return Pick(breakBeforePost); }
    HttpResponseResult OnNotifyResponseSucceed(HttpSession*) override { return Pick(breakSuccess); }
    HttpResponseResult OnNotifyResponseFailed(const std::string&, HttpSendPackage*) override { return Pick(false); }

private:
    static HttpResponseResult Pick(bool b) { return b ? HttpResponseResult::BREAK : HttpResponseResult::CONTINUE; }
};

class HttpManagerTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The path from MessageAPI, such as /a, is requested from this base address.
        HttpManager::HTTP_HOST_IP = mServer.Base();
        HttpManager::DataConvertor = std::make_shared<JsonConvertor>();
        mServer.Script("/a", HttpTestServer::Reply(200, R"({"answer":"A"})"));
        mServer.Script("/b", HttpTestServer::Reply(200, R"({"answer":"B"})"));
        mServer.Script("/c", HttpTestServer::Reply(200, R"({"answer":"C"})"));
        mServer.Script("/500", HttpTestServer::Reply(500, "oops"));
        mServer.Script("/stall", HttpTestServer::Stall());
        mServer.Script("/not-json", HttpTestServer::Reply(200, "not json"));
    }
    // Static settings would carry over into the next test, so the address, headers, convertor,
    // responder and timeout are all put back here.
    void TearDown() override {
        HttpManager::HTTP_HOST_IP = "127.0.0.1";
        HttpManager::HTTPHeader.clear();
        HttpManager::DataConvertor.reset();
        HttpManager::HttpResponser.reset();
        engine::WebRequest::s_TimeoutSeconds = 30.0;
        EngineTest::TearDown();
    }
    // Posts `api`; its outcome goes to the log as "A" (the answer) or "fail <api>".
    void Post(const std::string& api) {
        HttpManager::POST(
            std::make_shared<EchoSend>(api),
            [this](HttpRevPackage* rev) {
                // The cast holds because EchoSend supplies an EchoRev as its answer package.
                log.push_back(static_cast<EchoRev*>(rev)->answer);
                // Notes how many requests the server had seen when this answer arrived, which
                // would reveal one sent too early.
                requestsAtAnswer.push_back(mServer.RequestCount());
            },
            [this, api](const std::string&) { log.push_back("fail " + api); });
    }
    // Waiting for the empty session list matters too: with 0 outcomes the first condition is true
    // at once.
    bool Settle(size_t outcomes) {
        return StepUntil([&] { return log.size() >= outcomes && HttpManager::HttpSessions().empty(); });
    }

    HttpTestServer mServer;
    std::vector<std::string> log;
    std::vector<size_t> requestsAtAnswer;
};

TEST_F(HttpManagerTest, PostsAreSentOneAtATimeInOrder) {
    Post("/a");
    Post("/b");
    Post("/c");
    ASSERT_TRUE(Settle(3));
    EXPECT_EQ(log, (std::vector<std::string>{"A", "B", "C"}));
    // Had /b been sent before /a was answered, the first count could already be 2.
    EXPECT_EQ(requestsAtAnswer, (std::vector<size_t>{1, 2, 3}));  // none overlapped
    EXPECT_EQ(mServer.Paths(), (std::vector<std::string>{"/a", "/b", "/c"}));
    const auto first = mServer.Log().front();
    EXPECT_EQ(first.body, "{\"ask\":\"/a\"}");
    EXPECT_EQ(first.headers.at("content-type"), "application/json");
    engine::GameObject* holder = engine::GameObject::Find("_");
    ASSERT_NE(holder, nullptr);
    // The queue runs on the object named _, which is kept so that loading a scene does not destroy
    // it.
    EXPECT_TRUE(holder->IsKeptAcrossLoads());
}

TEST_F(HttpManagerTest, KilledSessionsRaiseNothing) {
    Post("/a");
    Post("/b");
    HttpManager::KillSession("/b");  // waiting: dropped silently
    engine::Player::Step(0.02f);
    EXPECT_EQ(HttpManager::HttpSessions().size(), 1u);
    HttpManager::KillAllSession();  // the first is under way: finished without listeners
    // Waits just for the running request to leave the list. Its listeners must not be called, so
    // the log stays empty.
    ASSERT_TRUE(Settle(0));
    EXPECT_TRUE(log.empty());
}

TEST_F(HttpManagerTest, ResponderVetoes) {
    auto responder = std::make_shared<Vetoes>();
    HttpManager::HttpResponser = responder;
    // A veto before the post means no session is queued and the server sees nothing.
    responder->breakBeforePost = true;
    Post("/a");
    EXPECT_TRUE(HttpManager::HttpSessions().empty());
    responder->breakBeforePost = false;
    // This time the request is sent but its answer is held back from the listener, so the single
    // request counted below comes from this post.
    responder->breakSuccess = true;
    Post("/a");
    ASSERT_TRUE(StepUntil([] { return HttpManager::HttpSessions().empty(); }));
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(mServer.RequestCount(), 1u);
}

TEST_F(HttpManagerTest, NothingStallsTheQueue) {
    // Cuts the wait for /stall, which gets no answer, from 30 seconds to half a second.
    engine::WebRequest::s_TimeoutSeconds = 0.5;
    // These fail at different stages: building the body, reading the answer, the HTTP status and
    // the timeout. Each must reach the failure listener once and let the /a behind it through.
    const char* failing[] = {"/bad-body", "/not-json", "/500", "/stall"};
    for (const char* api : failing) {
        SCOPED_TRACE(api);
        log.clear();
        Post(api);
        Post("/a");
        ASSERT_TRUE(Settle(2));
        EXPECT_EQ(log, (std::vector<std::string>{std::string("fail ") + api, "A"}));
    }
    // No convertor at all.
    HttpManager::DataConvertor.reset();
    log.clear();
    Post("/a");
    ASSERT_TRUE(Settle(1));
    EXPECT_EQ(log, std::vector<std::string>{"fail /a"});
    EXPECT_EQ(engine::Debug::CountContaining(engine::LogLevel::Error, HttpManager::kNoConvertorMessage), 1);
    HttpManager::DataConvertor = std::make_shared<JsonConvertor>();
    Post("/b");
    // The log still holds the failure of /a, so B is the second outcome.
    ASSERT_TRUE(Settle(2));
    EXPECT_EQ(log.back(), "B");
}

TEST_F(HttpManagerTest, HeadersWithLineBreaksFailTheRequest) {
    // CR LF ends a header line in HTTP, so this value would add a second header. The request must
    // fail before it is sent, hence no request at the server.
    HttpManager::HTTPHeader["X-Token"] = "a\r\nX-Evil: 1";
    Post("/a");
    ASSERT_TRUE(Settle(1));
    EXPECT_EQ(log, std::vector<std::string>{"fail /a"});
    EXPECT_EQ(mServer.RequestCount(), 0u);
}

TEST_F(HttpManagerTest, ASessionLeftByADestroyedQueueIsFailedByTheNext) {
    mServer.Script("/slow", HttpTestServer::Stall());
    Post("/slow");
    // The queue is destroyed only once the session is under way, so that a half-done request is
    // left behind.
    ASSERT_TRUE(StepUntil([] {
        return !HttpManager::HttpSessions().empty() &&
               HttpManager::HttpSessions().front()->State == SessionState::Processing;
    }));
    // Destroying the host object stops the queue, but the static list still holds /slow. The next
    // post gets a new queue, which must fail that leftover first, or /a would wait behind it
    // without end.
    engine::Object::DestroyImmediate(HttpManager::HttpManagerInstance.Get()->GetGameObject());
    Post("/a");
    ASSERT_TRUE(Settle(2));
    EXPECT_EQ(log, (std::vector<std::string>{"fail /slow", "A"}));
}

}  // namespace
