// The file readers of a web archive's body: they decompress an LZMA body or take a stored one,
// read the directory at the start of the decoded body, and keep the decoded bytes in memory
// blocks from which the files are read in place. Readers are fed and finished on the web
// stream's decode thread; the main thread reads the kind, the sizes and the file table, and
// re-reads the directory of a memory reader, under the table lock.
#pragma once

#include "Runtime/Core/Threads/Mutex.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct WebStreamFileEntry {
    std::string name;
    /// Offset + size in the decoded body.
    uint32_t end = 0;
    /// The reader's memory blocks holding the file; null for disk-cache readers.
    uint8_t* const* blocks = nullptr;
    uint32_t start = 0;
};

/// Memory readers keep the decoded body in blocks of this size.
const uint32_t kFileStreamBlockSize = 102400;
/// The decoder's output step.
const uint32_t kLZMAOutputBufferSize = 262144;
/// The error of a reader whose body's directory cannot be read.
const char* const kFileStreamDirectoryError = "Invalid Orvel Web File (Can't read Directory).";

class FileStream {
public:
    enum Kind {
        kCompressedMemory = 0,
        kCompressedDiskCache = 1,
        kUncompressedMemory = 2,
        kUncompressedDiskCache = 3,
    };

    FileStream() = default;
    virtual ~FileStream() = default;
    FileStream(const FileStream&) = delete;
    FileStream& operator=(const FileStream&) = delete;

    /// Called for each directory entry as it is read, under the table lock.
    virtual void AddFile(const std::string& name, uint32_t start, uint32_t end) = 0;
    /// The body ended or the stream aborted; called once.
    virtual void Finish() = 0;
    virtual void Feed(const uint8_t* data, size_t size) = 0;
    virtual int GetKind() const = 0;
    virtual uint32_t ExpectedSize() const = 0;
    /// Decoded bytes produced so far; every byte below it is written.
    virtual uint32_t ProcessedSize() const = 0;
    /// Compressed readers: store the first `count` bytes of the decoder's output buffer.
    virtual void WriteDecoded(size_t) {}

    std::string GetErrorText() const;
    bool HasError() const;
    void SetErrorText(const std::string& text);
    uint32_t GetCRC() const { return m_CRC; }
    void SetCRC(uint32_t crc) { m_CRC = crc; }
    /// A copy of the file table.
    std::vector<WebStreamFileEntry> GetFileTable() const;
    /// Copies [entry.start + offset, entry.start + offset + count) of a memory reader's body.
    bool ReadFileBytes(const WebStreamFileEntry& entry, uint32_t offset, void* destination, uint32_t count) const;

protected:
    friend bool ReadWebStreamDirectory(FileStream& reader, const uint8_t* data, size_t length);
    friend bool RereadDirectory(FileStream& reader, bool tolerant);

    /// Memory readers: the blocks and the bytes stored in them; null blocks for disk-cache readers.
    virtual uint8_t* const* MemoryBlocks() const { return nullptr; }
    virtual uint32_t StoredSize() const { return ProcessedSize(); }
    /// Memory readers at the finish: strict directory read and the CRC check.
    void FinishMemoryReader();

    std::vector<WebStreamFileEntry> m_FileTable;
    mutable Mutex m_TableLock;
    std::string m_ErrorText;
    uint32_t m_CRC = 0;
};

/// Clears the table and reads the directory from the bytes; false (with the directory error
/// text) when it is truncated or an entry's offset + size wraps.
bool ReadWebStreamDirectory(FileStream& reader, const uint8_t* data, size_t length);
/// Memory readers: re-reads the directory from the first block. With `tolerant`, an error this
/// read introduced is cleared again; the result still reports the failure.
bool RereadDirectory(FileStream& reader, bool tolerant);
/// The CRC-32 of the listed files' bytes, compared with the reader's CRC field (0: no check).
void VerifyWebStreamCRC(FileStream& reader);

