/*
 * Sends HTTP requests to a local test server and checks status, body, headers, errors and the
 * count of active requests. The server either serves files from a folder or answers scripted paths
 * with full, short or stalled replies. Most tests go through Finish, which sends a request and
 * steps frames until it is done. The timeout is a static shared by all requests, so the fixture
 * sets it back after each test.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/platform/WebRequest.h"
#include "fixtures/EngineTest.h"
#include "fixtures/HttpTestServer.h"
#include "fixtures/StepUntil.h"
#include "fixtures/TempFolder.h"

using engine::WebRequest;

namespace {

class WebRequestTest : public EngineTest {
protected:
    void TearDown() override {
        // One test lowers this to half a second; without the reset the tests after it would run
        // with that short limit.
        WebRequest::s_TimeoutSeconds = 30.0;
        EngineTest::TearDown();
    }
    // Returns whether the request ended before StepUntil gave up. True says nothing about success,
    // so callers still check IsError.
    static bool Finish(const std::shared_ptr<WebRequest>& r) {
        r->Send();
        return StepUntil([&] { return r->IsDone(); });
    }
    TempFolder mServed{"web_served"};
};

TEST_F(WebRequestTest, GetServesAFileWithHeadersAndProgress) {
    TempFolder::Write(mServed.Path() / "a/file.txt", std::string(100000, 'x'));
    HttpTestServer server(mServed.Path());
    auto r = WebRequest::Get(server.Base() + "/a/file.txt");
    ASSERT_TRUE(Finish(r));
    EXPECT_FALSE(r->IsError()) << r->Error();
    EXPECT_EQ(r->Status(), 200);
    EXPECT_EQ(r->Bytes().size(), 100000u);
    // The header is looked up by its lower-case name.
    EXPECT_EQ(r->ResponseHeaders().at("content-length"), "100000");
    EXPECT_FLOAT_EQ(r->Progress(), 1.0f);
    EXPECT_EQ(WebRequest::ActiveCount(), 0u);
}

TEST_F(WebRequestTest, FailuresEndTheRequestWithAnError) {
    HttpTestServer server;
    server.Script("/500", HttpTestServer::Reply(500, "boom"));
    server.Script("/short", HttpTestServer::Short(std::string(1000, 'y')));
    server.Script("/stall", HttpTestServer::Stall());
    server.Script("/big", HttpTestServer::Reply(200, std::string(5000, 'z')));
    WebRequest::s_TimeoutSeconds = 0.5;
    struct Case {
        std::string path;
        const char* error;
        long status;
        int64_t limit;
    };
    // The limit column goes to SetMaxBodyBytes; just the last row sets a real one, where a
    // 5000-byte body meets a limit of 4000. The status is what had arrived before the failure:
    // /stall gets no reply and stays 0, while /big already has its 200.
    const Case cases[] = {
        {"/missing", "HTTP/1.1 404 Not Found", 404, -1},
        {"/500", "HTTP/1.1 500 Internal Server Error", 500, -1},
        {"/short", "", 200, -1},
        {"/stall", "Request timeout", 0, -1},
        {"/big", "larger than 4000 bytes", 200, 4000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        auto r = WebRequest::Get(server.Base() + c.path);
        r->SetMaxBodyBytes(c.limit);
        ASSERT_TRUE(Finish(r));
        EXPECT_TRUE(r->IsError());
        EXPECT_NE(r->Error().find(c.error), std::string::npos) << r->Error();
        EXPECT_EQ(r->Status(), c.status);
    }
    auto refused = WebRequest::Get("http://127.0.0.1:1/nothing");
    ASSERT_TRUE(Finish(refused));
    EXPECT_TRUE(refused->IsError());
    auto other = WebRequest::Get("file:///etc/hostname");
    ASSERT_TRUE(Finish(other));
    EXPECT_TRUE(other->IsError());  // only http and https
}

TEST_F(WebRequestTest, PostSendsBodyAndHeaders) {
    HttpTestServer server;
    server.Script("/api/login", HttpTestServer::Reply(200, "{\"ok\":true}"));
    auto r = WebRequest::Post(server.Base() + "/api/login", {'h', 'i'}, {{"X-Token", "abc"}});
    ASSERT_TRUE(Finish(r));
    EXPECT_EQ(r->Text(), "{\"ok\":true}");
    auto log = server.Log();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].method, "POST");
    EXPECT_EQ(log[0].body, "hi");
    EXPECT_EQ(log[0].headers.at("x-token"), "abc");
}

TEST_F(WebRequestTest, HeadersWithLineBreaksFailUnsent) {
    HttpTestServer server;
    // The three sets put a line break in a value, in a name, and as a lone carriage return at the
    // end of a value. Sent as they are, such characters would end the header line early and could
    // start another.
    for (const auto& headers : {WebRequest::Headers{{"X-A", "1\r\nX-Injected: 2"}}, WebRequest::Headers{{"X\nB", "1"}},
                                WebRequest::Headers{{"X-C", "1\r"}}}) {
        auto r = WebRequest::Post(server.Base() + "/x", {}, headers);
        r->Send();
        // No frame has been stepped since Send, so the refusal must happen inside the call.
        EXPECT_TRUE(r->IsDone());
        EXPECT_TRUE(r->IsError());
    }
    // A few frames give a request that had been queued after all the chance to reach the server
    // before its count is read.
    engine::Player::StepFrames(3, 0.02f);
    EXPECT_EQ(server.RequestCount(), 0u);
}

TEST_F(WebRequestTest, WaitBlockingAndAbort) {
    HttpTestServer server;
    server.Script("/ok", HttpTestServer::Reply(200, "done"));
    server.Script("/stall", HttpTestServer::Stall());
    auto r = WebRequest::Get(server.Base() + "/ok");
    // Nothing calls Send here: the wait starts the request and drives it to its end.
    EXPECT_TRUE(r->WaitBlocking(20.0));
    EXPECT_EQ(r->Text(), "done");
    auto s = WebRequest::Get(server.Base() + "/stall");
    // The wait runs out after 0.2 seconds, well before the 30-second request timeout, and leaves
    // the request unfinished, so Abort has something to end.
    EXPECT_FALSE(s->WaitBlocking(0.2));
    s->Abort();
    EXPECT_TRUE(s->IsDone());
    EXPECT_EQ(s->Error(), "aborted");
    EXPECT_EQ(WebRequest::ActiveCount(), 0u);
}

}  // namespace
