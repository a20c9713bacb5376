// The slots of the engine's shell table that the shell fills with its services at start-up, and
// the texture cache it hands the camera texture.
#include "Classes/EngineEntryPoints.h"
#include "Classes/OSVersionFlags.h"
#include "Classes/Orvel/OSQueries.h"
#include "Classes/Orvel/PlayerPrefs.h"
#include "Classes/Orvel/ShellInputEntries.h"
#include "Platform/Device/DeviceProfile.h"
#include "Platform/Dispatch/DispatchQueue.h"
#include "Platform/Foundation/tests/DeviceRootTestSupport.h"
#include "Runtime/Audio/Capture/VideoTextureCache.h"
#include "Runtime/Player/PlayerShellInterface.h"
#include "Runtime/Text/SystemFontCatalogueTables.h"

#include <gtest/gtest.h>

namespace {
TEST(ShellCallbacksTest, TheEngineReachesTheShellsClockFoldersPreferencesAndSensors)
{
    TemporaryDeviceRoot root;
    const PlayerShellCallbacks& shell = GetPlayerShellCallbacks();
    ASSERT_NE(nullptr, shell.timeSinceStartup);
    ASSERT_NE(nullptr, shell.libraryPath);
    ASSERT_NE(nullptr, shell.preferenceInt);
    ASSERT_NE(nullptr, shell.accelerometerFrequencyChanged);

    double before = GetTimeSinceStartup();
    double now = shell.timeSinceStartup();
    EXPECT_LE(before, now);
    EXPECT_LE(now, GetTimeSinceStartup());

    EXPECT_FALSE(shell.libraryPath().empty());
    EXPECT_EQ(GetLibraryPath(), shell.libraryPath());

    // The store's rules hold: '@' keys, and no conversion from another kind.
    PlayerPrefs::SetInt("quality@level", 4);
    PlayerPrefs::SetFloat("fraction", 0.5f);
    EXPECT_EQ(4, shell.preferenceInt("quality@level", 1));
    EXPECT_EQ(2, shell.preferenceInt("fraction", 2));
    EXPECT_EQ(3, shell.preferenceInt("missing", 3));

    int previous = GetAccelerometerFrequency();
    shell.accelerometerFrequencyChanged(30);
    EXPECT_EQ(30, GetAccelerometerFrequency());
    shell.accelerometerFrequencyChanged(previous);
}

// The system font catalogue's table follows the device's system version, and the cameras' display
// check the displays the shell has.
TEST(ShellCallbacksTest, TheEngineReadsTheSystemVersionAndTheDisplayCountOfTheShell)
{
    const PlayerShellCallbacks& shell = GetPlayerShellCallbacks();
    ASSERT_NE(nullptr, shell.systemVersionFlags);
    ASSERT_NE(nullptr, shell.displayCount);
    struct Case {
        const char* version;
        unsigned flags;
    };
    const Case cases[] = {
        {"4.1", 0u},
        {"5.1.1", kSystemVersion42OrLater | kSystemVersion50OrLater},
        {"7.1", kSystemVersion42OrLater | kSystemVersion50OrLater | kSystemVersion60OrLater | kSystemVersion70OrLater},
        {"10.0", kSystemVersion42OrLater | kSystemVersion50OrLater | kSystemVersion60OrLater |
                     kSystemVersion70OrLater | kSystemVersion80OrLater},
    };
    for (const Case& c : cases) {
        SetOSVersionFlags(c.version);
        EXPECT_EQ(c.flags, shell.systemVersionFlags()) << c.version;
    }
    SetOSVersionFlags(GetDefaultDeviceProfile().systemVersion);
    EXPECT_EQ(1, shell.displayCount()) << "the main display alone";
}

// The frame's plugin-message step runs the main queue too (the camera's frames of the
// non-readable mode come on it); the camera texture asks the shell whether the cache exists.
TEST(ShellCallbacksTest, TheFramesMessageStepRunsTheMainQueueAndTheCacheIsTheShells)
{
    const PlayerShellCallbacks& shell = GetPlayerShellCallbacks();
    ASSERT_NE(nullptr, shell.deliverPluginMessages);
    int ran = 0;
    dispatch_async(dispatch_get_main_queue(), [&ran] { ++ran; });
    shell.deliverPluginMessages();
    EXPECT_EQ(1, ran);

    const struct {
        const char* systemVersion;
        bool cache;
    } cases[] = {{"4.3", false}, {"5.0", true}, {"8.0", true}};
    for (const auto& c : cases) {
        SetOSVersionFlags(c.systemVersion);
        EXPECT_EQ(c.cache, IsCVTextureCacheSupported()) << c.systemVersion;
    }
    SetOSVersionFlags(GetCurrentDeviceProfile().systemVersion);
}
} // namespace
