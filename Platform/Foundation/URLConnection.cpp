// The libcurl side of URL connections. The worker runs the transfer through a multi handle so
// that a cancel wakes it at once; a response that asks for credentials (401 with
// "WWW-Authenticate") is held back, its challenge handed to the main thread, and the request is
// sent again with the answer. Redirects are followed within http and https. The library is
// loaded by the first connection (CurlLibrary); without it every connection fails, saying so.
#include "Platform/Foundation/URLConnection.h"

#include "Runtime/Core/Log/LogAssert.h"

#include "Platform/Foundation/CurlLibrary.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

namespace {
/// A held-back 401 body is kept up to this size, for a delegate that goes on without credentials.
const size_t kMaxHeldBackBody = 64 * 1024;
// Covers only the connecting phase. A running transfer has no total limit, just the stall limit
// below, so a long download may go on as long as bytes keep moving.
const long kConnectTimeoutSeconds = 60;
const long kStalledTransferSeconds = 60;
const int kMaxRedirects = 10;

// The list has no lock, so connections must be created, destroyed and delivered on one thread; the
// workers never touch it.
std::vector<URLConnection*>& LiveConnections()
{
    static std::vector<URLConnection*> s_Live;
    return s_Live;
}

// Compares addresses without following the pointer, so it may be asked about a connection that has
// already been destroyed.
bool IsLive(URLConnection* connection)
{
    const std::vector<URLConnection*>& live = LiveConnections();
    return std::find(live.begin(), live.end(), connection) != live.end();
}

bool EqualsIgnoringCase(const std::string& a, const char* b)
{
    size_t length = std::strlen(b);
    // Equal lengths let the loop index both texts with one bound. The casts are needed because
    // tolower is undefined for negative char values.
    if (a.size() != length)
        return false;
    for (size_t i = 0; i < length; ++i) {
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}

// Header lines arrive with their line end attached, so this also strips that: " 120\r\n" becomes
// "120". Text of nothing but blanks gives an empty string.
std::string TrimSpaces(const std::string& text)
{
    size_t begin = text.find_first_not_of(" \t\r\n");
    if (begin == std::string::npos)
        return std::string();
    size_t end = text.find_last_not_of(" \t\r\n");
    return text.substr(begin, end - begin + 1);
}

bool HasLineBreak(const std::string& text)
{
    return text.find_first_of("\r\n") != std::string::npos;
}

/// -1 unless the text is a plain non-negative decimal number.
long long ParseContentLength(const std::string& text)
{
    if (text.empty() || text.size() > 19)
        return -1;
    // "120" builds up as 1, 12, 120. A sign, an inner blank or a list such as "12, 12" gives -1,
    // which callers treat as an unknown length.
    long long value = 0;
    for (char c : text) {
        if (!std::isdigit(static_cast<unsigned char>(c)))
            return -1;
        value = value * 10 + (c - '0');
    }
    return value;
}

// Fixed texts cover the common failures. Other codes use the message from the transfer's error
// buffer, or libcurl's generic text for the code when that buffer is empty.
std::string DescriptionForCurlError(const CurlFunctions& curl, CURLcode code, const char* detail)
{
    switch (code) {
    case CURLE_COULDNT_CONNECT: return "Could not connect to the server.";
    case CURLE_COULDNT_RESOLVE_HOST: return "A server with the specified hostname could not be found.";
    case CURLE_OPERATION_TIMEDOUT: return "The request timed out.";
    case CURLE_PEER_FAILED_VERIFICATION: return "The certificate for this server is invalid.";
    case CURLE_SSL_CONNECT_ERROR:
        return "An SSL error has occurred and a secure connection to the server cannot be made.";
    case CURLE_PARTIAL_FILE:
    case CURLE_RECV_ERROR:
    case CURLE_SEND_ERROR:
    case CURLE_GOT_NOTHING: return "The network connection was lost.";
    case CURLE_UNSUPPORTED_PROTOCOL:
    case CURLE_URL_MALFORMAT: return "unsupported URL";
    case CURLE_TOO_MANY_REDIRECTS: return "too many HTTP redirects";
    default: return detail != nullptr && *detail != '\0' ? detail : curl.easy_strerror(code);
    }
}

// A 300, a 304 or a redirect status without a Location is a final answer, so it must reach the
// delegate instead of being skipped.
bool IsFollowedRedirect(int status, const URLResponse& response)
{
    if (status != 301 && status != 302 && status != 303 && status != 307 && status != 308)
        return false;
    for (const auto& field : response.allHeaderFields()) {
        if (EqualsIgnoringCase(field.first, "Location"))
            return true;
    }
    return false;
}
}

// State shared by one connection and its worker thread. The worker queues events, and the
// delivering thread takes them out and hands back challenge answers. Both sides hold it through a
// shared_ptr, so it outlives whichever finishes first.
struct URLConnection::Transfer {
    enum EventKind { kResponse, kData, kSentBody, kChallenge, kFinished, kFailed };
    // One record serves all kinds; only the fields that belong to its kind are filled in, the
    // others keep their defaults.
    struct Event {
        EventKind kind;
        URLResponse response;
        std::vector<char> bytes;
        long long written = 0, totalWritten = 0, totalExpected = 0;
        URLProtectionSpace space;
        int previousFailureCount = 0;
        std::string text;
    };

