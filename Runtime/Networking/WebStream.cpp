// Web-archive streams: the block pool, the stream registry, feeding, the decode thread and the
// level progress.
#include "Runtime/Networking/WebStream.h"

#include "Runtime/Core/Memory/MemoryMacros.h"
#include "Runtime/Core/Startup/RuntimeInitialize.h"
#include "Runtime/Networking/FileStream.h"
#include "Runtime/Networking/FileStreamDiskCache.h"
#include "Runtime/Networking/WWW.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {
const char* const kHeaderError = "Invalid Orvel Web File (Can't parse header).";
const char* const kLengthError = "Bad file length.";
const double kWaitInterval = 0.05;
// Counted per stream, while the pool is shared by all: one stream holds at most 9 blocks of 128
// KiB, 1152 KiB, before Feed has to wait.
const int32_t kMaxBlocksInFlight = 9;
const size_t kMaxPooledBlocks = 4;
std::atomic<int> s_RunningDecodeThreads{0};

struct StreamBlockPool {
    Mutex lock;
    std::vector<uint8_t*> freeBlocks;
};

StreamBlockPool& GetBlockPool()
{
    // Allocated once and not deleted, so the pool stays usable for streams that are destroyed late
    // in process exit.
    static StreamBlockPool* s_Pool = new StreamBlockPool();
    return *s_Pool;
}

struct StreamRegistry {
    Mutex lock;
    WebStream* first = nullptr;
    int count = 0;
};

StreamRegistry& GetRegistry()
{
    static StreamRegistry* s_Registry = new StreamRegistry();
    return *s_Registry;
}

void CleanupWebStreams()
{
    // The decode threads give blocks back to the pool, so they must have ended before it is
    // emptied.
    StopAllWebStreams();
    StreamBlockPool& pool = GetBlockPool();
    MutexLocker locker(pool.lock);
    for (uint8_t* block : pool.freeBlocks)
        ORVEL_FREE(kMemNetwork, block);
    pool.freeBlocks.clear();
}
ORVEL_RUNTIME_CALLBACKS(WebStreams, nullptr, CleanupWebStreams, 0);
}

WebStream::WebStream(const char* cacheURL, int32_t cacheVersion, uint32_t crc)
    : m_CacheURL(cacheURL != nullptr ? cacheURL : ""), m_CacheVersion(cacheVersion), m_CRC(crc)
{
    m_DecodeThread.SetName("OrvelWebStream");
    // Counted before the thread starts, because the thread itself takes the count down and could
    // otherwise end first.
    s_RunningDecodeThreads.fetch_add(1);
    m_DecodeThread.Run(DecodeThread, this, 0, -1);
    StreamRegistry& registry = GetRegistry();
    MutexLocker locker(registry.lock);
    m_Next = registry.first;
    if (m_Next != nullptr)
        m_Next->m_Previous = this;
    registry.first = this;
    ++registry.count;
    m_Registered = true;
}

WebStream::~WebStream()
{
    // The decode thread uses the reader and the block list, so it is stopped and joined before
    // either is torn down. The join runs without the registry lock, which DecodeBlock may be
    // waiting for.
    m_Abort.store(true, std::memory_order_release);
    m_DecodeThread.WaitForExit(true);
    {
        MutexLocker locker(GetRegistry().lock);
        DestroyFileStream();
    }
    std::deque<ReceivedBlock> waiting;
    {
        MutexLocker locker(m_BlockLock);
        // The list is taken over in one step, so that the blocks go back to the pool without the
        // block lock held.
        waiting.swap(m_ReceivedBlocks);
    }
    for (const ReceivedBlock& block : waiting)
        ReleaseStreamBlock(block.data);
    Unregister();
}

void WebStream::Retain()
{
    MutexLocker locker(GetRegistry().lock);
    ++m_ReferenceCount;
}

