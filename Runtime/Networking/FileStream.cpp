// The memory readers of web-archive bodies: the directory, the block store, the LZMA decoder
// with the shared dictionary, the CRC check.
#include "Runtime/Networking/FileStream.h"

#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Core/Memory/MemoryMacros.h"
#include "Runtime/Core/Startup/RuntimeInitialize.h"
#include "Runtime/Core/Strings/FormatString.h"
#include "Runtime/Networking/WebDownloadLimits.h"

#include <lzma.h>
#include <openssl/evp.h>
#include <zlib.h>

#include <algorithm>
#include <cstring>

namespace {
const char* const kDecompressionError = "Invalid Orvel Web File (Decompression Failure).";
const uint32_t kLZMAHeaderSize = 13;
const size_t kSharedDictionarySize = 8388608;

// Each byte is widened before its shift, so a high first byte never lands in the sign bit of an
// int. The bytes 00 01 90 00 give 102400.
uint32_t ReadBigEndian32(const uint8_t* bytes)
{
    return (uint32_t(bytes[0]) << 24) | (uint32_t(bytes[1]) << 16) | (uint32_t(bytes[2]) << 8) | uint32_t(bytes[3]);
}

// One 8 MiB dictionary serves one decoder at a time; the others allocate their own.
struct SharedDictionary {
    Mutex lock;
    void* buffer = nullptr;
    bool inUse = false;
};

SharedDictionary& GetSharedDictionary()
{
    // Allocated once and never deleted, so a decoder torn down during static destruction still
    // finds a valid lock.
    static SharedDictionary* s_Dictionary = new SharedDictionary();
    return *s_Dictionary;
}

void* DictionaryAlloc(void*, size_t count, size_t size)
{
    size_t bytes = count * size;
    // Only a request of exactly 8388608 bytes can get the shared buffer. Smaller ones, such as the
    // decoder's own state, and any other size go to the general allocator below.
    if (bytes == kSharedDictionarySize) {
        SharedDictionary& shared = GetSharedDictionary();
        MutexLocker locker(shared.lock);
        if (!shared.inUse) {
            // The buffer is created by the first request that fits and kept between decoders. If
            // that allocation fails, inUse stays false and the request falls through to the
            // general allocator.
            if (shared.buffer == nullptr)
                shared.buffer = ORVEL_MALLOC_ALIGNED(kMemNetwork, kSharedDictionarySize, 16);
            if (shared.buffer != nullptr) {
                shared.inUse = true;
                return shared.buffer;
            }
        }
    }
    return AllocateMemory(bytes, 16, kMemNetwork, kAllocateOptionReturnNullIfOutOfMemory, __FILE__, __LINE__);
}

void DictionaryFree(void*, void* pointer)
{
    if (pointer == nullptr)
        return;
    SharedDictionary& shared = GetSharedDictionary();
    {
        MutexLocker locker(shared.lock);
        // The address alone tells the two kinds of memory apart. The shared buffer is only marked
        // free for the next decoder; anything else is really released.
        if (pointer == shared.buffer) {
            shared.inUse = false;
            return;
        }
    }
    ORVEL_FREE(kMemNetwork, pointer);
}

void FreeSharedDictionary()
{
    SharedDictionary& shared = GetSharedDictionary();
    MutexLocker locker(shared.lock);
    // A buffer still lent to a decoder is left alone. Resetting the pointer afterwards lets a
    // later DictionaryAlloc create the buffer again.
    if (!shared.inUse) {
        ORVEL_FREE(kMemNetwork, shared.buffer);
        shared.buffer = nullptr;
    }
}
ORVEL_RUNTIME_CALLBACKS(LZMADictionary, nullptr, FreeSharedDictionary, 0);

const lzma_allocator kDictionaryAllocator = {DictionaryAlloc, DictionaryFree, nullptr};
}

std::string FileStream::GetErrorText() const
{
    MutexLocker locker(m_TableLock);
    return m_ErrorText;
}

// A non-empty text is the whole error state, so setting an empty text clears the error.
bool FileStream::HasError() const
{
    MutexLocker locker(m_TableLock);
    return !m_ErrorText.empty();
}

void FileStream::SetErrorText(const std::string& text)
{
    MutexLocker locker(m_TableLock);
    m_ErrorText = text;
}

