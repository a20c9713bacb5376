/*
 * Set-up probes the driver and prepares a folder, and records that folder last; while none is
 * recorded, reading and storing give up at once. One key, a digest of the sources, the variant and
 * the driver, names the file for both directions. Reading checks the file before its binary may go
 * to the driver, and storing writes the same header that reading checks, so the two must change
 * together. The folder is the one piece of state they share.
 */
#include "Runtime/GfxDevice/GLES/ShaderBinaryCacheGLES.h"

#include "Runtime/Core/Files/DeviceFolders.h"
#include "Runtime/Core/Files/FileSystem.h"
#include "Runtime/Core/Utilities/MurmurHash.h"
#include "Runtime/GfxDevice/GLES/GLESFunctions.h"
#include "Runtime/GfxDevice/GLES/GlslProgramBuildGLES.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
const char* const kCacheFolderName = "/OrvelShaderCache/";
const uint32_t kFileMagic = 0x4342534F;  // "OSBC" read in host order
const uint32_t kFileVersion = 1;
// The same bytes are hashed under two seeds, which gives two 64-bit halves of a 128-bit key.
const uint64_t kKeySeedLow = 0x5ad3c0de1f2e3d4cULL;
const uint64_t kKeySeedHigh = 0x0badf00d9e8f7a6bULL;
const uint64_t kBinarySeed = 0x7e57ab1e5eed1234ULL;
// Bounds the length taken from a file before memory is reserved for it; storing keeps to the same
// limit.
const uint32_t kMaxBinaryBytes = 64u * 1024u * 1024u;
const mode_t kFolderMode = 0700;

// Written and read as raw memory: 4+4+8+8+4+4+8 = 40 bytes without padding. A change of layout
// needs a new kFileVersion, or older files are read with their fields displaced.
struct CacheFileHeader {
    uint32_t magic;
    uint32_t version;
    uint64_t keyLow;
    uint64_t keyHigh;
    uint32_t format;
    uint32_t length;
    uint64_t checksum;
};

EngineString& CacheFolder()
{
    static EngineString folder;
    return folder;
}

// The length in front keeps field borders in the digest: without it "ab" then "c" would hash like
// "a" then "bc".
void AppendField(std::string& out, const char* text, size_t length)
{
    const uint64_t size = length;
    out.append(reinterpret_cast<const char*>(&size), sizeof(size));
    out.append(text, length);
}

// The driver's version string is part of the key, so after a driver update the old files are no
// longer found.
void KeyDigest(const EngineString& vertex, const EngineString& fragment, int variant, uint64_t& low, uint64_t& high)
{
    const GraphicsCaps& caps = GetGraphicsCaps();
    std::string data;
    AppendField(data, caps.rendererString.c_str(), caps.rendererString.size());
    AppendField(data, caps.driverVersionString.c_str(), caps.driverVersionString.size());
    const int32_t numbers[] = {variant, caps.maxVertexAttribs, caps.useHighPrecisionFragment ? 1 : 0};
    AppendField(data, reinterpret_cast<const char*>(numbers), sizeof(numbers));
    AppendField(data, vertex.c_str(), vertex.size());
    AppendField(data, fragment.c_str(), fragment.size());
    low = MurmurHash64A(data.data(), data.size(), kKeySeedLow);
    high = MurmurHash64A(data.data(), data.size(), kKeySeedHigh);
}

bool ParseKey(const EngineString& key, uint64_t& low, uint64_t& high)
{
    // Exactly 32 lower-case digits pass, so an accepted key holds no path separator; upper-case
    // digits are refused.
    if (key.size() != 32 || key.find_first_not_of("0123456789abcdef") != EngineString::npos)
        return false;
    // The high half comes first, matching the order in which ShaderBinaryCacheKey prints the
    // halves.
    high = std::strtoull(key.substr(0, 16).c_str(), nullptr, 16);
    low = std::strtoull(key.substr(16).c_str(), nullptr, 16);
    return true;
}

/// The folder itself must be a directory of this user that nobody else can write.
bool MakePrivateFolder(const EngineString& folder)
{
    // The search starts before the closing slash: for "/a/b/" it starts at index 3, finds the
    // slash at 2 and gives "/a".
    const EngineString parent = folder.substr(0, folder.find_last_of('/', folder.size() - 2));
    CreateDirectoryRecursive(parent);
    // A folder left by an earlier run is accepted here, but mkdir does not change its mode, hence
    // the checks that follow.
    if (mkdir(folder.c_str(), kFolderMode) != 0 && errno != EEXIST)
        return false;
    struct stat info;
    if (lstat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != getuid())
        return false;
    return (info.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}
}

bool SetupShaderBinaryCache(int apiLevel, const EngineString& renderer, const EngineString& extensions)
{
    if (renderer.find("Immersion") != EngineString::npos || renderer.find("GC1000") != EngineString::npos)
        return false;
    // Program binaries are core from OpenGL ES 3.0 on, so the extension list matters for lower
    // levels alone.
    if (apiLevel < 3 && extensions.find("GL_OES_get_program_binary") == EngineString::npos)
        return false;
    const GLESProgramFunctions& gl = GetGLESProgramFunctions();
    if (gl.getProgramBinary == nullptr || gl.programBinary == nullptr)
        return false;
    GLint formats = 0;
    // A driver may have the entry points and still offer no format; the initial 0 makes a failed
    // query count as none.
    gl.getIntegerv(GL_NUM_PROGRAM_BINARY_FORMATS_OES, &formats);
    if (formats <= 0)
        return false;
    const EngineString folder = EngineString(Device::GetCachesFolder().c_str()) + kCacheFolderName;
    if (!MakePrivateFolder(folder))
        return false;
    CacheFolder() = folder;
    return true;
}

