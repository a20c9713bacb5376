// External file names read from a data file are resolved only inside the data folder: a file
// that names an absolute path or one climbing out with ".." opens nothing outside it, and its
// references through those names load as null with a logged error; a write that would store
// such a name is refused. Every path the process opens or looks at during the load is recorded
// by wrappers of the C library's calls.
#include "Runtime/Objects/Object.h"
#include "Runtime/Serialization/DataFolderPath.h"
#include "Runtime/Serialization/SerializedFileWriter.h"
#include "Runtime/Serialization/tests/PersistenceTestSupport.h"
#include "Runtime/Core/Files/File.h"
#include "Runtime/Core/Files/FileSystem.h"
#include "Runtime/TestSupport/LogCapture.h"

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <cstdarg>
#include <cstdio>
#include <string>
#include <vector>

namespace {

bool s_Recording = false;
std::vector<std::string>* s_Paths = nullptr;

void RecordPath(const char* path)
{
    if (s_Recording && s_Paths != nullptr && path != nullptr)
    {
        s_Recording = false; // the vector's own allocations open nothing, but stay out of the way
        s_Paths->push_back(path);
        s_Recording = true;
    }
}

template <class Function>
Function Next(const char* name)
{
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

} // namespace

extern "C" {

FILE* fopen(const char* path, const char* mode)
{
    RecordPath(path);
    static auto next = Next<FILE* (*)(const char*, const char*)>("fopen");
    return next(path, mode);
}

FILE* fopen64(const char* path, const char* mode)
{
    RecordPath(path);
    static auto next = Next<FILE* (*)(const char*, const char*)>("fopen64");
    return next(path, mode);
}

int open(const char* path, int flags, ...)
{
    RecordPath(path);
    va_list arguments;
    va_start(arguments, flags);
    const mode_t mode = (flags & O_CREAT) ? mode_t(va_arg(arguments, int)) : 0;
    va_end(arguments);
    static auto next = Next<int (*)(const char*, int, ...)>("open");
    return next(path, flags, mode);
}

int open64(const char* path, int flags, ...)
{
    RecordPath(path);
    va_list arguments;
    va_start(arguments, flags);
    const mode_t mode = (flags & O_CREAT) ? mode_t(va_arg(arguments, int)) : 0;
    va_end(arguments);
    static auto next = Next<int (*)(const char*, int, ...)>("open64");
    return next(path, flags, mode);
}

int stat(const char* path, struct stat* status)
{
    RecordPath(path);
    static auto next = Next<int (*)(const char*, struct stat*)>("stat");
    return next(path, status);
}

int lstat(const char* path, struct stat* status)
{
    RecordPath(path);
    static auto next = Next<int (*)(const char*, struct stat*)>("lstat");
    return next(path, status);
}

} // extern "C"

namespace {

class ExternalFilePathTest : public PersistenceTest {
protected:
    void SetUp() override
    {
        PersistenceTest::SetUp();
        m_Outside = m_Folder + "-outside";
        ASSERT_TRUE(CreateDirectory(m_Outside));
        s_Paths = &m_Opened;
    }
    void TearDown() override
    {
        s_Recording = false;
        s_Paths = nullptr;
        DeleteFileOrDirectory(m_Outside);
        PersistenceTest::TearDown();
    }
    // A path outside the data folder: not below it, or climbing out of it.
    bool IsOutside(const std::string& path) const
    {
        const std::string inside = m_Folder + "/";
        if (path.compare(0, inside.size(), inside) != 0)
            return true;
        return !IsPathInsideDataFolder(path.substr(inside.size()));
    }

    // Rewrites the data file with its externals renamed, in their order.
    void RenameExternals(const char* name, const std::vector<std::string>& names)
    {
        std::vector<uint8_t> bytes = ReadBytes(name);
        std::vector<uint8_t*> blocks = {bytes.data()};
        SerializedFile file;
        ASSERT_TRUE(file.OpenFromMemory("", blocks.data(), bytes.size(), 0, 0));
        ASSERT_EQ(names.size(), file.GetExternalCount());
        SerializedFileWriter writer;
        for (const auto& entry : file.GetObjectTable())
            writer.AddObject(entry.first, entry.second.classID, bytes.data() + entry.second.byteStart,
                             entry.second.byteSize);
        for (size_t i = 0; i < names.size(); ++i) {
            SerializedFileIdentifier external = file.GetExternal(i);
            external.pathName = names[i].c_str();
            writer.AddExternal(external);
        }
        dynamic_array<uint8_t> renamed;
        ASSERT_TRUE(writer.Finish(renamed));
        WriteBytes(name, std::vector<uint8_t>(renamed.begin(), renamed.end()));
    }

