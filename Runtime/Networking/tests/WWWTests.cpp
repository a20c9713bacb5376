// Download objects over the shell's connections against loopback servers: GET and POST, the
// version header, HTTP errors, progress without a length, refused schemes and redirects, a
// self-signed server, the byte limit, archives streamed by a slow server, destruction
// mid-transfer, concurrent archive downloads read under the partial lock, and the coroutine wait.
#include "Classes/Orvel/WWWConnection.h"
#include "Platform/Foundation/NSRunLoop.h"
#include "Platform/Foundation/URLResponse.h"
#include "Platform/Foundation/tests/LoopbackHTTPServer.h"
#include "Runtime/Networking/FileStream.h"
#include "Runtime/Networking/WebDownloadLimits.h"
#include "Runtime/Networking/WebStream.h"
#include "Runtime/Networking/iPhoneWWW.h"
#include "Runtime/Networking/tests/TLSLoopbackServer.h"
#include "Runtime/Networking/tests/WebArchiveWriter.h"
#include "Runtime/Objects/DelayedCallManager.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/TimeManagerInterface.h"
#include "Runtime/Objects/tests/GameObjectTestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <mutex>
#include <thread>

namespace {
/// Turns the main run loop (connection events) and the per-frame stream update until the
/// condition holds, or `seconds` passed.
bool RunUntil(const std::function<bool()>& done, double seconds = 20.0)
{
    auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    // The condition is tested before the deadline, so one that already holds returns true without
    // turning the loop at all.
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        // Sleeps only when the run loop reports nothing handled, which keeps the wait from
        // spinning while pending events are still taken without delay.
        if (!NSRunLoop::mainRunLoop()->RunOnce(NSDefaultRunLoopMode, true))
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        UpdateWebStreams();
    }
    return true;
}

// The condition never holds, so this runs the loops for the whole time. Tests use it to show that
// something does not happen.
void RunFor(double seconds)
{
    RunUntil([] { return false; }, seconds);
}

// Copies the received bytes while holding the partial lock, so pointer and size belong together
// and the result stays valid after later data or a release. A null pointer gives an empty string.
std::string Bytes(WWW& download)
{
    download.LockPartial();
    const uint8_t* bytes = download.ReceivedBytes();
    std::string result = bytes != nullptr ? std::string(reinterpret_cast<const char*>(bytes), download.ReceivedSize())
                                          : std::string();
    download.UnlockPartial();
    return result;
}

/// A handler's gate: the server waits at it until the test opens it (at most 20 seconds).
class Gate {
public:
    void Open()
    {
        std::lock_guard<std::mutex> guard(m_Lock);
        // The flag stays set, so a handler that reaches Wait() after Open() passes straight
        // through.
        m_Open = true;
        m_Changed.notify_all();
    }
    void Wait()
    {
        std::unique_lock<std::mutex> guard(m_Lock);
        // The predicate guards against spurious wakeups. The time limit lets the server's handler
        // go on even if a test ends early without opening the gate.
        m_Changed.wait_for(guard, std::chrono::seconds(20), [this] { return m_Open; });
    }

private:
    std::mutex m_Lock;
    std::condition_variable m_Changed;
    bool m_Open = false;
};

/// Connection events per download object, counted before they are forwarded.
std::map<void*, int>& EventCounts()
{
    // Keyed by the address of the download, which is only compared and never followed, so a count
    // can still be read after the object is released. There is no lock: the tests read it on the
    // thread that turns the run loop.
    static std::map<void*, int> s_Counts;
    return s_Counts;
}

// Replaces the connection callbacks with ones that count and then forward to the normal WWW
// callbacks, so downloads behave as usual. Call it after SetUp(), since InstallWWWDownloads() has
// run there, and before the download is created.
void InstallCountingCallbacks()
{
    WWWConnectionCallbacks callbacks;
    callbacks.httpError = [](void* d, int status, const char* text) {
        ++EventCounts()[d];
        WWWHTTPErrorCallback(d, status, text);
    };
    callbacks.failure = [](void* d, const char* text) {
        ++EventCounts()[d];
        WWWFailureCallback(d, text);
    };
    callbacks.response = [](void* d, int status, unsigned long length, const char* headers) {
        ++EventCounts()[d];
        WWWResponseCallback(d, status, length, headers);
    };
    callbacks.data = [](void* d, unsigned long received, unsigned long expected) {
        ++EventCounts()[d];
        WWWDataCallback(d, received, expected);
    };
    callbacks.finished = [](void* d) {
        ++EventCounts()[d];
        WWWFinishedCallback(d);
    };
    // Upload progress and the data lock are passed on uncounted; only the response, data and the
    // two kinds of ending, failed or finished, count as events.
    callbacks.uploadProgress = WWWUploadProgressCallback;
    callbacks.lockData = WWWLockDataCallback;
    callbacks.unlockData = WWWUnlockDataCallback;
    SetWWWConnectionCallbacks(callbacks);
}