// The count starts at 0, so one Retain and one Release end at 0 and destroy the stream, and so
// does a Release without any Retain, which gives -1. The deletion happens outside the lock,
// because the destructor joins a thread that may need that lock.
void WebStream::Release()
{
    bool destroy;
    {
        MutexLocker locker(GetRegistry().lock);
        destroy = --m_ReferenceCount <= 0;
    }
    if (destroy)
        delete this;
}

// May be called repeatedly: UpdateProgress, StopAllWebStreams and the destructor all come here,
// and m_Registered lets just the first call unlink. UpdateWebStreams already holds the registry
// lock when it gets here, so the mutex must allow its owner to lock it again.
void WebStream::Unregister()
{
    StreamRegistry& registry = GetRegistry();
    MutexLocker locker(registry.lock);
    if (!m_Registered)
        return;
    if (m_Previous != nullptr)
        m_Previous->m_Next = m_Next;
    else
        registry.first = m_Next;
    if (m_Next != nullptr)
        m_Next->m_Previous = m_Previous;
    m_Previous = m_Next = nullptr;
    m_Registered = false;
    --registry.count;
}

bool WebStream::HasCacheURL() const
{
    // The decode thread clears the URL under this lock when it falls back from the disk cache to
    // memory.
    MutexLocker locker(GetRegistry().lock);
    return !m_CacheURL.empty();
}

std::string WebStream::GetErrorText() const
{
    // Fail writes the text before it sets the flag, so the text is read only after the flag was
    // seen.
    return HasFailed() ? m_ErrorText : std::string();
}

void WebStream::SetThreadPriority(int priority)
{
    m_DecodeThread.SetPriority(static_cast<ThreadPriority>(priority));
}

uint8_t* WebStream::AcquireStreamBlock()
{
    // The slot is reserved first and given back if it was one too many: with 9 blocks in flight
    // the add gives 10, which is over the limit, and the count returns to 9. Feed thus waits here
    // until the decode thread releases a block.
    while (m_BlocksInFlight.fetch_add(1) + 1 > kMaxBlocksInFlight) {
        m_BlocksInFlight.fetch_sub(1);
        // A decode thread that has ended gives no block back: waiting for it would never end.
        if (HasFailed() || !m_DecodeThread.IsRunning())
            return nullptr;
        Thread::Sleep(kWaitInterval);
    }
    StreamBlockPool& pool = GetBlockPool();
    {
        MutexLocker locker(pool.lock);
        if (!pool.freeBlocks.empty()) {
            uint8_t* block = pool.freeBlocks.back();
            pool.freeBlocks.pop_back();
            return block;
        }
    }
    uint8_t* block = static_cast<uint8_t*>(AllocateMemory(kWebStreamBlockSize, 16, kMemNetwork,
                                                          kAllocateOptionReturnNullIfOutOfMemory, __FILE__, __LINE__));
    // No block was handed out, so its reserved slot is returned; the null result makes Feed stop
    // copying.
    if (block == nullptr)
        m_BlocksInFlight.fetch_sub(1);
    return block;
}

void WebStream::ReleaseStreamBlock(uint8_t* block)
{
    // The slot is freed before the block reaches the pool, so a waiting Feed may go on at once and
    // allocate a new block if the pool is still empty.
    m_BlocksInFlight.fetch_sub(1);
    StreamBlockPool& pool = GetBlockPool();
    MutexLocker locker(pool.lock);
    // The pool keeps up to 4 free blocks, 512 KiB, for all streams together; further ones are
    // freed.
    if (pool.freeBlocks.size() < kMaxPooledBlocks)
        pool.freeBlocks.push_back(block);
    else
        ORVEL_FREE(kMemNetwork, block);
}

