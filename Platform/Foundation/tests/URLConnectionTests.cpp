// URL connections against a loopback server: event order, bodies with and without a length,
// authentication challenges, cancelling a slow body, posts, bad header fields and URL parsing.
#include "Platform/Foundation/CurlLibrary.h"
#include "Platform/Foundation/NSURL.h"
#include "Platform/Foundation/URLConnection.h"
#include "Platform/Foundation/tests/LoopbackHTTPServer.h"
#include "Platform/Foundation/tests/URLConnectionTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>

namespace {
// Keeps the callbacks as text lines in arrival order, so a test can compare a whole conversation
// with one vector. The connection holds a plain pointer to it, which is why the tests declare the
// delegate before the connection: locals are destroyed in reverse order.
class RecordingDelegate : public URLConnectionDelegate {
public:
    std::vector<std::string> events;
    URLResponse response;
    std::string body;
    std::vector<URLAuthenticationChallenge> challenges;
    // Decides a challenge when set; when empty, the base class's own answer applies.
    std::function<void(URLAuthenticationChallenge&)> answer;
    // Runs inside the data callback, which lets a test call back into the connection in the middle
    // of a delivery.
    std::function<void(URLConnection*)> onData;
    // Set by both finish and failure, so a pump waiting on it also stops when a load fails.
    // Cancelling does not set it.
    bool ended = false;

    void connectionDidReceiveResponse(URLConnection*, const URLResponse& r) override
    {
        response = r;
        events.push_back("response " + std::to_string(r.statusCode()));
    }
    void connectionDidReceiveData(URLConnection* connection, const char* bytes, size_t length) override
    {
        // Runs of data callbacks fold into one line, because how the bytes are split is up to the
        // network: "he" then "llo" records a single "data", just as "hello" does.
        if (events.empty() || events.back() != "data")
            events.push_back("data");
        // The bytes are stored before the hook runs, so a hook that cancels still leaves the body
        // non-empty for a waiting test.
        body.append(bytes, length);
        if (onData)
            onData(connection);
    }
    void connectionDidFailWithError(URLConnection*, const std::string& text) override
    {
        events.push_back("failed: " + text);
        ended = true;
    }
    void connectionDidFinishLoading(URLConnection*) override
    {
        events.push_back("finished");
        ended = true;
    }
    void connectionDidSendBodyData(URLConnection*, long long, long long total, long long expected) override
    {
        // The running total and the expected size are recorded; the size of the single step is
        // dropped since it depends on how the upload was split.
        events.push_back("sent " + std::to_string(total) + "/" + std::to_string(expected));
    }
    void connectionDidReceiveAuthenticationChallenge(URLConnection*, URLAuthenticationChallenge& challenge) override
    {
        events.push_back("challenge " + std::to_string(challenge.previousFailureCount()));
        if (answer)
            answer(challenge);
        else
            URLConnectionDelegate::connectionDidReceiveAuthenticationChallenge(nullptr, challenge);
        // Stored after the answer was given, so tests can look at the protection space once the
        // callback has returned.
        challenges.push_back(challenge);
    }
};

// The result of Parse is ignored on purpose of use: a text that does not parse yields a request
// with an invalid URL, which the failure test needs in order to reach the connection.
URLRequest Get(const std::string& url)
{
    URLRequest request;
    NSURL parsed;
    NSURL::Parse(url, parsed);
    request.setURL(parsed);
    return request;
}

/// Answers 401 until the request carries the expected basic credentials ("user:secret").
void BasicAuthHandler(const LoopbackHTTPRequest& request, LoopbackHTTPServer::Client& client)
{
    // A missing header and wrong credentials take the same 401 branch, so a client that keeps
    // sending a bad password is challenged again and again until it gives up.
    if (request.Header("authorization") == "Basic dXNlcjpzZWNyZXQ=")
        client.Send(LoopbackHTTPResponse("200 OK", "Content-Length: 2\r\n", "in"));
    else
        client.Send(LoopbackHTTPResponse("401 Unauthorized",
                                         "WWW-Authenticate: Basic realm=\"vault\"\r\nContent-Length: 4\r\n", "nope"));
}
}