    std::string m_Outside;
    std::vector<std::string> m_Opened;
};

} // namespace

TEST(DataFolderPath, RelativeNamesThatNeverClimbAreInside)
{
    struct Case {
        const char* name;
        bool inside;
    } cases[] = {{"mainData", true},
                 {"sharedassets0.assets", true},
                 {"library/orvel default resources", true},
                 {"a/./b", true},
                 {"..data", true},
                 {"", false},
                 {"/etc/passwd", false},
                 {"..", false},
                 {"../outside/victim", false},
                 {"Managed/../../victim", false},
                 {"a/..", false}};
    for (const Case& c : cases)
        EXPECT_EQ(c.inside, IsPathInsideDataFolder(c.name)) << c.name;
}

TEST_F(ExternalFilePathTest, AbsoluteAndClimbingExternalsOpenNothingOutsideAndLoadAsNull)
{
    // The file the references aim at exists outside the data folder; one more lies inside it.
    TestTexture& victim = MakeInFile<TestTexture>("victim", 1);
    victim.SetName("outside");
    ASSERT_TRUE(Write("victim", {&victim}));
    const std::vector<uint8_t> victimBytes = ReadBytes("victim");
    ASSERT_TRUE(WriteBytesToFile(victimBytes.data(), victimBytes.size(), m_Outside + "/victim"));
    ASSERT_TRUE(DeleteFileOrDirectory(DataPath("victim")));
    TestTexture& shared = MakeInFile<TestTexture>("shared.assets", 1);
    shared.SetName("inside");
    ASSERT_TRUE(Write("shared.assets", {&shared}));

    const std::string absolute = m_Outside + "/victim";
    const std::string outsideName = m_Outside.substr(m_Outside.rfind('/') + 1);
    const std::string climbing = "../" + outsideName + "/victim";
    // The writer refuses such names, so the file is written with names inside and then renamed.
    TestMaterial& material = MakeInFile<TestMaterial>("mainData", 1);
    material.shader = PPtr<Object>(IDOf("absolute placeholder", 1));
    material.textures = {PPtr<Object>(IDOf("climbing placeholder", 1)), PPtr<Object>(IDOf("shared.assets", 1))};
    ASSERT_TRUE(Write("mainData", {&material}));
    ASSERT_NO_FATAL_FAILURE(RenameExternals("mainData", {absolute, climbing, "shared.assets"}));
    Restart();

    LogCapture log;
    s_Recording = true;
    Object* loaded = m_Manager->ReadObject(IDOf("mainData", 1));
    ASSERT_NE(nullptr, loaded);
    TestMaterial& read = *static_cast<TestMaterial*>(loaded);
    EXPECT_EQ(0, read.shader.GetInstanceID());
    ASSERT_EQ(2u, read.textures.size());
    EXPECT_EQ(0, read.textures[0].GetInstanceID());
    EXPECT_EQ(nullptr, static_cast<Object*>(read.textures[0]));
    Object* inside = read.textures[1];
    s_Recording = false;

    ASSERT_NE(nullptr, inside);
    EXPECT_STREQ("inside", static_cast<NamedObject*>(inside)->GetName());
    const std::vector<std::string> expected = {
        "The file 'mainData' refers to the file '" + absolute +
            "', which lies outside the data folder: its references load as null.",
        "The file 'mainData' refers to the file '" + climbing +
            "', which lies outside the data folder: its references load as null."};
    EXPECT_EQ(expected, log.GetMessages());
    // The data file and the one inside were opened; nothing outside was looked at.
    EXPECT_FALSE(m_Opened.empty());
    bool openedShared = false;
    for (const std::string& path : m_Opened)
    {
        EXPECT_FALSE(IsOutside(path)) << path;
        openedShared = openedShared || path == DataPath("shared.assets");
    }
    EXPECT_TRUE(openedShared);
}

TEST_F(ExternalFilePathTest, AWriteThatWouldNameAFileOutsideTheDataFolderIsRefusedAndKeepsTheOldFile)
{
    TestTexture& shared = MakeInFile<TestTexture>("shared.assets", 1);
    TestMaterial& material = MakeInFile<TestMaterial>("mainData", 1);
    material.textures = {PPtr<Object>(&shared)};
    ASSERT_TRUE(Write("mainData", {&material}));
    const std::vector<uint8_t> kept = ReadBytes("mainData");

    const std::string absolute = m_Outside + "/victim";
    const std::string climbing = "Managed/../../victim";
    struct Case {
        std::string name;
        std::vector<std::string> refused;
    } cases[] = {{"absolute", {absolute}}, {"climbing", {climbing}}, {"both, each named once", {absolute, climbing}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        material.textures = {PPtr<Object>(&shared)};
        for (const std::string& refused : c.refused) {
            material.textures.push_back(PPtr<Object>(IDOf(refused.c_str(), 1)));
            material.textures.push_back(PPtr<Object>(IDOf(refused.c_str(), 2)));
        }
        LogCapture log;
        EXPECT_FALSE(Write("mainData", {&material}));
        std::vector<std::string> expected;
        for (const std::string& refused : c.refused)
            expected.push_back("Can not write 'mainData': it refers to the file '" + refused +
                               "', which lies outside the data folder.");
        EXPECT_EQ(expected, log.GetMessages());
        EXPECT_EQ(kept, ReadBytes("mainData"));
    }
    // A path remap is a name reads accept, so writes do too.
    m_Manager->SetPathRemap("remapped resources", m_Outside + "/remapped");
    material.textures = {PPtr<Object>(IDOf("remapped resources", 1))};
    dynamic_array<Object*> objects;
    objects.push_back(&material);
    dynamic_array<uint8_t> bytes;
    ASSERT_TRUE(m_Manager->SerializeFile("mainData", objects, bytes));
}
