// The platform download: the request over the shell's connection, the six connection events,
// the time estimate and the byte limit.
#include "Runtime/Networking/iPhoneWWW.h"

#include "Runtime/Core/Strings/FormatString.h"
#include "Runtime/Core/Time/MonotonicClock.h"
#include "Runtime/Networking/WebDownloadLimits.h"
#include "Runtime/Networking/WebStream.h"
#include "Runtime/Networking/WebStreamHeader.h"

#include <algorithm>
#include <strings.h>

namespace {
// Shared by all downloads and looked up at each use, so replacing it also affects downloads
// already running. Entries may be null and are tested before they are called.
WWWConnectionFunctions s_Connections;

const char* const kUnsupportedSchemeError = "Unsupported URL scheme: only http and https URLs are downloaded.";
const char* const kNoConnectionsError = "Web downloads are not available.";

iPhoneWWW* AsDownload(void* udata)
{
    // Start hands the download itself to the connection as its user data, and each event brings it
    // back. The download must therefore outlive its connection, which the destructor ends.
    return static_cast<iPhoneWWW*>(udata);
}

// Downloads fetch only http and https: other schemes (files, above all) stay out of reach of
// what scripts and servers hand in.
bool IsHTTPScheme(const char* url)
{
    return strncasecmp(url, "http://", 7) == 0 || strncasecmp(url, "https://", 8) == 0;
}
}

void SetWWWConnectionFunctions(const WWWConnectionFunctions& functions)
{
    s_Connections = functions;
}

void WWWHTTPErrorCallback(void* udata, int status, const char* text)
{
    AsDownload(udata)->OnHTTPError(status, text);
}

void WWWFailureCallback(void* udata, const char* text)
{
    AsDownload(udata)->OnFailure(text);
}

void WWWResponseCallback(void* udata, int, unsigned long expectedLength, const char* headerText)
{
    AsDownload(udata)->OnResponse(expectedLength, headerText);
}

void WWWDataCallback(void* udata, unsigned long receivedLength, unsigned long expectedLength)
{
    AsDownload(udata)->OnData(receivedLength, expectedLength);
}

void WWWFinishedCallback(void* udata)
{
    AsDownload(udata)->OnFinished();
}

void WWWUploadProgressCallback(void* udata, long long bytesWritten, long long bytesExpected)
{
    AsDownload(udata)->OnUploadProgress(bytesWritten, bytesExpected);
}

// Lets the connection take the same lock as the readers of the received bytes while it changes its
// buffer.
void WWWLockDataCallback(void* udata)
{
    AsDownload(udata)->LockPartial();
}

void WWWUnlockDataCallback(void* udata)
{
    AsDownload(udata)->UnlockPartial();
}

iPhoneWWW::iPhoneWWW(bool cached, int32_t cacheVersion, uint32_t crc) : WWW(cached, cacheVersion, crc)
{
    // Taken at construction, not in Start, so the rate in OnData includes any wait before the
    // request.
    m_StartTime = GetMonotonicSeconds();
}

iPhoneWWW::~iPhoneWWW()
{
    if (m_Connection != nullptr && s_Connections.destroy != nullptr) {
        // The delegate's buffer goes with it: readers of the bytes must be out first.
        LockPartial();
        s_Connections.destroy(m_Connection);
        // Cleared before the lock is released, so ReceivedBytes and ReceivedSize then find no
        // connection instead of a destroyed one.
        m_Connection = nullptr;
        UnlockPartial();
    }
}

void iPhoneWWW::Start(const char* url, const void* postData, int postLength, const WWWHeaders& headers)
{
    // Kept before the checks, so RequestUrl can still name the URL of a refused download.
    m_URL = url;
    if (!IsHTTPScheme(url)) {
        FailTransfer(kUnsupportedSchemeError);
        return;
    }
    // Both functions are required, even if this request would need just one of them.
    if (s_Connections.startGet == nullptr || s_Connections.startPost == nullptr) {
        FailTransfer(kNoConnectionsError);
        return;
    }
    // Post data with a length of 0 is sent as a GET.
    if (postData != nullptr && postLength >= 1)
        m_Connection = s_Connections.startPost(this, headers, url, postData, postLength);
    else
        m_Connection = s_Connections.startGet(this, headers, url);
}

// Ends the download from this object's view. A later call replaces the text, so the last error
// reported is the one kept.
void iPhoneWWW::FailTransfer(const EngineString& text)
{
    m_TransferDone = true;
    m_TransferError = text;
}

const uint8_t* iPhoneWWW::ReceivedBytes() const
{
    if (m_Connection == nullptr || s_Connections.data == nullptr)
        return nullptr;
    return static_cast<const uint8_t*>(s_Connections.data(m_Connection));
}

size_t iPhoneWWW::ReceivedSize() const
{
    if (m_Connection == nullptr || s_Connections.dataLength == nullptr)
        return 0;
    return s_Connections.dataLength(m_Connection);
}