void WebStream::Feed(const uint8_t* data, size_t length, bool finished)
{
    while (length > 0) {
        ReceivedBlock block = {0, nullptr};
        {
            MutexLocker locker(m_BlockLock);
            // A partly filled last block is taken out of the list while it is topped up, so the
            // decode thread cannot pick it up during the copy. Blocks are appended by this method
            // alone, so putting it back at the end keeps the byte order.
            if (!m_ReceivedBlocks.empty() && m_ReceivedBlocks.back().filled < kWebStreamBlockSize) {
                block = m_ReceivedBlocks.back();
                m_ReceivedBlocks.pop_back();
            }
        }
        if (block.data == nullptr) {
            block.data = AcquireStreamBlock();
            if (block.data == nullptr)
                break;
        }
        // A chunk of 200000 bytes on an empty list fills one block with 131072 bytes and leaves
        // 68928 in a second, which the next Feed continues.
        size_t part = std::min<size_t>(kWebStreamBlockSize - block.filled, length);
        std::memcpy(block.data + block.filled, data, part);
        block.filled += static_cast<uint32_t>(part);
        data += part;
        length -= part;
        MutexLocker locker(m_BlockLock);
        m_ReceivedBlocks.push_back(block);
    }
    // Set after the last block was queued: the decode thread takes an empty list as the end once
    // it has seen this flag.
    if (finished)
        m_AllReceived.store(true, std::memory_order_release);
}

bool WebStream::IsDone() const
{
    // A failed stream counts as done so that nobody waits for it forever; callers tell the cases
    // apart with HasFailed.
    if (HasFailed())
        return true;
    // With a CRC, ready levels are not enough: an error the reader reports on finishing is known
    // only when decoding has ended.
    if (m_CRC != 0 && !IsDecodeFinished())
        return false;
    return IsReady();
}

int WebStream::DecodeThread(void* stream)
{
    static_cast<WebStream*>(stream)->RunDecodeLoop();
    s_RunningDecodeThreads.fetch_sub(1);
    return 0;
}

void WebStream::RunDecodeLoop()
{
    while (!m_Abort.load(std::memory_order_acquire)) {
        // Read before the list is looked at. In the other order, a last block queued between the
        // two reads would be missed and the stream finished too early.
        bool allReceived = m_AllReceived.load(std::memory_order_acquire);
        ReceivedBlock block = {0, nullptr};
        bool noBlock;
        {
            MutexLocker locker(m_BlockLock);
            noBlock = m_ReceivedBlocks.empty();
            // A partly filled block is left for Feed to top up until everything has arrived. This
            // also gives the header parser a full first block, or the whole download if that is
            // shorter.
            if (!noBlock && (m_ReceivedBlocks.front().filled == kWebStreamBlockSize || allReceived)) {
                block = m_ReceivedBlocks.front();
                m_ReceivedBlocks.pop_front();
            }
        }
        if (block.data == nullptr) {
            if (noBlock && allReceived) {
                CheckLengthAndFinish();
                return;
            }
            Thread::Sleep(kWaitInterval);
            continue;
        }
        bool ok = DecodeBlock(block.data, block.filled);
        // Released after a failed decode too, so that a Feed waiting for a slot can go on.
        ReleaseStreamBlock(block.data);
        if (!ok || m_Abort.load(std::memory_order_acquire))
            break;
    }
    // Stopped early: a reader that exists is finished before the thread ends.
    FileStream* reader = GetFileStream();
    // DecodeBlock and CheckLengthAndFinish finish the reader themselves when they fail, and the
    // flag keeps it from being finished twice.
    if (reader != nullptr && !IsDecodeFinished()) {
        reader->Finish();
        m_DecodeFinished.store(true, std::memory_order_release);
    }
}

// Called on the decode thread. The first error stays, so the text is written once, and it is
// complete before the flag makes it visible to other threads.
void WebStream::Fail(const std::string& text)
{
    if (HasFailed())
        return;
    m_ErrorText = text;
    m_Error.store(true, std::memory_order_release);
}