    explicit Transfer(const URLRequest& request) : request(request) {}

    // Worker thread.
    void Run();
    CURLcode PerformOnce(const std::string& user, const std::string& password, const std::string& method);
    void Post(Event event);
    void PostResponseOnce(const URLResponse& response);
    URLAuthenticationChallenge::Answer WaitForAnswer(std::string& user, std::string& password);
    void HeaderLine(const char* data, size_t length);
    bool Body(const char* data, size_t length);
    bool Progress(curl_off_t uploadTotal, curl_off_t uploadNow);

    // Constant from before the worker starts, so it can be read without the lock. Its body must
    // stay in place while libcurl sends it.
    const URLRequest request;
    // Atomic because the libcurl callbacks and the transfer loop poll it without taking the lock.
    std::atomic<bool> cancelled{false};
    std::mutex lock;
    std::condition_variable answered;
    std::deque<Event> events;              ///< guarded by lock
    URLAuthenticationChallenge::Answer answer = URLAuthenticationChallenge::kUnanswered; ///< guarded by lock
    std::string answerUser, answerPassword; ///< guarded by lock
    const CurlFunctions* curl = nullptr;    ///< set before the worker starts; null without the library
    CURLM* multi = nullptr;                 ///< set before the worker starts; woken by cancel
    std::thread worker;

