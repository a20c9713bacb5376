// Web-download connections against a loopback server, driven by the main run loop: callback
// order, HTTP errors, bodies without or with a huge announced length, credentials in URLs,
// posts, aborts before the first chunk, and the pluggable classes.
#include "Classes/Orvel/WWWConnection.h"
#include "Platform/Foundation/NSRunLoop.h"
#include "Platform/Foundation/tests/LoopbackHTTPServer.h"
#include "Runtime/TestSupport/ConsoleCapture.h"

#include <gtest/gtest.h>

#include <chrono>

namespace {
struct Download {
    std::vector<std::string> events;
    unsigned long estimated = 0;
    std::string headers;
    bool ended = false;
};

Download* AsDownload(void* udata)
{
    return static_cast<Download*>(udata);
}

class WWWConnectionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        NSRunLoop::mainRunLoop()->Reset();
        WWWConnectionCallbacks callbacks;
        callbacks.httpError = [](void* d, int status, const char* text) {
            AsDownload(d)->events.push_back("error " + std::to_string(status) + " " + text);
            AsDownload(d)->ended = true;
        };
        callbacks.failure = [](void* d, const char* text) {
            AsDownload(d)->events.push_back(std::string("failure ") + text);
            AsDownload(d)->ended = true;
        };
        callbacks.response = [](void* d, int status, unsigned long estimated, const char* headers) {
            AsDownload(d)->events.push_back("response " + std::to_string(status));
            AsDownload(d)->estimated = estimated;
            AsDownload(d)->headers = headers != nullptr ? headers : "";
        };
        callbacks.data = [](void* d, unsigned long received, unsigned long) {
            AsDownload(d)->events.push_back("data " + std::to_string(received));
        };
        callbacks.finished = [](void* d) {
            AsDownload(d)->events.push_back("finished");
            AsDownload(d)->ended = true;
        };
        callbacks.uploadProgress = [](void* d, long long written, long long expected) {
            AsDownload(d)->events.push_back("upload " + std::to_string(written) + "/" + std::to_string(expected));
        };
        SetWWWConnectionCallbacks(callbacks);
    }
    void TearDown() override
    {
        SetWWWConnectionCallbacks(WWWConnectionCallbacks());
        gWWWConnectionDelegateClassName = "OrvelWWWConnectionDelegate";
        gWWWRequestProviderClassName = "OrvelWWWRequestDefaultProvider";
        NSRunLoop::mainRunLoop()->Reset();
    }

    /// Turns the main run loop until the condition holds (or `seconds` passed).
    static bool RunLoopUntil(const std::function<bool()>& done, double seconds = 10.0)
    {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline)
                return false;
            if (!NSRunLoop::mainRunLoop()->RunOnce(NSDefaultRunLoopMode, true))
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return true;
    }
    static void RunLoopFor(double seconds)
    {
        RunLoopUntil([] { return false; }, seconds);
    }
};

void Respond(LoopbackHTTPServer::Client& client, const std::string& status, const std::string& headers,
             const std::string& body)
{
    client.Send(LoopbackHTTPResponse(status, headers, body));
}
}

TEST_F(WWWConnectionTest, SuccessReportsResponseThenDataThenFinishedAndKeepsTheBody)
{
    LoopbackHTTPServer server([](const LoopbackHTTPRequest&, LoopbackHTTPServer::Client& client) {
        Respond(client, "200 OK", "Content-Length: 6\r\nX-Kind: test\r\n", "abcdef");
    });
    Download download;
    OrvelWWWConnectionDelegate* delegate =
        WWWConnectionStartGet(&download, HeaderMapToDictionary({{"X-Ask", "1"}}), server.URL("/a").c_str());
    ASSERT_TRUE(RunLoopUntil([&] { return download.ended; }));
    EXPECT_EQ(std::vector<std::string>({"response 200", "data 6", "finished"}), download.events);
    EXPECT_EQ(6u, download.estimated);
    EXPECT_NE(std::string::npos, download.headers.find("X-Kind: test\n"));
    ASSERT_EQ(6u, WWWConnectionGetDataLength(delegate));
    EXPECT_EQ("abcdef", std::string(static_cast<const char*>(WWWConnectionGetData(delegate)), 6));
    EXPECT_EQ(nullptr, delegate->connection());
    EXPECT_EQ("1", server.Requests().at(0).Header("x-ask"));
    WWWConnectionDestroy(delegate);
}

TEST_F(WWWConnectionTest, ErrorStatusReportsHttpErrorThenResponseAndCancels)
{
    LoopbackHTTPServer server([](const LoopbackHTTPRequest&, LoopbackHTTPServer::Client& client) {
        Respond(client, "404 Not Found", "Content-Length: 9\r\n", "not here!");
    });
    Download download;
    OrvelWWWConnectionDelegate* delegate = WWWConnectionStartGet(&download, {}, server.URL("/missing").c_str());
    ASSERT_TRUE(RunLoopUntil([&] { return download.ended; }));
    RunLoopFor(0.1);
    EXPECT_EQ(std::vector<std::string>({"error 404 not found", "response 404"}), download.events);
    EXPECT_EQ(404, delegate->status());
    EXPECT_TRUE(delegate->connection()->isCancelled());
    WWWConnectionDestroy(delegate);
}

