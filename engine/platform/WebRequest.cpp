/*
 * Runs HTTP requests on one shared libcurl multi handle. Send validates the headers, configures an
 * easy handle and puts the request in the active map; Pump then moves the transfers on, while
 * libcurl hands data to OnBody and OnHeader. A finished transfer leaves the map before Finish
 * settles its error text and completes it. The map has no lock, so sending, pumping and aborting
 * belong on one thread.
 */
#include "engine/platform/WebRequest.h"

#include <curl/curl.h>

#include <algorithm>
#include <chrono>
#include <unordered_map>

#include "engine/core/TypeInfo.h"
#include "engine/runtime/Player.h"

namespace engine {
namespace {

struct Transfers {
    CURLM* multi = nullptr;
    // Requests under way by easy handle; kept alive until they complete even
    // when the caller lets go of them.
    std::unordered_map<CURL*, std::shared_ptr<WebRequest>> active;
};

// The multi handle is made on first use, after libcurl's global setup, which has to come before
// other libcurl calls.
Transfers& T() {
    static Transfers t;
    if (!t.multi) {
        curl_global_init(CURL_GLOBAL_DEFAULT);
        t.multi = curl_multi_init();
    }
    return t;
}

bool HasLineBreak(const std::string& s) { return s.find_first_of("\r\n") != std::string::npos; }

std::string Trim(const std::string& s) {
    const size_t b = s.find_first_not_of(" \t\r\n");
    if (b == std::string::npos) return "";
    const size_t e = s.find_last_not_of(" \t\r\n");
    return s.substr(b, e - b + 1);
}

}  // namespace

std::optional<std::pair<std::string, std::string>> WebRequest::ParseHeaderLine(const std::string& line) {
    const size_t colon = line.find(':');
    if (colon == std::string::npos) return std::nullopt;
    std::string name = Trim(line.substr(0, colon));
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return std::make_pair(std::move(name), Trim(line.substr(colon + 1)));
}

ENGINE_ON_LINK(WebRequestPump) {
    // Without this hook, a sent request would move on only while some caller sits in WaitBlocking.
    Player::AddHook(FramePhase::FrameStart, [] { WebRequest::Pump(); });
    Player::AddResetHandler([] { WebRequest::AbortAll(); });
}

WebRequest::WebRequest(std::string url, std::string method) : mUrl(std::move(url)), mMethod(std::move(method)) {}

WebRequest::~WebRequest() {
    // The easy handle goes first because it still points at the header list, which libcurl does
    // not copy. Pump, Abort and AbortAll detach the handle from the multi handle before letting
    // the request go.
    if (mEasy) curl_easy_cleanup(static_cast<CURL*>(mEasy));
    if (mHeaderList) curl_slist_free_all(static_cast<curl_slist*>(mHeaderList));
}

std::shared_ptr<WebRequest> WebRequest::Get(const std::string& url) {
    // The constructor is private, out of reach of std::make_shared. Send needs shared ownership
    // for shared_from_this.
    return std::shared_ptr<WebRequest>(new WebRequest(url, "GET"));
}

std::shared_ptr<WebRequest> WebRequest::Post(const std::string& url, std::vector<uint8_t> body, Headers headers) {
    auto r = std::shared_ptr<WebRequest>(new WebRequest(url, "POST"));
    r->mRequestBody = std::move(body);
    r->mRequestHeaders = std::move(headers);
    return r;
}

void WebRequest::Fail(const std::string& error) {
    // Set before completing, so that whoever is resumed can already read the error.
    mError = error;
    Complete();
}

void WebRequest::Send() {
    if (mSent) return;
    // Set before the checks, so a request that fails them cannot be sent again.
    mSent = true;
    for (const auto& [name, value] : mRequestHeaders) {
        // A line break would let a value start headers (or a body) of its own.
        if (HasLineBreak(name) || HasLineBreak(value) || name.empty() || name.find(':') != std::string::npos) {
            Fail("the request header '" + Trim(name) + "' is not a valid header");
            return;
        }
    }
    CURL* easy = curl_easy_init();
    if (!easy) {
        Fail("cannot start a web request");
        return;
    }
    mEasy = easy;
    curl_easy_setopt(easy, CURLOPT_URL, mUrl.c_str());
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    // Read once here: 30.0 seconds becomes 30000 ms, and later changes affect only requests not
    // yet sent.
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(s_TimeoutSeconds * 1000.0));
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &WebRequest::OnBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, this);
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &WebRequest::OnHeader);
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, this);
    if (mMethod == "POST") {
        curl_easy_setopt(easy, CURLOPT_POST, 1L);
        // libcurl keeps this pointer without copying, so the body must stay unchanged during the
        // transfer. The explicit size lets it contain zero bytes.
        curl_easy_setopt(easy, CURLOPT_POSTFIELDS, mRequestBody.data());
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(mRequestBody.size()));
    }
    curl_slist* list = nullptr;
    for (const auto& [name, value] : mRequestHeaders) list = curl_slist_append(list, (name + ": " + value).c_str());
    // No "Expect: 100-continue" pause before a larger body.
    list = curl_slist_append(list, "Expect:");
    mHeaderList = list;
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, list);
    Transfers& t = T();
    if (curl_multi_add_handle(t.multi, easy) != CURLM_OK) {
        Fail("cannot start a web request");
        return;
    }
    // The callbacks hold a raw pointer to this request; the map's reference keeps that pointer
    // valid while the transfer runs.
    t.active[easy] = shared_from_this();
}

