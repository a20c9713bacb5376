// The device stand-in's folders, clock and user settings.
#include "Platform/Device/DeviceClock.h"
#include "Runtime/Core/Files/DeviceFolders.h"
#include "Platform/Device/DeviceSettings.h"
#include "Platform/Device/SimulatedClock.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <unistd.h>
#include <utility>

namespace {
TEST(DeviceFoldersTest, LibraryHoldsCachesAndPreferencesUnderTheRoot)
{
    Device::SetDeviceRoot("/device");
    EXPECT_EQ("/device/Documents", Device::GetDocumentsFolder());
    EXPECT_EQ("/device/Library", Device::GetLibraryFolder());
    EXPECT_EQ("/device/Library/Caches", Device::GetCachesFolder());
    EXPECT_EQ("/device/Library/Preferences", Device::GetPreferencesFolder());
    Device::SetDeviceRoot("");
}

// Folders given relative in the environment are the working folder's (the engine joins file
// names to them as to absolute paths, so a relative bundle would not start).
TEST(DeviceFoldersTest, RelativeFoldersInTheEnvironmentAreTheWorkingFolders)
{
    char buffer[4096];
    ASSERT_NE(nullptr, getcwd(buffer, sizeof(buffer)));
    const std::string working(buffer);
    // The texts are copied into strings at once, since the setenv calls below may invalidate what
    // getenv returned. An unset variable and an empty one are both saved as "".
    const char* saved = std::getenv("ORVEL_BUNDLE_PATH");
    const std::string savedBundle = saved != nullptr ? saved : "";
    saved = std::getenv("ORVEL_DEVICE_ROOT");
    const std::string savedRoot = saved != nullptr ? saved : "";
    setenv("ORVEL_BUNDLE_PATH", "build/MyGame", 1);
    setenv("ORVEL_DEVICE_ROOT", "device", 1);
    EXPECT_EQ(working + "/build/MyGame", Device::GetBundlePath());
    EXPECT_EQ(working + "/device/Documents", Device::GetDocumentsFolder());
    // An absolute path comes back unchanged. The changed variable must also take effect on the
    // next call, so the path can't be cached from the first one.
    setenv("ORVEL_BUNDLE_PATH", "/games/mine", 1);
    EXPECT_EQ("/games/mine", Device::GetBundlePath());
    // Puts the variables back for the tests that follow in this process. A failed EXPECT doesn't
    // end the test, so this still runs after one; an empty saved value is restored as unset.
    for (const auto& variable : {std::make_pair("ORVEL_BUNDLE_PATH", savedBundle),
                                 std::make_pair("ORVEL_DEVICE_ROOT", savedRoot)}) {
        if (variable.second.empty())
            unsetenv(variable.first);
        else
            setenv(variable.first, variable.second.c_str(), 1);
    }
}

// A clock source is a plain function pointer that carries no data, so the time it reports has to
// live outside the function.
double s_SimulatedSeconds = 0.0;
double SimulatedClock()
{
    return s_SimulatedSeconds;
}

// Expects no source to be installed at the start, and removes its own at the end.
TEST(DeviceClockTest, RealClockNeverGoesBackAndASourceReplacesIt)
{
    Device::Timebase timebase = Device::GetTimebase();
    ASSERT_NE(0u, timebase.denom);
    uint64_t previous = Device::GetAbsoluteTime();
    for (int i = 0; i < 1000; ++i) {
        uint64_t now = Device::GetAbsoluteTime();
        // Equal readings are allowed: two calls may fall within one step of the clock.
        EXPECT_GE(now, previous);
        previous = now;
    }

    Device::SetClockSource(SimulatedClock);
    s_SimulatedSeconds = 2.5;
    // 2.5 seconds x 1e9 = 2500000000 ticks, which the 1/1 timebase leaves as nanoseconds.
    EXPECT_EQ(2500000000ull, Device::GetAbsoluteTime() * timebase.numer / timebase.denom);
    s_SimulatedSeconds = -1.0;
    // Ticks are unsigned, so a source below zero is held at 0 and not converted.
    EXPECT_EQ(0u, Device::GetAbsoluteTime());
    Device::SetClockSource(nullptr);
    // The real clock went on while the source replaced it, so its readings still compare with the
    // earlier ones.
    EXPECT_GE(Device::GetAbsoluteTime(), previous);
}

TEST(DeviceClockTest, TheSimulatedClockCountsRefreshesAndOnlyMovesOn)
{
    // Moves the counter off 0 first, so that the next check shows that starting resets it.
    Device::AdvanceSimulatedClock(90);
    Device::StartSimulatedClock();
    EXPECT_EQ(0u, Device::GetAbsoluteTime()) << "started at refresh 0 as the device clock";
    Device::AdvanceSimulatedClock(3);
    // A step back from 3 to 2 must be ignored, not stored.
    Device::AdvanceSimulatedClock(2);
    EXPECT_EQ(3u, Device::GetSimulatedClockRefresh()) << "an earlier refresh leaves it";
    // 3 refreshes / 60 a second = 0.05 seconds.
    EXPECT_DOUBLE_EQ(0.05, Device::GetSimulatedClockSeconds());
    Device::AdvanceSimulatedClock(6);
    // 6 / 60 = 0.1 seconds, or 100000000 ticks, read through the device clock to show that the two
    // are connected.
    EXPECT_EQ(100000000ull, Device::GetAbsoluteTime());
    Device::SetClockSource(nullptr);
    EXPECT_GT(Device::GetAbsoluteTime(), 100000000ull) << "the real clock again";
}

TEST(DeviceSettingsTest, LanguagesComeFromTheEnvironmentUntilSet)
{
    unsetenv("ORVEL_DEVICE_LANGUAGES");
    EXPECT_EQ(std::vector<std::string>({"en"}), Device::GetPreferredLanguages());
    // Covers a space after a comma and an empty item between two commas; neither may show up in
    // the result.
    setenv("ORVEL_DEVICE_LANGUAGES", "pt-BR, en,,fr", 1);
    EXPECT_EQ(std::vector<std::string>({"pt-BR", "en", "fr"}), Device::GetPreferredLanguages());
    // Set but empty means no language at all, unlike unset, which gives "en".
    setenv("ORVEL_DEVICE_LANGUAGES", "", 1);
    EXPECT_TRUE(Device::GetPreferredLanguages().empty());

    // The variable is still set to empty here, so this answer can only come from the list just
    // set.
    Device::SetPreferredLanguages({"zh-Hans"});
    EXPECT_EQ(std::vector<std::string>({"zh-Hans"}), Device::GetPreferredLanguages());
    Device::ResetPreferredLanguages();
    unsetenv("ORVEL_DEVICE_LANGUAGES");
    EXPECT_EQ(std::vector<std::string>({"en"}), Device::GetPreferredLanguages());
}

TEST(DeviceSettingsTest, NetworkNamesGiveTheirReachabilityFlags)
{
    // A null name stands for the variable being unset.
    struct Case {
        const char* name;
        uint32_t flags;
    } cases[] = {
        {nullptr, Device::kReachabilityReachable},
        {"wifi", Device::kReachabilityReachable},
        {"cellular", Device::kReachabilityReachable | Device::kReachabilityIsCarrierNetwork},
        {"none", 0},
        {"carrier-pigeon", Device::kReachabilityReachable},
    };
    for (const Case& c : cases) {
        if (c.name != nullptr)
            setenv("ORVEL_DEVICE_NETWORK", c.name, 1);
        else
            unsetenv("ORVEL_DEVICE_NETWORK");
        EXPECT_EQ(c.flags, Device::GetNetworkReachabilityFlags()) << (c.name ? c.name : "(unset)");
    }
    // No environment name gives this flag, so reading it back proves that the set value wins over
    // the variable, which still holds the last case's name.
    Device::SetNetworkReachabilityFlags(Device::kReachabilityConnectionRequired);
    EXPECT_EQ(Device::kReachabilityConnectionRequired, Device::GetNetworkReachabilityFlags());
    Device::ResetNetworkReachabilityFlags();
    unsetenv("ORVEL_DEVICE_NETWORK");
    EXPECT_EQ(Device::kReachabilityReachable, Device::GetNetworkReachabilityFlags());
}
}
