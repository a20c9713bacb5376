// URL connections over libcurl: each connection runs its transfer on a worker thread of its
// own, and the events of the transfer reach its delegate on the main thread, in order, when
// the main thread calls DeliverPendingEvents (the shell does that from a run-loop timer while
// connections are live). Peer and host verification are always on. A connection and its
// delegate are used on the main thread only; the worker touches nothing but its own transfer
// state, guarded by the transfer's mutex.
#pragma once

#include "Platform/Foundation/URLAuthenticationChallenge.h"
#include "Platform/Foundation/URLRequest.h"
#include "Platform/Foundation/URLResponse.h"

#include <memory>
#include <string>

class URLConnection;

/// What a connection tells its delegate; all on the main thread. After `cancel` nothing more
/// is delivered. Events come as: the challenges, the response, the data chunks, then either
/// finished or failed.
class URLConnectionDelegate {
public:
    virtual ~URLConnectionDelegate() {}
    virtual void connectionDidReceiveResponse(URLConnection* connection, const URLResponse& response) {}
    virtual void connectionDidReceiveData(URLConnection* connection, const char* bytes, size_t length) {}
    virtual void connectionDidFailWithError(URLConnection* connection, const std::string& localizedDescription) {}
    virtual void connectionDidFinishLoading(URLConnection* connection) {}
    virtual void connectionDidSendBodyData(URLConnection* connection, long long bytesWritten,
                                           long long totalBytesWritten, long long totalBytesExpectedToWrite)
    {
    }
    /// The delegate answers before returning; an unanswered challenge is cancelled. The
    /// default goes on without a credential (the 401 response is then delivered as it is).
    virtual void connectionDidReceiveAuthenticationChallenge(URLConnection* connection,
                                                             URLAuthenticationChallenge& challenge)
    {
        challenge.continueWithoutCredential();
    }
};

class URLConnection {
public:
    /// Starts the request at once. The delegate is not owned and must outlive the connection
    /// or cancel it first.
    URLConnection(const URLRequest& request, URLConnectionDelegate* delegate);
    /// Cancels a running transfer and waits for its worker to end.
    ~URLConnection();
    URLConnection(const URLConnection&) = delete;
    URLConnection& operator=(const URLConnection&) = delete;

    void cancel();
    bool isCancelled() const { return m_Cancelled; }
    const URLRequest& originalRequest() const { return m_Request; }

    /// Main thread: hands every queued event of every live connection to its delegate. A
    /// delegate may cancel or destroy any connection from its callbacks.
    static void DeliverPendingEvents();
    static int GetLiveConnectionCount();

    struct Transfer;

private:
    void Deliver();

    URLRequest m_Request;
    URLConnectionDelegate* m_Delegate;
    bool m_Cancelled = false;
    std::shared_ptr<Transfer> m_Transfer;
};
