// The shader binary cache: set-up rules, a second run that links from files without compiling,
// and cache files that are short, random, foreign or gone. Mesa's drivers may offer no binary
// formats, so a stand-in driver (binaries that carry the shader sources) drives the cache path;
// the real driver is exercised when it offers formats.
#include "GLESTestContext.h"

#include "Runtime/Core/Files/DeviceFolders.h"
#include "Runtime/Core/Files/FileSystem.h"
#include "Runtime/GfxDevice/GLES/GlslGpuProgramGLES.h"
#include "Runtime/GfxDevice/GLES/ShaderBinaryCacheGLES.h"
#include "Runtime/TestSupport/LogCapture.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace {
// A fake driver takes over four entries of the GL function table and makes program binaries out of
// shader sources, so the cache can be run where the real driver offers no binary formats.
// BuildCounting builds a program with its fog variant and returns how many shaders were compiled:
// 4 with no usable file, 2 when one variant comes from its file, 0 when both do. Most tests
// install the fake functions, then enable the cache, because set-up looks at the functions in the
// table, then build, alter the files and build again. FakeLoads counts how many binaries reached
// the driver.
const GLenum kFakeFormat = 0xFA4E;
const char kFakeMagic[8] = {'F', 'A', 'K', 'E', 'B', 'I', 'N', '\0'};

// Layout: the 8 marker bytes, then for the vertex and the fragment stage a 4-byte length followed
// by the text. Sources of 100 and 60 bytes give 8 + 4 + 100 + 4 + 60 = 176 bytes. The result
// depends on the sources alone, which lets the tests compare a rewritten file byte for byte. The
// shaders must still be attached to the program.
std::vector<uint8_t> FakeBinaryOf(GLuint program)
{
    GLuint shaders[2] = {0, 0};
    GLsizei count = 0;
    glGetAttachedShaders(program, 2, &count, shaders);
    std::string sources[2];
    for (GLsizei i = 0; i < count; ++i) {
        GLint type = 0, length = 0;
        glGetShaderiv(shaders[i], GL_SHADER_TYPE, &type);
        glGetShaderiv(shaders[i], GL_SHADER_SOURCE_LENGTH, &length);
        std::string text(size_t(length), '\0');
        glGetShaderSource(shaders[i], length, nullptr, &text[0]);
        // The length GL reports includes the terminating null, which is cut off here.
        text.resize(std::strlen(text.c_str()));
        // The slot follows the shader type and not the order of attachment, so the vertex source
        // comes first in the binary either way.
        sources[type == GL_VERTEX_SHADER ? 0 : 1] = text;
    }
    std::vector<uint8_t> binary(kFakeMagic, kFakeMagic + sizeof(kFakeMagic));
    for (const std::string& text : sources) {
        const uint32_t length = uint32_t(text.size());
        binary.insert(binary.end(), reinterpret_cast<const uint8_t*>(&length), reinterpret_cast<const uint8_t*>(&length) + 4);
        binary.insert(binary.end(), text.begin(), text.end());
    }
    return binary;
}

// Claims one binary format whatever the real driver says and passes other queries on to it.
void FakeGetIntegerv(GLenum name, GLint* value)
{
    if (name == GL_NUM_PROGRAM_BINARY_FORMATS_OES)
        *value = 1;
    else
        glGetIntegerv(name, value);
}

// Builds the binary just to measure it, so the length agrees with what FakeGetProgramBinary writes
// for the same program.
void FakeGetProgramiv(GLuint program, GLenum name, GLint* value)
{
    if (name == GL_PROGRAM_BINARY_LENGTH_OES)
        *value = GLint(FakeBinaryOf(program).size());
    else
        glGetProgramiv(program, name, value);
}

void FakeGetProgramBinary(GLuint program, GLsizei size, GLsizei* length, GLenum* format, void* out)
{
    const std::vector<uint8_t> binary = FakeBinaryOf(program);
    // Never writes more than the caller's buffer holds; a buffer that is too small gets the
    // beginning of the binary.
    const GLsizei written = std::min(size, GLsizei(binary.size()));
    std::memcpy(out, binary.data(), size_t(written));
    *length = written;
    *format = kFakeFormat;
}

int& FakeLoads()
{
    // Runs on across the tests of one process and is not reset, so tests compare the difference
    // between two readings.
    static int loads = 0;
    return loads;
}