const EngineString& GetShaderBinaryCacheFolder()
{
    return CacheFolder();
}

// Takes the folder as it is, neither creating nor checking it. It must end in a slash, because
// paths are made by plain concatenation; an empty one turns caching off.
void SetShaderBinaryCacheFolder(const EngineString& folder)
{
    CacheFolder() = folder;
}

EngineString ShaderBinaryCacheKey(const EngineString& vertexSource, const EngineString& fragmentSource, int variant)
{
    uint64_t low = 0, high = 0;
    KeyDigest(vertexSource, fragmentSource, variant, low, high);
    // Room for 32 digits and the terminator. Zero padding keeps the width fixed: a high half of 1
    // prints as 0000000000000001.
    char text[33];
    std::snprintf(text, sizeof(text), "%016llx%016llx", static_cast<unsigned long long>(high),
                  static_cast<unsigned long long>(low));
    return text;
}

EngineString ShaderBinaryCachePath(const EngineString& key)
{
    return CacheFolder() + key;
}

// `format` is set on success alone; `binary` is emptied when an opened file fails a check, but
// left untouched when no file was opened.
bool ReadCachedProgramBinary(const EngineString& key, uint32_t& format, std::vector<uint8_t>& binary)
{
    uint64_t low = 0, high = 0;
    if (CacheFolder().empty() || !ParseKey(key, low, high))
        return false;
    FILE* file = std::fopen(ShaderBinaryCachePath(key).c_str(), "rb");
    if (file == nullptr)
        return false;
    CacheFileHeader header;
    bool ok = std::fread(&header, sizeof(header), 1, file) == 1 && header.magic == kFileMagic &&
              header.version == kFileVersion && header.keyLow == low && header.keyHigh == high && header.length > 0 &&
              header.length <= kMaxBinaryBytes;
    if (ok) {
        binary.resize(header.length);
        // A byte after the announced length makes the file a miss, just as a missing one does.
        ok = std::fread(binary.data(), 1, binary.size(), file) == binary.size() && std::fgetc(file) == EOF &&
             MurmurHash64A(binary.data(), binary.size(), kBinarySeed) == header.checksum;
    }
    std::fclose(file);
    if (!ok) {
        binary.clear();
        return false;
    }
    format = header.format;
    return true;
}

// A driver may refuse a binary it once produced; the link status is what tells, and false means
// the program must be built another way.
bool LoadProgramBinary(GLuint program, uint32_t format, const std::vector<uint8_t>& binary)
{
    const GLESProgramFunctions& gl = GetGLESProgramFunctions();
    if (gl.programBinary == nullptr)
        return false;
    gl.programBinary(program, format, binary.data(), GLsizei(binary.size()));
    return IsProgramLinked(program);
}

void StoreCachedProgram(GLuint program, const EngineString& key)
{
    const GLESProgramFunctions& gl = GetGLESProgramFunctions();
    uint64_t low = 0, high = 0;
    if (gl.getProgramBinary == nullptr || CacheFolder().empty() || !ParseKey(key, low, high))
        return;
    GLint length = 0;
    gl.getProgramiv(program, GL_PROGRAM_BINARY_LENGTH_OES, &length);
    // The sign is tested before the cast, which would turn a negative length into a huge one.
    if (length <= 0 || uint32_t(length) > kMaxBinaryBytes)
        return;
    std::vector<uint8_t> binary(static_cast<size_t>(length));
    GLsizei written = 0;
    GLenum format = 0;
    gl.getProgramBinary(program, length, &written, &format, binary.data());
    if (written <= 0 || written > length)
        return;
    // The driver may write less than it announced, so checksum and file cover the written bytes
    // alone.
    binary.resize(size_t(written));
    CacheFileHeader header = {kFileMagic, kFileVersion, low, high, uint32_t(format), uint32_t(written),
                              MurmurHash64A(binary.data(), binary.size(), kBinarySeed)};
    const EngineString path = ShaderBinaryCachePath(key);
    // Renaming a finished file replaces the old one in one step, so an interrupted write leaves no
    // partial file under the final name.
    const EngineString temporary = path + ".tmp";
    const int descriptor = open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW, 0600);
    if (descriptor < 0)
        return;
    FILE* file = fdopen(descriptor, "wb");
    if (file == nullptr) {
        // Until fdopen succeeds the descriptor has to be closed here; afterwards fclose does it.
        close(descriptor);
        unlink(temporary.c_str());
        return;
    }
    const bool ok = std::fwrite(&header, sizeof(header), 1, file) == 1 &&
                    std::fwrite(binary.data(), 1, binary.size(), file) == binary.size();
    // Closed even after a failed write, and its result counts, because buffered data may reach the
    // disk only now.
    const bool closed = std::fclose(file) == 0;
    if (!ok || !closed || std::rename(temporary.c_str(), path.c_str()) != 0)
        unlink(temporary.c_str());
}