// Gives each test a reset main run loop and installed downloads, and takes the callbacks,
// functions and size limit back afterwards, because they are global and would reach into the next
// test.
class WWWTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        NSRunLoop::mainRunLoop()->Reset();
        InstallWWWDownloads();
    }
    void TearDown() override
    {
        SetWWWConnectionCallbacks(WWWConnectionCallbacks());
        SetWWWConnectionFunctions(WWWConnectionFunctions());
        SetMaxWebDownloadSizeForTests(0);
        NSRunLoop::mainRunLoop()->Reset();
        EventCounts().clear();
        // Checked after every test: a decode thread still running here would mean that a download
        // or its stream outlived the test.
        EXPECT_EQ(0, GetRunningWebStreamDecodeThreadCount());
    }
};

void Respond(LoopbackHTTPServer::Client& client, const std::string& status, const std::string& headers,
             const std::string& body)
{
    client.Send(LoopbackHTTPResponse(status, headers, body));
}

/// Serves the archive: the first `firstPart` bytes, then the rest once the gate opens.
LoopbackHTTPServer::Handler SlowArchive(const std::string& archive, size_t firstPart, Gate& gate)
{
    // The archive and the gate are captured by reference, so both must outlive the server. The
    // tests declare them before it, and locals are destroyed in reverse order.
    return [&archive, firstPart, &gate](const LoopbackHTTPRequest&, LoopbackHTTPServer::Client& client) {
        // Announces the full size although only the first part follows, so the client knows that
        // the transfer is incomplete while the gate is closed.
        client.Send("HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(archive.size()) +
                    "\r\nConnection: close\r\n\r\n");
        client.Send(archive.substr(0, firstPart));
        gate.Wait();
        client.Send(archive.substr(firstPart));
    };
}
}

TEST_F(WWWTest, GetDeliversBytesAndHeadersAndSendsTheVersionHeader)
{
    LoopbackHTTPServer server([](const LoopbackHTTPRequest&, LoopbackHTTPServer::Client& client) {
        Respond(client, "200 OK", "Content-Length: 6\r\nX-Kind: test\r\n", "abcdef");
    });
    // A null body with length -1 makes this a GET.
    WWW* download = WWW::Create(server.URL("/a").c_str(), nullptr, -1, {{"X-Ask", "1"}});
    ASSERT_TRUE(RunUntil([&] { return download->IsDone(); }));
    EXPECT_EQ(nullptr, download->GetError());
    EXPECT_EQ("abcdef", Bytes(*download));
    // The header text is expected with a bare line feed after each line, although the server sent
    // a carriage return and a line feed.
    EXPECT_NE(std::string::npos, download->ResponseHeadersText().find("X-Kind: test\n"));
    EXPECT_EQ(1.0f, download->DownloadFraction());
    EXPECT_EQ(1.0f, download->UploadFraction());
    EXPECT_EQ(0.0, download->SecondsRemaining());
    // A body that is not an archive creates no web stream.
    EXPECT_EQ(nullptr, download->GetWebStream());
    EXPECT_EQ(server.URL("/a"), download->RequestUrl());
    std::vector<LoopbackHTTPRequest> requests = server.Requests();
    ASSERT_EQ(1u, requests.size());
    EXPECT_EQ("GET", requests[0].method);
    EXPECT_EQ("1", requests[0].Header("x-ask"));
    EXPECT_EQ("1.0.0f1", requests[0].Header("x-orvel-version"));
    download->Release();
}