/// Rebuilds the program from the sources in the binary; anything malformed leaves it unlinked.
void FakeProgramBinary(GLuint program, GLenum format, const void* data, GLsizei length)
{
    // Counted before any check, so a binary that is then refused counts as a load too.
    ++FakeLoads();
    const uint8_t* bytes = static_cast<const uint8_t*>(data);
    std::string sources[2];
    // The length is tested first, so the comparison does not read past the end of a binary shorter
    // than the marker.
    bool ok = format == kFakeFormat && length >= GLsizei(sizeof(kFakeMagic)) &&
              std::memcmp(bytes, kFakeMagic, sizeof(kFakeMagic)) == 0;
    size_t at = sizeof(kFakeMagic);
    for (std::string& text : sources) {
        uint32_t size = 0;
        // Each length field and each text is checked against the end of the data before it is
        // read. A binary that is cut short ends up unlinked.
        if (!ok || at + 4 > size_t(length)) {
            ok = false;
            break;
        }
        std::memcpy(&size, bytes + at, 4);
        at += 4;
        if (at + size > size_t(length)) {
            ok = false;
            break;
        }
        text.assign(reinterpret_cast<const char*>(bytes + at), size);
        at += size;
    }
    if (ok) {
        const GLenum types[2] = {GL_VERTEX_SHADER, GL_FRAGMENT_SHADER};
        GLuint shaders[2];
        for (int i = 0; i < 2; ++i) {
            shaders[i] = glCreateShader(types[i]);
            const char* text = sources[i].c_str();
            glShaderSource(shaders[i], 1, &text, nullptr);
            // Calls GL directly and not through the function table, so these compilations stay out
            // of the count that BuildCounting returns.
            glCompileShader(shaders[i]);
            glAttachShader(program, shaders[i]);
        }
        glLinkProgram(program);
        for (GLuint shader : shaders) {
            // The linked program keeps working without its shaders. FakeBinaryOf would find no
            // sources in it any more, so binaries are taken from programs compiled from source.
            glDetachShader(program, shader);
            glDeleteShader(shader);
        }
    } else {
        // A program without shaders fails to link.
        glLinkProgram(program);
    }
}

class ShaderBinaryCacheGLES : public GLESContextTest {
protected:
    // Replaces only the four functions that deal with binaries; the other table entries stay as
    // they are.
    void InstallFakeDriver()
    {
        GLESProgramFunctions& table = GetGLESProgramFunctions();
        table.getIntegerv = FakeGetIntegerv;
        table.getProgramiv = FakeGetProgramiv;
        table.getProgramBinary = FakeGetProgramBinary;
        table.programBinary = FakeProgramBinary;
    }
    // One text holds both stages, told apart by VERTEX and FRAGMENT. With parameter 3 it begins
    // with the version line, which must come first in ES 3.00 source, and uses "in" and a declared
    // output; with 2 it uses "attribute" and gl_FragColor.
    std::string Text() const
    {
        const bool core = GetParam() >= 3;
        return std::string(core ? "#version 300 es\n" : "") + "#ifdef VERTEX\n" + (core ? "in" : "attribute") +
               " highp vec4 _glesVertex;\nuniform highp mat4 glstate_matrix_mvp;\nvoid main() {\n"
               "    gl_Position = glstate_matrix_mvp * _glesVertex;\n}\n#endif\n#ifdef FRAGMENT\n" +
               (core ? "out lowp vec4 _glesFragColor;\n" : "") + "uniform lowp vec4 _Color;\nvoid main() {\n    " +
               (core ? "_glesFragColor" : "gl_FragColor") + " = _Color;\n}\n#endif\n";
    }
    /// Builds the program (and its linear-fog variant); the compile calls it took.
    int BuildCounting(bool& supported)
    {
        InstallGLCallCounter();
        GpuProgramCreateInfo info;
        GlslGpuProgramGLES program(Text().c_str(), info);
        if (info.params != nullptr)
            info.params->MakeReady();
        // Finding _Color shows that a program linked from a binary still yields its parameters,
        // beyond merely linking.
        supported = program.IsSupported() && info.params != nullptr &&
                    info.params->FindParam(GetShaderPropertyID("_Color")) != nullptr;
        GpuProgramParameters fogParams;
        // The fog variant is requested only if the first program is usable; otherwise its two
        // compilations are absent from the count.
        supported = supported && program.GetGLProgramForFog(1, fogParams, info) == 1;
        const int compiles = GetGLCallCounts().compileShader;
        // Puts back single entries and not the whole saved table, which would also remove the fake
        // driver's functions.
        GetGLESProgramFunctions().compileShader = m_SavedFunctions.compileShader;
        GetGLESProgramFunctions().linkProgram = m_SavedFunctions.linkProgram;
        GetGLESProgramFunctions().uniform4fv = m_SavedFunctions.uniform4fv;
        GetGLESProgramFunctions().uniform1iv = m_SavedFunctions.uniform1iv;
        return compiles;
    }
    // Finds the file of the variant without fog by building the program again and hashing its
    // sources into a key with variant 0. That build is a real one, so the tests call this before
    // they damage a file or note the load count.
    std::string VariantZeroPath()
    {
        std::vector<std::string> files = CacheFiles();
        GpuProgramCreateInfo info;
        GlslGpuProgramGLES probe(Text().c_str(), info);
        return ShaderBinaryCachePath(ShaderBinaryCacheKey(probe.GetVertexSource(), probe.GetFragmentSource(), 0)).c_str();
    }
    // The entries are complete paths, as the comparison with VariantZeroPath in the damage test
    // relies on. They come from a set and are therefore sorted.
    std::vector<std::string> CacheFiles() const
    {
        std::set<EngineString> entries;
        ListDirectoryEntries(GetShaderBinaryCacheFolder(), entries);
        return std::vector<std::string>(entries.begin(), entries.end());
    }
    bool EnableCache()
    {
        // The result goes into the caps as well, so the device's record of binary support matches
        // the outcome of the set-up.
        m_Caps->Caps().hasProgramBinary =
            SetupShaderBinaryCache(GetParam(), m_Caps->Caps().rendererString, "GL_OES_get_program_binary");
        return m_Caps->Caps().hasProgramBinary;
    }
};

