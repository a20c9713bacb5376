// The disk-cache readers: the temporary folder with its lock file, the files written as the
// decoded body passes them, and the commit that moves the folder into the cache.
#include "Runtime/Networking/FileStreamDiskCache.h"

#include "Runtime/Core/Files/FileSystem.h"
#include "Runtime/Core/Files/PathUtility.h"
#include "Runtime/Core/Log/LogAssert.h"

#include <algorithm>

namespace {
// Streams a decoded web-archive body to disk file by file, so the cached copy never has to be held
// in memory as a whole. Both readers hand each decoded piece to a CacheFileWriter, which maps the
// piece's position in the body onto the files listed in the directory. Finish then calls Commit,
// which writes the information file, replaces an old entry and moves the folder. Errors are
// recorded on the reader; Commit does nothing once one is set, and the writer's destructor deletes
// the folder. The installed host is shared by all readers, so it must be set before one is
// constructed.
const char* const kNoSpaceError = "Not enough space in cache to write file.";
const char* const kWriteError = "Couldn't write to cache file!";
const char* const kLockFileName = "__lock";

WebStreamCacheHost s_Host;
bool (*s_ExcludeFromBackup)(const char* path) = nullptr;
}

void SetCachedFileBackupExclusion(bool (*exclude)(const char* path))
{
    s_ExcludeFromBackup = exclude;
}

void SetWebStreamCacheHost(const WebStreamCacheHost& host)
{
    s_Host = host;
}

const WebStreamCacheHost& GetWebStreamCacheHost()
{
    return s_Host;
}

// Only whole names "." and ".." are refused, so "a..b" passes while "a/b" does not. The zero-byte
// test matters because a std::string can hold one in its middle, and a path passed on through
// c_str() would end there.
bool IsSafeCacheFileName(const std::string& name)
{
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
           name.find('\\') == std::string::npos && name.find('\0') == std::string::npos;
}

CacheFileWriter::CacheFileWriter(const char* cacheURL, int32_t cacheVersion)
    : m_CacheURL(cacheURL != nullptr ? cacheURL : ""), m_CacheVersion(cacheVersion)
{
    if (s_Host.makeTemporaryFolder != nullptr)
        m_TemporaryFolder = s_Host.makeTemporaryFolder();
    // A folder whose lock file cannot be opened counts as no folder: with the name cleared,
    // IsReady fails the reader before anything is written.
    if (!m_TemporaryFolder.empty() && !m_LockFile.Open(JoinPath(m_TemporaryFolder, kLockFileName), kWritePermission))
        m_TemporaryFolder.clear();
}

// Both files are closed before the folder that holds them is deleted. After a successful Commit
// the folder name is empty, so the moved entry is left alone.
CacheFileWriter::~CacheFileWriter()
{
    if (m_OutputFile.IsOpen())
        m_OutputFile.Close();
    if (m_LockFile.IsOpen())
        m_LockFile.Close();
    if (!m_TemporaryFolder.empty() && IsDirectoryCreated(m_TemporaryFolder))
        DeleteFileOrDirectory(m_TemporaryFolder);
}

bool CacheFileWriter::IsReady(FileStream& reader)
{
    if (!m_TemporaryFolder.empty())
        return true;
    reader.SetErrorText(kWriteError);
    return false;
}

bool CacheFileWriter::CheckNames(FileStream& reader, const std::vector<WebStreamFileEntry>& table)
{
    // Files are written one at a time as the body passes them: the table must list them in
    // body order without overlaps, under plain names.
    uint32_t previousEnd = 0;
    for (const WebStreamFileEntry& entry : table) {
        // Gaps are allowed, overlaps are not: 0-100 followed by 100-250 passes, 0-100 followed by
        // 90-250 fails because 90 is below the previous end.
        if (!IsSafeCacheFileName(entry.name) || entry.start < previousEnd) {
            reader.SetErrorText(kFileStreamDirectoryError);
            return false;
        }
        previousEnd = entry.end;
    }
    return true;
}