TEST_F(WWWConnectionTest, BodyWithoutLengthStartsAt1024AndAHugeAnnouncedLengthIsNotReserved)
{
    LoopbackHTTPServer noLength([](const LoopbackHTTPRequest&, LoopbackHTTPServer::Client& client) {
        Respond(client, "200 OK", "", "short body");
    });
    Download plain;
    OrvelWWWConnectionDelegate* first = WWWConnectionStartGet(&plain, {}, noLength.URL("/").c_str());
    ASSERT_TRUE(RunLoopUntil([&] { return plain.ended; }));
    EXPECT_EQ(std::vector<std::string>({"response 200", "data 10", "finished"}), plain.events);
    EXPECT_EQ(0u, plain.estimated);
    ASSERT_NE(nullptr, first->data());
    EXPECT_EQ(1024u, first->data()->capacity());
    WWWConnectionDestroy(first);

    LoopbackHTTPServer huge([](const LoopbackHTTPRequest&, LoopbackHTTPServer::Client& client) {
        client.Send("HTTP/1.1 200 OK\r\nContent-Length: 4294967295\r\nConnection: close\r\n\r\nonly this");
    });
    Download big;
    OrvelWWWConnectionDelegate* second = WWWConnectionStartGet(&big, {}, huge.URL("/").c_str());
    ASSERT_TRUE(RunLoopUntil([&] { return big.ended; }));
    EXPECT_EQ(4294967295u, big.estimated);
    ASSERT_NE(nullptr, second->data());
    EXPECT_LE(second->data()->capacity(), kWWWMaxInitialDataCapacity);
    ASSERT_EQ(3u, big.events.size());
    EXPECT_EQ("data 9", big.events[1]);
    EXPECT_EQ("failure The network connection was lost.", big.events[2]);
    WWWConnectionDestroy(second);
}

TEST_F(WWWConnectionTest, CredentialsInAURLAreKeptApartAndNeverSentOverPlainHttp)
{
    LoopbackHTTPServer server([](const LoopbackHTTPRequest&, LoopbackHTTPServer::Client& client) {
        Respond(client, "401 Unauthorized", "WWW-Authenticate: Basic realm=\"r\"\r\nContent-Length: 0\r\n", "");
    });
    std::string url = "http://user:secret@127.0.0.1:" + std::to_string(server.Port()) + "/vault?id=7#part";
    ConsoleCapture log;
    Download download;
    OrvelWWWConnectionDelegate* delegate = WWWConnectionStartGet(&download, {}, url.c_str());
    EXPECT_EQ("http://127.0.0.1:" + std::to_string(server.Port()) + "/vault?id=7#part",
              std::string(WWWConnectionGetURL(delegate)));
    EXPECT_EQ("user", delegate->user());
    ASSERT_TRUE(RunLoopUntil([&] { return download.ended; }));
    ASSERT_EQ(1u, download.events.size());
    EXPECT_EQ(0u, download.events[0].find("failure "));
    ASSERT_EQ(1u, server.Requests().size());
    EXPECT_EQ("/vault?id=7", server.Requests()[0].target);
    EXPECT_EQ("", server.Requests()[0].Header("authorization"));
    EXPECT_FALSE(log.Contains("secret"));
    WWWConnectionDestroy(delegate);
}

TEST_F(WWWConnectionTest, HttpsCredentialsAnswerOnlyTheFirstChallenge)
{
    OrvelWWWConnectionDelegate* delegate =
        OrvelWWWConnectionDelegate::newDelegateWithCStringURL("https://user:secret@host.invalid/x", nullptr);
    URLProtectionSpace space;
    URLAuthenticationChallenge first(space, 0);
    delegate->connectionDidReceiveAuthenticationChallenge(nullptr, first);
    EXPECT_EQ(URLAuthenticationChallenge::kUseCredential, first.answer());
    EXPECT_EQ("user", first.user());
    EXPECT_EQ("secret", first.password());
    URLAuthenticationChallenge second(space, 1);
    delegate->connectionDidReceiveAuthenticationChallenge(nullptr, second);
    EXPECT_EQ(URLAuthenticationChallenge::kCancel, second.answer());
    EXPECT_EQ(2, delegate->retryCount());
    WWWConnectionDestroy(delegate);

    OrvelWWWConnectionDelegate* noPassword =
        OrvelWWWConnectionDelegate::newDelegateWithCStringURL("https://user@host.invalid/x", nullptr);
    URLAuthenticationChallenge challenge(space, 0);
    noPassword->connectionDidReceiveAuthenticationChallenge(nullptr, challenge);
    EXPECT_EQ(URLAuthenticationChallenge::kCancel, challenge.answer());
    WWWConnectionDestroy(noPassword);
}