void WriteFile(const std::string& path, const std::vector<uint8_t>& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

std::vector<uint8_t> ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}
}

TEST_P(ShaderBinaryCacheGLES, SetUpNeedsFormatsEntryPointsAndAnAllowedRenderer)
{
    InstallFakeDriver();
    SetShaderBinaryCacheFolder("");
    // The fake driver offers a format and the extension is listed, so these two are refused for
    // the renderer name alone. The third has an acceptable name but lacks the extension under ES
    // 2.
    EXPECT_FALSE(SetupShaderBinaryCache(3, "Vivante GC1000 core", "GL_OES_get_program_binary"));
    EXPECT_FALSE(SetupShaderBinaryCache(3, "Immersion renderer", "GL_OES_get_program_binary"));
    EXPECT_FALSE(SetupShaderBinaryCache(2, "Any", "GL_OES_texture_npot"));
    EXPECT_TRUE(GetShaderBinaryCacheFolder().empty());
    ASSERT_TRUE(SetupShaderBinaryCache(GetParam(), "Any", "GL_OES_get_program_binary"));
    const std::string folder = GetShaderBinaryCacheFolder().c_str();
    EXPECT_EQ(Device::GetCachesFolder() + "/OrvelShaderCache/", folder);
    struct stat info;
    ASSERT_EQ(0, stat(folder.c_str(), &info));
    // The mask 0777 drops the file type bits and leaves the permissions: full access for the owner
    // and none for others.
    EXPECT_EQ(0700u, info.st_mode & 0777u) << "the cache folder is private";
    GetGLESProgramFunctions().programBinary = nullptr;
    EXPECT_FALSE(SetupShaderBinaryCache(GetParam(), "Any", "GL_OES_get_program_binary"));
    // Restores the entry point removed above, so that the real format count is the only thing left
    // that can cause a refusal.
    InstallFakeDriver();
    GetGLESProgramFunctions().getIntegerv = m_SavedFunctions.getIntegerv;
    GLint formats = 0;
    glGetIntegerv(GL_NUM_PROGRAM_BINARY_FORMATS_OES, &formats);
    if (formats == 0)
        EXPECT_FALSE(SetupShaderBinaryCache(GetParam(), "Any", "GL_OES_get_program_binary"));
}

TEST_P(ShaderBinaryCacheGLES, SecondRunLinksFromFilesWithTheStandInDriver)
{
    InstallFakeDriver();
    ASSERT_TRUE(EnableCache());
    LogCapture log;
    bool supported = false;
    EXPECT_EQ(4, BuildCounting(supported)) << "two stages of two variants";
    EXPECT_TRUE(supported);
    EXPECT_EQ(2u, CacheFiles().size()) << "one file per variant";
    const int loadsBefore = FakeLoads();
    EXPECT_EQ(0, BuildCounting(supported));
    EXPECT_TRUE(supported);
    // Zero compilations alone would not show where the programs came from; two loads show that
    // both variants went through their files.
    EXPECT_EQ(2, FakeLoads() - loadsBefore);
    EXPECT_EQ(0u, log.Count());
}