// Pieces must arrive in body order without gaps. One output file is open at a time, and it stays
// open between calls until its last byte has been written, so a single piece may end one file,
// hold several whole ones and begin another.
void CacheFileWriter::Write(FileStream& reader, const std::vector<WebStreamFileEntry>& table, uint32_t processed,
                            const uint8_t* data, size_t count)
{
    if (m_Opened.size() != table.size())
        m_Opened.assign(table.size(), false);
    const uint64_t pieceEnd = uint64_t(processed) + count;
    for (size_t index = 0; index < table.size(); ++index) {
        const WebStreamFileEntry& entry = table[index];
        // The first comparison is strict, so a file starting exactly where the piece ends is
        // opened now with nothing written. An empty file needs this: the next piece would already
        // be at its end and skip it.
        if (pieceEnd < entry.start || processed >= entry.end)
            continue;
        if (m_FileBeingWritten.empty()) {
            // A file is opened at most once. After a failed open, later pieces pass over it
            // instead of trying again.
            if (m_Opened[index])
                continue;
            m_Opened[index] = true;
            if (!m_OutputFile.Open(JoinPath(m_TemporaryFolder, entry.name), kWritePermission)) {
                reader.SetErrorText(kWriteError);
                continue;
            }
            m_FileBeingWritten = entry.name;
        }
        else if (m_FileBeingWritten != entry.name) {
            continue;
        }
        // For a file at 100-300, a piece of 150 bytes at 0 gives file position 0, piece position
        // 100 and length 50. The next piece, 200 bytes at 150, gives file position 50, piece
        // position 0 and length 150, the rest of the file.
        uint32_t filePosition = processed > entry.start ? processed - entry.start : 0;
        size_t piecePosition = entry.start > processed ? entry.start - processed : 0;
        size_t length = std::min<size_t>(count - std::min(count, piecePosition),
                                         (entry.end - entry.start) - filePosition);
        if (length > 0 && !m_OutputFile.Write(filePosition, data + piecePosition, length))
            reader.SetErrorText(kWriteError);
        m_BytesWritten += static_cast<uint32_t>(length);
        // In that example 50 + 150 equals the file's 200 bytes, so it is closed here and the next
        // table entry can open within the same piece.
        if (filePosition + length == entry.end - entry.start) {
            m_OutputFile.Close();
            m_FileBeingWritten.clear();
        }
    }
}

void CacheFileWriter::Commit(FileStream& reader, const std::vector<WebStreamFileEntry>& table)
{
    if (reader.HasError() || m_TemporaryFolder.empty())
        return;
    if (s_Host.ensureCacheFolder == nullptr || !s_Host.ensureCacheFolder()) {
        reader.SetErrorText("Couldn't write cache header file.");
        return;
    }
    std::vector<EngineString> names;
    for (const WebStreamFileEntry& entry : table)
        names.push_back(entry.name);
    // The information file is written while the old entry still exists, so a failure up to here
    // leaves the previous cached version in place.
    size_t infoBytes = s_Host.writeInfoFile != nullptr ? s_Host.writeInfoFile(m_TemporaryFolder, names) : 0;
    if (infoBytes == 0) {
        reader.SetErrorText("Couldn't write cache header file.");
        return;
    }
    m_BytesWritten += static_cast<uint32_t>(infoBytes);
    EngineString destination = s_Host.entryFolder != nullptr ? s_Host.entryFolder(m_CacheURL, m_CacheVersion) : "";
    if (destination.empty() || (IsDirectoryCreated(destination) && !DeleteFileOrDirectory(destination))) {
        reader.SetErrorText("Couldn't remove existing cached file.");
        return;
    }
    // The lock file is closed and removed before the move, or it would travel into the finished
    // cache entry.
    m_LockFile.Close();
    DeleteFileOrDirectory(JoinPath(m_TemporaryFolder, kLockFileName));
    if (s_Host.moveFolder == nullptr || !s_Host.moveFolder(m_TemporaryFolder, destination)) {
        reader.SetErrorText("Couldn't move cache data into place.");
        return;
    }
    // Disarms the destructor, which would otherwise look for a folder to delete. When the move
    // fails the name is kept, and the folder is cleaned up there.
    m_TemporaryFolder.clear();
    for (const EngineString& name : names)
        if (s_ExcludeFromBackup != nullptr)
            s_ExcludeFromBackup(JoinPath(destination, name).c_str());
    PrintToConsole("%s cached to %s\n", m_CacheURL.c_str(), destination.c_str());
    // The size recorded is the bytes of the files plus those of the information file.
    if (s_Host.addFolder != nullptr)
        s_Host.addFolder(destination, m_BytesWritten);
}