// A POST needs both a non-null body and a length above zero. With "abc" and 0, or null and 3, the
// request falls back to GET; "abc" and 3 gives a POST with Content-Length 3.
TEST_F(WWWTest, OnlyABodyOfOneByteOrMoreIsPostedAndTheCallersVersionHeaderIsReplaced)
{
    LoopbackHTTPServer server([](const LoopbackHTTPRequest&, LoopbackHTTPServer::Client& client) {
        Respond(client, "200 OK", "Content-Length: 2\r\n", "ok");
    });
    // The caller sets the version header itself; the server must still see the program's own
    // value, not "caller".
    const WWWHeaders headers = {{"X-Orvel-Version", "caller"}};
    struct Case {
        const char* body;
        int length;
        const char* method;
    };
    const Case cases[] = {{"abc", 0, "GET"}, {"abc", -1, "GET"}, {nullptr, 3, "GET"}, {"abc", 3, "POST"}};
    for (const Case& c : cases) {
        WWW* download = WWW::Create(server.URL("/p").c_str(), c.body, c.length, headers);
        ASSERT_TRUE(RunUntil([&] { return download->IsDone(); }));
        download->Release();
    }
    // Each download is done before the next one starts, so the requests stand in the order of the
    // cases and can be compared by index.
    std::vector<LoopbackHTTPRequest> requests = server.Requests();
    ASSERT_EQ(4u, requests.size());
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(cases[i].method, requests[i].method) << i;
        EXPECT_EQ("1.0.0f1", requests[i].Header("x-orvel-version")) << i;
    }
    // The caller passed "abc" here, but with length 0 none of it may be sent.
    EXPECT_EQ("", requests[0].body);
    EXPECT_EQ("abc", requests[3].body);
    EXPECT_EQ("3", requests[3].Header("content-length"));
}

// An HTTP error ends the transfer like a success does: done, with the fraction at one. Only
// GetError() tells them apart.
TEST_F(WWWTest, AnHTTPErrorIsDoneWithTheCodeAndItsText)
{
    LoopbackHTTPServer server([](const LoopbackHTTPRequest&, LoopbackHTTPServer::Client& client) {
        Respond(client, "404 Not Found", "Content-Length: 4\r\n", "gone");
    });
    WWW* download = WWW::Create(server.URL("/missing").c_str(), nullptr, -1, {});
    ASSERT_TRUE(RunUntil([&] { return download->IsDone(); }));
    ASSERT_NE(nullptr, download->GetError());
    // The expected text is built with the same lookup instead of a fixed phrase, so the test does
    // not depend on the wording or language of status texts.
    EXPECT_EQ("404: " + URLResponse::localizedStringForStatusCode(404), download->GetError());
    EXPECT_TRUE(download->IsTransferDone());
    EXPECT_EQ(1.0f, download->DownloadFraction());
    download->Release();
}

TEST_F(WWWTest, WithoutAContentLengthTheFractionStaysZeroUntilDone)
{
    Gate gate;
    LoopbackHTTPServer server([&gate](const LoopbackHTTPRequest&, LoopbackHTTPServer::Client& client) {
        // With no length given, closing the connection is what marks the end of the body.
        client.Send("HTTP/1.1 200 OK\r\nConnection: close\r\n\r\nfirst part;");
        gate.Wait();
        client.Send("second part");
    });
    WWW* download = WWW::Create(server.URL("/stream").c_str(), nullptr, -1, {});
    // The gate holds the server between the two parts, so the checks below run in a state that
    // cannot move on: some bytes received, total unknown. An unknown total is reported as 0.
    ASSERT_TRUE(RunUntil([&] { return download->ReceivedSize() > 0; }));
    EXPECT_FALSE(download->IsDone());
    EXPECT_EQ(0.0f, download->DownloadFraction());
    EXPECT_EQ(0u, download->ExpectedTotalSize());
    gate.Open();
    ASSERT_TRUE(RunUntil([&] { return download->IsDone(); }));
    EXPECT_EQ(1.0f, download->DownloadFraction());
    EXPECT_EQ("first part;second part", Bytes(*download));
    download->Release();
}

// The failure must come from the certificate check itself. One connection and no completed
// handshake show that the client reached the server, refused it during the handshake and did not
// try again.
TEST_F(WWWTest, ASelfSignedServerFailsWithTheTransportErrorAndNoBytes)
{
    TLSLoopbackServer server;
    WWW* download = WWW::Create(server.URL("/").c_str(), nullptr, -1, {});
    ASSERT_TRUE(RunUntil([&] { return download->IsDone(); }));
    ASSERT_NE(nullptr, download->GetError());
    // Only the word "certificate" is required, so the rest of the message may vary.
    EXPECT_NE(std::string::npos, std::string(download->GetError()).find("certificate")) << download->GetError();
    EXPECT_EQ(0u, download->ReceivedSize());
    EXPECT_EQ(1, server.Connections());
    EXPECT_EQ(0, server.Handshakes());
    download->Release();
}