    // Worker-only state of the running attempt.
    URLResponse current;
    int currentStatus = 0;
    // Covers the whole transfer, not one attempt, so the delegate gets at most one response
    // however often the request is sent again.
    bool responsePosted = false;
    // Set by the headers of a 401 that asks for credentials. It diverts the body into heldBackBody
    // and tells Run to ask the delegate once the attempt ends.
    bool challengePending = false;
    URLResponse challengeResponse;
    std::vector<char> heldBackBody;
    curl_off_t uploadReported = 0;
};

void URLConnection::Transfer::Post(Event event)
{
    std::lock_guard<std::mutex> guard(lock);
    events.push_back(std::move(event));
}

void URLConnection::Transfer::PostResponseOnce(const URLResponse& response)
{
    if (responsePosted)
        return;
    responsePosted = true;
    Event event;
    event.kind = kResponse;
    event.response = response;
    Post(std::move(event));
}

// Called by libcurl once per header line, for every response of the attempt: interim ones,
// redirects and the final one. A status line starts a new block, and the blank line that closes it
// decides what becomes of the response.
void URLConnection::Transfer::HeaderLine(const char* data, size_t length)
{
    std::string line(data, length);
    if (line.compare(0, 5, "HTTP/") == 0) {
        current = URLResponse();
        current.SetHTTP(true);
        size_t space = line.find(' ');
        // Reads the number after the first space, so both "HTTP/1.1 404 Not Found" and "HTTP/2
        // 200" work; without a space the status is 0.
        currentStatus = space == std::string::npos ? 0 : std::atoi(line.c_str() + space + 1);
        current.SetStatusCode(currentStatus);
        // With both Basic and Digest allowed, libcurl may get a 401 first and then resend by
        // itself within the same attempt. The next status line must clear that 401, or the good
        // response would be held back.
        challengePending = false;
        return;
    }
    if (TrimSpaces(line).empty()) {
        // An interim 1xx block is followed by another status line, so it is not reported.
        if (currentStatus >= 100 && currentStatus < 200)
            return;
        // libcurl goes on to the new address itself, and only the headers of the last hop are
        // passed on.
        if (IsFollowedRedirect(currentStatus, current))
            return;
        bool asksForCredentials = false;
        long long length = -1;
        for (const auto& field : current.allHeaderFields()) {
            if (EqualsIgnoringCase(field.first, "WWW-Authenticate"))
                asksForCredentials = true;
            else if (EqualsIgnoringCase(field.first, "Content-Length"))
                length = ParseContentLength(field.second);
            else if (EqualsIgnoringCase(field.first, "Transfer-Encoding"))
                length = -1;
        }
        current.SetExpectedContentLength(length);
        if (currentStatus == 401 && asksForCredentials) {
            // The response is saved rather than posted, because the delegate must not see it if a
            // resend succeeds. Clearing the body drops what an earlier 401 left there.
            challengePending = true;
            challengeResponse = current;
            heldBackBody.clear();
            return;
        }
        PostResponseOnce(current);
        return;
    }
    size_t colon = line.find(':');
    if (colon != std::string::npos)
        current.AddHeaderField(TrimSpaces(line.substr(0, colon)), TrimSpaces(line.substr(colon + 1)));
}

bool URLConnection::Transfer::Body(const char* data, size_t length)
{
    if (cancelled)
        return false;
    if (challengePending) {
        // Keeps only what still fits: with 60 KB held, a 10 KB chunk adds 4 KB. It still returns
        // true, since refusing bytes would make libcurl abort the transfer.
        size_t room = kMaxHeldBackBody - std::min(kMaxHeldBackBody, heldBackBody.size());
        heldBackBody.insert(heldBackBody.end(), data, data + std::min(room, length));
        return true;
    }
    if (!responsePosted) {
        // Not HTTP (a file URL): a plain response with the length the transfer knows.
        URLResponse plain;
        PostResponseOnce(plain);
    }
    Event event;
    event.kind = kData;
    // The buffer belongs to libcurl and is valid only during the callback, so the bytes are copied
    // before they cross to the other thread.
    event.bytes.assign(data, data + length);
    Post(std::move(event));
    return true;
}

bool URLConnection::Transfer::Progress(curl_off_t uploadTotal, curl_off_t uploadNow)
{
    if (cancelled)
        return false;
    // Reports growth only, as libcurl calls this repeatedly even when nothing was sent. With 4096
    // reported and 10000 now sent, written is 5904 and totalWritten 10000.
    if (uploadTotal > 0 && uploadNow > uploadReported) {
        Event event;
        event.kind = kSentBody;
        event.written = uploadNow - uploadReported;
        event.totalWritten = uploadNow;
        event.totalExpected = uploadTotal;
        uploadReported = uploadNow;
        Post(std::move(event));
    }
    return true;
}

// Runs one request to its end on the worker, with a new easy handle each time. Events are queued
// from the callbacks meanwhile; a failure is also queued here, so Run only has to stop.
CURLcode URLConnection::Transfer::PerformOnce(const std::string& user, const std::string& password,
                                              const std::string& method)
{
    // Clears what the previous attempt left behind. responsePosted is deliberately not among
    // these, as it spans attempts.
    current = URLResponse();
    currentStatus = 0;
    challengePending = false;
    uploadReported = 0;

    CURL* easy = curl->easy_init();
    if (easy == nullptr)
        return CURLE_FAILED_INIT;
    // libcurl writes here while the handle lives, so the buffer must outlast easy_cleanup at the
    // end of this function.
    char errorText[CURL_ERROR_SIZE] = {0};
    curl->easy_setopt(easy, CURLOPT_URL, request.URL().absoluteString().c_str());
    curl->easy_setopt(easy, CURLOPT_ERRORBUFFER, errorText);
    // Keeps libcurl from using signals for its timeouts, which would not be sound off the main
    // thread.
    curl->easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl->easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https,file");
    // Narrower than the list above: a request may name a file URL itself, but a server cannot
    // redirect one to a local file.
    curl->easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl->easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl->easy_setopt(easy, CURLOPT_MAXREDIRS, static_cast<long>(kMaxRedirects));
    curl->easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl->easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    curl->easy_setopt(easy, CURLOPT_CONNECTTIMEOUT, kConnectTimeoutSeconds);
    // Together these end a transfer that stays below one byte per second for 60 seconds, reported
    // as a timeout.
    curl->easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl->easy_setopt(easy, CURLOPT_LOW_SPEED_TIME, kStalledTransferSeconds);
    curl->easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");

    const std::vector<char>& body = request.HTTPBody();
    if (method == "POST") {
        curl->easy_setopt(easy, CURLOPT_POST, 1L);
        curl->easy_setopt(easy, CURLOPT_POSTFIELDS, body.empty() ? "" : body.data());
        curl->easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
    } else if (method == "GET") {
        curl->easy_setopt(easy, CURLOPT_HTTPGET, 1L);
    } else {
        curl->easy_setopt(easy, CURLOPT_CUSTOMREQUEST, method.c_str());
    }

    // A header name with nothing after the colon removes libcurl's own header. Otherwise larger
    // posts could pause, waiting for the server's 100 reply before sending the body.
    curl_slist* headers = curl->slist_append(nullptr, "Expect:");
    for (const auto& field : request.allHTTPHeaderFields())
        headers = curl->slist_append(headers, (field.first + ": " + field.second).c_str());
    // libcurl keeps the pointer to this list and does not copy it, so it is freed only after the
    // easy handle is gone.
    curl->easy_setopt(easy, CURLOPT_HTTPHEADER, headers);

    // Both are empty on the first attempt, so credentials go out only after the delegate has
    // supplied them.
    if (!user.empty() || !password.empty()) {
        curl->easy_setopt(easy, CURLOPT_HTTPAUTH, CURLAUTH_BASIC | CURLAUTH_DIGEST);
        curl->easy_setopt(easy, CURLOPT_USERNAME, user.c_str());
        curl->easy_setopt(easy, CURLOPT_PASSWORD, password.c_str());
    }

    // easy_setopt is variadic, so the plus sign is needed to turn each lambda into a plain
    // function pointer. The matching data option passes this transfer back as self.
    curl->easy_setopt(easy, CURLOPT_HEADERFUNCTION,
                     +[](char* data, size_t size, size_t count, void* self) -> size_t {
                         static_cast<Transfer*>(self)->HeaderLine(data, size * count);
                         return size * count;
                     });
    curl->easy_setopt(easy, CURLOPT_HEADERDATA, this);
    curl->easy_setopt(easy, CURLOPT_WRITEFUNCTION,
                     +[](char* data, size_t size, size_t count, void* self) -> size_t {
                         return static_cast<Transfer*>(self)->Body(data, size * count) ? size * count : 0;
                     });
    curl->easy_setopt(easy, CURLOPT_WRITEDATA, this);
    // Progress callbacks are off by default. Besides the upload count, they give a cancel a chance
    // to abort the transfer from inside libcurl.
    curl->easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);
    curl->easy_setopt(easy, CURLOPT_XFERINFOFUNCTION,
                     +[](void* self, curl_off_t, curl_off_t, curl_off_t uploadTotal, curl_off_t uploadNow) -> int {
                         return static_cast<Transfer*>(self)->Progress(uploadTotal, uploadNow) ? 0 : 1;
                     });
    curl->easy_setopt(easy, CURLOPT_XFERINFODATA, this);

