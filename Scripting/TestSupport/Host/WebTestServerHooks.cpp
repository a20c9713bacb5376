// Native side of WebTestServer.cs: one loopback HTTP server per test process, which answers each
// path with the raw response a test set for it (404 for others), or holds a response part-way
// until the test releases it, and records every request (numbered from the test's start); and the turn of the connections' event
// delivery that the shell's run loop makes between frames. Texts go back in a buffer that lives
// until the next call.
#include "Platform/Foundation/URLConnection.h"
#include "Platform/Foundation/tests/LoopbackHTTPServer.h"

#include <chrono>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#define WEB_TEST_EXPORT extern "C" __attribute__((visibility("default")))

namespace {
std::mutex s_ResponsesLock;
std::map<std::string, std::string> s_Responses;
/// Where a held path's response stops until the release (a byte offset into it).
std::map<std::string, size_t> s_HeldFrom;
std::condition_variable s_Released;
bool s_HeldReleased = false;
std::unique_ptr<LoopbackHTTPServer> s_Server;
std::string s_Text;

LoopbackHTTPServer& Server()
{
    if (!s_Server) {
        s_Server.reset(new LoopbackHTTPServer([](const LoopbackHTTPRequest& request, LoopbackHTTPServer::Client& client) {
            std::string response;
            size_t heldFrom = std::string::npos;
            {
                std::lock_guard<std::mutex> guard(s_ResponsesLock);
                auto found = s_Responses.find(request.target);
                response = found != s_Responses.end()
                               ? found->second
                               : LoopbackHTTPResponse("404 Not Found", "Content-Length: 0\r\n", "");
                auto held = s_HeldFrom.find(request.target);
                if (held != s_HeldFrom.end())
                    heldFrom = held->second;
            }
            if (heldFrom >= response.size()) {
                client.Send(response);
                return;
            }
            client.Send(response.substr(0, heldFrom));
            {
                // Bounded, as the server is: a test that never releases fails instead of hanging.
                std::unique_lock<std::mutex> guard(s_ResponsesLock);
                s_Released.wait_for(guard, std::chrono::seconds(20), [] { return s_HeldReleased; });
            }
            client.Send(response.substr(heldFrom));
        }));
    }
    return *s_Server;
}

/// How many of the server's requests came before the last WebTest_ForgetRequests.
size_t s_ForgottenRequests = 0;

bool FindRequest(int index, LoopbackHTTPRequest& out)
{
    std::vector<LoopbackHTTPRequest> requests = Server().Requests();
    if (index < 0 || s_ForgottenRequests + static_cast<size_t>(index) >= requests.size())
        return false;
    out = requests[s_ForgottenRequests + static_cast<size_t>(index)];
    return true;
}
}  // namespace

/// "http://127.0.0.1:<port><path>" of the server, started on first use.
WEB_TEST_EXPORT const char* WebTest_URL(const char* path)
{
    s_Text = Server().URL(path != nullptr ? path : "/");
    return s_Text.c_str();
}

/// The raw response (status line, headers, body) the server sends for the path.
WEB_TEST_EXPORT void WebTest_SetResponse(const char* path, const unsigned char* bytes, int length)
{
    Server();
    std::lock_guard<std::mutex> guard(s_ResponsesLock);
    s_Responses[path != nullptr ? path : "/"] = std::string(reinterpret_cast<const char*>(bytes), static_cast<size_t>(length));
}

/// As WebTest_SetResponse, but the server sends only the first `heldFrom` bytes of the response
/// until WebTest_ReleaseHeldResponses.
WEB_TEST_EXPORT void WebTest_SetHeldResponse(const char* path, const unsigned char* bytes, int length, int heldFrom)
{
    WebTest_SetResponse(path, bytes, length);
    std::lock_guard<std::mutex> guard(s_ResponsesLock);
    s_HeldFrom[path != nullptr ? path : "/"] = static_cast<size_t>(heldFrom);
    s_HeldReleased = false;
}

/// Sends the rest of every held response, and of those held later until the next hold is set.
WEB_TEST_EXPORT void WebTest_ReleaseHeldResponses()
{
    std::lock_guard<std::mutex> guard(s_ResponsesLock);
    s_HeldReleased = true;
    s_Released.notify_all();
}

/// Requests are counted and numbered from here on (so each test sees its own from 0).
WEB_TEST_EXPORT void WebTest_ForgetRequests()
{
    s_ForgottenRequests = Server().Requests().size();
}

WEB_TEST_EXPORT int WebTest_RequestCount()
{
    return static_cast<int>(Server().Requests().size() - s_ForgottenRequests);
}

/// The request's method, target, or (part "headers") its header names in lower case, one a line.
WEB_TEST_EXPORT const char* WebTest_RequestPart(int index, const char* part)
{
    LoopbackHTTPRequest request;
    s_Text.clear();
    if (!FindRequest(index, request))
        return s_Text.c_str();
    const std::string name = part != nullptr ? part : "";
    if (name == "method")
        s_Text = request.method;
    else if (name == "target")
        s_Text = request.target;
    else if (name == "headers")
        for (const auto& header : request.headers)
            s_Text += header.first + "\n";
    return s_Text.c_str();
}

/// The value of the request's header (lower-case name); empty when it has none.
WEB_TEST_EXPORT const char* WebTest_RequestHeader(int index, const char* lowerCaseName)
{
    LoopbackHTTPRequest request;
    s_Text = FindRequest(index, request) ? request.Header(lowerCaseName != nullptr ? lowerCaseName : "") : "";
    return s_Text.c_str();
}

/// The request's body; its length in `length`.
WEB_TEST_EXPORT const char* WebTest_RequestBody(int index, int* length)
{
    LoopbackHTTPRequest request;
    s_Text = FindRequest(index, request) ? request.body : "";
    *length = static_cast<int>(s_Text.size());
    return s_Text.data();
}

/// Delivers the connections' pending events, as the run loop's delivery timer does, after a
/// short pause that lets the connection threads work.
WEB_TEST_EXPORT void WebTest_DeliverConnectionEvents()
{
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    URLConnection::DeliverPendingEvents();
}