TEST_F(WWWTest, SchemesOtherThanHTTPAreRefusedWithoutAConnection)
{
    char path[] = "/tmp/orvel-www-XXXXXX";
    int fd = mkstemp(path);
    ASSERT_GE(fd, 0);
    // The file exists and can be read, so a file URL that got through would deliver these bytes
    // instead of failing for some other reason.
    ASSERT_EQ(6, write(fd, "secret", 6));
    close(fd);
    // Covers an upper-case scheme, since schemes are compared without regard to case, and a plain
    // path that has no scheme.
    for (std::string url : {std::string("file://") + path, std::string("FILE://") + path, std::string("ftp://127.0.0.1/x"),
                            std::string("gopher://127.0.0.1/"), std::string(path), std::string()}) {
        WWW* download = WWW::Create(url.c_str(), nullptr, -1, {});
        // Checked before the run loop turns: the refusal happens inside Create(), without waiting
        // for any event.
        EXPECT_TRUE(download->IsDone()) << url;
        ASSERT_NE(nullptr, download->GetError()) << url;
        EXPECT_EQ("Unsupported URL scheme: only http and https URLs are downloaded.", std::string(download->GetError()));
        EXPECT_EQ(nullptr, download->ReceivedBytes());
        // Leaves time for a late event to deliver bytes, which would show in the size checked
        // next.
        RunFor(0.05);
        EXPECT_EQ(0u, download->ReceivedSize());
        download->Release();
    }
    EXPECT_EQ(0, URLConnection::GetLiveConnectionCount());
    std::remove(path);
}

// The first URL is plain http and passes the scheme check in Create(), so this covers the later
// way to a file: a server that answers 302 with a file location. The target holds "secret", which
// must not turn up in the received bytes.
TEST_F(WWWTest, ARedirectToAFileURLIsNotFollowed)
{
    char path[] = "/tmp/orvel-www-XXXXXX";
    int fd = mkstemp(path);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(6, write(fd, "secret", 6));
    close(fd);
    std::string target = std::string("file://") + path;
    LoopbackHTTPServer server([&target](const LoopbackHTTPRequest&, LoopbackHTTPServer::Client& client) {
        Respond(client, "302 Found", "Location: " + target + "\r\nContent-Length: 0\r\n", "");
    });
    WWW* download = WWW::Create(server.URL("/r").c_str(), nullptr, -1, {});
    ASSERT_TRUE(RunUntil([&] { return download->IsDone(); }));
    EXPECT_NE(nullptr, download->GetError());
    EXPECT_EQ(std::string::npos, Bytes(*download).find("secret"));
    download->Release();
    std::remove(path);
}

// Uses a body of 300000 bytes against a limit of 100000. Without a Content-Length the excess can
// only be noticed from the bytes as they arrive; with one it is known from the response header.
// Both must end in the same error.
TEST_F(WWWTest, ABodyOverTheLimitFails)
{
    SetMaxWebDownloadSizeForTests(100000);
    const std::string body = NoiseBytes(300000, 9);
    for (bool announced : {false, true}) {
        LoopbackHTTPServer server([&](const LoopbackHTTPRequest&, LoopbackHTTPServer::Client& client) {
            Respond(client, "200 OK", announced ? "Content-Length: 300000\r\n" : "", body);
        });
        WWW* download = WWW::Create(server.URL("/big").c_str(), nullptr, -1, {});
        ASSERT_TRUE(RunUntil([&] { return download->IsDone(); }));
        ASSERT_NE(nullptr, download->GetError());
        EXPECT_EQ("The download is larger than the limit of 100000 bytes.", std::string(download->GetError()));
        // The transfer has to be cut short, not merely marked as failed once the whole body is in
        // memory.
        EXPECT_LT(download->ReceivedSize(), body.size());
        download->Release();
    }
}

