// The decoding state of one web-archive download: the main thread feeds received bytes into
// 128 KiB blocks, a decode thread of the stream's own pushes full blocks through a file reader,
// and once a frame the main thread counts the archive's complete levels. Streams live in a
// process-wide registry whose lock also guards their reference counts and the creation and
// replacement of their readers; a stream's block lock guards its list of received blocks.
#pragma once

#include "Runtime/Core/Threads/Mutex.h"
#include "Runtime/Core/Threads/Thread.h"
#include "Runtime/Networking/WebStreamHeader.h"

#include <atomic>
#include <cstdint>
#include <deque>
#include <string>

class FileStream;

/// The size of a stream block.
const uint32_t kWebStreamBlockSize = 131072;

class WebStream {
public:
    /// Starts the decode thread and registers the stream. A null or empty cache URL decodes
    /// into memory.
    WebStream(const char* cacheURL, int32_t cacheVersion, uint32_t crc);
    /// Stops the decode thread and gives the waiting blocks back.
    ~WebStream();
    WebStream(const WebStream&) = delete;
    WebStream& operator=(const WebStream&) = delete;

    /// The count starts at 0; under the registry lock.
    void Retain();
    /// Destroys the stream when the count falls to 0 or below.
    void Release();

    /// Main thread: copies the chunk into blocks; `finished` marks all received.
    void Feed(const uint8_t* data, size_t length, bool finished);
    bool IsDone() const;
    /// Main thread, once a frame (through UpdateWebStreams).
    void UpdateProgress();
    /// Waits for the decode thread to end, then updates the progress once.
    void WaitAndUpdate();
    void SetThreadPriority(int priority);

    bool HasFailed() const { return m_Error.load(std::memory_order_acquire); }
    /// Why the stream failed; empty while it has not.
    std::string GetErrorText() const;
    bool IsReady() const { return m_Ready.load(std::memory_order_acquire); }
    int32_t GetLevelsReady() const { return m_LevelsReady; }
    bool IsHeaderParsed() const { return m_HeaderParsed.load(std::memory_order_acquire); }
    /// Only once IsHeaderParsed.
    const WebStreamHeader& GetHeader() const { return m_Header; }
    bool HasCacheURL() const;
    bool IsDecodeFinished() const { return m_DecodeFinished.load(std::memory_order_acquire); }
    bool IsDecodeThreadRunning() const { return m_DecodeThread.IsRunning(); }
    bool IsRegistered() const { return m_Registered; }
    /// The reader, null before the first block was decoded. Hold the registry lock (LockWebStreams)
    /// while using it.
    FileStream* GetFileStream() const { return m_FileStream.load(std::memory_order_acquire); }

private:
    friend void UpdateWebStreams();
    friend void StopAllWebStreams();
    struct ReceivedBlock {
        uint32_t filled;
        uint8_t* data;
    };

    static int DecodeThread(void* stream);
    void RunDecodeLoop();
    bool DecodeBlock(const uint8_t* data, uint32_t size);
    FileStream* CreateFileStream();
    void DestroyFileStream();
    void Fail(const std::string& text);
    void CheckLengthAndFinish();
    uint8_t* AcquireStreamBlock();
    void ReleaseStreamBlock(uint8_t* block);
    void Unregister();

    WebStream* m_Previous = nullptr;
    WebStream* m_Next = nullptr;
    bool m_Registered = false;
    std::atomic<int32_t> m_BlocksInFlight{0};
    std::string m_CacheURL;
    int32_t m_CacheVersion;
    int32_t m_LevelsReady = 0;
    int32_t m_ReferenceCount = 0;
    uint32_t m_CRC;
    std::atomic<bool> m_Ready{false};
    std::atomic<bool> m_HeaderParsed{false};
    std::atomic<bool> m_Abort{false};
    std::atomic<bool> m_AllReceived{false};
    std::atomic<bool> m_DecodeFinished{false};
    std::atomic<bool> m_Error{false};
    std::string m_ErrorText;
    WebStreamHeader m_Header;
    Thread m_DecodeThread;
    std::atomic<FileStream*> m_FileStream{nullptr};
    std::deque<ReceivedBlock> m_ReceivedBlocks;
    Mutex m_BlockLock;
};

/// Main thread, once a frame: the progress of every registered stream.
void UpdateWebStreams();
/// Sets abort on every registered stream, waits for their decode threads and empties the
/// registry (shut-down).
void StopAllWebStreams();
/// The registry lock, for reading a stream's reader.
void LockWebStreams();
void UnlockWebStreams();
/// Streams in the registry.
int GetRegisteredWebStreamCount();
/// Decode threads that have not ended.
int GetRunningWebStreamDecodeThreadCount();
/// Free blocks kept in the pool.
int GetWebStreamPoolBlockCount();