    CURLcode result = CURLE_OK;
    curl->multi_add_handle(multi, easy);
    // Starts at 1 so that the first multi_perform is reached.
    int running = 1;
    while (running > 0 && !cancelled) {
        if (curl->multi_perform(multi, &running) != CURLM_OK)
            break;
        // Sleeps until there is network activity, a multi_wakeup from cancel or 100 ms have
        // passed, whichever comes first.
        if (running > 0)
            curl->multi_poll(multi, nullptr, 0, 100, nullptr);
    }
    // With a multi handle the transfer's result comes only as a message. A cancelled transfer may
    // leave none and keep CURLE_OK, which is why Run tests cancelled before the result.
    int queued = 0;
    while (CURLMsg* message = curl->multi_info_read(multi, &queued)) {
        if (message->msg == CURLMSG_DONE && message->easy_handle == easy)
            result = message->data.result;
    }
    // An easy handle must leave the multi handle before its cleanup. The multi handle stays for
    // the next attempt, which can then reuse the open connection.
    curl->multi_remove_handle(multi, easy);

    // A cancelled transfer stays silent, since its delegate must not hear of the abort as an
    // error.
    if (result != CURLE_OK && !cancelled) {
        std::string detail = errorText;
        Event event;
        event.kind = kFailed;
        event.text = DescriptionForCurlError(*curl, result, detail.c_str());
        challengePending = false;
        Post(std::move(event));
    }
    curl->easy_cleanup(easy);
    curl->slist_free_all(headers);
    return result;
}