// A server whose body starts like an archive, or like nothing, and never sends the zero byte that
// would end a header text: the header test ends within the first stream block, however many small
// chunks follow, and the body arrives as a plain download.
TEST_F(WWWTest, ABodyWithoutTheZeroByteOfAHeaderTextStaysAPlainDownload)
{
    // The length 13 is given because the literal contains zero bytes: 8 letters, 4 zeros and a 2.
    // Built from the pointer alone, the string would end after the letters. The filler makes this
    // head longer than one stream block.
    const std::string archiveLike = std::string("OrvelWeb\0\0\0\0\2", 13) + std::string(kWebStreamBlockSize + 4096, 'v');
    for (const std::string& head : {archiveLike, std::string(4096, 'x')}) {
        SCOPED_TRACE(head.substr(0, 8));
        const std::string tail(1 << 20, 'w');
        Gate gate;
        LoopbackHTTPServer server([&](const LoopbackHTTPRequest&, LoopbackHTTPServer::Client& client) {
            client.Send("HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(head.size() + tail.size()) +
                        "\r\nConnection: close\r\n\r\n");
            // Sends the head in pieces of 1024 bytes, so the header test sees the data grow in
            // many small steps.
            for (size_t at = 0; at < head.size(); at += 1024)
                client.Send(head.substr(at, 1024));
            gate.Wait();
            client.Send(tail);
        });
        WWW* download = WWW::Create(server.URL("/hostile").c_str(), nullptr, -1, {});
        // The tail is still held back, so the header decision must come from the head alone. This
        // is an EXPECT, so on failure the test still goes on to open the gate and finish the
        // transfer.
        EXPECT_TRUE(RunUntil([&] { return download->ReceivedSize() >= head.size() && download->IsArchiveHeaderChecked(); }));
        gate.Open();
        ASSERT_TRUE(RunUntil([&] { return download->IsDone(); }));
        EXPECT_EQ(nullptr, download->GetError());
        EXPECT_EQ(nullptr, download->GetWebStream());
        // Compared as a bool, so a mismatch does not print more than a megabyte of text.
        EXPECT_TRUE(Bytes(*download) == head + tail);
        download->Release();
    }
}

// Separates two kinds of done. IsDone() turns true once the required levels are ready, while
// IsTransferDone() waits for the last byte. Scripts get the bytes only after the second, so they
// never see a partial buffer.
TEST_F(WWWTest, AStreamedArchiveIsDoneOnceItsRequiredLevelsAreReadyBeforeTheLastByte)
{
    WebArchiveSpec spec = TwoLevelFixture(true);
    // Only the first of the two levels has to be ready for the download to count as done.
    spec.requiredLevels = 1;
    const std::string archive = BuildWebArchive(spec);
    Gate gate;
    // The first 700000 bytes must hold the whole first level but not the whole archive; the checks
    // before the gate opens rely on both.
    LoopbackHTTPServer server(SlowArchive(archive, 700000, gate));
    WWW* download = WWW::Create(server.URL("/archive").c_str(), nullptr, -1, {});
    ASSERT_TRUE(RunUntil([&] { return download->IsDone(); }));
    EXPECT_FALSE(download->IsTransferDone());
    EXPECT_LT(download->ReceivedSize(), archive.size());
    EXPECT_EQ(WWWScriptBytes::kNotTransferred, download->GetScriptBytesAccess()) << "no partial bytes for scripts";
    ASSERT_NE(nullptr, download->GetWebStream());
    EXPECT_EQ(1, download->GetWebStream()->GetLevelsReady());
    EXPECT_EQ(archive.size(), download->ExpectedTotalSize());
    gate.Open();
    ASSERT_TRUE(RunUntil([&] { return download->GetWebStream()->GetLevelsReady() == 2; }));
    EXPECT_TRUE(download->IsTransferDone());
    EXPECT_EQ(WWWScriptBytes::kReadable, download->GetScriptBytesAccess());
    EXPECT_EQ(nullptr, download->GetError());
    // The stream lock is held from fetching the reader until the last read, so the file table and
    // the bytes are taken from one state of the stream.
    LockWebStreams();
    FileStream* reader = download->GetWebStream()->GetFileStream();
    std::vector<WebStreamFileEntry> table = reader->GetFileTable();
    ASSERT_EQ(3u, table.size());
    // Entries give start and end offsets, so the size is their difference. The third file is read
    // because it is the last in the table, and its bytes must match what the fixture put in.
    std::string last(table[2].end - table[2].start, '\0');
    EXPECT_TRUE(reader->ReadFileBytes(table[2], 0, &last[0], static_cast<uint32_t>(last.size())));
    UnlockWebStreams();
    EXPECT_TRUE(last == spec.files[2].bytes);
    download->Release();
}

