// The disk-cache readers of web-archive bodies: each file of the archive is written into a
// temporary folder of the bundle disk cache, under a "__lock" file, and the folder is moved into
// place when the body is complete. The cache itself belongs to the player, which installs the
// host below. Names from the archive's directory must be plain file names: any other makes the
// reader fail, and the stream then decodes into memory. Decode thread only.
#pragma once

#include "Runtime/Core/Files/File.h"
#include "Runtime/Core/Strings/EngineString.h"
#include "Runtime/Networking/FileStream.h"

#include <vector>

/// The bundle disk cache as the readers use it; a missing entry fails the reader.
struct WebStreamCacheHost {
    /// A new, empty temporary folder in the current cache; empty when none can be made.
    EngineString (*makeTemporaryFolder)() = nullptr;
    /// Maximum minus used bytes of the current cache.
    uint64_t (*freeBytes)() = nullptr;
    /// Evicts entries until the bytes fit; false when they cannot.
    bool (*freeSpaceFor)(uint64_t bytes) = nullptr;
    /// Creates the current cache's folder; false when it cannot.
    bool (*ensureCacheFolder)() = nullptr;
    /// Writes the cache information file into the folder; the bytes written, 0 on failure.
    size_t (*writeInfoFile)(const EngineString& folder, const std::vector<EngineString>& fileNames) = nullptr;
    /// The folder of (URL, version) in the current cache, not created.
    EngineString (*entryFolder)(const EngineString& url, int32_t version) = nullptr;
    bool (*moveFolder)(const EngineString& from, const EngineString& to) = nullptr;
    /// Records the entry folder with its size.
    void (*addFolder)(const EngineString& folder, uint32_t bytes) = nullptr;
};
void SetWebStreamCacheHost(const WebStreamCacheHost& host);
const WebStreamCacheHost& GetWebStreamCacheHost();
/// The shell's way of keeping a cached file out of the device backup (null: files stay in it).
void SetCachedFileBackupExclusion(bool (*exclude)(const char* path));

/// A name from an archive directory that stays inside the folder it is joined to: not empty, no
/// separators, not "." or "..".
bool IsSafeCacheFileName(const std::string& name);

/// The writing half shared by both disk-cache readers.
class CacheFileWriter {
public:
    CacheFileWriter(const char* cacheURL, int32_t cacheVersion);
    /// Closes the files and deletes the temporary folder when it was not moved into place.
    ~CacheFileWriter();
    CacheFileWriter(const CacheFileWriter&) = delete;
    CacheFileWriter& operator=(const CacheFileWriter&) = delete;

    /// False (with the reader's error set) when there is no temporary folder.
    bool IsReady(FileStream& reader);
    /// Writes the piece at decoded position `processed` into the files it touches.
    void Write(FileStream& reader, const std::vector<WebStreamFileEntry>& table, uint32_t processed,
               const uint8_t* data, size_t count);
    /// Moves the complete folder into the cache.
    void Commit(FileStream& reader, const std::vector<WebStreamFileEntry>& table);
    /// The table must name only plain file names; false with the directory error otherwise.
    static bool CheckNames(FileStream& reader, const std::vector<WebStreamFileEntry>& table);

private:
    File m_OutputFile;
    File m_LockFile;
    std::string m_FileBeingWritten;
    std::vector<bool> m_Opened;
    EngineString m_TemporaryFolder;
    EngineString m_CacheURL;
    int32_t m_CacheVersion;
    uint32_t m_BytesWritten = 0;
};

class CompressedFileStreamDiskCache : public CompressedFileStream {
public:
    CompressedFileStreamDiskCache(const char* cacheURL, int32_t cacheVersion);

    void AddFile(const std::string& name, uint32_t start, uint32_t end) override;
    void Finish() override;
    int GetKind() const override { return kCompressedDiskCache; }
    void WriteDecoded(size_t count) override;

private:
    CacheFileWriter m_Writer;
    bool m_DirectoryRead = false;
};

class UncompressedFileStreamDiskCache : public UncompressedFileStream {
public:
    UncompressedFileStreamDiskCache(const char* cacheURL, int32_t cacheVersion);

    void AddFile(const std::string& name, uint32_t start, uint32_t end) override;
    void Finish() override;
    void Feed(const uint8_t* data, size_t size) override;
    int GetKind() const override { return kUncompressedDiskCache; }

private:
    void WritePiece(const uint8_t* data, size_t size);

    CacheFileWriter m_Writer;
    bool m_DirectoryRead = false;
    std::vector<uint8_t> m_Staging;
};
