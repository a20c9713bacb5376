// The platform side of one web download: a connection delegate that starts a GET or POST,
// collects status, headers and body, answers authentication challenges and reports each event
// to the engine's download object through the six callbacks; the C interface the download
// object uses; and the pluggable delegate class and request provider, chosen by name.
// Main thread only: connections deliver their events on the main run loop.
#pragma once

#include "Platform/Foundation/URLConnection.h"
#include "Runtime/Core/Strings/EngineString.h"

#include <map>
#include <string>
#include <vector>

/// The download object's callbacks, each given the download object (`udata`) first. A
/// delegate without a download object, or with no callbacks installed, reports nothing.
struct WWWConnectionCallbacks {
    void (*httpError)(void* udata, int status, const char* text) = nullptr;
    void (*failure)(void* udata, const char* text) = nullptr;
    void (*response)(void* udata, int status, unsigned long estimatedLength, const char* headerText) = nullptr;
    void (*data)(void* udata, unsigned long receivedLength, unsigned long estimatedLength) = nullptr;
    void (*finished)(void* udata) = nullptr;
    void (*uploadProgress)(void* udata, long long bytesWritten, long long bytesExpected) = nullptr;
    /// Around every change of the received data, which other threads may be reading.
    void (*lockData)(void* udata) = nullptr;
    void (*unlockData)(void* udata) = nullptr;
};
void SetWWWConnectionCallbacks(const WWWConnectionCallbacks& callbacks);
/// Installs the engine's download object: its callbacks here, and this file's C interface as
/// the connection table it starts requests through.
void InstallWWWDownloads();

/// The received body starts with room for at most this much, however long the server says the
/// body is; it grows as data arrives.
const unsigned long kWWWMaxInitialDataCapacity = 1024 * 1024;

class OrvelWWWConnectionDelegate : public URLConnectionDelegate {
public:
    /// A delegate of the class named by gWWWConnectionDelegateClassName, initialised with the
    /// URL and download object; caller owns it.
    static OrvelWWWConnectionDelegate* newDelegateWithURL(const NSURL& url, void* udata);
    static OrvelWWWConnectionDelegate* newDelegateWithCStringURL(const char* url, void* udata);
    /// A request built by the provider named by gWWWRequestProviderClassName.
    static URLRequest newRequestForHTTPMethod(const std::string& method, const NSURL& url,
                                              const URLHeaderFields& headers);

    OrvelWWWConnectionDelegate() = default;
    ~OrvelWWWConnectionDelegate() override;
    OrvelWWWConnectionDelegate(const OrvelWWWConnectionDelegate&) = delete;
    OrvelWWWConnectionDelegate& operator=(const OrvelWWWConnectionDelegate&) = delete;

    void initWithURL(const NSURL& url, void* udata);
    /// Keeps the user name and password and drops them, and only them, from the URL.
    void extractUserPassFromUrl(const NSURL& url);
    /// Cancels the connection and drops the received data.
    void cleanup();
    /// Starts a connection for the request with this delegate.
    void startConnection(const URLRequest& request);

    void* udata() const { return _udata; }
    void setUdata(void* udata) { _udata = udata; }
    const NSURL& url() const { return _url; }
    void setUrl(const NSURL& url) { _url = url; }
    const std::string& user() const { return _user; }
    const std::string& password() const { return _password; }
    /// Null before the first body chunk.
    const std::vector<char>* data() const { return _hasData ? &_data : nullptr; }
    URLConnection* connection() const { return _connection; }
    bool shouldAbort() const { return _shouldAbort; }
    void setShouldAbort(bool abort) { _shouldAbort = abort; }
    int status() const { return _status; }
    unsigned long estimatedLength() const { return _estimatedLength; }
    int retryCount() const { return _retryCount; }

    /// Subclasses answer a challenge themselves here; true when they answered it with success.
    virtual bool handleAuthenticationChallenge(URLConnection* connection, URLAuthenticationChallenge& challenge)
    {
        return false;
    }
    virtual bool canAuthenticateAgainstProtectionSpace(URLConnection* connection, const URLProtectionSpace& space)
    {
        return false;
    }