// The caller holds the registry lock. The choice of reader follows the header's compression and
// whether the cache URL is empty, which is why clearing the URL is enough to switch to memory.
FileStream* WebStream::CreateFileStream()
{
    FileStream* reader;
    bool toCache = !m_CacheURL.empty();
    if (m_Header.compressed) {
        if (toCache)
            reader = new CompressedFileStreamDiskCache(m_CacheURL.c_str(), m_CacheVersion);
        else
            reader = new CompressedFileStreamMemory();
    }
    else {
        UncompressedFileStream* uncompressed;
        if (toCache)
            uncompressed = new UncompressedFileStreamDiskCache(m_CacheURL.c_str(), m_CacheVersion);
        else
            uncompressed = new UncompressedFileStream();
        // A format-1 stored archive announces no complete size: its body length is unknown,
        // and it fails the length check unless it is empty.
        uint32_t complete = m_Header.completeSize;
        // A complete size of 1000 with a header of 100 expects 900 body bytes. The comparison
        // keeps the unsigned subtraction from wrapping when the complete size is not above the
        // header size.
        uncompressed->SetExpectedSize(complete > m_Header.headerSize ? complete - m_Header.headerSize : 0);
        reader = uncompressed;
    }
    reader->SetCRC(m_CRC);
    // Published last, so whoever gets the pointer sees a reader with its expected size and CRC
    // already set.
    m_FileStream.store(reader, std::memory_order_release);
    return reader;
}

void WebStream::DestroyFileStream()
{
    // The pointer is cleared before the deletion, so GetFileStream does not hand out a reader that
    // is being destroyed.
    FileStream* reader = m_FileStream.exchange(nullptr);
    delete reader;
}

bool WebStream::DecodeBlock(const uint8_t* data, uint32_t size)
{
    if (!IsHeaderParsed()) {
        // The header has to fit into the first block: it is not tried again with later blocks, so
        // an incomplete header fails just like an invalid one.
        if (ParseWebStreamHeader(m_Header, data, data + size) != kWebStreamHeaderParsed) {
            Fail(kHeaderError);
            m_Abort.store(true, std::memory_order_release);
            return false;
        }
        // The parser accepts no header size beyond the bytes given, so the subtraction cannot
        // wrap. A full block with a 100-byte header leaves 130972 body bytes.
        data += m_Header.headerSize;
        size -= m_Header.headerSize;
        // From here on the header is no longer written, so other threads may read it without a
        // lock once they see this flag.
        m_HeaderParsed.store(true, std::memory_order_release);
    }
    FileStream* reader = GetFileStream();
    bool created = false;
    if (reader == nullptr && m_Header.complete) {
        MutexLocker locker(GetRegistry().lock);
        reader = CreateFileStream();
        created = true;
    }
    if (reader == nullptr)
        return true;
    if (size > 0)
        reader->Feed(data, size);
    // Possible only with the block that created the reader: it holds all body bytes so far, so the
    // memory reader can start over from it. For later blocks the earlier bytes are already gone.
    if (reader->HasError() && created && HasCacheURL()) {
        // The disk cache cannot take the archive: decode it into memory instead.
        reader->Finish();
        {
            MutexLocker locker(GetRegistry().lock);
            DestroyFileStream();
            m_CacheURL.clear();
            reader = CreateFileStream();
        }
        if (size > 0)
            reader->Feed(data, size);
    }
    if (reader->HasError()) {
        Fail(reader->GetErrorText());
        reader->Finish();
        m_DecodeFinished.store(true, std::memory_order_release);
        return false;
    }
    return true;
}

void WebStream::CheckLengthAndFinish()
{
    FileStream* reader = GetFileStream();
    if (reader == nullptr)
        return;
    // The sizes must match exactly: 850 processed bytes of 900 expected mean a download cut short.
    if (reader->ProcessedSize() != reader->ExpectedSize() && !HasFailed()) {
        Fail(kLengthError);
        reader->Finish();
        m_DecodeFinished.store(true, std::memory_order_release);
        return;
    }
    reader->Finish();
    // Finishing can itself bring up an error, so it is asked for again before the end is
    // announced.
    if (reader->HasError())
        Fail(reader->GetErrorText());
    // Set after any failure was recorded, so a thread that sees decoding finished also sees that
    // it failed.
    m_DecodeFinished.store(true, std::memory_order_release);
}

