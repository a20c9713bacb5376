// The download object's base: creation, the archive feed and the coroutine wait.
#include "Runtime/Networking/WWW.h"

#include "Runtime/Core/Threads/CurrentThread.h"
#include "Runtime/Core/Threads/Mutex.h"
#include "Runtime/Objects/DelayedCallManager.h"
#include "Runtime/Objects/Object.h"
#include "Runtime/Networking/WebStream.h"
#include "Runtime/Networking/WebStreamHeader.h"
#include "Runtime/Networking/iPhoneWWW.h"
#include "Runtime/Serialization/SerializedFileFormat.h"

#include <cstring>
#include <vector>

// Base of a reference-counted download whose request a platform subclass runs. Create builds and
// starts it; FeedArchive then tests the first bytes for an archive header and, if one parses,
// creates a web stream that receives the bytes and from then on answers IsDone and UsesCache. The
// coroutine wait retains the download and polls IsDone through delayed calls, while releases from
// other threads queue up until ReleaseQueuedDownloads runs.
WWW::WWW(bool cached, int32_t cacheVersion, uint32_t crc) : m_Cached(cached), m_CacheVersion(cacheVersion), m_CRC(crc)
{
}

WWW::~WWW()
{
    if (m_WebStream != nullptr)
        m_WebStream->Release();
}

WWW* WWW::Create(const char* url, const void* postData, int postLength, const WWWHeaders& headers, bool cached,
                 int32_t cacheVersion, uint32_t crc)
{
    if (url == nullptr)
        url = "";
    // A copy, so the caller's map stays unchanged; the version set below replaces a value given
    // under the same name.
    WWWHeaders requestHeaders = headers;
    if (std::strncmp(url, "http", 4) == 0)
        requestHeaders["X-Orvel-Version"] = kEngineReleaseString;
    iPhoneWWW* download = new iPhoneWWW(cached, cacheVersion, crc);
    download->Start(url, postData, postLength, requestHeaders);
    return download;
}

bool WWW::IsDone() const
{
    if (m_WebStream != nullptr)
        return m_WebStream->IsDone();
    return IsPlatformDone();
}

WWWScriptBytes WWW::GetScriptBytesAccess() const
{
    // Tested first, so a kind 2 download reports kBundleOnly even where access is denied too.
    if (DownloadKind() == 2)
        return WWWScriptBytes::kBundleOnly;
    if (!IsAccessAllowed())
        return WWWScriptBytes::kAccessDenied;
    return IsTransferDone() ? WWWScriptBytes::kReadable : WWWScriptBytes::kNotTransferred;
}

bool WWW::UsesCache() const
{
    if (m_WebStream != nullptr)
        return m_WebStream->HasCacheURL();
    return m_Cached;
}

void WWW::SetThreadPriority(int priority)
{
    m_ThreadPriority = priority;
    if (m_WebStream != nullptr)
        m_WebStream->SetThreadPriority(priority);
}

void WWW::FeedArchive(bool finished)
{
    // An incomplete header leaves the flag false, so the next call parses again from byte 0 with
    // more data; the other two results settle the question for good.
    if (!m_HeaderChecked) {
        LockPartial();
        const uint8_t* bytes = PartialBytes();
        size_t size = PartialSize();
        WebStreamHeader header;
        WebStreamHeaderResult result =
            bytes != nullptr ? ParseWebStreamHeader(header, bytes, bytes + size) : kWebStreamHeaderIncomplete;
        UnlockPartial();
        if (result == kWebStreamHeaderInvalid) {
            m_HeaderChecked = true;
        }
        else if (result == kWebStreamHeaderParsed) {
            EngineString url = m_Cached ? RequestUrl() : EngineString();
            m_WebStream = new WebStream(m_Cached ? url.c_str() : nullptr, m_Cached ? m_CacheVersion : 0, m_CRC);
            // Carries over a priority set before the stream existed.
            m_WebStream->SetThreadPriority(m_ThreadPriority);
            // The destructor drops this reference.
            m_WebStream->Retain();
            m_HeaderChecked = true;
        }
    }
    if (m_WebStream != nullptr) {
        LockPartial();
        const uint8_t* bytes = PartialBytes();
        size_t size = PartialSize();
        // Sizes are running totals: if the header parses at 300 bytes, all 300 are fed, and at 500
        // the next 200 from offset 300. Without new bytes the call still passes on the finished
        // flag.
        if (size > m_BytesFed)
            m_WebStream->Feed(bytes + m_BytesFed, size - m_BytesFed, finished);
        else
            m_WebStream->Feed(nullptr, 0, finished);
        m_BytesFed = static_cast<uint32_t>(size);
        UnlockPartial();
    }
}

