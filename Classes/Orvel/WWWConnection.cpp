// Web-download connections: events in the order the download object relies on (HTTP error
// before response, data after response, finished or failure last), credentials from the URL
// offered once and only over https, and a run-loop timer that delivers connection events on
// the main thread while any connection is live.
#include "Classes/Orvel/WWWConnection.h"

#include "Classes/ShellAssert.h"
#include "Platform/Foundation/NSRunLoop.h"
#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Core/Strings/FormatString.h"
#include "Runtime/Networking/iPhoneWWW.h"

#include <algorithm>

std::string gWWWConnectionDelegateClassName = "OrvelWWWConnectionDelegate";
std::string gWWWRequestProviderClassName = "OrvelWWWRequestDefaultProvider";

namespace {
const char* const kWWWConnectionSource = "WWWConnection.cpp";
const double kEventDeliveryInterval = 0.005;

WWWConnectionCallbacks s_Callbacks;
NSRunLoop::TimerID s_DeliveryTimer = 0;

std::map<std::string, OrvelWWWConnectionDelegateFactory>& DelegateClasses()
{
    static std::map<std::string, OrvelWWWConnectionDelegateFactory> s_Classes = {
        {"OrvelWWWConnectionDelegate", [] { return new OrvelWWWConnectionDelegate(); }},
        {"OrvelWWWConnectionSelfSignedCertDelegate",
         []() -> OrvelWWWConnectionDelegate* { return new OrvelWWWConnectionSelfSignedCertDelegate(); }},
    };
    return s_Classes;
}

std::map<std::string, OrvelWWWRequestProvider>& RequestProviders()
{
    static std::map<std::string, OrvelWWWRequestProvider> s_Providers = {
        {"OrvelWWWRequestDefaultProvider", OrvelWWWRequestDefaultProvider},
    };
    return s_Providers;
}

void DeliverConnectionEvents()
{
    URLConnection::DeliverPendingEvents();
    if (URLConnection::GetLiveConnectionCount() == 0 && s_DeliveryTimer != 0) {
        NSRunLoop::mainRunLoop()->RemoveTimer(s_DeliveryTimer);
        s_DeliveryTimer = 0;
    }
}

void EnsureEventDelivery()
{
    NSRunLoop* runLoop = NSRunLoop::mainRunLoop();
    if (s_DeliveryTimer != 0 && runLoop->HasTimer(s_DeliveryTimer))
        return;
    s_DeliveryTimer = runLoop->AddTimer(DeliverConnectionEvents, runLoop->GetTime() + kEventDeliveryInterval,
                                        kEventDeliveryInterval, NSRunLoopCommonModes);
}

// Holds the download's data lock while the received data changes.
class DataChange {
public:
    explicit DataChange(void* udata) : m_Udata(udata)
    {
        if (m_Udata != nullptr && s_Callbacks.lockData != nullptr)
            s_Callbacks.lockData(m_Udata);
    }
    ~DataChange()
    {
        if (m_Udata != nullptr && s_Callbacks.unlockData != nullptr)
            s_Callbacks.unlockData(m_Udata);
    }
    DataChange(const DataChange&) = delete;
    DataChange& operator=(const DataChange&) = delete;

private:
    void* m_Udata;
};

OrvelWWWConnectionDelegate* StartRequest(void* udata, const URLHeaderFields& headers, const char* url,
                                         const char* method, const void* body, int length)
{
    OrvelWWWConnectionDelegate* delegate = OrvelWWWConnectionDelegate::newDelegateWithCStringURL(url, udata);
    URLHeaderFields fields = headers;
    if (body != nullptr)
        fields["Content-Length"] = FormatString("%d", length);
    URLRequest request = OrvelWWWConnectionDelegate::newRequestForHTTPMethod(method, delegate->url(), fields);
    if (body != nullptr)
        request.setHTTPBody(body, static_cast<size_t>(length));
    delegate->startConnection(request);
    return delegate;
}
}

void SetWWWConnectionCallbacks(const WWWConnectionCallbacks& callbacks)
{
    s_Callbacks = callbacks;
}