    void connectionDidReceiveResponse(URLConnection* connection, const URLResponse& response) override;
    void connectionDidReceiveData(URLConnection* connection, const char* bytes, size_t length) override;
    void connectionDidFailWithError(URLConnection* connection, const std::string& localizedDescription) override;
    void connectionDidFinishLoading(URLConnection* connection) override;
    void connectionDidSendBodyData(URLConnection* connection, long long bytesWritten, long long totalBytesWritten,
                                   long long totalBytesExpectedToWrite) override;
    void connectionDidReceiveAuthenticationChallenge(URLConnection* connection,
                                                     URLAuthenticationChallenge& challenge) override;

private:
    void cancelConnection();

    void* _udata = nullptr;
    URLConnection* _connection = nullptr;
    NSURL _url;
    std::string _user;
    std::string _password;
    EngineString _responseHeader;
    int _status = 200;
    unsigned long _estimatedLength = 0;
    int _retryCount = 0;
    std::vector<char> _data;
    bool _hasData = false;
    bool _shouldAbort = false;
};

/// Accepts server-trust challenges only when the trust passes the standard evaluation.
class OrvelWWWConnectionSelfSignedCertDelegate : public OrvelWWWConnectionDelegate {
public:
    bool canAuthenticateAgainstProtectionSpace(URLConnection* connection, const URLProtectionSpace& space) override
    {
        return true;
    }
    bool handleAuthenticationChallenge(URLConnection* connection, URLAuthenticationChallenge& challenge) override;
};

/// Builds the platform request for a download: `allocRequestForHTTPMethod`.
typedef URLRequest (*OrvelWWWRequestProvider)(const std::string& method, const NSURL& url,
                                              const URLHeaderFields& headers);
/// Sets exactly the URL, the HTTP method and every header field.
URLRequest OrvelWWWRequestDefaultProvider(const std::string& method, const NSURL& url, const URLHeaderFields& headers);

typedef OrvelWWWConnectionDelegate* (*OrvelWWWConnectionDelegateFactory)();
/// Makes a delegate class or a request provider known under a class name (built in:
/// "OrvelWWWConnectionDelegate", "OrvelWWWConnectionSelfSignedCertDelegate" and
/// "OrvelWWWRequestDefaultProvider").
void RegisterWWWConnectionDelegateClass(const char* className, OrvelWWWConnectionDelegateFactory factory);
void RegisterWWWRequestProviderClass(const char* className, OrvelWWWRequestProvider provider);

/// Default "OrvelWWWConnectionDelegate"; an unknown name is an assertion failure and the base
/// class is used.
extern std::string gWWWConnectionDelegateClassName;
/// Default "OrvelWWWRequestDefaultProvider"; an unknown name is an assertion failure and the
/// default provider is used.
extern std::string gWWWRequestProviderClassName;

/// The download object's request headers as the platform's header dictionary.
URLHeaderFields HeaderMapToDictionary(const std::map<EngineString, EngineString>& headers);

// The C interface of the download object.
OrvelWWWConnectionDelegate* WWWConnectionStartGet(void* udata, const URLHeaderFields& headers, const char* url);
/// Adds "Content-Length" with the body length in decimal.
OrvelWWWConnectionDelegate* WWWConnectionStartPost(void* udata, const URLHeaderFields& headers, const char* url,
                                                   const void* data, int length);
void WWWConnectionDestroy(OrvelWWWConnectionDelegate* delegate);
const void* WWWConnectionGetData(OrvelWWWConnectionDelegate* delegate);
size_t WWWConnectionGetDataLength(OrvelWWWConnectionDelegate* delegate);
/// The URL without user name and password.
const char* WWWConnectionGetURL(OrvelWWWConnectionDelegate* delegate);
void WWWConnectionRequestAbort(OrvelWWWConnectionDelegate* delegate);