URLAuthenticationChallenge::Answer URLConnection::Transfer::WaitForAnswer(std::string& user, std::string& password)
{
    std::unique_lock<std::mutex> guard(lock);
    // The predicate is tested before sleeping, so an answer or cancel that arrives between posting
    // the challenge and this call is not missed.
    answered.wait(guard, [this] { return cancelled || answer != URLAuthenticationChallenge::kUnanswered; });
    URLAuthenticationChallenge::Answer result = answer;
    // Reset so that the next challenge waits for its own answer instead of taking this one again.
    answer = URLAuthenticationChallenge::kUnanswered;
    user = answerUser;
    password = answerPassword;
    return cancelled ? URLAuthenticationChallenge::kCancel : result;
}

// Body of the worker thread. Each pass sends the request once; a pass that ends in a challenge
// waits for the delegate and then resends, passes the 401 on or fails. Unless cancelled, the queue
// ends with either a finished or a failed event.
void URLConnection::Transfer::Run()
{
    std::string user, password;
    const std::string method = request.HTTPMethod().empty() ? "GET" : request.HTTPMethod();
    // Counts the challenges already answered: the first one reports 0 earlier failures, and a 401
    // after supplied credentials reports 1.
    for (int failures = 0;; ++failures) {
        CURLcode result = PerformOnce(user, password, method);
        // On an error PerformOnce has already queued the failure, so posting anything more would
        // follow a final event.
        if (cancelled || result != CURLE_OK)
            return;
        if (!challengePending)
            break;

        Event challenge;
        challenge.kind = kChallenge;
        challenge.space.host = request.URL().host();
        challenge.space.port = request.URL().port();
        challenge.space.protocol = request.URL().scheme();
        challenge.previousFailureCount = failures;
        for (const auto& field : challengeResponse.allHeaderFields()) {
            if (!EqualsIgnoringCase(field.first, "WWW-Authenticate"))
                continue;
            std::string value = field.second;
            if (value.compare(0, 6, "Digest") == 0)
                challenge.space.authenticationMethod = NSURLAuthenticationMethodHTTPDigest;
            else if (value.compare(0, 5, "Basic") == 0)
                challenge.space.authenticationMethod = NSURLAuthenticationMethodHTTPBasic;
            // The 7 is the length of realm=" with its quote. In Basic realm="Files" the match is
            // at 6 and the closing quote at 18, giving 18 - 6 - 7 = 5 characters. Without a
            // closing quote the rest of the value is taken.
            size_t realm = value.find("realm=\"");
            if (realm != std::string::npos) {
                size_t close = value.find('"', realm + 7);
                challenge.space.realm = value.substr(realm + 7, close == std::string::npos ? std::string::npos
                                                                                           : close - realm - 7);
            }
            // Only the first WWW-Authenticate field met describes the challenge.
            break;
        }
        Post(std::move(challenge));

        URLAuthenticationChallenge::Answer answer = WaitForAnswer(user, password);
        if (cancelled)
            return;
        // Goes round again with the user and password that WaitForAnswer has just filled in.
        if (answer == URLAuthenticationChallenge::kUseCredential || answer == URLAuthenticationChallenge::kUseTrust)
            continue;
        if (answer == URLAuthenticationChallenge::kContinueWithoutCredential) {
            // The delegate now sees the 401 as an ordinary response, followed by as much of its
            // body as was kept.
            PostResponseOnce(challengeResponse);
            if (!heldBackBody.empty()) {
                Event data;
                data.kind = kData;
                data.bytes = heldBackBody;
                Post(std::move(data));
            }
            break;
        }
        Event failure;
        failure.kind = kFailed;
        failure.text = "The operation couldn't be completed: authentication was cancelled.";
        Post(std::move(failure));
        return;
    }
    // A transfer without headers or body, such as an empty file, has posted no response yet; the
    // delegate still gets one before the finish.
    if (!responsePosted)
        PostResponseOnce(URLResponse());
    Event finished;
    finished.kind = kFinished;
    Post(std::move(finished));
}