void iPhoneWWW::RequestAbort()
{
    // Does nothing once the transfer is done, so code that both aborts and fails a download must
    // abort first.
    if (!m_TransferDone && m_Connection != nullptr && s_Connections.requestAbort != nullptr)
        s_Connections.requestAbort(m_Connection);
}

float iPhoneWWW::DownloadFraction() const
{
    // A failed transfer also reports 1, so the fraction alone does not tell success.
    if (m_TransferDone)
        return 1.0f;
    // No length is known yet, or none was announced, so the fraction stays 0 until the end.
    if (m_ExpectedLength == 0)
        return 0.0f;
    return static_cast<float>(ReceivedSize()) / static_cast<float>(m_ExpectedLength);
}

EngineString iPhoneWWW::RequestUrl() const
{
    if (m_Connection != nullptr && s_Connections.url != nullptr)
        return s_Connections.url(m_Connection);
    return m_URL;
}

void iPhoneWWW::WaitForStream()
{
    if (WebStream* stream = GetWebStream())
        stream->WaitAndUpdate();
}

uint32_t iPhoneWWW::ExpectedTotalSize() const
{
    // The announced length comes first, then the archive's own complete size once its header is
    // parsed. 0 means unknown, which includes archives of format version 1.
    if (m_ExpectedLength != 0)
        return static_cast<uint32_t>(m_ExpectedLength);
    WebStream* stream = GetWebStream();
    if (stream != nullptr && stream->IsHeaderParsed())
        return stream->GetHeader().completeSize;
    return 0;
}

void iPhoneWWW::OnHTTPError(int status, const char* text)
{
    // The text reads like "404: Not Found"; without a text just the status and the colon remain.
    FailTransfer(FormatString("%d: ", status) + (text != nullptr ? text : ""));
}

void iPhoneWWW::OnFailure(const char* text)
{
    FailTransfer(text != nullptr ? text : "");
    // The archive is told that nothing more will come, since a decode thread otherwise keeps
    // waiting for further blocks.
    FeedArchive(true);
}

void iPhoneWWW::OnResponse(unsigned long expectedLength, const char* headerText)
{
    m_ResponseReceived = true;
    // Clamped to the signed 32-bit range: an announced 3000000000 is kept as 2147483647 instead of
    // turning negative. The limit check below uses the unclamped value.
    m_ExpectedLength = static_cast<int32_t>(std::min<unsigned long>(expectedLength, 0x7FFFFFFF));
    if (headerText != nullptr)
        m_ResponseHeaders = headerText;
    // A body announced over the limit is not fetched at all.
    if (expectedLength > GetMaxWebDownloadSize() && !m_TransferDone) {
        // Must come before FailTransfer, which marks the transfer done and would turn the abort
        // into a no-op.
        RequestAbort();
        FailTransfer(FormatString("The download is larger than the limit of %u bytes.", GetMaxWebDownloadSize()));
    }
}

void iPhoneWWW::OnData(unsigned long receivedLength, unsigned long expectedLength)
{
    // Chunks that still arrive after a failure or an abort are ignored.
    if (m_TransferDone)
        return;
    // The floor of 0.1 seconds avoids a division by zero and wild rates at the start. For example,
    // 500000 of 2000000 bytes in 2 seconds give 250000 bytes per second and 6 seconds remaining.
    double elapsed = std::max(GetMonotonicSeconds() - m_StartTime, 0.1);
    double rate = static_cast<double>(receivedLength) / elapsed;
    // With no announced length, or more received than announced, nothing counts as remaining; the
    // test also keeps the unsigned difference from wrapping.
    double remaining = expectedLength > receivedLength ? static_cast<double>(expectedLength - receivedLength) : 0.0;
    m_TimeRemaining = rate > 0.0 ? remaining / rate : 0.0;
    // The size is checked again on real bytes, because the announced length may be missing or too
    // small.
    if (receivedLength > GetMaxWebDownloadSize()) {
        // The connection stops at this chunk; the stream, if any, ends with what it has.
        RequestAbort();
        FailTransfer(FormatString("The download is larger than the limit of %u bytes.", GetMaxWebDownloadSize()));
        FeedArchive(true);
        return;
    }
    FeedArchive(false);
}

void iPhoneWWW::OnFinished()
{
    // An error text set earlier is left in place, so a finished event does not turn a failed
    // download into a good one.
    m_TransferDone = true;
    FeedArchive(true);
}

void iPhoneWWW::OnUploadProgress(long long bytesWritten, long long bytesExpected)
{
    // An expected size of 0 gives 0 instead of a division by zero; 300 of 1200 bytes give 0.25.
    m_UploadFraction = bytesExpected != 0 ? static_cast<double>(static_cast<float>(bytesWritten) /
                                                                static_cast<float>(bytesExpected))
                                          : 0.0;
}
