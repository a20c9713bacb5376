// Temporary folders live under TMPDIR (else /tmp).
#include "Platform/Foundation/tests/FoundationTestSupport.h"

#include "Runtime/Core/Files/FileSystem.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <sys/stat.h>

// Gives a test its own new folder and removes it with everything in it at the end of the object's
// life; the free functions read, write and probe whole files in binary mode, so the bytes a test
// compares are the bytes on disk.
TemporaryFolder::TemporaryFolder()
{
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base != nullptr && *base ? base : "/tmp") + "/orvel-foundation-XXXXXX";
    // mkdtemp fills in the X's in place; on failure the path stays empty.
    if (mkdtemp(&pattern[0]) != nullptr)
        m_Path = pattern;
}

TemporaryFolder::~TemporaryFolder()
{
    if (!m_Path.empty())
        DeleteFileOrDirectory(m_Path);
}

std::string ReadWholeFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

void WriteWholeFile(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

bool FileExists(const std::string& path)
{
    struct stat info;
    return stat(path.c_str(), &info) == 0;
}