TEST_P(ShaderBinaryCacheGLES, DamagedFilesAreMissesAndAreRewritten)
{
    InstallFakeDriver();
    ASSERT_TRUE(EnableCache());
    bool supported = false;
    BuildCounting(supported);
    const std::string path = VariantZeroPath();
    const std::vector<uint8_t> good = ReadFile(path);
    // The cases below cut the file at byte 20, overwrite bytes 28 to 31 and drop 5 bytes from the
    // end, so it has to be long enough for all of them. An unreadable file comes back empty and
    // stops the test here.
    ASSERT_GT(good.size(), 48u);

    // A fixed seed gives the same noise in every run.
    std::mt19937 random(7);
    std::vector<uint8_t> noise(300);
    for (uint8_t& byte : noise)
        byte = uint8_t(random());
    std::vector<uint8_t> flipped = good;
    flipped.back() ^= 0x5A;
    std::vector<uint8_t> longer = good;
    longer.push_back(0);
    std::vector<uint8_t> hugeLength = good;
    // Read as a little-endian 32-bit number, these bytes are 0x7FFFFFFF, the largest signed value
    // and far more than the file holds.
    hugeLength[28] = 0xFF, hugeLength[29] = 0xFF, hugeLength[30] = 0xFF, hugeLength[31] = 0x7F;
    const struct {
        const char* name;
        std::vector<uint8_t> bytes;
    } cases[] = {{"empty", {}},
                 {"three bytes", {1, 2, 3}},
                 {"four bytes", {0x4E, 0xFA, 0, 0}},
                 {"header cut", std::vector<uint8_t>(good.begin(), good.begin() + 20)},
                 {"binary cut", std::vector<uint8_t>(good.begin(), good.end() - 5)},
                 {"random", noise},
                 {"checksum mismatch", flipped},
                 {"trailing byte", longer},
                 {"huge length", hugeLength}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WriteFile(path, c.bytes);
        LogCapture log;
        const int loadsBefore = FakeLoads();
        // The 2 are the vertex and fragment stage of variant 0; the fog variant still links from
        // its own undamaged file.
        EXPECT_EQ(2, BuildCounting(supported)) << "variant 0 is compiled again";
        EXPECT_TRUE(supported);
        EXPECT_EQ(1, FakeLoads() - loadsBefore) << "only the fog variant's file reaches the driver";
        EXPECT_EQ(good, ReadFile(path)) << "the file is rewritten";
        EXPECT_EQ(0u, log.Count());
    }

    // A file of another program under this name is refused before it reaches the driver.
    std::vector<std::string> files = CacheFiles();
    ASSERT_EQ(2u, files.size());
    const std::string other = files[0] == path ? files[1] : files[0];
    // The copied file is intact in itself and only its name is wrong, so checks of length and
    // content alone would let it through. The single load below is again the fog variant's.
    WriteFile(path, ReadFile(other));
    const int loadsBefore = FakeLoads();
    EXPECT_EQ(2, BuildCounting(supported));
    EXPECT_EQ(1, FakeLoads() - loadsBefore);
    EXPECT_EQ(good, ReadFile(path));
}

TEST_P(ShaderBinaryCacheGLES, RejectedBinaryIsCompiledAndReplaced)
{
    InstallFakeDriver();
    ASSERT_TRUE(EnableCache());
    bool supported = false;
    BuildCounting(supported);
    const std::string path = VariantZeroPath();
    const std::vector<uint8_t> good = ReadFile(path);
    // Checks pass but the driver refuses the binary (as after a driver update).
    GetGLESProgramFunctions().programBinary = [](GLuint program, GLenum, const void*, GLsizei) { glLinkProgram(program); };
    // Both files are refused here, so both variants compile their two stages again.
    EXPECT_EQ(4, BuildCounting(supported));
    EXPECT_TRUE(supported);
    EXPECT_EQ(good, ReadFile(path));
}

TEST_P(ShaderBinaryCacheGLES, DeletedFolderIsASilentMiss)
{
    InstallFakeDriver();
    ASSERT_TRUE(EnableCache());
    // Deleted after the set-up, so the cache is still switched on but can neither read nor write a
    // file. The build must succeed without a log message and without making the folder again.
    ASSERT_TRUE(DeleteFileOrDirectory(GetShaderBinaryCacheFolder()));
    LogCapture log;
    bool supported = false;
    EXPECT_EQ(4, BuildCounting(supported));
    EXPECT_TRUE(supported);
    EXPECT_EQ(0u, log.Count());
    EXPECT_FALSE(IsDirectoryCreated(GetShaderBinaryCacheFolder()));
}

TEST_P(ShaderBinaryCacheGLES, RealDriverWhenItOffersBinaries)
{
    LoadProgramBinaryFunctions(GetParam());
    if (!EnableCache())
        GTEST_SKIP() << "the driver offers no program binary formats";
    bool supported = false;
    EXPECT_EQ(4, BuildCounting(supported));
    EXPECT_TRUE(supported);
    // The fake load counter does not see the real driver, so the absence of compilations is what
    // shows that the files were used.
    EXPECT_EQ(0, BuildCounting(supported));
    EXPECT_TRUE(supported);
}

INSTANTIATE_TEST_SUITE_P(Api, ShaderBinaryCacheGLES, ::testing::Values(2, 3));