// Builds the whole transfer before starting its thread. Failures found here are queued, not
// reported at once, so the delegate is never called from inside the constructor and hears of them
// from DeliverPendingEvents.
URLConnection::URLConnection(const URLRequest& request, URLConnectionDelegate* delegate)
    : m_Request(request), m_Delegate(delegate)
{
    std::string libraryError;
    const CurlFunctions* curl = GetCurlFunctions(libraryError);
    URLHeaderFields fields;
    for (const auto& field : request.allHTTPHeaderFields()) {
        // Each field is later joined as "name: value" on one line, so a line break would start a
        // further header and a colon in the name would move the split.
        if (field.first.empty() || HasLineBreak(field.first) || HasLineBreak(field.second) ||
            field.first.find(':') != std::string::npos) {
            ErrorString("URL request header field dropped: its name or value holds a line break or colon");
            continue;
        }
        fields[field.first] = field.second;
    }
    URLRequest checked;
    checked.setURL(request.URL());
    checked.setHTTPMethod(request.HTTPMethod());
    checked.setHTTPBody(request.HTTPBody().data(), request.HTTPBody().size());
    for (const auto& field : fields)
        checked.setValueForHTTPHeaderField(field.second, field.first);

    m_Transfer = std::make_shared<Transfer>(checked);
    m_Transfer->curl = curl;
    m_Transfer->multi = curl != nullptr ? curl->multi_init() : nullptr;
    // Registered ahead of the early returns below, because only listed connections get their
    // queued failure delivered.
    LiveConnections().push_back(this);
    if (curl == nullptr) {
        Transfer::Event failure;
        failure.kind = Transfer::kFailed;
        failure.text = libraryError;
        m_Transfer->Post(std::move(failure));
        return;
    }
    if (!request.URL().IsValid()) {
        Transfer::Event failure;
        failure.kind = Transfer::kFailed;
        failure.text = "unsupported URL";
        m_Transfer->Post(std::move(failure));
        return;
    }
    // Must come last: the worker reads curl and multi without the lock, so both have to be set by
    // now. The lambda's copy keeps the transfer alive for the thread.
    std::shared_ptr<Transfer> transfer = m_Transfer;
    m_Transfer->worker = std::thread([transfer] { transfer->Run(); });
}

