// Device information: the generation, density and render-size tables, the identifier kept per
// installation, memory arithmetic and the cached answers.
#include "Classes/Orvel/DeviceInfo.h"
#include "Platform/Device/DeviceProfile.h"
#include "Platform/Foundation/NSUserDefaults.h"
#include "Platform/Foundation/tests/DeviceRootTestSupport.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/TestSupport/ConsoleCapture.h"

#include <gtest/gtest.h>

#include <cctype>

namespace {
// Checks device facts at two levels: functions that work from the model, generation, screen size
// or page counts passed to them, and getters that answer from the current device profile or the
// device's own store. The getters keep their first answer, so a new profile or stored value shows
// only after ResetDeviceInfoCachesForTests. Tests that switch the profile therefore set it, reset
// the caches, query, and at the end restore the profile and reset again.
TEST(DeviceInfoTest, ModelsGiveTheirGenerationsInTableOrder)
{
    // A model without an entry of its own falls back to its family: 10001 for iPhone, 10002 for
    // iPad, 10003 for iPod, so iPhone7,2 gives 10001. A name of no known family, an empty one and
    // null give 0. The bare prefix "iPhone5," gives 13, like iPhone5,1, although iPhone5,3 gives
    // 17.
    struct Case {
        const char* model;
        int generation;
    } cases[] = {
        {"iPhone2,1", 3},   {"iPhone3,1", 8},   {"iPhone3,3", 8},   {"iPhone4,1", 11},  {"iPhone6,2", 18},
        {"iPod1,1", 4},     {"iPod2,1", 5},     {"iPod3,1", 6},     {"iPod4,1", 9},     {"iPod5,1", 14},
        {"iPad1,1", 7},     {"iPhone5,1", 13},  {"iPhone5,2", 13},  {"iPhone5,3", 17},  {"iPhone5,4", 17},
        {"iPad2,1", 10},    {"iPad2,4", 10},    {"iPad2,5", 15},    {"iPad2,7", 15},    {"iPad3,3", 12},
        {"iPad3,4", 16},    {"iPad4,3", 19},    {"iPad4,4", 20},    {"iPhone1,2", 10001}, {"iPhone7,2", 10001},
        {"iPhone2,2", 10001}, {"iPad1,2", 10002}, {"iPad5,1", 10002}, {"iPod4,2", 10003}, {"iPod7,1", 10003},
        {"iPhone5,", 13},   {"x86_64", 0},      {"", 0},            {nullptr, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.generation, GetDeviceGenerationForModel(c.model)) << (c.model ? c.model : "(null)");
}

TEST(DeviceInfoTest, DensityIsPerFamilyTimesTheScreenScale)
{
    // The base density of this iPad is 163 against 130 for the two below, so scale 2 gives 326
    // here and 260 for iPad2,4.
    EXPECT_EQ(163.0f * 2.0f, GetDeviceDPIForModel("iPad2,5", 15, 2.0f));
    EXPECT_EQ(130.0f * 2.0f, GetDeviceDPIForModel("iPad2,4", 10, 2.0f));
    EXPECT_EQ(130.0f, GetDeviceDPIForModel("iPad1,1", 7, 1.0f));
    EXPECT_EQ(320.0f, GetDeviceDPIForModel("iPhone6,1", 18, 2.0f));
    // Generation 15 again, but with an iPod model: the base is 160 and not 163, so the generation
    // alone does not decide.
    EXPECT_EQ(160.0f, GetDeviceDPIForModel("iPod5,1", 15, 1.0f));
}

TEST(DeviceInfoTest, TargetResolutionSettingsGiveTheirRenderSizes)
{
    // For settings 3 and 4 the expected size is a fraction of the screen that depends on the
    // generation: setting 3 is 0.6 for generation 8, 0.5 for 7 and 0.75 for 18, so 640 x 1136
    // becomes 480 x 852. Settings 5 to 7 expect portrait sizes, even for the 1136 x 640 screen.
    // Settings 0 and 9 leave the screen's size as it is.
    struct Case {
        int setting;
        int generation;
        int screenWidth, screenHeight;
        int width, height;
    } cases[] = {
        {3, 8, 640, 960, 384, 576},   {3, 7, 768, 1024, 384, 512},  {3, 18, 640, 1136, 480, 852},
        {4, 8, 640, 960, 512, 768},   {4, 7, 768, 1024, 576, 768},  {4, 18, 640, 1136, 640, 1136},
        {5, 18, 1136, 640, 320, 480}, {6, 7, 768, 1024, 640, 960},  {7, 18, 640, 1136, 768, 1024},
        {0, 18, 640, 1136, 640, 1136}, {9, 18, 333, 444, 333, 444},
    };
    for (const Case& c : cases) {
        // Starting at -1 makes an output that was not written fail the comparison.
        int width = -1, height = -1;
        GetTargetResolutionSizeFor(c.setting, c.generation, c.screenWidth, c.screenHeight, width, height);
        EXPECT_EQ(c.width, width) << "setting " << c.setting << " generation " << c.generation;
        EXPECT_EQ(c.height, height) << "setting " << c.setting << " generation " << c.generation;
    }
}

TEST(DeviceInfoTest, PhysicalMemoryArithmeticDoesNotWrapAtFourGigabytes)
{
    // The four counts add up to 2^20 pages of 4096 bytes, exactly 2^32 bytes, which a 32-bit
    // product would turn into 0.
    EXPECT_EQ(4096, GetPhysicalMemoryMBFromPageCounts(1u << 19, 1u << 18, 1u << 17, 1u << 17, 4096));
    // 1.5 x 2^20 pages make 6 GB; wrapped at 32 bits this would read 2048.
    EXPECT_EQ(6144, GetPhysicalMemoryMBFromPageCounts(1u << 20, 1u << 19, 0, 0, 4096));
    // Ten pages are 40960 bytes, less than one megabyte, and the result is cut down to 0.
    EXPECT_EQ(0, GetPhysicalMemoryMBFromPageCounts(10, 0, 0, 0, 4096));
    EXPECT_GT(GetPhysicalMemoryMB(), 0);
}

TEST(DeviceInfoTest, PhysicalMemoryIsTheSimulatedPhonesSoEveryProfileGivesItsOwnVideoMemoryOnAnyHost)
{
    const DeviceProfile saved = GetCurrentDeviceProfile();
    // Video memory is expected to be a quarter of physical memory: 1024 gives 256 and 512 gives
    // 128.
    struct Case {
        const char* profile;
        int memoryMB;
        float videoMemoryMB;
    } cases[] = {{"iphone5s", 1024, 256.0f}, {"iphone4", 512, 128.0f}, {"iphone5", 1024, 256.0f},
                 {"iphone6", 1024, 256.0f},  {"ipad2", 512, 128.0f},   {"ipadair", 1024, 256.0f},
                 {"ipod5", 512, 128.0f}};
    for (const Case& c : cases) {
        const DeviceProfile* profile = FindDeviceProfile(c.profile);
        ASSERT_NE(nullptr, profile) << c.profile;
        SetCurrentDeviceProfile(*profile);
        ResetDeviceInfoCachesForTests();
        EXPECT_EQ(c.memoryMB, GetPhysicalMemoryMB()) << c.profile;
        // Every shipped phone stays below the 480 MB from which shadow maps may double.
        EXPECT_EQ(c.videoMemoryMB, ComputeVideoMemoryMB(GetPhysicalMemoryMB())) << c.profile;
    }
    SetCurrentDeviceProfile(saved);
    ResetDeviceInfoCachesForTests();
}

// Accepts 36 characters in groups of 8-4-4-4-12, with dashes at indexes 8, 13, 18 and 23 and
// upper-case hexadecimal digits elsewhere. Lower-case digits are refused, and the version digit is
// not examined.
bool LooksLikeUUID(const std::string& text)
{
    if (text.size() != 36)
        return false;
    for (size_t i = 0; i < text.size(); ++i) {
        bool dash = i == 8 || i == 13 || i == 18 || i == 23;
        char c = text[i];
        // The cast matters because isdigit is undefined for a negative char.
        if (dash ? c != '-' : !(std::isdigit(static_cast<unsigned char>(c)) || (c >= 'A' && c <= 'F')))
            return false;
    }
    return true;
}

TEST(DeviceInfoTest, TheIdentifierIsARandomUUIDKeptPerInstallation)
{
    std::string first;
    {
        TemporaryDeviceRoot root;
        ResetDeviceInfoCachesForTests();
        first = GetDeviceUniqueIdentifier();
        EXPECT_TRUE(LooksLikeUUID(first)) << first;
        EXPECT_EQ(first, GetVendorIdentifier());
        // Drops the cached copy, so the equal answer below has to come from the store and not from
        // memory.
        ResetDeviceInfoCachesForTests();
        EXPECT_EQ(first, GetDeviceUniqueIdentifier()) << "kept across launches";

        // A damaged stored value is replaced, and the application's own store is not involved.
        NSUserDefaults device(NSUserDefaults::GetStorePath("orvel.device"));
        device.setObject(PropertyListValue::String("not-a-uuid"), "identifierForVendor");
        // The damaged value must be written out before the caches are reset, or the next lookup
        // could still find the old one.
        ASSERT_TRUE(device.synchronize());
        ResetDeviceInfoCachesForTests();
        ConsoleCapture log;
        std::string replaced = GetDeviceUniqueIdentifier();
        EXPECT_TRUE(LooksLikeUUID(replaced));
        EXPECT_NE(first, replaced);
        EXPECT_TRUE(log.Contains("not a UUID"));
        EXPECT_TRUE(NSUserDefaults::standardUserDefaults().dictionaryRepresentation().empty());
    }
    TemporaryDeviceRoot otherInstallation;
    ResetDeviceInfoCachesForTests();
    EXPECT_NE(first, GetDeviceUniqueIdentifier());
    // Keeps the identifier of a temporary root from being answered in later tests.
    ResetDeviceInfoCachesForTests();
}

TEST(DeviceInfoTest, FactsComeFromTheDeviceAndAreKeptForTheRun)
{
    const DeviceProfile& profile = GetDefaultDeviceProfile();
    DeviceProfile ipad = profile;
    ipad.machine = "iPad2,5";
    ipad.systemVersion = "7.1";
    SetCurrentDeviceProfile(ipad);
    ResetDeviceInfoCachesForTests();
    EXPECT_STREQ("iPad2,5", GetDeviceModel());
    EXPECT_EQ(15, GetDeviceGeneration());
    EXPECT_EQ("iPhone OS 7.1", GetOperatingSystemString());
    EXPECT_FALSE(GetProcessorArchitecture().empty());

    // The profile changes here without a cache reset, so the iPad's answers must stay.
    SetCurrentDeviceProfile(profile);
    EXPECT_STREQ("iPad2,5", GetDeviceModel());
    EXPECT_EQ(15, GetDeviceGeneration());
    EXPECT_STREQ("7.1", GetDeviceSystemVersion());

    DeviceProfile unknown = profile;
    // A name outside the iPhone, iPad and iPod families, hence generation 0.
    unknown.machine = "Simulator1,1";
    SetCurrentDeviceProfile(unknown);
    ResetDeviceInfoCachesForTests();
    EXPECT_EQ(0, GetDeviceGeneration());
    SetCurrentDeviceProfile(profile);
    ResetDeviceInfoCachesForTests();
}
}