TEST(URLConnection, DeliversResponseThenDataThenFinishedWithTheAnnouncedLength)
{
    // The server comes first in the test so that it is destroyed last, after the connection that
    // talks to it.
    LoopbackHTTPServer server([](const LoopbackHTTPRequest&, LoopbackHTTPServer::Client& client) {
        client.Send(LoopbackHTTPResponse("200 OK", "Content-Length: 5\r\nX-Thing: a b\r\n", "hello"));
    });
    RecordingDelegate delegate;
    URLConnection connection(Get(server.URL("/file?x=1")), &delegate);
    // Events are delivered on this thread by the pump, so the delegate needs no locking. The
    // assertion ends the test on a timeout instead of comparing a half-filled record.
    ASSERT_TRUE(PumpURLConnectionsUntil([&] { return delegate.ended; }));
    EXPECT_EQ(std::vector<std::string>({"response 200", "data", "finished"}), delegate.events);
    EXPECT_EQ("hello", delegate.body);
    EXPECT_TRUE(delegate.response.isHTTPResponse());
    EXPECT_EQ(5, delegate.response.expectedContentLength());
    bool found = false;
    // The value "a b" checks that a blank inside a header value survives the parsing.
    for (const auto& field : delegate.response.allHeaderFields())
        found = found || (field.first == "X-Thing" && field.second == "a b");
    EXPECT_TRUE(found);
    ASSERT_EQ(1u, server.Requests().size());
    EXPECT_EQ("GET", server.Requests()[0].method);
    EXPECT_EQ("/file?x=1", server.Requests()[0].target);
}

TEST(URLConnection, ErrorStatusesAndBodiesWithoutLengthArriveAsResponses)
{
    // An HTTP error status is still a complete answer and ends in "finished", not in a failure.
    // Without a Content-Length the expected length is -1; the first row announces 9, the size of
    // "not here!".
    struct Case {
        const char* status;
        const char* headers;
        int code;
        long long expected;
    } cases[] = {
        {"404 Not Found", "Content-Length: 9\r\n", 404, 9},
        {"500 Internal Server Error", "", 500, -1},
        {"200 OK", "", 200, -1},
    };
    for (const Case& c : cases) {
        // The handler refers to the row of this pass, which is fine because the server is gone
        // before the loop moves on.
        LoopbackHTTPServer server([&](const LoopbackHTTPRequest&, LoopbackHTTPServer::Client& client) {
            client.Send(LoopbackHTTPResponse(c.status, c.headers, "not here!"));
        });
        RecordingDelegate delegate;
        URLConnection connection(Get(server.URL("/")), &delegate);
        ASSERT_TRUE(PumpURLConnectionsUntil([&] { return delegate.ended; })) << c.status;
        EXPECT_EQ(std::vector<std::string>({"response " + std::to_string(c.code), "data", "finished"}),
                  delegate.events);
        EXPECT_EQ(c.expected, delegate.response.expectedContentLength()) << c.status;
        EXPECT_EQ("not here!", delegate.body);
    }
}

TEST(URLConnection, ChallengeAnsweredWithCredentialsSendsThemAndAFailedAnswerIsChallengedAgain)
{
    LoopbackHTTPServer server(BasicAuthHandler);
    {
        RecordingDelegate delegate;
        delegate.answer = [](URLAuthenticationChallenge& c) {
            c.useCredential("user", "secret", NSURLCredentialPersistenceNone);
        };
        URLConnection connection(Get(server.URL("/vault")), &delegate);
        ASSERT_TRUE(PumpURLConnectionsUntil([&] { return delegate.ended; }));
        // The 401 that led to the challenge is not reported as a response; the delegate sees just
        // the 200 that the retried request earned.
        EXPECT_EQ(std::vector<std::string>({"challenge 0", "response 200", "data", "finished"}), delegate.events);
        ASSERT_EQ(1u, delegate.challenges.size());
        EXPECT_STREQ(NSURLAuthenticationMethodHTTPBasic, delegate.challenges[0].protectionSpace().authenticationMethod.c_str());
        EXPECT_EQ("vault", delegate.challenges[0].protectionSpace().realm);
        EXPECT_EQ("in", delegate.body);
    }
    {
        RecordingDelegate delegate;
        // The failure count tells a first challenge from a rejected answer: 0 sends the wrong
        // password, the second 401 arrives with 1, and cancelling there breaks the loop.
        delegate.answer = [](URLAuthenticationChallenge& c) {
            if (c.previousFailureCount() == 0)
                c.useCredential("user", "wrong", NSURLCredentialPersistenceNone);
            else
                c.cancel();
        };
        URLConnection connection(Get(server.URL("/vault")), &delegate);
        ASSERT_TRUE(PumpURLConnectionsUntil([&] { return delegate.ended; }));
        ASSERT_EQ(3u, delegate.events.size());
        EXPECT_EQ("challenge 0", delegate.events[0]);
        EXPECT_EQ("challenge 1", delegate.events[1]);
        // Position 0 means the line starts with the prefix; the wording of the error after it is
        // left open.
        EXPECT_EQ(0u, delegate.events[2].find("failed: "));
    }
    {
        RecordingDelegate delegate; // the default: go on without credentials
        URLConnection connection(Get(server.URL("/vault")), &delegate);
        ASSERT_TRUE(PumpURLConnectionsUntil([&] { return delegate.ended; }));
        // Declining to give credentials turns the held-back 401 into the final response, body
        // included.
        EXPECT_EQ(std::vector<std::string>({"challenge 0", "response 401", "data", "finished"}), delegate.events);
        EXPECT_EQ("nope", delegate.body);
    }
}