uint32_t CRC32Begin();
uint32_t CRC32Update(uint32_t crc, const void* bytes, size_t count);
uint32_t CRC32End(uint32_t crc);

/// The SHA-1 digest of the bytes as 40 lower-case hexadecimal characters; empty when it cannot
/// be computed. The bundle disk cache names its folders with it.
std::string SHA1HexDigest(const void* bytes, size_t count);

/// An array of blocks of kFileStreamBlockSize holding a body of `size` bytes. Blocks are
/// allocated as the bytes reach them, so a body announced larger than it is costs only the
/// array. Written by one thread; others read only below the writer's published size.
class FileStreamBlocks {
public:
    FileStreamBlocks() = default;
    ~FileStreamBlocks();
    FileStreamBlocks(const FileStreamBlocks&) = delete;
    FileStreamBlocks& operator=(const FileStreamBlocks&) = delete;

    /// size / kFileStreamBlockSize + 1 block slots; false when they cannot be had.
    bool Allocate(uint32_t size);
    bool IsAllocated() const { return !m_Blocks.empty(); }
    /// Copies the bytes to position `at`; false when a block cannot be allocated.
    bool Write(uint32_t at, const uint8_t* data, size_t count);
    uint8_t* const* Data() const { return m_Blocks.empty() ? nullptr : m_Blocks.data(); }
    uint32_t Capacity() const { return static_cast<uint32_t>(m_Blocks.size()) * kFileStreamBlockSize; }

private:
    std::vector<uint8_t*> m_Blocks;
};

/// Base of the two LZMA readers: the decoder over the .lzma stand-alone framing.
class CompressedFileStream : public FileStream {
public:
    CompressedFileStream() = default;
    ~CompressedFileStream() override;

    void Feed(const uint8_t* data, size_t size) override;
    uint32_t ExpectedSize() const override { return m_UncompressedSize; }
    uint32_t ProcessedSize() const override { return m_DecodedCount.load(std::memory_order_acquire); }

protected:
    void FreeDecoder();
    const uint8_t* OutputBuffer() const { return m_OutputBuffer; }

private:
    bool StartDecoder(const uint8_t* data, size_t size);

    bool m_LZMAStarted = false;
    void* m_Decoder = nullptr;
    uint32_t m_UncompressedSize = 0;
    std::atomic<uint32_t> m_DecodedCount{0};
    uint8_t* m_OutputBuffer = nullptr;
};

class CompressedFileStreamMemory : public CompressedFileStream {
public:
    void AddFile(const std::string& name, uint32_t start, uint32_t end) override;
    void Finish() override;
    int GetKind() const override { return kCompressedMemory; }
    void WriteDecoded(size_t count) override;

protected:
    uint8_t* const* MemoryBlocks() const override { return m_Blocks.Data(); }

private:
    FileStreamBlocks m_Blocks;
};

class UncompressedFileStream : public FileStream {
public:
    void AddFile(const std::string& name, uint32_t start, uint32_t end) override;
    void Finish() override;
    void Feed(const uint8_t* data, size_t size) override;
    int GetKind() const override { return kUncompressedMemory; }
    uint32_t ExpectedSize() const override { return m_ExpectedSize; }
    uint32_t ProcessedSize() const override { return m_ReceivedCount.load(std::memory_order_acquire); }
    /// Set by the web stream at creation: complete size - header size.
    void SetExpectedSize(uint32_t size) { m_ExpectedSize = size; }

protected:
    uint8_t* const* MemoryBlocks() const override { return m_Blocks.Data(); }
    uint32_t StoredSize() const override { return m_WrittenCount.load(std::memory_order_acquire); }

    uint32_t m_ExpectedSize = 0;
    /// Counts dropped pieces too, so that the stream's length check fails.
    std::atomic<uint32_t> m_ReceivedCount{0};

private:
    /// The bytes actually stored; files and the directory are read only below it.
    std::atomic<uint32_t> m_WrittenCount{0};
    FileStreamBlocks m_Blocks;
};
