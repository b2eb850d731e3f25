#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/runtime/AsyncOperation.h"

namespace engine {

// An HTTP GET or POST over libcurl. Transfers advance once a frame on the main
// thread (through libcurl's multi interface; a frame never waits on the
// network) and complete as an AsyncOperation that routines can await. A
// status outside 200-299, a transport failure, the time limit or a body over
// the set limit ends the request with an error text. Only http and https are
// fetched; header names or values with CR or LF fail the request unsent.
class WebRequest : public AsyncOperation, public std::enable_shared_from_this<WebRequest> {
public:
    using Headers = std::map<std::string, std::string>;

    static std::shared_ptr<WebRequest> Get(const std::string& url);
    static std::shared_ptr<WebRequest> Post(const std::string& url, std::vector<uint8_t> body, Headers headers = {});
    ~WebRequest() override;
    WebRequest(const WebRequest&) = delete;
    WebRequest& operator=(const WebRequest&) = delete;

    // Starts the transfer (once); it is driven by the frame loop from then on.
    void Send();
    // Stops a transfer under way; it completes with the error "aborted".
    void Abort();
    // Ends the transfer with an error once the body passes this many bytes (negative: no limit).
    void SetMaxBodyBytes(int64_t bytes) { mMaxBody = bytes; }

    const std::string& Url() const { return mUrl; }
    bool IsError() const { return !mError.empty(); }
    const std::string& Error() const { return mError; }
    // The response's status code (0 when none came).
    long Status() const { return mStatus; }
    const std::vector<uint8_t>& Bytes() const { return mBody; }
    std::string Text() const { return std::string(mBody.begin(), mBody.end()); }
    // Response header names in lower case.
    const Headers& ResponseHeaders() const { return mResponseHeaders; }

    // The time limit of a request in seconds, wall clock (30 unless set).
    static inline double s_TimeoutSeconds = 30.0;

    // Advances every transfer without waiting; the frame loop calls it.
    static void Pump();
    // Waits for this request on the spot, at most `seconds` of real time;
    // whether it is done. For reads that must finish before the caller goes on.
    bool WaitBlocking(double seconds);
    // Transfers under way.
    static size_t ActiveCount();
    // Aborts every transfer without completing it (a reset).
    static void AbortAll();
    // "Name: value" as the name in lower case and the trimmed value; nothing without a colon.
    static std::optional<std::pair<std::string, std::string>> ParseHeaderLine(const std::string& line);

private:
    struct Impl;
    WebRequest(std::string url, std::string method);
    void Finish(int curlCode);
    void Fail(const std::string& error);
    static size_t OnBody(char* data, size_t size, size_t count, void* self);
    static size_t OnHeader(char* data, size_t size, size_t count, void* self);

    std::string mUrl;
    std::string mMethod;
    std::vector<uint8_t> mRequestBody;
    Headers mRequestHeaders;
    std::vector<uint8_t> mBody;
    Headers mResponseHeaders;
    std::string mStatusLine;
    std::string mError;
    long mStatus = 0;
    int64_t mMaxBody = -1;
    bool mOverLimit = false;
    bool mSent = false;
    void* mEasy = nullptr;
    void* mHeaderList = nullptr;
};

using WebRequestPtr = std::shared_ptr<WebRequest>;

}  // namespace engine
