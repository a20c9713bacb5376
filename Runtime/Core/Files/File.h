// A position-tracking wrapper of a C stream with 64-bit offsets, and the whole-file helpers
// built on it. Open failures are reported (unless asked not to) and can be retried for a
// while; read, write and seek failures show only in the result. A File is used by one
// thread at a time; the functions may be called from any thread.
#pragma once

#include "Runtime/Core/Strings/EngineString.h"

#include <cstdint>
#include <cstdio>

enum FileMode {
    kReadPermission = 0,      ///< "rb"
    kWritePermission = 1,     ///< "wb": creates or truncates
    kReadWritePermission = 2, ///< "r+b": an existing file
    kAppendPermission = 3,    ///< "ab"
};

enum FileOpenOptions {
    kFileOpenSilent = 1, ///< do not report a failure
    kFileOpenRetry = 2,  ///< retry for about a second before failing
};

class File {
public:
    File();
    /// Does not close the stream: owners call Close.
    ~File() = default;
    File(const File&) = delete;
    File& operator=(const File&) = delete;

    bool Open(const EngineString& path, FileMode mode, int options = 0);
    /// Always true; a failing close is reported.
    bool Close();
    /// Bytes read: fewer at the end of the file, 0 on failure.
    size_t Read(int64_t position, void* buffer, size_t length);
    /// True when every byte was written.
    bool Write(int64_t position, const void* data, size_t length);
    /// Writes at the current stream position.
    bool Write(const void* data, size_t length);

    bool IsOpen() const { return m_Stream != nullptr; }
    /// The position as this object knows it; -1 after a failed read, write or seek.
    int64_t GetPosition() const { return m_Position; }
    const EngineString& GetPath() const { return m_Path; }

private:
    bool SeekForAccess(int64_t position, bool writing);

    int64_t m_Position;
    EngineString m_Path;
    FILE* m_Stream;
    /// The stream's buffer while open for reading: the C library's own is a page.
    char* m_ReadBuffer;
    bool m_LastAccessWasWrite;
};

/// Bytes in the file; 0 when it cannot be opened.
int64_t GetFileLength(const EngineString& path);
/// The first `length` bytes; false when the file is shorter or cannot be read.
bool ReadFileIntoBuffer(const EngineString& path, void* buffer, size_t length);
/// The whole file; `out` is emptied when it cannot be read completely.
bool ReadTextFile(EngineString& out, const EngineString& path);
/// Creates or truncates the file; an open failure is reported.
bool WriteBytesToFile(const void* data, size_t length, const EngineString& path);
/// The C stream for the absolute form of `path`, or null.
FILE* OpenFileWithMode(const EngineString& path, FileMode mode);