TEST(URLConnection, CancelDuringASlowBodyStopsEveryEventAndEndsQuickly)
{
    // The body never ends by itself: the server trickles until the client goes away (a send then
    // fails); its cap of a minute only ends a run whose cancel never closed the connection.
    std::atomic<bool> clientLeft{false};
    std::atomic<bool> trickleEnded{false};
    LoopbackHTTPServer server([&](const LoopbackHTTPRequest&, LoopbackHTTPServer::Client& client) {
        client.Send("HTTP/1.1 200 OK\r\nContent-Length: 100000\r\n\r\nfirst");
        for (int i = 0; i < 6000 && !clientLeft; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            // A send may still succeed for a while after the client closed, so the loop keeps
            // trying until one reports failure.
            clientLeft = !client.Send(".");
        }
        // Set after the loop, so whoever sees it true also reads the final value of clientLeft.
        trickleEnded = true;
    });
    RecordingDelegate delegate;
    // Held by pointer so the test can destroy the connection while the server is still sending.
    auto connection = std::make_unique<URLConnection>(Get(server.URL("/slow")), &delegate);
    // Cancels from within the connection's own callback, so the connection has to cope with being
    // stopped during a delivery.
    delegate.onData = [](URLConnection* c) { c->cancel(); };
    // Waits for the body and not for the end flag, because a cancelled load reports neither finish
    // nor failure.
    ASSERT_TRUE(PumpURLConnectionsUntil([&] { return !delegate.body.empty(); }));
    // Returning at all shows the reset did not wait for the body.
    connection.reset();
    // The handler must be done before clientLeft is judged. If the loop ran to its cap instead,
    // the flag is still false and the check below fails.
    while (!trickleEnded)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_TRUE(clientLeft) << "the cancelled connection stayed open";
    // One more delivery gives an event left in the queue the chance to show up in the record,
    // where the comparison would catch it.
    URLConnection::DeliverPendingEvents();
    ASSERT_GE(delegate.events.size(), 2u);
    EXPECT_EQ(std::vector<std::string>({"response 200", "data"}), delegate.events);
    // The count is shared by the process, so a connection still alive from elsewhere would fail
    // this too.
    EXPECT_EQ(0, URLConnection::GetLiveConnectionCount());
}

TEST(URLConnection, PostSendsBodyAndHeadersReportsUploadAndDropsFieldsWithLineBreaks)
{
    LoopbackHTTPServer server([](const LoopbackHTTPRequest& request, LoopbackHTTPServer::Client& client) {
        client.Send(LoopbackHTTPResponse("200 OK", "Content-Length: 0\r\n", ""));
    });
    URLRequest request = Get(server.URL("/post"));
    request.setHTTPMethod("POST");
    // The length is passed explicitly: "a=1&b=2" is 7 bytes, the number the upload report must
    // reach.
    request.setHTTPBody("a=1&b=2", 7);
    request.setValueForHTTPHeaderField("application/x-www-form-urlencoded", "Content-Type");
    // Sent as it stands, this value would end its line and add a second header field. The whole
    // field has to vanish, so both X-Bad and Injected are looked up below.
    request.setValueForHTTPHeaderField("x\r\nInjected: yes", "X-Bad");
    RecordingDelegate delegate;
    URLConnection connection(request, &delegate);
    ASSERT_TRUE(PumpURLConnectionsUntil([&] { return delegate.ended; }));
    ASSERT_EQ(1u, server.Requests().size());
    LoopbackHTTPRequest received = server.Requests()[0];
    EXPECT_EQ("POST", received.method);
    EXPECT_EQ("a=1&b=2", received.body);
    EXPECT_EQ("application/x-www-form-urlencoded", received.Header("content-type"));
    EXPECT_EQ("", received.Header("injected"));
    EXPECT_EQ("", received.Header("x-bad"));
    // Progress may come in several steps, so the test searches for the line with all 7 bytes sent
    // and does not fix its position.
    EXPECT_NE(std::find(delegate.events.begin(), delegate.events.end(), "sent 7/7"), delegate.events.end());
    EXPECT_EQ("finished", delegate.events.back());
}