namespace {
/// A finished download of a given kind and access, as another platform's class may be.
class KindedDownload : public WWW {
public:
    KindedDownload(int kind, bool allowed) : WWW(false, 0, 0), m_Kind(kind), m_Allowed(allowed) {}
    const uint8_t* ReceivedBytes() const override { return nullptr; }
    const uint8_t* PartialBytes() const override { return nullptr; }
    size_t ReceivedSize() const override { return 0; }
    size_t PartialSize() const override { return 0; }
    double SecondsRemaining() const override { return 0.0; }
    void LockPartial() override {}
    void UnlockPartial() override {}
    void RequestAbort() override {}
    float DownloadFraction() const override { return 1.0f; }
    float UploadFraction() const override { return 1.0f; }
    const char* GetError() const override { return nullptr; }
    EngineString RequestUrl() const override { return "http://127.0.0.1/"; }
    bool IsTransferDone() const override { return true; }
    void WaitForStream() override {}
    bool IsAccessAllowed() const override { return m_Allowed; }
    int DownloadKind() const override { return m_Kind; }
    bool IsPlatformDone() const override { return true; }
    uint32_t ExpectedTotalSize() const override { return 0; }

private:
    int m_Kind;
    bool m_Allowed;
};
}

TEST(WWWScriptBytesTest, ABundleOnlyDownloadIsRefusedFirstThenOneWithoutAccess)
{
    const struct Case {
        int kind;
        bool allowed;
        WWWScriptBytes access;
    } cases[] = {{1, true, WWWScriptBytes::kReadable},
                 {2, true, WWWScriptBytes::kBundleOnly},
                 {2, false, WWWScriptBytes::kBundleOnly},
                 {1, false, WWWScriptBytes::kAccessDenied}};
    for (const Case& c : cases)
    {
        KindedDownload* download = new KindedDownload(c.kind, c.allowed);
        EXPECT_EQ(c.access, download->GetScriptBytesAccess()) << "kind " << c.kind << ", allowed " << c.allowed;
        // Downloads are reference counted, so the creator gives up its reference instead of
        // deleting the object.
        download->Release();
    }
}

// Releases a download while its decode thread runs and the server still has data to send.
// Afterwards no thread, registered stream or connection may remain, and no event may arrive for
// the old object.
TEST_F(WWWTest, ReleasingADownloadMidTransferStopsItsDecodeThreadAndItsEvents)
{
    InstallCountingCallbacks();
    const std::string archive = BuildWebArchive(TwoLevelFixture(true));
    Gate gate;
    LoopbackHTTPServer server(SlowArchive(archive, 400000, gate));
    WWW* download = WWW::Create(server.URL("/archive").c_str(), nullptr, -1, {});
    // 400000 bytes are enough for the stream to exist, and the closed gate keeps the transfer
    // unfinished.
    ASSERT_TRUE(RunUntil([&] { return download->GetWebStream() != nullptr; }));
    EXPECT_EQ(1, GetRunningWebStreamDecodeThreadCount());
    // Kept only as the key into the event counts; the object must not be used after Release().
    void* udata = download;
    download->Release();
    // Checked directly after Release(), with no turn of the run loop between, so the release
    // itself has to stop the thread and remove the stream.
    EXPECT_EQ(0, GetRunningWebStreamDecodeThreadCount());
    EXPECT_EQ(0, GetRegisteredWebStreamCount());
    int events = EventCounts()[udata];
    // Lets the server send the rest now. If the connection were still alive, the loop turns below
    // would raise the count.
    gate.Open();
    RunFor(0.2);
    EXPECT_EQ(events, EventCounts()[udata]);
    EXPECT_EQ(0, URLConnection::GetLiveConnectionCount());
}