namespace {
struct QueuedReleases {
    Mutex lock;
    std::vector<WWW*> downloads;
};

QueuedReleases& GetQueuedReleases()
{
    // Never deleted, so threads can still queue releases while static objects are destroyed at
    // exit.
    static QueuedReleases* s_Releases = new QueuedReleases();
    return *s_Releases;
}
}

void ReleaseDownloadOnMainThread(WWW* download)
{
    if (download == nullptr)
        return;
    if (CurrentThread::IsMainThread()) {
        download->Release();
        return;
    }
    QueuedReleases& releases = GetQueuedReleases();
    MutexLocker locker(releases.lock);
    releases.downloads.push_back(download);
}

void ReleaseQueuedDownloads()
{
    std::vector<WWW*> downloads;
    {
        QueuedReleases& releases = GetQueuedReleases();
        MutexLocker locker(releases.lock);
        // Swapping keeps the lock short: destructors run outside it, and downloads queued
        // meanwhile wait for the next call.
        downloads.swap(releases.downloads);
    }
    for (WWW* download : downloads)
        download->Release();
}

namespace {
struct DownloadWait {
    WWW* download;
    WWWContinuation* continuation;
    Object* behaviour;
    int32_t behaviourID;
    void* userData;
    WWWCleanup* cleanup;
};

int IsThisWait(void* userData, void* filterData)
{
    // One behaviour can have several waits with the same callback; comparing the record cancels
    // just this one.
    return userData == filterData ? 1 : 0;
}

void CheckDownloadWait(Object*, void* userData)
{
    DownloadWait* wait = static_cast<DownloadWait*>(userData);
    // A null download counts as done.
    if (wait->download != nullptr && !wait->download->IsDone())
        return;
    // The continuation may destroy the behaviour: its ID is taken from the record.
    int32_t behaviourID = wait->behaviourID;
    wait->continuation(wait->behaviour, wait->userData);
    // The call stays registered while polling, so it is cancelled once the continuation has run;
    // this function reads no field of the record after the continuation.
    GetDelayedCallManager().CancelCalls(behaviourID, CheckDownloadWait, IsThisWait, wait);
}

void CleanupDownloadWait(void* userData)
{
    // Owns the record: drops the reference taken when the wait began, then runs the caller's
    // clean-up, which must not count on that reference.
    DownloadWait* wait = static_cast<DownloadWait*>(userData);
    if (wait->download != nullptr)
        wait->download->Release();
    if (wait->cleanup != nullptr)
        wait->cleanup(wait->userData);
    delete wait;
}
}

void WaitForDownloadInCoroutine(WWW* download, WWWContinuation* continuation, Object* behaviour, void* userData,
                                WWWCleanup* cleanup)
{
    if (download != nullptr)
        download->Retain();
    // The behaviour must not be null, since its ID is read here.
    DownloadWait* wait =
        new DownloadWait{download, continuation, behaviour, behaviour->GetInstanceID(), userData, cleanup};
    GetDelayedCallManager().CallDelayed(CheckDownloadWait, behaviour->GetInstanceID(), 0.0f, wait, -1.0f,
                                        CleanupDownloadWait, kWaitForNextFrame | kRunInFrame);
}