TEST(URLConnection, ARefusedConnectionAndAnUnparsedURLFail)
{
    int port = 0;
    {
        // The server lives just long enough to be given a free port. Leaving the block closes it,
        // so the connection below meets a port with no listener.
        LoopbackHTTPServer closed([](const LoopbackHTTPRequest&, LoopbackHTTPServer::Client&) {});
        port = closed.Port();
    }
    RecordingDelegate refused;
    URLConnection connection(Get("http://127.0.0.1:" + std::to_string(port) + "/"), &refused);
    ASSERT_TRUE(PumpURLConnectionsUntil([&] { return refused.ended; }));
    EXPECT_EQ(std::vector<std::string>({"failed: Could not connect to the server."}), refused.events);

    RecordingDelegate unparsed;
    // A bad URL is reported through the delegate like a network error, with no response line
    // before it.
    URLConnection bad(Get("not a url"), &unparsed);
    ASSERT_TRUE(PumpURLConnectionsUntil([&] { return unparsed.ended; }));
    EXPECT_EQ(std::vector<std::string>({"failed: unsupported URL"}), unparsed.events);
}

TEST(NSURL, PartsOfAbsoluteURLs)
{
    // A missing port reads as -1, and brackets stay part of an IPv6 host. In "a@b@host" the last @
    // separates the user from the host. The rejected rows cover a port above 65535, a blank in the
    // path, a scheme without "//", an empty scheme and an empty host.
    struct Case {
        const char* text;
        bool valid;
        const char* user;
        const char* password;
        const char* host;
        int port;
        const char* path;
        const char* query;
        const char* withoutUserInfo;
    } cases[] = {
        {"http://u:p@example.org:8080/a/b?q=1&r=2#top", true, "u", "p", "example.org", 8080, "/a/b", "q=1&r=2",
         "http://example.org:8080/a/b?q=1&r=2#top"},
        {"HTTPS://host", true, "", "", "host", -1, "", "", "HTTPS://host"},
        {"http://a@b@host/x", true, "a@b", "", "host", -1, "/x", "", "http://host/x"},
        {"http://[::1]:81/", true, "", "", "[::1]", 81, "/", "", "http://[::1]:81/"},
        {"http://host:99999/", false, "", "", "", 0, "", "", ""},
        {"http://host/has space", false, "", "", "", 0, "", "", ""},
        {"mailto:x@y", false, "", "", "", 0, "", "", ""},
        {"://host", false, "", "", "", 0, "", "", ""},
        {"http://:80/", false, "", "", "", 0, "", "", ""},
    };
    for (const Case& c : cases) {
        NSURL url;
        EXPECT_EQ(c.valid, NSURL::Parse(c.text, url)) << c.text;
        if (!c.valid) {
            // A failed parse must leave the URL invalid; the other columns of such a row are
            // fillers and are skipped.
            EXPECT_FALSE(url.IsValid());
            continue;
        }
        EXPECT_EQ(c.user, url.user()) << c.text;
        EXPECT_EQ(c.password, url.password()) << c.text;
        EXPECT_EQ(c.host, url.host()) << c.text;
        EXPECT_EQ(c.port, url.port()) << c.text;
        EXPECT_EQ(c.path, url.path()) << c.text;
        EXPECT_EQ(c.query, url.query()) << c.text;
        EXPECT_EQ(c.withoutUserInfo, url.URLWithoutUserInfo().absoluteString()) << c.text;
    }
}

TEST(CurlLibrary, AMissingLibraryIsNamedInTheErrorAndThePlatformsOneLoads)
{
    CurlFunctions functions = {};
    std::string error;
    // A made-up library name forces the load to fail, and the error has to carry that name so a
    // user can tell which file is absent.
    EXPECT_FALSE(LoadCurlFunctions("liborvel-missing-url-library.so.4", functions, error));
    EXPECT_NE(error.find("the URL library could not be loaded"), std::string::npos) << error;
    EXPECT_NE(error.find("liborvel-missing-url-library.so.4"), std::string::npos) << error;

    error.clear();
    const CurlFunctions* loaded = GetCurlFunctions(error);
    ASSERT_NE(loaded, nullptr) << error;
    EXPECT_NE(loaded->easy_setopt, nullptr);
    EXPECT_NE(loaded->multi_wakeup, nullptr);
    // A second call returns the same table, so callers may keep the pointer and compare it.
    EXPECT_EQ(loaded, GetCurlFunctions(error));
}