// The copy is independent of later directory reads, but its block pointers still lead into the
// reader's storage, so the entries must not be used after the reader is destroyed.
std::vector<WebStreamFileEntry> FileStream::GetFileTable() const
{
    MutexLocker locker(m_TableLock);
    return m_FileTable;
}

// The offset is checked before it is subtracted, so the remaining length cannot wrap below zero.
// On a missing block the method returns false with the bytes before it already copied, so the
// destination is then only partly filled.
bool FileStream::ReadFileBytes(const WebStreamFileEntry& entry, uint32_t offset, void* destination,
                               uint32_t count) const
{
    if (entry.blocks == nullptr || offset > entry.end - entry.start || count > entry.end - entry.start - offset)
        return false;
    uint8_t* out = static_cast<uint8_t*>(destination);
    uint32_t position = entry.start + offset;
    while (count > 0) {
        const uint8_t* block = entry.blocks[position / kFileStreamBlockSize];
        if (block == nullptr)
            return false;
        uint32_t inBlock = position % kFileStreamBlockSize;
        // Each step stops at a block edge. With position 102390 and count 20, 10 bytes come from
        // the end of block 0 and 10 from the start of block 1.
        uint32_t part = std::min(count, kFileStreamBlockSize - inBlock);
        std::memcpy(out, block + inBlock, part);
        out += part;
        position += part;
        count -= part;
    }
    return true;
}

// The bytes hold a big-endian 32-bit file count, then for each file a zero-terminated name, a
// 32-bit offset and a 32-bit size. One file named "a" thus takes 4 + 2 + 8 = 14 bytes. The lock is
// held from the clearing to the end, so other threads never see a half-built table.
bool ReadWebStreamDirectory(FileStream& reader, const uint8_t* data, size_t length)
{
    MutexLocker locker(reader.m_TableLock);
    reader.m_FileTable.clear();
    const uint8_t* position = data;
    const uint8_t* end = data + length;
    bool ok = end - position >= 4;
    uint32_t count = ok ? ReadBigEndian32(position) : 0;
    position += ok ? 4 : 0;
    for (uint32_t index = 0; ok && index < count; ++index) {
        const void* zero = std::memchr(position, 0, static_cast<size_t>(end - position));
        // The terminator must lie within the bytes and be followed by 8 more for offset and size,
        // which makes the two reads below stay in range.
        if (zero == nullptr || end - (static_cast<const uint8_t*>(zero) + 1) < 8) {
            ok = false;
            break;
        }
        std::string name(reinterpret_cast<const char*>(position),
                         static_cast<size_t>(static_cast<const uint8_t*>(zero) - position));
        position = static_cast<const uint8_t*>(zero) + 1;
        uint32_t offset = ReadBigEndian32(position);
        uint32_t size = ReadBigEndian32(position + 4);
        position += 8;
        // An entry whose end wraps names bytes that no body holds.
        if (uint64_t(offset) + size > 0xFFFFFFFFull) {
            ok = false;
            break;
        }
        // AddFile leaves out files whose bytes have not all arrived, so a successful read can list
        // fewer files than the count.
        reader.AddFile(name, offset, offset + size);
    }
    // Entries added before the failure stay in the table. The text is assigned directly because
    // m_TableLock is already held here.
    if (!ok)
        reader.m_ErrorText = kFileStreamDirectoryError;
    return ok;
}

bool RereadDirectory(FileStream& reader, bool tolerant)
{
    uint32_t stored = reader.StoredSize();
    uint8_t* const* blocks = reader.MemoryBlocks();
    // Having nothing stored yet is not a failure, and the present table is kept.
    if (stored == 0 || blocks == nullptr || blocks[0] == nullptr)
        return true;
    // Noted before the read, so that a tolerant read clears only an error it caused itself and
    // never an earlier one.
    bool hadError = reader.HasError();
    // Only the first block is parsed, at most 102400 bytes; a directory that runs past it counts
    // as truncated.
    bool ok = ReadWebStreamDirectory(reader, blocks[0], std::min(stored, kFileStreamBlockSize));
    if (!ok && tolerant && !hadError)
        reader.SetErrorText(std::string());
    return ok;
}