// The order matters: cancel releases a worker that is polling or waiting for an answer, the join
// then ends soon, and only after that is the multi handle no longer in use. Destroying a
// connection therefore blocks until its worker is done.
URLConnection::~URLConnection()
{
    cancel();
    // Not joinable when the constructor returned early without starting a thread.
    if (m_Transfer->worker.joinable())
        m_Transfer->worker.join();
    if (m_Transfer->multi != nullptr)
        m_Transfer->curl->multi_cleanup(m_Transfer->multi);
    std::vector<URLConnection*>& live = LiveConnections();
    live.erase(std::remove(live.begin(), live.end(), this), live.end());
}

// Stops all further delegate calls, including those for events already queued. It does not wait
// for the worker, and it may be called repeatedly or from a delegate callback.
void URLConnection::cancel()
{
    m_Cancelled = true;
    {
        // Setting the flag under the lock closes the gap between the worker testing its wait
        // condition and falling asleep, where the notification would otherwise be lost.
        std::lock_guard<std::mutex> guard(m_Transfer->lock);
        m_Transfer->cancelled = true;
        m_Transfer->events.clear();
    }
    m_Transfer->answered.notify_all();
    // Notifying only reaches a worker that waits for an answer; one that sleeps in multi_poll
    // needs this wake-up.
    if (m_Transfer->multi != nullptr)
        m_Transfer->curl->multi_wakeup(m_Transfer->multi);
}

int URLConnection::GetLiveConnectionCount()
{
    return static_cast<int>(LiveConnections().size());
}

// Makes all delegate calls, on the calling thread, so it has to be called regularly for
// connections to progress past a challenge.
void URLConnection::DeliverPendingEvents()
{
    // Callbacks may create or destroy connections, which would invalidate iterators into the live
    // list. The copy is walked instead, and each entry is checked again just before use;
    // connections made meanwhile wait for the next call.
    std::vector<URLConnection*> snapshot = LiveConnections();
    for (URLConnection* connection : snapshot) {
        if (IsLive(connection))
            connection->Deliver();
    }
}

void URLConnection::Deliver()
{
    // The transfer is held here so that a delegate destroying this connection leaves it valid.
    std::shared_ptr<Transfer> transfer = m_Transfer;
    while (true) {
        Transfer::Event event;
        {
            std::lock_guard<std::mutex> guard(transfer->lock);
            if (transfer->cancelled || transfer->events.empty())
                return;
            // The event is taken out and the lock released before the delegate runs, because a
            // callback that calls cancel locks the same mutex and would deadlock.
            event = std::move(transfer->events.front());
            transfer->events.pop_front();
        }
        switch (event.kind) {
        case Transfer::kResponse: m_Delegate->connectionDidReceiveResponse(this, event.response); break;
        case Transfer::kData:
            m_Delegate->connectionDidReceiveData(this, event.bytes.data(), event.bytes.size());
            break;
        case Transfer::kSentBody:
            m_Delegate->connectionDidSendBodyData(this, event.written, event.totalWritten, event.totalExpected);
            break;
        case Transfer::kFinished: m_Delegate->connectionDidFinishLoading(this); break;
        case Transfer::kFailed: m_Delegate->connectionDidFailWithError(this, event.text); break;
        case Transfer::kChallenge: {
            URLAuthenticationChallenge challenge(event.space, event.previousFailureCount);
            m_Delegate->connectionDidReceiveAuthenticationChallenge(this, challenge);
            URLAuthenticationChallenge::Answer answer = challenge.answer();
            // The challenge lives only for this callback, so it must be answered before the
            // callback returns. Leaving it unanswered counts as a cancel; the worker would
            // otherwise wait on.
            if (answer == URLAuthenticationChallenge::kUnanswered)
                answer = URLAuthenticationChallenge::kCancel;
            {
                // Works through the local transfer and no member, since the delegate may have
                // destroyed this connection during the callback. The credentials are stored under
                // the same lock as the answer, so the worker sees them together.
                std::lock_guard<std::mutex> guard(transfer->lock);
                transfer->answer = answer;
                transfer->answerUser = challenge.user();
                transfer->answerPassword = challenge.password();
            }
            transfer->answered.notify_all();
            break;
        }
        }
        // The delegate may have cancelled or destroyed this connection.
        if (transfer->cancelled)
            return;
    }
}
