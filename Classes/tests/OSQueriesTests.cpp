// The shell's OS queries: the language table, the clock, folders, reachability, the system
// version range and the backup attribute.
#include "Classes/Orvel/OSQueries.h"
#include "Platform/Device/DeviceProfile.h"
#include "Platform/Device/DeviceSettings.h"
#include "Platform/Foundation/tests/DeviceRootTestSupport.h"
#include "Runtime/TestSupport/ConsoleCapture.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sys/xattr.h>

namespace {
// Whatever follows the first two letters is ignored: "zh-Hans" and "zh-Hant-HK" are both looked up
// as "zh" and give 6. Codes may share a number, as "hr" and "sr" do with 31. Codes that are
// unknown, too short or null give 40, and so does "EN", since case counts.
TEST(OSQueriesTest, LanguageCodesMapByTheirFirstTwoLetters)
{
    struct Case {
        const char* language;
        int number;
    } cases[] = {
        {"pt-BR", 28}, {"pt-PT", 28}, {"pt", 28},   {"zh-Hans", 6}, {"zh-Hant-HK", 6}, {"en", 10}, {"en-GB", 10},
        {"af", 0},     {"vi", 39},    {"he", 17},   {"iw", 17},     {"in", 20},        {"nb", 26}, {"hr", 31},
        {"sr", 31},    {"xx", 40},    {"gd", 40},   {"e", 40},      {"", 40},          {nullptr, 40},
        {"EN", 40},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.number, GetSystemLanguageForCode(c.language)) << (c.language ? c.language : "(null)");
}

// The language and the clock are kept from their first use in the process, so each case runs
// in a fresh child.
TEST(OSQueriesTest, TheSystemLanguageIsTheFirstPreferredOneKeptFromTheFirstQuery)
{
    // In this style the child runs the test program afresh instead of continuing from a fork, so
    // it does not inherit a language that an earlier test has already made the process keep.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // A child can report only through its exit code, so the checks are folded into one result.
    // "pt-BR" gives 28, which must stay after the list changes to "fr"; only after the kept value
    // is forgotten may the number for "fr" appear.
    EXPECT_EXIT(
        {
            TemporaryDeviceRoot root;
            Device::SetPreferredLanguages({"pt-BR", "en"});
            int first = GetSystemLanguage();
            Device::SetPreferredLanguages({"fr"});
            const bool kept = first == 28 && GetSystemLanguage() == 28;
            ForgetSystemLanguageForTests();
            std::exit(kept && GetSystemLanguage() == GetSystemLanguageForCode("fr") ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
    // With no preferred language the answer is 40, the same as for an unknown code.
    EXPECT_EXIT(
        {
            TemporaryDeviceRoot root;
            Device::SetPreferredLanguages({});
            std::exit(GetSystemLanguage() == 40 ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}

TEST(OSQueriesTest, TimeSinceStartupStartsAtZeroAndNeverGoesBack)
{
    // Set again because the framework restores its flags after each test.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The first call sets the zero point, so it must return exactly 0. The exit code tells which
    // rule broke: 1 for the start, 2 for a step back, 3 for a clock that never moved.
    EXPECT_EXIT(
        {
            if (GetTimeSinceStartup() != 0.0)
                std::exit(1);
            double previous = 0.0;
            for (int i = 0; i < 10000; ++i) {
                // Equal readings are allowed, as two calls may fall within the clock's resolution.
                double now = GetTimeSinceStartup();
                if (now < previous)
                    std::exit(2);
                previous = now;
            }
            std::exit(previous > 0.0 ? 0 : 3);
        },
        testing::ExitedWithCode(0), "");
}

TEST(OSQueriesTest, FoldersAreTheDevicesAndTheBundleIsKept)
{
    TemporaryDeviceRoot root;
    EXPECT_EQ(root.Path() + "/Documents", GetDocumentsPath());
    EXPECT_EQ(root.Path() + "/Library", GetLibraryPath());
    EXPECT_EQ(root.Path() + "/Library/Caches", GetCachesPath());
    // Filled beforehand, so the test can tell a result that was cleared from one that was never
    // touched.
    EngineString unknown = "unchanged";
    GetSearchPath(unknown, 99);
    EXPECT_EQ("", unknown);
    EngineString bundle = GetAppBundlePath();
    EXPECT_FALSE(bundle.empty());
    // Set after the first query, so the bundle path already kept must not change.
    setenv("ORVEL_BUNDLE_PATH", "/elsewhere", 1);
    EXPECT_EQ(bundle, GetAppBundlePath());
    // The environment is shared by the whole process, so the variable must not stay for later
    // tests.
    unsetenv("ORVEL_BUNDLE_PATH");
}

TEST(OSQueriesTest, ReachabilityFlagsGiveTheNetworkKind)
{
    using namespace Device;
    // A network that still needs a connection counts as not reachable, unless it is the carrier's:
    // reachable with connection required gives none, and adding the carrier flag gives carrier
    // data. The carrier flag without the reachable flag gives nothing.
    struct Case {
        uint32_t flags;
        int reachability;
    } cases[] = {
        {0, kNotReachable},
        {kReachabilityConnectionRequired, kNotReachable},
        {kReachabilityIsCarrierNetwork, kNotReachable},
        {kReachabilityReachable, kReachableViaLocalAreaNetwork},
        {kReachabilityReachable | kReachabilityConnectionRequired, kNotReachable},
        {kReachabilityReachable | kReachabilityIsCarrierNetwork, kReachableViaCarrierDataNetwork},
        {kReachabilityReachable | kReachabilityConnectionRequired | kReachabilityIsCarrierNetwork,
         kReachableViaCarrierDataNetwork},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.reachability, GetInternetReachabilityForFlags(c.flags)) << std::hex << c.flags;

    // The same answer through the device's own flags, which are reset below because they outlive
    // the test.
    SetNetworkReachabilityFlags(kReachabilityReachable | kReachabilityIsCarrierNetwork);
    EXPECT_EQ(kReachableViaCarrierDataNetwork, GetInternetReachability());
    ResetNetworkReachabilityFlags();
}

TEST(OSQueriesTest, SystemVersionRangeIsNumericAndHalfOpen)
{
    const DeviceProfile& profile = GetDefaultDeviceProfile();
    // A copy, so the default profile stays as it was and can be put back at the end.
    DeviceProfile changed = profile;
    changed.systemVersion = "7.1";
    SetCurrentDeviceProfile(changed);
    // The lower end belongs to the range and the upper does not: 7.1 is in 7.1 to 7.2 but not in
    // 6.0 to 7.1. Parts are compared as whole numbers, so 7.10 lies above 7.1, and 7.01 equals 7.1
    // and still lets it in.
    struct Case {
        const char* min;
        const char* max;
        bool inRange;
    } cases[] = {
        {"7.0", "8.0", true}, {"7.1", "7.2", true}, {"7.2", "9.0", false},
        {"6.0", "7.1", false}, {"7.0", "7.10", true}, {"7.01", "8", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.inRange, IsSystemVersionInRange(c.min, c.max)) << c.min << " " << c.max;
    SetCurrentDeviceProfile(profile);
    EXPECT_GE(GetProcessorCount(), 1);
}

TEST(OSQueriesTest, ExcludeFromBackupSetsTheAttributeToOneByte)
{
    TemporaryDeviceRoot root;
    std::string path = root.Path() + "/cached.bin";
    std::ofstream(path) << "data";
    // Tries an attribute of its own first, on the same file, so that a file system without user
    // attributes skips the test and does not fail it.
    if (setxattr(path.c_str(), "user.probe", "x", 1, 0) != 0 && errno == ENOTSUP)
        GTEST_SKIP() << "the temporary folder's file system keeps no user attributes";
    EXPECT_TRUE(ExcludeFromBackup(path.c_str()));
    unsigned char value[4] = {0, 0, 0, 0};
    // The buffer has room for four bytes, so the returned size shows that exactly one was stored.
    ASSERT_EQ(1, getxattr(path.c_str(), "user.com.apple.MobileBackup", value, sizeof(value)));
    EXPECT_EQ(1, value[0]);

    // Capturing starts after the call that succeeds, so the message can only come from the missing
    // file.
    ConsoleCapture log;
    EXPECT_FALSE(ExcludeFromBackup((root.Path() + "/missing").c_str()));
    EXPECT_TRUE(log.Contains("ExcludeFromBackup: cannot mark"));
}
}
