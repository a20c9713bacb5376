// The binary layout of the build and time settings, byte for byte: each object written gives the
// bytes laid out here by hand from its field list, and reading those bytes gives the values
// back. The build settings without any loaded are the defaults.
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/TransferUtility.h"
#include "Runtime/Player/BuildSettings.h"
#include "Runtime/Player/TimeManager.h"
#include "Tools/DataBuilder/DataBuilder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

namespace {

// Little-endian words, strings with their length and padding, raw bytes.
class Layout {
public:
    Layout& Int(uint32_t value)
    {
        for (int shift = 0; shift < 32; shift += 8)
            m_Bytes.push_back(uint8_t(value >> shift));
        return *this;
    }
    Layout& Float(float value)
    {
        uint32_t bits;
        std::memcpy(&bits, &value, sizeof(bits));
        return Int(bits);
    }
    Layout& Bytes(std::initializer_list<uint8_t> bytes)
    {
        m_Bytes.insert(m_Bytes.end(), bytes);
        return *this;
    }
    // Length, characters, then zeros up to the next multiple of four.
    Layout& AlignedString(const std::string& text)
    {
        Int(uint32_t(text.size()));
        m_Bytes.insert(m_Bytes.end(), text.begin(), text.end());
        return Align();
    }
    Layout& Align()
    {
        while (m_Bytes.size() % 4 != 0)
            m_Bytes.push_back(0);
        return *this;
    }
    const std::vector<uint8_t>& bytes() const { return m_Bytes; }

private:
    std::vector<uint8_t> m_Bytes;
};

std::vector<uint8_t> Written(Object& object)
{
    dynamic_array<uint8_t> bytes(kMemTempAlloc);
    WriteObjectToVector(object, bytes);
    return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

void ReadInto(Object& object, const std::vector<uint8_t>& bytes)
{
    dynamic_array<uint8_t> data(kMemTempAlloc);
    for (uint8_t byte : bytes)
        data.push_back(byte);
    ReadObjectFromVector(object, data);
}

class SettingsLayoutTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetClassRegistryForTests();
        RegisterDataBuilderClasses();
    }
    void TearDown() override
    {
        for (Object* object : m_Objects)
            DestroySingleObject(object);
        CallClassCleanupHooks();
    }
    template <class T>
    T& Make()
    {
        Object* object = Object::Produce(T::kClassID, 0, kMemBaseObject, kCreateObjectDefault);
        m_Objects.push_back(object);
        return *static_cast<T*>(object);
    }
    std::vector<Object*> m_Objects;
};

TEST_F(SettingsLayoutTest, BuildSettingsLayout)
{
    // Levels, each path padded to four, eleven reserved flags, the three build flags, padding to
    // four, the release, the reserved string, and the class hashes in ascending class ID.
    const std::vector<uint8_t> expected = Layout()
                                              .Int(3)
                                              .AlignedString("Scenes/Menu.lvl")
                                              .AlignedString("Game")
                                              .AlignedString("A")
                                              .Bytes({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0})
                                              .Bytes({1, 0, 1})
                                              .Align()
                                              .AlignedString("2.1.3f4")
                                              .AlignedString("")
                                              .Int(2)
                                              .Int(3)
                                              .Int(1)
                                              .Int(7)
                                              .Int(0xAABBCCDD)
                                              .bytes();
    BuildSettings& build = Make<BuildSettings>();
    build.levels = {"Scenes/Menu.lvl", "Game", "A"};
    build.enableDynamicBatching = true;
    build.isDebugBuild = false;
    build.usesOnMouseEvents = true;
    build.m_Version = "2.1.3f4";
    build.runtimeClassHashes = {{7, 0xAABBCCDDu}, {3, 1u}};
    EXPECT_EQ(expected, Written(build));

    BuildSettings& read = Make<BuildSettings>();
    read.enableDynamicBatching = false;
    read.usesOnMouseEvents = false;
    ReadInto(read, expected);
    read.AwakeAfterLoad(kDefaultAwakeFromLoad);
    EXPECT_EQ(build.levels, read.levels);
    EXPECT_TRUE(read.enableDynamicBatching);
    EXPECT_FALSE(read.isDebugBuild);
    EXPECT_TRUE(read.usesOnMouseEvents);
    EXPECT_EQ("2.1.3f4", read.m_Version);
    EXPECT_EQ(build.runtimeClassHashes, read.runtimeClassHashes);
    EXPECT_EQ("level0", read.GetLevelFileName(1));
}

TEST_F(SettingsLayoutTest, TimeManagerLayout)
{
    // The fixed timestep, the maximum allowed timestep and the time scale, as four-byte floats.
    const std::vector<uint8_t> expected = Layout().Float(0.025f).Float(0.25f).Float(0.5f).bytes();
    TimeManager& time = Make<TimeManager>();
    time.SetFixedDeltaTime(0.025f);
    time.SetMaximumAllowedTimestep(0.25f);
    time.SetTimeScale(0.5f);
    EXPECT_EQ(expected, Written(time));

    TimeManager& read = Make<TimeManager>();
    ReadInto(read, expected);
    EXPECT_EQ(0.025f, read.GetFixedDeltaTime());
    EXPECT_EQ(0.25f, read.GetMaximumAllowedTimestep());
    EXPECT_EQ(0.5f, read.GetTimeScale());
}

TEST_F(SettingsLayoutTest, BuildSettingsBeforeAnyAreLoadedAreTheDefaults)
{
    ASSERT_EQ(nullptr, GetBuildSettingsIfLoaded());
    BuildSettings& build = GetBuildSettings();
    EXPECT_EQ(0, build.GetLevelCount());
    EXPECT_EQ("", build.GetLevelFileName(0));
    EXPECT_TRUE(build.usesOnMouseEvents);
    EXPECT_STREQ(BuildSettings::kDefaultVersion, build.m_Version.c_str());
    EXPECT_EQ(&build, &GetBuildSettings());
}

}  // namespace