// One CRC runs through all listed files in table order, so both the order and the set of files
// affect it. Directory bytes count only if an entry covers them. With no file listed the result is
// 0, which differs from any expected value that gets this far.
void VerifyWebStreamCRC(FileStream& reader)
{
    uint32_t expected = reader.GetCRC();
    if (expected == 0)
        return;
    uint32_t crc = CRC32Begin();
    // Iterates over a copy, so the table lock is not held while the bytes are summed and
    // SetErrorText can take it afterwards.
    for (const WebStreamFileEntry& entry : reader.GetFileTable()) {
        if (entry.blocks == nullptr)
            continue;
        uint32_t position = entry.start;
        while (position < entry.end) {
            const uint8_t* block = entry.blocks[position / kFileStreamBlockSize];
            uint32_t inBlock = position % kFileStreamBlockSize;
            uint32_t part = std::min(entry.end - position, kFileStreamBlockSize - inBlock);
            if (block != nullptr)
                crc = CRC32Update(crc, block + inBlock, part);
            position += part;
        }
    }
    uint32_t computed = CRC32End(crc);
    if (computed != expected)
        reader.SetErrorText(FormatString(
            "CRC Mismatch. Provided %x, calculated %x from downloaded data. Will not load AssetBundle", expected,
            computed));
}

// The directory comes first because the CRC check walks the table it builds. Neither step returns
// a result; failures are left in the error text.
void FileStream::FinishMemoryReader()
{
    uint32_t stored = StoredSize();
    uint8_t* const* blocks = MemoryBlocks();
    if (stored > 0 && blocks != nullptr && blocks[0] != nullptr)
        ReadWebStreamDirectory(*this, blocks[0], std::min(stored, kFileStreamBlockSize));
    VerifyWebStreamCRC(*this);
}

uint32_t CRC32Begin()
{
    return 0xFFFFFFFFu;
}

// Updates chain: summing a body piece by piece gives the same result as one call over all of it.
// The count is narrowed to zlib's uInt; VerifyWebStreamCRC passes at most one block per call.
uint32_t CRC32Update(uint32_t crc, const void* bytes, size_t count)
{
    // zlib's crc32 takes and returns the complemented register.
    return ~uint32_t(crc32(~crc & 0xFFFFFFFFu, static_cast<const Bytef*>(bytes), static_cast<uInt>(count)));
}

uint32_t CRC32End(uint32_t crc)
{
    return ~crc;
}

std::string SHA1HexDigest(const void* bytes, size_t count)
{
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_Digest(bytes, count, digest, &length, EVP_sha1(), nullptr) != 1)
        return std::string();
    static const char kHex[] = "0123456789abcdef";
    std::string text;
    for (unsigned int i = 0; i < length; ++i) {
        // The high half goes first and zeros are kept, so the byte 0x0f becomes "0f".
        text += kHex[digest[i] >> 4];
        text += kHex[digest[i] & 15];
    }
    return text;
}

FileStreamBlocks::~FileStreamBlocks()
{
    for (uint8_t* block : m_Blocks)
        ORVEL_FREE(kMemNetwork, block);
}

bool FileStreamBlocks::Allocate(uint32_t size)
{
    // The extra slot holds the remainder: 102399 bytes get one slot, 102400 get two. It also gives
    // a size of 0 one slot, so IsAllocated is true after any call.
    size_t count = size / kFileStreamBlockSize + 1;
    // Only the slots are made here; Write fills them. File table entries point at this array, so
    // it must not be assigned again once blocks or entries exist, hence the IsAllocated checks in
    // the callers.
    m_Blocks.assign(count, nullptr);
    return true;
}

bool FileStreamBlocks::Write(uint32_t at, const uint8_t* data, size_t count)
{
    // The sum is taken in 64 bits so it cannot wrap. The limit is the slots' capacity, not the
    // announced size: a body of 10 bytes has room for 102400.
    if (uint64_t(at) + count > Capacity())
        return false;
    while (count > 0) {
        // A reference to the slot, so a block allocated below is stored in the array and freed by
        // the destructor.
        uint8_t*& block = m_Blocks[at / kFileStreamBlockSize];
        if (block == nullptr) {
            block = static_cast<uint8_t*>(AllocateMemory(kFileStreamBlockSize, 16, kMemNetwork,
                                                         kAllocateOptionReturnNullIfOutOfMemory, __FILE__, __LINE__));
            if (block == nullptr) {
                PrintToConsole("Could not allocate small decompress buffer block (size %d)\n", kFileStreamBlockSize);
                return false;
            }
        }
        uint32_t inBlock = at % kFileStreamBlockSize;
        size_t part = std::min<size_t>(count, kFileStreamBlockSize - inBlock);
        std::memcpy(block + inBlock, data, part);
        data += part;
        at += static_cast<uint32_t>(part);
        count -= part;
    }
    return true;
}