void InstallWWWDownloads()
{
    WWWConnectionCallbacks callbacks;
    callbacks.httpError = WWWHTTPErrorCallback;
    callbacks.failure = WWWFailureCallback;
    callbacks.response = WWWResponseCallback;
    callbacks.data = WWWDataCallback;
    callbacks.finished = WWWFinishedCallback;
    callbacks.uploadProgress = WWWUploadProgressCallback;
    callbacks.lockData = WWWLockDataCallback;
    callbacks.unlockData = WWWUnlockDataCallback;
    SetWWWConnectionCallbacks(callbacks);

    WWWConnectionFunctions functions;
    functions.startGet = [](void* udata, const WWWHeaders& headers, const char* url) -> void* {
        return WWWConnectionStartGet(udata, HeaderMapToDictionary(headers), url);
    };
    functions.startPost = [](void* udata, const WWWHeaders& headers, const char* url, const void* data,
                             int length) -> void* {
        return WWWConnectionStartPost(udata, HeaderMapToDictionary(headers), url, data, length);
    };
    functions.destroy = [](void* connection) {
        WWWConnectionDestroy(static_cast<OrvelWWWConnectionDelegate*>(connection));
    };
    functions.data = [](void* connection) {
        return WWWConnectionGetData(static_cast<OrvelWWWConnectionDelegate*>(connection));
    };
    functions.dataLength = [](void* connection) {
        return WWWConnectionGetDataLength(static_cast<OrvelWWWConnectionDelegate*>(connection));
    };
    functions.url = [](void* connection) {
        return WWWConnectionGetURL(static_cast<OrvelWWWConnectionDelegate*>(connection));
    };
    functions.requestAbort = [](void* connection) {
        WWWConnectionRequestAbort(static_cast<OrvelWWWConnectionDelegate*>(connection));
    };
    SetWWWConnectionFunctions(functions);
}

void RegisterWWWConnectionDelegateClass(const char* className, OrvelWWWConnectionDelegateFactory factory)
{
    DelegateClasses()[className] = factory;
}

void RegisterWWWRequestProviderClass(const char* className, OrvelWWWRequestProvider provider)
{
    RequestProviders()[className] = provider;
}

URLRequest OrvelWWWRequestDefaultProvider(const std::string& method, const NSURL& url, const URLHeaderFields& headers)
{
    URLRequest request;
    request.setURL(url);
    request.setHTTPMethod(method);
    for (const auto& field : headers)
        request.setValueForHTTPHeaderField(field.second, field.first);
    return request;
}

OrvelWWWConnectionDelegate* OrvelWWWConnectionDelegate::newDelegateWithURL(const NSURL& url, void* udata)
{
    auto found = DelegateClasses().find(gWWWConnectionDelegateClassName);
    SHELL_ASSERT(found != DelegateClasses().end(), "You MUST subclass OrvelWWWConnectionDelegate",
                 "+[OrvelWWWConnectionDelegate newDelegateWithURL:udata:]", kWWWConnectionSource);
    OrvelWWWConnectionDelegate* delegate =
        found != DelegateClasses().end() ? found->second() : new OrvelWWWConnectionDelegate();
    delegate->initWithURL(url, udata);
    return delegate;
}

OrvelWWWConnectionDelegate* OrvelWWWConnectionDelegate::newDelegateWithCStringURL(const char* url, void* udata)
{
    NSURL parsed;
    NSURL::Parse(url != nullptr ? url : "", parsed);
    return newDelegateWithURL(parsed, udata);
}

URLRequest OrvelWWWConnectionDelegate::newRequestForHTTPMethod(const std::string& method, const NSURL& url,
                                                               const URLHeaderFields& headers)
{
    auto found = RequestProviders().find(gWWWRequestProviderClassName);
    SHELL_ASSERT(found != RequestProviders().end(), "You MUST implement OrvelWWWRequestProvider protocol",
                 "+[OrvelWWWConnectionDelegate newRequestForHTTPMethod:url:headers:]", kWWWConnectionSource);
    OrvelWWWRequestProvider provider =
        found != RequestProviders().end() ? found->second : OrvelWWWRequestDefaultProvider;
    return provider(method, url, headers);
}

OrvelWWWConnectionDelegate::~OrvelWWWConnectionDelegate()
{
    cleanup();
}

void OrvelWWWConnectionDelegate::initWithURL(const NSURL& url, void* udata)
{
    _retryCount = 0;
    if (!url.user().empty())
        extractUserPassFromUrl(url);
    else
        _url = url;
    _udata = udata;
}

void OrvelWWWConnectionDelegate::extractUserPassFromUrl(const NSURL& url)
{
    _user = url.user();
    _password = url.password();
    _url = url.URLWithoutUserInfo();
}

void OrvelWWWConnectionDelegate::startConnection(const URLRequest& request)
{
    cancelConnection();
    _connection = new URLConnection(request, this);
    EnsureEventDelivery();
}

void OrvelWWWConnectionDelegate::cancelConnection()
{
    URLConnection* connection = _connection;
    _connection = nullptr;
    delete connection;
}

void OrvelWWWConnectionDelegate::cleanup()
{
    cancelConnection();
    DataChange change(_udata);
    std::vector<char>().swap(_data);
    _hasData = false;
}

void OrvelWWWConnectionDelegate::connectionDidReceiveResponse(URLConnection* connection, const URLResponse& response)
{
    _status = 200;
    if (response.isHTTPResponse()) {
        _responseHeader.clear();
        _responseHeader.reserve(1024);
        for (const auto& field : response.allHeaderFields())
            _responseHeader += field.first + ": " + field.second + "\n";
        _status = response.statusCode();
        long long expected = response.expectedContentLength();
        _estimatedLength = expected > 0 ? static_cast<unsigned long>(expected & 0xFFFFFFFFull) : 0;
        if (_status < 200 || _status > 299) {
            if (_udata != nullptr && s_Callbacks.httpError != nullptr)
                s_Callbacks.httpError(_udata, _status, URLResponse::localizedStringForStatusCode(_status).c_str());
            if (_connection != nullptr)
                _connection->cancel();
        }
    }
    if (_udata != nullptr && s_Callbacks.response != nullptr)
        s_Callbacks.response(_udata, _status, _estimatedLength,
                             response.isHTTPResponse() ? _responseHeader.c_str() : nullptr);
}