size_t WebRequest::OnBody(char* data, size_t size, size_t count, void* self) {
    auto* r = static_cast<WebRequest*>(self);
    const size_t n = size * count;
    // Checked before appending, so the chunk that crosses the limit is dropped whole. With a limit
    // of 100 and 80 bytes held, 20 more fit, but 30 end the transfer with 80 kept.
    if (r->mMaxBody >= 0 && static_cast<int64_t>(r->mBody.size() + n) > r->mMaxBody) {
        r->mOverLimit = true;
        return 0;  // ends the transfer
    }
    r->mBody.insert(r->mBody.end(), data, data + n);
    return n;
}

size_t WebRequest::OnHeader(char* data, size_t size, size_t count, void* self) {
    auto* r = static_cast<WebRequest*>(self);
    const size_t n = size * count;
    const std::string line(data, n);
    if (line.rfind("HTTP/", 0) == 0) {
        // A new response (after an interim one) starts its headers afresh.
        r->mStatusLine = Trim(line);
        r->mResponseHeaders.clear();
    } else if (auto header = ParseHeaderLine(line)) {
        // A repeated header name keeps only its last value. The blank line that ends the headers
        // has no colon and is skipped.
        r->mResponseHeaders[header->first] = header->second;
    }
    return n;
}

void WebRequest::Finish(int code) {
    CURL* easy = static_cast<CURL*>(mEasy);
    curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &mStatus);
    // A bad status wins over other causes, so a 404 that also breaks the size limit reports its
    // status line. Redirects are not followed, so a 302 is an error too.
    const bool badStatus = mStatus != 0 && (mStatus < 200 || mStatus > 299);
    if (badStatus || (code == CURLE_OK && mStatus == 0)) {
        mError = mStatusLine.empty() ? "HTTP status " + std::to_string(mStatus) : mStatusLine;
    } else if (mOverLimit) {
        // Tested before the libcurl code, which would only report a write error for a body cut off
        // by OnBody.
        mError = "the response is larger than " + std::to_string(mMaxBody) + " bytes";
    } else if (code == CURLE_OPERATION_TIMEDOUT) {
        mError = "Request timeout";
    } else if (code != CURLE_OK) {
        mError = curl_easy_strerror(static_cast<CURLcode>(code));
    }
    SetProgress(1.0f);
    Complete();
}

void WebRequest::Pump() {
    Transfers& t = T();
    if (t.active.empty()) return;
    int running = 0;
    curl_multi_perform(t.multi, &running);
    for (auto& [easy, r] : t.active) {
        curl_off_t now = 0, total = 0;
        curl_easy_getinfo(easy, CURLINFO_SIZE_DOWNLOAD_T, &now);
        curl_easy_getinfo(easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &total);
        // An unknown length comes as -1 and leaves progress alone. The cap keeps 1.0 for Finish.
        if (total > 0) r->SetProgress(std::min(0.999f, static_cast<float>(now) / static_cast<float>(total)));
    }
    int left = 0;
    while (CURLMsg* msg = curl_multi_info_read(t.multi, &left)) {
        if (msg->msg != CURLMSG_DONE) continue;
        // Handle and result are copied out first, since removing the handle invalidates the
        // message.
        CURL* easy = msg->easy_handle;
        const int code = msg->data.result;
        curl_multi_remove_handle(t.multi, easy);
        auto it = t.active.find(easy);
        if (it == t.active.end()) continue;
        // Taking the request out of the map before Finish keeps it alive through completion and
        // lets code run by it send or abort requests.
        std::shared_ptr<WebRequest> r = std::move(it->second);
        t.active.erase(it);
        r->Finish(code);
    }
}

bool WebRequest::WaitBlocking(double seconds) {
    if (!mSent) Send();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!IsDone()) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) return false;
        // Wakes early on network activity and otherwise sleeps at most 50 ms. Pump then serves all
        // active transfers, so other requests can complete during this wait. On running out of
        // time, this one stays under way.
        curl_multi_poll(T().multi, nullptr, 0, static_cast<int>(std::min<long long>(left.count(), 50)), nullptr);
        Pump();
    }
    return true;
}

void WebRequest::Abort() {
    Transfers& t = T();
    // Unsent and finished requests are not in the map, so aborting them does nothing.
    auto it = t.active.find(static_cast<CURL*>(mEasy));
    if (it == t.active.end()) return;
    // The map may hold the last reference; this one keeps the request alive until Fail returns.
    std::shared_ptr<WebRequest> keep = std::move(it->second);
    curl_multi_remove_handle(t.multi, it->first);
    t.active.erase(it);
    Fail("aborted");
}

size_t WebRequest::ActiveCount() { return T().active.size(); }

void WebRequest::AbortAll() {
    Transfers& t = T();
    // Handles are detached before the map is cleared, because clearing may destroy requests and
    // with them their easy handles.
    for (auto& [easy, r] : t.active) curl_multi_remove_handle(t.multi, easy);
    t.active.clear();
}

}  // namespace engine