TEST_F(WWWConnectionTest, PostsSendTheirLengthAndReportUpload)
{
    LoopbackHTTPServer server([](const LoopbackHTTPRequest&, LoopbackHTTPServer::Client& client) {
        Respond(client, "200 OK", "Content-Length: 0\r\n", "");
    });
    Download empty;
    OrvelWWWConnectionDelegate* first = WWWConnectionStartPost(&empty, {}, server.URL("/p").c_str(), "", 0);
    ASSERT_TRUE(RunLoopUntil([&] { return empty.ended; }));
    Download filled;
    OrvelWWWConnectionDelegate* second =
        WWWConnectionStartPost(&filled, HeaderMapToDictionary({{"Content-Type", "text/plain"}}),
                               server.URL("/p").c_str(), "hello", 5);
    ASSERT_TRUE(RunLoopUntil([&] { return filled.ended; }));
    std::vector<LoopbackHTTPRequest> requests = server.Requests();
    ASSERT_EQ(2u, requests.size());
    EXPECT_EQ("POST", requests[0].method);
    EXPECT_EQ("0", requests[0].Header("content-length"));
    EXPECT_EQ("5", requests[1].Header("content-length"));
    EXPECT_EQ("hello", requests[1].body);
    EXPECT_EQ("upload 5/5", filled.events.front());
    EXPECT_EQ("finished", filled.events.back());
    WWWConnectionDestroy(first);
    WWWConnectionDestroy(second);
}

TEST_F(WWWConnectionTest, AbortBeforeTheFirstChunkTakesEffectAtThatChunk)
{
    LoopbackHTTPServer server([](const LoopbackHTTPRequest&, LoopbackHTTPServer::Client& client) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        client.Send("HTTP/1.1 200 OK\r\nContent-Length: 100000\r\nConnection: close\r\n\r\nfirst");
        for (int i = 0; i < 200 && client.Send("."); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    });
    Download download;
    OrvelWWWConnectionDelegate* delegate = WWWConnectionStartGet(&download, {}, server.URL("/slow").c_str());
    WWWConnectionRequestAbort(delegate);
    ASSERT_TRUE(RunLoopUntil([&] { return download.events.size() >= 2; }));
    RunLoopFor(0.2);
    // One chunk is delivered, whatever its size, and nothing after it.
    ASSERT_EQ(2u, download.events.size());
    EXPECT_EQ("response 200", download.events[0]);
    EXPECT_EQ(0u, download.events[1].find("data "));
    EXPECT_TRUE(delegate->connection()->isCancelled());
    WWWConnectionDestroy(delegate);
}

TEST_F(WWWConnectionTest, UnknownClassNamesAssertAndFallBackToTheBuiltInClasses)
{
    ConsoleCapture log;
    gWWWConnectionDelegateClassName = "NoSuchDelegate";
    gWWWRequestProviderClassName = "NoSuchProvider";
    OrvelWWWConnectionDelegate* delegate =
        OrvelWWWConnectionDelegate::newDelegateWithCStringURL("http://127.0.0.1:1/", nullptr);
    ASSERT_NE(nullptr, delegate);
    URLRequest request = OrvelWWWConnectionDelegate::newRequestForHTTPMethod("GET", delegate->url(), {{"A", "b"}});
    EXPECT_EQ("GET", request.HTTPMethod());
    EXPECT_EQ("b", request.allHTTPHeaderFields().at("A"));
    EXPECT_TRUE(log.Contains("You MUST subclass OrvelWWWConnectionDelegate"));
    EXPECT_TRUE(log.Contains("You MUST implement OrvelWWWRequestProvider protocol"));
    delete delegate;

    gWWWConnectionDelegateClassName = "OrvelWWWConnectionSelfSignedCertDelegate";
    OrvelWWWConnectionDelegate* selfSigned =
        OrvelWWWConnectionDelegate::newDelegateWithCStringURL("https://host.invalid/", nullptr);
    EXPECT_NE(nullptr, dynamic_cast<OrvelWWWConnectionSelfSignedCertDelegate*>(selfSigned));
    delete selfSigned;
}

TEST_F(WWWConnectionTest, SelfSignedDelegateAcceptsOnlyTrustThatPassesTheStandardEvaluation)
{
    OrvelWWWConnectionSelfSignedCertDelegate delegate;
    delegate.initWithURL(NSURL(), nullptr);
    URLProtectionSpace trustSpace;
    trustSpace.authenticationMethod = NSURLAuthenticationMethodServerTrust;
    struct Case {
        bool trustValid;
        URLAuthenticationChallenge::Answer answer;
    } cases[] = {{true, URLAuthenticationChallenge::kUseTrust}, {false, URLAuthenticationChallenge::kCancel}};
    for (const Case& c : cases) {
        URLServerTrust trust(c.trustValid);
        URLAuthenticationChallenge challenge(trustSpace, 0, &trust);
        delegate.connectionDidReceiveAuthenticationChallenge(nullptr, challenge);
        EXPECT_EQ(c.answer, challenge.answer());
    }
    URLAuthenticationChallenge basic(URLProtectionSpace(), 0);
    EXPECT_FALSE(delegate.handleAuthenticationChallenge(nullptr, basic));
}