TEST_F(WWWTest, ConcurrentArchiveDownloadsReadUnderThePartialLock)
{
    const int kDownloads = 4;
    std::vector<std::string> archives;
    for (int i = 0; i < kDownloads; ++i) {
        WebArchiveSpec spec = TwoLevelFixture(i % 2 == 0);
        // The second argument runs from 100 to 103, one value per download, so data that ended up
        // in the wrong download would show in the final comparison.
        spec.files[0].bytes = NoiseBytes(300000, 100 + i);
        archives.push_back(BuildWebArchive(spec));
    }
    std::vector<std::unique_ptr<LoopbackHTTPServer>> servers;
    std::vector<WWW*> downloads;
    for (int i = 0; i < kDownloads; ++i) {
        // The handler keeps this reference, which stays valid because the vector was filled
        // completely before and does not grow again.
        const std::string& archive = archives[i];
        servers.emplace_back(new LoopbackHTTPServer([&archive](const LoopbackHTTPRequest&, LoopbackHTTPServer::Client& client) {
            // No length is announced, so the client has to let its buffer grow as data comes in,
            // which is the case the reader thread below must survive.
            client.Send("HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n");
            for (size_t at = 0; at < archive.size(); at += 65536)
                client.Send(archive.substr(at, 65536));
        }));
        downloads.push_back(WWW::Create(servers.back()->URL("/a").c_str(), nullptr, -1, {}));
    }
    // A reader of the growing bytes, as the audio clip's stream thread reads them.
    std::atomic<bool> stop{false};
    std::atomic<uint64_t> checksum{0};
    WWW* watched = downloads[1];
    // Pointer and size are fetched inside the lock and used only there, because a growing buffer
    // may move once the lock is released. A null pointer skips the loop.
    std::thread reader([&] {
        while (!stop) {
            watched->LockPartial();
            const uint8_t* bytes = watched->PartialBytes();
            size_t size = watched->PartialSize();
            uint64_t sum = 0;
            for (size_t i = 0; bytes != nullptr && i < size; i += 4096)
                sum += bytes[i];
            watched->UnlockPartial();
            // The sum is never compared; it gives the reads a visible result, so that they are
            // really carried out.
            checksum += sum;
        }
    });
    ASSERT_TRUE(RunUntil([&] {
        for (WWW* download : downloads)
            if (!download->IsTransferDone() || download->GetWebStream() == nullptr ||
                download->GetWebStream()->GetLevelsReady() != 2)
                return false;
        return true;
    }, 60.0));
    // The reader must be stopped and joined before the releases below, since it still uses
    // downloads[1].
    stop = true;
    reader.join();
    for (int i = 0; i < kDownloads; ++i) {
        EXPECT_EQ(nullptr, downloads[i]->GetError()) << i;
        EXPECT_TRUE(Bytes(*downloads[i]) == archives[i]) << i;
        EXPECT_FALSE(downloads[i]->GetWebStream()->HasFailed()) << downloads[i]->GetWebStream()->GetErrorText();
        downloads[i]->Release();
    }
}

namespace {
// Time stands still unless a test moves it, so frame numbers in the coroutine tests are exact.
class DrivenClock : public TimeManagerInterface {
public:
    double GetCurTime() const override { return time; }
    int GetFrameCount() const override { return frame; }
    double time = 10.0;
    int frame = 1;
};

// Receives what the callbacks below report. Continuations and cleanups are counted apart, because
// a wait can end with a cleanup and no continuation.
struct WaitProbe {
    int continuations = 0;
    int continuedFrame = -1;
    int cleanups = 0;
    DrivenClock* clock = nullptr;
};

void Continue(Object*, void* userData)
{
    WaitProbe* probe = static_cast<WaitProbe*>(userData);
    ++probe->continuations;
    // Notes the frame in which the coroutine went on, so tests can check when it happened as well
    // as how often.
    probe->continuedFrame = probe->clock->frame;
}

void CleanupProbe(void* userData)
{
    ++static_cast<WaitProbe*>(userData)->cleanups;
}

// Provides a delayed call manager and a driven clock to the coroutine wait. The base class is set
// up first and torn down last, so the manager is created and deleted while its environment still
// exists.
class WWWCoroutineWaitTest : public GameObjectTest {
protected:
    void SetUp() override
    {
        GameObjectTest::SetUp();
        NSRunLoop::mainRunLoop()->Reset();
        InstallWWWDownloads();
        SetTimeManagerInterface(&clock);
        manager = ORVEL_NEW(DelayedCallManager, kMemManager)(kMemManager);
        SetManagerInContext(ManagerContext::kDelayedCallManager, manager);
        behaviour = NewGameObject("Waiting");
        probe.clock = &clock;
    }
    void TearDown() override
    {
        ORVEL_DELETE(manager, kMemManager);
        SetManagerInContext(ManagerContext::kDelayedCallManager, nullptr);
        SetTimeManagerInterface(nullptr);
        SetWWWConnectionCallbacks(WWWConnectionCallbacks());
        SetWWWConnectionFunctions(WWWConnectionFunctions());
        NSRunLoop::mainRunLoop()->Reset();
        GameObjectTest::TearDown();
    }
    /// One frame: connection events, the stream update, then the frame passes of delayed calls.
    void Frame()
    {
        // The clock moves first, so all work below belongs to the new frame.
        ++clock.frame;
        clock.time += 0.02;
        NSRunLoop::mainRunLoop()->RunOnce(NSDefaultRunLoopMode, true);
        UpdateWebStreams();
        // Two passes with the same frame number: a continuation that ran again within one frame
        // would show in the probe's count.
        manager->Update(kRunInFrame);
        manager->Update(kRunInFrame);
    }