CompressedFileStreamDiskCache::CompressedFileStreamDiskCache(const char* cacheURL, int32_t cacheVersion)
    : m_Writer(cacheURL, cacheVersion)
{
}

void CompressedFileStreamDiskCache::AddFile(const std::string& name, uint32_t start, uint32_t end)
{
    // The table entry takes the end before the start, with the pointer between them, so the
    // arguments are not in parameter order.
    m_FileTable.push_back({name, end, nullptr, start});
}

void CompressedFileStreamDiskCache::WriteDecoded(size_t count)
{
    if (!m_Writer.IsReady(*this))
        return;
    if (!m_DirectoryRead) {
        m_DirectoryRead = true;
        // The whole expected body is used as the space needed, before the directory is read.
        // Eviction is asked for only when the free bytes fall short.
        uint64_t needed = ExpectedSize();
        if (s_Host.freeBytes == nullptr || (s_Host.freeBytes() < needed &&
                                            (s_Host.freeSpaceFor == nullptr || !s_Host.freeSpaceFor(needed)))) {
            SetErrorText(kNoSpaceError);
            return;
        }
        if (!ReadWebStreamDirectory(*this, OutputBuffer(), count) || !CacheFileWriter::CheckNames(*this, GetFileTable()))
            return;
    }
    uint32_t processed = ProcessedSize();
    // Bytes beyond the expected size are dropped: with 1000 expected and 900 processed, a piece of
    // 300 is cut to 100.
    count = std::min<size_t>(count, ExpectedSize() - processed);
    m_Writer.Write(*this, GetFileTable(), processed, OutputBuffer(), count);
}

void CompressedFileStreamDiskCache::Finish()
{
    m_Writer.Commit(*this, GetFileTable());
    FreeDecoder();
}

UncompressedFileStreamDiskCache::UncompressedFileStreamDiskCache(const char* cacheURL, int32_t cacheVersion)
    : m_Writer(cacheURL, cacheVersion)
{
}

void UncompressedFileStreamDiskCache::AddFile(const std::string& name, uint32_t start, uint32_t end)
{
    m_FileTable.push_back({name, end, nullptr, start});
}

void UncompressedFileStreamDiskCache::Feed(const uint8_t* data, size_t size)
{
    if (HasError() || m_ReceivedCount.load() > m_ExpectedSize)
        return;
    if (m_Staging.empty())
        m_Staging.resize(kLZMAOutputBufferSize);
    while (size > 0 && !HasError()) {
        size_t part = std::min<size_t>(size, kLZMAOutputBufferSize);
        // The input is cut into pieces of at most the staging size, and WritePiece sees only the
        // staging copy.
        std::copy(data, data + part, m_Staging.begin());
        WritePiece(m_Staging.data(), part);
        // The count advances after the write because WritePiece uses it as the position of the
        // current piece. The release order lets a thread that reads the count with acquire also
        // see the work done before it.
        m_ReceivedCount.fetch_add(static_cast<uint32_t>(part), std::memory_order_release);
        data += part;
        size -= part;
    }
}

void UncompressedFileStreamDiskCache::WritePiece(const uint8_t* data, size_t size)
{
    if (!m_Writer.IsReady(*this))
        return;
    if (!m_DirectoryRead) {
        // The directory is read from the first piece alone, so it has to fit in one staging
        // buffer.
        if (!ReadWebStreamDirectory(*this, data, size) || !CacheFileWriter::CheckNames(*this, GetFileTable()))
            return;
        uint64_t needed = m_ExpectedSize;
        if (s_Host.freeBytes == nullptr || (s_Host.freeBytes() < needed &&
                                            (s_Host.freeSpaceFor == nullptr || !s_Host.freeSpaceFor(needed)))) {
            SetErrorText(kNoSpaceError);
            return;
        }
        m_DirectoryRead = true;
    }
    m_Writer.Write(*this, GetFileTable(), m_ReceivedCount.load(), data, size);
}

void UncompressedFileStreamDiskCache::Finish()
{
    m_Writer.Commit(*this, GetFileTable());
}