CompressedFileStream::~CompressedFileStream()
{
    FreeDecoder();
}

// Can be called repeatedly, as Finish and then the destructor do. lzma_end returns the dictionary
// through DictionaryFree, which frees the shared buffer for another decoder. Decoded blocks are
// not touched.
void CompressedFileStream::FreeDecoder()
{
    if (m_Decoder != nullptr) {
        lzma_stream* stream = static_cast<lzma_stream*>(m_Decoder);
        lzma_end(stream);
        delete stream;
        m_Decoder = nullptr;
    }
    ORVEL_FREE(kMemNetwork, m_OutputBuffer);
    m_OutputBuffer = nullptr;
}

// The whole 13-byte header must be in the first piece. Bytes 0 to 4 are the LZMA properties and
// bytes 5 to 8 the little-endian uncompressed size: 00 90 01 00 gives 102400.
bool CompressedFileStream::StartDecoder(const uint8_t* data, size_t size)
{
    if (size < kLZMAHeaderSize) {
        SetErrorText(FormatString("Invalid Orvel Web File (LZMA header to short, got %d, needed %d).",
                                  static_cast<int>(size), kLZMAHeaderSize));
        return false;
    }
    lzma_filter filters[2];
    filters[0].id = LZMA_FILTER_LZMA1;
    filters[0].options = nullptr;
    filters[1].id = LZMA_VLI_UNKNOWN;
    filters[1].options = nullptr;
    lzma_ret result = lzma_properties_decode(&filters[0], &kDictionaryAllocator, data, 5);
    lzma_stream* stream = nullptr;
    if (result == LZMA_OK) {
        stream = new lzma_stream;
        *stream = LZMA_STREAM_INIT;
        stream->allocator = &kDictionaryAllocator;
        result = lzma_raw_decoder(stream, filters);
        // The options were allocated through kDictionaryAllocator by the properties call, so they
        // go back the same way. The decoder no longer needs them once it is set up.
        DictionaryFree(nullptr, filters[0].options);
        if (result != LZMA_OK) {
            lzma_end(stream);
            delete stream;
            stream = nullptr;
        }
    }
    if (result != LZMA_OK) {
        SetErrorText(FormatString(
            "Invalid Orvel Web File (Couldn't Decode LZMA Header, Error %d, props: %02x%02x%02x%02x%02x)",
            static_cast<int>(result), data[0], data[1], data[2], data[3], data[4]));
        return false;
    }
    // Stored before the remaining checks, so that FreeDecoder releases the stream even when one of
    // them fails.
    m_Decoder = stream;
    m_UncompressedSize = uint32_t(data[5]) | (uint32_t(data[6]) << 8) | (uint32_t(data[7]) << 16) |
                         (uint32_t(data[8]) << 24);
    // The size comes from the network and sizes the block store: it is held to the download limit.
    if (m_UncompressedSize > GetMaxWebDownloadSize()) {
        SetErrorText(FormatString("Invalid Orvel Web File (Uncompressed size %u is over the limit of %u).",
                                  m_UncompressedSize, GetMaxWebDownloadSize()));
        return false;
    }
    m_OutputBuffer = static_cast<uint8_t*>(AllocateMemory(kLZMAOutputBufferSize, 16, kMemNetwork,
                                                          kAllocateOptionReturnNullIfOutOfMemory, __FILE__, __LINE__));
    if (m_OutputBuffer == nullptr) {
        // Without its buffer the reader cannot go on; it must not take the next piece for a header.
        SetErrorText(kDecompressionError);
        return false;
    }
    m_LZMAStarted = true;
    return true;
}

