// The platform download class: runs the request over the shell's connection delegate, reached
// through the function table the shell installs, and receives the delegate's events through the
// callbacks below (all on the main thread).
#pragma once

#include "Runtime/Core/Threads/Mutex.h"
#include "Runtime/Networking/WWW.h"

/// The shell's connection interface; a connection is the shell's delegate, opaque here.
struct WWWConnectionFunctions {
    void* (*startGet)(void* udata, const WWWHeaders& headers, const char* url) = nullptr;
    /// Adds "Content-Length".
    void* (*startPost)(void* udata, const WWWHeaders& headers, const char* url, const void* data,
                       int length) = nullptr;
    /// Cancels the connection and frees it with its data.
    void (*destroy)(void* connection) = nullptr;
    const void* (*data)(void* connection) = nullptr;
    size_t (*dataLength)(void* connection) = nullptr;
    const char* (*url)(void* connection) = nullptr;
    void (*requestAbort)(void* connection) = nullptr;
};
/// Installed by the shell; without it every download fails at once.
void SetWWWConnectionFunctions(const WWWConnectionFunctions& functions);

// The delegate's events, each with the download object given to the delegate.
void WWWHTTPErrorCallback(void* udata, int status, const char* text);
void WWWFailureCallback(void* udata, const char* text);
void WWWResponseCallback(void* udata, int status, unsigned long expectedLength, const char* headerText);
void WWWDataCallback(void* udata, unsigned long receivedLength, unsigned long expectedLength);
void WWWFinishedCallback(void* udata);
void WWWUploadProgressCallback(void* udata, long long bytesWritten, long long bytesExpected);
/// Around every change of the delegate's data buffer.
void WWWLockDataCallback(void* udata);
void WWWUnlockDataCallback(void* udata);

class iPhoneWWW : public WWW {
public:
    iPhoneWWW(bool cached, int32_t cacheVersion, uint32_t crc);

    /// Starts the request (or refuses it); called once by WWW::Create.
    void Start(const char* url, const void* postData, int postLength, const WWWHeaders& headers);

    const uint8_t* ReceivedBytes() const override;
    const uint8_t* PartialBytes() const override { return ReceivedBytes(); }
    size_t ReceivedSize() const override;
    size_t PartialSize() const override { return ReceivedSize(); }
    double SecondsRemaining() const override { return m_TransferDone ? 0.0 : m_TimeRemaining; }
    void LockPartial() override { m_PartialLock.Lock(); }
    void UnlockPartial() override { m_PartialLock.Unlock(); }
    void RequestAbort() override;
    float DownloadFraction() const override;
    float UploadFraction() const override { return m_ResponseReceived ? 1.0f : static_cast<float>(m_UploadFraction); }
    const char* GetError() const override { return m_TransferError.empty() ? nullptr : m_TransferError.c_str(); }
    EngineString RequestUrl() const override;
    EngineString ResponseHeadersText() const override { return m_ResponseHeaders; }
    bool IsTransferDone() const override { return m_TransferDone; }
    void WaitForStream() override;
    int DownloadKind() const override { return 1; }
    bool IsPlatformDone() const override { return m_TransferDone; }
    uint32_t ExpectedTotalSize() const override;

    void OnHTTPError(int status, const char* text);
    void OnFailure(const char* text);
    void OnResponse(unsigned long expectedLength, const char* headerText);
    void OnData(unsigned long receivedLength, unsigned long expectedLength);
    void OnFinished();
    void OnUploadProgress(long long bytesWritten, long long bytesExpected);

protected:
    /// Cleans up and frees the connection.
    ~iPhoneWWW() override;

private:
    void FailTransfer(const EngineString& text);

    void* m_Connection = nullptr;
    EngineString m_URL;
    EngineString m_ResponseHeaders;
    EngineString m_TransferError;
    double m_StartTime = 0.0;
    double m_TimeRemaining = 0.0;
    double m_UploadFraction = 0.0;
    int32_t m_ExpectedLength = 0;
    bool m_TransferDone = false;
    bool m_ResponseReceived = false;
    Mutex m_PartialLock;
};