void WebStream::UpdateProgress()
{
    FileStream* reader = GetFileStream();
    if (HasFailed() || reader == nullptr)
        return;
    int32_t levelCount = static_cast<int32_t>(m_Header.levels.size());
    // An archive without levels has nothing to wait for but its decoding.
    if (levelCount == 0) {
        // The order matters: the failure is checked after the end of decoding, since it is
        // recorded before it.
        if (IsDecodeFinished() && !HasFailed()) {
            m_Ready.store(true, std::memory_order_release);
            Unregister();
        }
        return;
    }
    if (m_LevelsReady == levelCount)
        return;
    int32_t level = m_LevelsReady;
    uint32_t processed = reader->ProcessedSize();
    // With levels ending at 1000, 3000 and 6000 and 3500 bytes processed, the count goes to 2.
    // Several levels may complete in one call.
    while (level < levelCount && processed >= m_Header.levels[level].decodedEnd)
        ++level;
    if (level == m_LevelsReady)
        return;
    switch (reader->GetKind()) {
    case FileStream::kCompressedMemory:
    case FileStream::kUncompressedMemory:
        // On failure the level count stays as it was, so the next frame tries again.
        if (!RereadDirectory(*reader, true))
            return;
        break;
    case FileStream::kCompressedDiskCache:
    case FileStream::kUncompressedDiskCache:
        // Levels in the disk cache count only after the whole archive was decoded, however many
        // bytes were processed before.
        if (!IsDecodeFinished())
            return;
        break;
    default:
        return;
    }
    m_LevelsReady = level;
    // The parser refuses more required levels than there are, so this can be reached. With 2 of 3
    // required, the stream is ready at the second level and leaves the registry at the third.
    m_Ready.store(m_LevelsReady >= static_cast<int32_t>(m_Header.requiredLevels), std::memory_order_release);
    if (m_LevelsReady == levelCount && m_Registered)
        Unregister();
}

void WebStream::WaitAndUpdate()
{
    // Once the thread has ended nothing replaces the reader any more, so the update needs no
    // registry lock here.
    m_DecodeThread.WaitForExit(true);
    UpdateProgress();
}

void UpdateWebStreams()
{
    ReleaseQueuedDownloads();
    StreamRegistry& registry = GetRegistry();
    MutexLocker locker(registry.lock);
    WebStream* stream = registry.first;
    while (stream != nullptr) {
        // Taken before the update, which may unregister the stream and clear its links.
        WebStream* next = stream->m_Next;
        stream->UpdateProgress();
        stream = next;
    }
}

void StopAllWebStreams()
{
    // The decode threads take the registry lock to create their readers: join them without it.
    StreamRegistry& registry = GetRegistry();
    std::vector<WebStream*> streams;
    {
        MutexLocker locker(registry.lock);
        for (WebStream* stream = registry.first; stream != nullptr; stream = stream->m_Next) {
            // All streams are told to abort before the first is joined, so their threads wind down
            // side by side.
            stream->m_Abort.store(true, std::memory_order_release);
            streams.push_back(stream);
        }
    }
    for (WebStream* stream : streams) {
        stream->m_DecodeThread.WaitForExit(true);
        // The stream only leaves the registry; it is not deleted and still belongs to those who
        // retained it.
        stream->Unregister();
    }
}

// While held, the decode thread can neither create nor replace a reader, so a pointer from
// GetFileStream stays valid until UnlockWebStreams.
void LockWebStreams()
{
    GetRegistry().lock.Lock();
}

void UnlockWebStreams()
{
    GetRegistry().lock.Unlock();
}

int GetRegisteredWebStreamCount()
{
    MutexLocker locker(GetRegistry().lock);
    return GetRegistry().count;
}

int GetRunningWebStreamDecodeThreadCount()
{
    // The count falls when the decode loop is left, a moment before the thread itself has ended.
    return s_RunningDecodeThreads.load();
}

int GetWebStreamPoolBlockCount()
{
    MutexLocker locker(GetBlockPool().lock);
    return static_cast<int>(GetBlockPool().freeBlocks.size());
}