void CompressedFileStream::Feed(const uint8_t* data, size_t size)
{
    if (HasError())
        return;
    if (!m_LZMAStarted) {
        if (!StartDecoder(data, size))
            return;
        data += kLZMAHeaderSize;
        size -= kLZMAHeaderSize;
    }
    lzma_stream* stream = static_cast<lzma_stream*>(m_Decoder);
    while (true) {
        uint32_t decoded = m_DecodedCount.load(std::memory_order_relaxed);
        size_t room = kLZMAOutputBufferSize;
        // The last step is cut to the announced size. With 300000 bytes announced and 262144
        // decoded, room is 37856, so decoding never passes the end.
        if (uint64_t(decoded) + kLZMAOutputBufferSize > m_UncompressedSize)
            room = m_UncompressedSize - decoded;
        // All announced bytes are out; any input left over is ignored.
        if (room == 0)
            return;
        stream->next_in = data;
        stream->avail_in = size;
        stream->next_out = m_OutputBuffer;
        stream->avail_out = room;
        lzma_ret result = lzma_code(stream, LZMA_RUN);
        if (result != LZMA_OK && result != LZMA_STREAM_END) {
            SetErrorText(kDecompressionError);
            return;
        }
        size_t produced = room - stream->avail_out;
        size_t consumed = size - stream->avail_in;
        // No output means the decoder has taken in the input and needs the next piece. Its state
        // stays in the stream between calls.
        if (produced == 0)
            return;
        // WriteDecoded places the bytes at ProcessedSize(), which is still the old count, so it
        // must run before the store below. The release store then pairs with the acquire in
        // ProcessedSize(): a thread that sees the new count also sees the bytes.
        WriteDecoded(produced);
        if (HasError())
            return;
        m_DecodedCount.store(decoded + static_cast<uint32_t>(produced), std::memory_order_release);
        data += consumed;
        size -= consumed;
    }
}

void CompressedFileStreamMemory::AddFile(const std::string& name, uint32_t start, uint32_t end)
{
    // A file is listed only once its last byte is decoded, so re-reading the directory during the
    // download makes the table grow.
    if (ProcessedSize() >= end)
        m_FileTable.push_back({name, end, m_Blocks.Data(), start});
}

void CompressedFileStreamMemory::WriteDecoded(size_t count)
{
    // The array is made with the first decoded bytes, because the expected size is known only
    // after the header.
    if (!m_Blocks.IsAllocated() && !m_Blocks.Allocate(ExpectedSize())) {
        PrintToConsole("Could not allocate decompress buffer blocks array (size %d)\n", static_cast<int>(ExpectedSize()));
        SetErrorText(kDecompressionError);
        return;
    }
    if (!m_Blocks.Write(ProcessedSize(), OutputBuffer(), count))
        SetErrorText(kDecompressionError);
}

void CompressedFileStreamMemory::Finish()
{
    // Works on the blocks, not on the decoder, which is therefore released afterwards. No piece
    // may be fed after this, since m_LZMAStarted stays set while the decoder is gone.
    FinishMemoryReader();
    FreeDecoder();
}

void UncompressedFileStream::AddFile(const std::string& name, uint32_t start, uint32_t end)
{
    // Compares with the stored bytes, not ProcessedSize(), which also counts pieces that were
    // dropped.
    if (StoredSize() >= end)
        m_FileTable.push_back({name, end, m_Blocks.Data(), start});
}

void UncompressedFileStream::Feed(const uint8_t* data, size_t size)
{
    if (HasError())
        return;
    uint32_t received = m_ReceivedCount.load(std::memory_order_relaxed);
    uint64_t total = uint64_t(received) + size;
    // A piece that would pass the expected size is dropped whole. With 100 expected and 90
    // received, a piece of 20 stores nothing but raises the received count to 110.
    if (total > m_ExpectedSize) {
        ReportLogMessage(FormatString("Processing more than expected, %d < %d", static_cast<int>(total),
                                      static_cast<int>(m_ExpectedSize))
                             .c_str(),
                         0, "", __LINE__, kLogModeError);
        m_ReceivedCount.store(static_cast<uint32_t>(std::min<uint64_t>(total, 0xFFFFFFFFu)),
                              std::memory_order_release);
        return;
    }
    if (!m_Blocks.IsAllocated()) {
        m_Blocks.Allocate(m_ExpectedSize);
    }
    uint32_t written = m_WrittenCount.load(std::memory_order_relaxed);
    // Only a piece that follows the stored bytes is stored; after a dropped piece nothing is.
    if (written == received && m_Blocks.Write(written, data, size))
        m_WrittenCount.store(written + static_cast<uint32_t>(size), std::memory_order_release);
    // Advances even if the write failed. The two counts then differ for good, so later pieces are
    // not stored behind a gap.
    m_ReceivedCount.store(static_cast<uint32_t>(total), std::memory_order_release);
}

void UncompressedFileStream::Finish()
{
    FinishMemoryReader();
}
