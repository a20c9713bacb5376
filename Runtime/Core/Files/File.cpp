// C streams with 64-bit offsets (fseeko/ftello) behind the engine's File.
#include "Runtime/Core/Files/File.h"

#include "Runtime/Core/Files/PathUtility.h"
#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Core/Memory/MemoryMacros.h"
#include "Runtime/Core/Threads/Thread.h"

#include <sys/types.h>

namespace {
// A file read block after block (a serialized file, in blocks of 7168 bytes) is read from the
// system in pieces of this size.
const size_t kReadBufferSize = 64 * 1024;
const int kOpenRetries = 4;
const double kOpenRetryPause = 0.2;

const char* ModeString(FileMode mode)
{
    switch (mode)
    {
    case kReadPermission: return "rb";
    case kWritePermission: return "wb";
    case kReadWritePermission: return "r+b";
    case kAppendPermission: return "ab";
    }
    return nullptr;
}

// The length of an open stream; the position is restored. -1 when it cannot be told.
int64_t StreamLength(FILE* stream)
{
    off_t start = ftello(stream);
    if (start < 0 || fseeko(stream, 0, SEEK_END) != 0)
        return -1;
    off_t end = ftello(stream);
    fseeko(stream, start, SEEK_SET);
    return end;
}
}

FILE* OpenFileWithMode(const EngineString& path, FileMode mode)
{
    const char* modeString = ModeString(mode);
    if (!modeString)
        return nullptr;
    return std::fopen(MakeAbsolutePath(path).c_str(), modeString);
}

File::File() : m_Position(0), m_Stream(nullptr), m_ReadBuffer(nullptr), m_LastAccessWasWrite(false)
{
}

bool File::Open(const EngineString& path, FileMode mode, int options)
{
    Close();
    m_Path = path;
    int attempts = (options & kFileOpenRetry) ? 1 + kOpenRetries : 1;
    for (int attempt = 0; attempt < attempts && !m_Stream; ++attempt)
    {
        if (attempt > 0)
            Thread::Sleep(kOpenRetryPause);
        m_Stream = OpenFileWithMode(path, mode);
    }
    m_Position = 0;
    m_LastAccessWasWrite = false;
    if (m_Stream)
    {
        if (mode == kReadPermission)
        {
            m_ReadBuffer = static_cast<char*>(ORVEL_MALLOC(kMemFile, kReadBufferSize));
            if (m_ReadBuffer != nullptr)
                setvbuf(m_Stream, m_ReadBuffer, _IOFBF, kReadBufferSize);
        }
        if (mode == kAppendPermission)
        {
            fseeko(m_Stream, 0, SEEK_END);
            m_Position = ftello(m_Stream);
        }
        return true;
    }
    if (!(options & kFileOpenSilent))
        ErrorString(("Failed to open file at path: " + path).c_str());
    return false;
}

bool File::Close()
{
    if (m_Stream)
    {
        if (std::fclose(m_Stream) != 0)
            ErrorString(("Closing file " + m_Path).c_str());
        m_Stream = nullptr;
    }
    if (m_ReadBuffer)
    {
        ORVEL_FREE(kMemFile, m_ReadBuffer);
        m_ReadBuffer = nullptr;
    }
    m_Path.clear();
    return true;
}

// Seeks when the position differs from the known one, and whenever the stream switches
// between reading and writing (a C stream requires a positioning call between the two).
bool File::SeekForAccess(int64_t position, bool writing)
{
    if (position != m_Position || writing != m_LastAccessWasWrite)
    {
        if (position < 0 || fseeko(m_Stream, static_cast<off_t>(position), SEEK_SET) != 0)
        {
            m_Position = -1;
            return false;
        }
        m_Position = position;
    }
    m_LastAccessWasWrite = writing;
    return true;
}

size_t File::Read(int64_t position, void* buffer, size_t length)
{
    if (!m_Stream)
    {
        ErrorString("Reading failed because the file was not opened");
        return 0;
    }
    if (!SeekForAccess(position, false))
        return 0;
    size_t count = std::fread(buffer, 1, length, m_Stream);
    if (count < length)
    {
        if (std::ferror(m_Stream))
        {
            std::clearerr(m_Stream);
            m_Position = -1;
            return 0;
        }
        // End of file: what was there is the result, and the stream stays usable.
        std::clearerr(m_Stream);
    }
    m_Position += static_cast<int64_t>(count);
    return count;
}

bool File::Write(int64_t position, const void* data, size_t length)
{
    if (!m_Stream)
    {
        ErrorString("Writing failed because the file was not opened");
        return false;
    }
    if (!SeekForAccess(position, true))
        return false;
    if (std::fwrite(data, 1, length, m_Stream) != length)
    {
        std::clearerr(m_Stream);
        m_Position = -1;
        return false;
    }
    m_Position += static_cast<int64_t>(length);
    return true;
}

bool File::Write(const void* data, size_t length)
{
    if (!m_Stream)
    {
        ErrorString("Writing failed because the file was not opened");
        return false;
    }
    if (!m_LastAccessWasWrite)
    {
        fseeko(m_Stream, 0, SEEK_CUR);
        m_LastAccessWasWrite = true;
    }
    if (std::fwrite(data, 1, length, m_Stream) != length)
    {
        std::clearerr(m_Stream);
        return false;
    }
    m_Position += static_cast<int64_t>(length);
    return true;
}

int64_t GetFileLength(const EngineString& path)
{
    FILE* stream = OpenFileWithMode(path, kReadPermission);
    if (!stream)
        return 0;
    int64_t length = StreamLength(stream);
    std::fclose(stream);
    return length < 0 ? 0 : length;
}

bool ReadFileIntoBuffer(const EngineString& path, void* buffer, size_t length)
{
    FILE* stream = OpenFileWithMode(path, kReadPermission);
    if (!stream)
        return false;
    int64_t fileLength = StreamLength(stream);
    bool ok = fileLength >= 0 && static_cast<uint64_t>(fileLength) >= length &&
              std::fread(buffer, 1, length, stream) == length;
    std::fclose(stream);
    return ok;
}

bool ReadTextFile(EngineString& out, const EngineString& path)
{
    FILE* stream = OpenFileWithMode(path, kReadPermission);
    if (!stream)
        return false;
    int64_t length = StreamLength(stream);
    bool ok = length >= 0;
    if (ok)
    {
        out.resize(static_cast<size_t>(length));
        ok = std::fread(&out[0], 1, out.size(), stream) == out.size();
        if (!ok)
            out.clear();
    }
    std::fclose(stream);
    return ok;
}

bool WriteBytesToFile(const void* data, size_t length, const EngineString& path)
{
    File file;
    if (!file.Open(path, kWritePermission, 0))
        return false;
    const bool written = file.Write(data, length);
    // Buffered bytes that cannot be flushed at the close are a failed write too.
    const bool closed = file.Close();
    return written && closed;
}
