// The reference-counted download object: the request settings, the hand-over of received bytes
// to a web-archive stream when they start with an archive header, and the coroutine wait. The
// platform class (iPhoneWWW) runs the request over the shell's connections. Main thread, except
// Retain/Release and the partial-bytes lock, which the audio clip's stream thread uses too.
#pragma once

#include "Runtime/Core/Strings/EngineString.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <map>

class Object;
class WebStream;

/// Request headers by name, ordered byte-wise.
typedef std::map<EngineString, EngineString> WWWHeaders;

/// What a script may read of a download's received bytes.
enum class WWWScriptBytes {
    kReadable,
    /// The transfer runs: nothing yet, also when an archive's stream is done before the last byte.
    kNotTransferred,
    /// A download that only serves the asset-bundle loader (kind 2).
    kBundleOnly,
    kAccessDenied,
};

class WWW {
public:
    /// A started request with a reference count of 1. Only http and https URLs are fetched:
    /// any other scheme gives a download that is done at once with an error and no connection.
    /// A post length below 1 (or no post data) sends a GET.
    static WWW* Create(const char* url, const void* postData, int postLength, const WWWHeaders& headers,
                       bool cached = false, int32_t cacheVersion = 0, uint32_t crc = 0);

    void Retain() { m_ReferenceCount.fetch_add(1); }
    void Release()
    {
        if (m_ReferenceCount.fetch_sub(1) == 1)
            delete this;
    }
    int32_t GetReferenceCount() const { return m_ReferenceCount.load(); }
    bool IsDone() const;

    /// The bytes received so far; stable while the partial lock is held. Null before the first chunk.
    virtual const uint8_t* ReceivedBytes() const = 0;
    virtual const uint8_t* PartialBytes() const = 0;
    virtual size_t ReceivedSize() const = 0;
    virtual size_t PartialSize() const = 0;
    virtual double SecondsRemaining() const = 0;
    /// Guards the received bytes against the main thread growing them.
    virtual void LockPartial() = 0;
    virtual void UnlockPartial() = 0;
    virtual void RequestAbort() = 0;
    virtual float DownloadFraction() const = 0;
    virtual float UploadFraction() const = 0;
    /// The transfer error, null when there is none; a web stream's error is not reported.
    virtual const char* GetError() const = 0;
    virtual void SetErrorText(const EngineString& text) { m_ErrorText = text; }
    virtual EngineString RequestUrl() const = 0;
    virtual EngineString ResponseHeadersText() const { return m_BaseHeadersText; }
    virtual bool IsTransferDone() const = 0;
    virtual void WaitForStream() = 0;
    virtual bool IsAccessAllowed() const { return true; }
    /// 1 for a plain download; 2 for one that only serves the asset-bundle loader.
    virtual int DownloadKind() const = 0;
    /// The bytes a script reads ("bytes" of the managed download): refused for a download of
    /// kind 2 and where access is not allowed, then readable once the transfer is done.
    WWWScriptBytes GetScriptBytesAccess() const;
    WebStream* GetWebStream() const { return m_WebStream; }
    /// The archive-header test has decided: the download has a web stream or stays plain.
    bool IsArchiveHeaderChecked() const { return m_HeaderChecked; }
    bool UsesCache() const;
    void SetThreadPriority(int priority);
    virtual bool IsPlatformDone() const = 0;
    virtual uint32_t ExpectedTotalSize() const = 0;

    void* GetStreamingAudioClip() const { return m_StreamingAudioClip; }
    void SetStreamingAudioClip(void* clip) { m_StreamingAudioClip = clip; }
    const EngineString& GetErrorText() const { return m_ErrorText; }

protected:
    WWW(bool cached, int32_t cacheVersion, uint32_t crc);
    /// Releases the web stream.
    virtual ~WWW();
    WWW(const WWW&) = delete;
    WWW& operator=(const WWW&) = delete;

    /// After every chunk, at a failure and at the finish: the archive-header test, then the new
    /// bytes to the web stream.
    void FeedArchive(bool finished);

private:
    WebStream* m_WebStream = nullptr;
    bool m_HeaderChecked = false;
    uint32_t m_BytesFed = 0;
    void* m_StreamingAudioClip = nullptr;
    EngineString m_ErrorText;
    bool m_Cached;
    int32_t m_CacheVersion;
    uint32_t m_CRC;
    int32_t m_ThreadPriority = 2;
    EngineString m_BaseHeadersText;
    std::atomic<int32_t> m_ReferenceCount{1};
};

/// Drops one reference from any thread; off the main thread the reference is dropped in the
/// main thread's next stream update, as a download ends only where its connection runs.
void ReleaseDownloadOnMainThread(WWW* download);
/// Main thread, once a frame (through UpdateWebStreams): the references other threads handed over.
void ReleaseQueuedDownloads();

typedef void WWWContinuation(Object* behaviour, void* userData);
typedef void WWWCleanup(void* userData);

/// Calls the continuation once, in the first frame pass after the download is done (or at once
/// in the next pass for a null download), unless the behaviour is destroyed first; the download
/// is retained until the wait ends either way, and the clean-up then runs with the user data.
void WaitForDownloadInCoroutine(WWW* download, WWWContinuation* continuation, Object* behaviour, void* userData,
                                WWWCleanup* cleanup);