    DrivenClock clock;
    DelayedCallManager* manager = nullptr;
    GameObject* behaviour = nullptr;
    WaitProbe probe;
};
}

TEST_F(WWWCoroutineWaitTest, ADoneDownloadContinuesOnceInTheNextFrame)
{
    // A file URL is refused inside Create(), which gives a finished download without a server.
    WWW* download = WWW::Create("file:///nothing", nullptr, -1, {});
    ASSERT_TRUE(download->IsDone());
    WaitForDownloadInCoroutine(download, Continue, behaviour, &probe, CleanupProbe);
    // One reference belongs to the test and one to the wait, which keeps the download alive until
    // it ends.
    EXPECT_EQ(2, download->GetReferenceCount());
    // The clock still shows frame 1, the frame in which the wait began, so nothing may run yet.
    // The first Frame() moves it to 2 and the continuation runs there; the two frames after it
    // show that it does not repeat.
    manager->Update(kRunInFrame);
    EXPECT_EQ(0, probe.continuations);
    for (int i = 0; i < 3; ++i)
        Frame();
    EXPECT_EQ(1, probe.continuations);
    EXPECT_EQ(2, probe.continuedFrame);
    EXPECT_EQ(1, probe.cleanups);
    EXPECT_EQ(1, download->GetReferenceCount());
    // A finished wait leaves no call behind in the manager.
    EXPECT_EQ(0u, manager->GetCallCount());
    download->Release();
}

TEST_F(WWWCoroutineWaitTest, ARunningDownloadContinuesOnceAfterItIsDone)
{
    Gate gate;
    LoopbackHTTPServer server([&gate](const LoopbackHTTPRequest&, LoopbackHTTPServer::Client& client) {
        client.Send("HTTP/1.1 200 OK\r\nContent-Length: 4\r\nConnection: close\r\n\r\nab");
        gate.Wait();
        client.Send("cd");
    });
    WWW* download = WWW::Create(server.URL("/w").c_str(), nullptr, -1, {});
    // The wait begins before any data has come in, so it has to last across many frames.
    WaitForDownloadInCoroutine(download, Continue, behaviour, &probe, CleanupProbe);
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (download->ReceivedSize() < 2 && std::chrono::steady_clock::now() < deadline)
        Frame();
    // Two of the four bytes are there and the gate is closed; five more frames must not wake the
    // coroutine.
    for (int i = 0; i < 5; ++i)
        Frame();
    EXPECT_EQ(0, probe.continuations);
    gate.Open();
    while (!download->IsDone() && std::chrono::steady_clock::now() < deadline)
        Frame();
    ASSERT_TRUE(download->IsDone());
    // The loop ends in the frame that made the download done. The coroutine may go on in that
    // frame or the next: with doneFrame 40, both 40 and 41 pass.
    int doneFrame = clock.frame;
    for (int i = 0; i < 3; ++i)
        Frame();
    EXPECT_EQ(1, probe.continuations);
    EXPECT_LE(probe.continuedFrame, doneFrame + 1);
    EXPECT_EQ(1, probe.cleanups);
    EXPECT_EQ(1, download->GetReferenceCount());
    download->Release();
}

TEST_F(WWWCoroutineWaitTest, ADestroyedBehaviourNeverContinuesAndTheDownloadIsStillReleased)
{
    WWW* download = WWW::Create("file:///nothing", nullptr, -1, {});
    WaitForDownloadInCoroutine(download, Continue, behaviour, &probe, CleanupProbe);
    // Destroyed after the wait began but before a frame has run. The continuation must be dropped
    // with its object, while the cleanup still runs once and the wait gives back its reference,
    // leaving only the test's own.
    DestroyGameObjectAndComponents(behaviour);
    for (int i = 0; i < 3; ++i)
        Frame();
    EXPECT_EQ(0, probe.continuations);
    EXPECT_EQ(1, probe.cleanups);
    EXPECT_EQ(1, download->GetReferenceCount());
    download->Release();
}