void OrvelWWWConnectionDelegate::connectionDidReceiveData(URLConnection* connection, const char* bytes, size_t length)
{
    {
        DataChange change(_udata);
        if (!_hasData) {
            _data.reserve(_estimatedLength != 0 ? std::min(_estimatedLength, kWWWMaxInitialDataCapacity) : 1024);
            _hasData = true;
        }
        _data.insert(_data.end(), bytes, bytes + length);
    }
    if (_udata != nullptr && s_Callbacks.data != nullptr)
        s_Callbacks.data(_udata, static_cast<unsigned long>(_data.size()), _estimatedLength);
    if (_shouldAbort && _connection != nullptr)
        _connection->cancel();
}

void OrvelWWWConnectionDelegate::connectionDidFailWithError(URLConnection* connection,
                                                            const std::string& localizedDescription)
{
    if (_udata != nullptr && s_Callbacks.failure != nullptr)
        s_Callbacks.failure(_udata, localizedDescription.c_str());
}

void OrvelWWWConnectionDelegate::connectionDidFinishLoading(URLConnection* connection)
{
    cancelConnection();
    if (_udata != nullptr && s_Callbacks.finished != nullptr)
        s_Callbacks.finished(_udata);
}

void OrvelWWWConnectionDelegate::connectionDidSendBodyData(URLConnection* connection, long long bytesWritten,
                                                           long long totalBytesWritten,
                                                           long long totalBytesExpectedToWrite)
{
    if (_udata != nullptr && s_Callbacks.uploadProgress != nullptr)
        s_Callbacks.uploadProgress(_udata, totalBytesWritten, totalBytesExpectedToWrite);
}

void OrvelWWWConnectionDelegate::connectionDidReceiveAuthenticationChallenge(URLConnection* connection,
                                                                             URLAuthenticationChallenge& challenge)
{
    if (handleAuthenticationChallenge(connection, challenge))
        return;
    ++_retryCount;
    if (_retryCount == 1 && !_user.empty() && !_password.empty()) {
        if (_url.IsHTTPS()) {
            challenge.useCredential(_user, _password, NSURLCredentialPersistenceNone);
            return;
        }
        WarningString("The user name and password of a web request are sent only over https; the request's "
                      "authentication challenge is cancelled");
    }
    challenge.cancel();
}

bool OrvelWWWConnectionSelfSignedCertDelegate::handleAuthenticationChallenge(URLConnection* connection,
                                                                            URLAuthenticationChallenge& challenge)
{
    if (challenge.protectionSpace().authenticationMethod != NSURLAuthenticationMethodServerTrust ||
        challenge.serverTrust() == nullptr)
        return false;
    if (!challenge.serverTrust()->Evaluate())
        return false;
    challenge.useCredentialForTrust(*challenge.serverTrust());
    return true;
}

URLHeaderFields HeaderMapToDictionary(const std::map<EngineString, EngineString>& headers)
{
    return URLHeaderFields(headers.begin(), headers.end());
}

OrvelWWWConnectionDelegate* WWWConnectionStartGet(void* udata, const URLHeaderFields& headers, const char* url)
{
    return StartRequest(udata, headers, url, "GET", nullptr, 0);
}

OrvelWWWConnectionDelegate* WWWConnectionStartPost(void* udata, const URLHeaderFields& headers, const char* url,
                                                   const void* data, int length)
{
    static const char kEmptyBody = 0;
    if (length < 0)
        length = 0;
    return StartRequest(udata, headers, url, "POST", data != nullptr ? data : &kEmptyBody, length);
}

void WWWConnectionDestroy(OrvelWWWConnectionDelegate* delegate)
{
    if (delegate == nullptr)
        return;
    delegate->cleanup();
    delete delegate;
}

const void* WWWConnectionGetData(OrvelWWWConnectionDelegate* delegate)
{
    const std::vector<char>* data = delegate->data();
    return data != nullptr ? data->data() : nullptr;
}

size_t WWWConnectionGetDataLength(OrvelWWWConnectionDelegate* delegate)
{
    const std::vector<char>* data = delegate->data();
    return data != nullptr ? data->size() : 0;
}

const char* WWWConnectionGetURL(OrvelWWWConnectionDelegate* delegate)
{
    return delegate->url().absoluteString().c_str();
}

void WWWConnectionRequestAbort(OrvelWWWConnectionDelegate* delegate)
{
    delegate->setShouldAbort(true);
}
