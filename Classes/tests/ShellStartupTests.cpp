// Process entry: version flags compared numerically, the registration of modules and of the
// entry points the executable exports, and the console copy to the system log.
#include "Classes/Orvel/ShellState.h"
#include "Classes/OSVersionFlags.h"
#include "Classes/ShellStartup.h"
#include "Runtime/Mono/ScriptingRuntime.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

// A services-plugin entry point provided by this executable, which exports its symbols.
extern "C" int startAnalytics()
{
    // The value is not read by the tests; the registration test compares this function's address.
    // C linkage keeps the name unmangled, so it can be found by its plain text.
    return 7;
}

namespace {
TEST(OSVersionFlagsTest, FlagsCompareTheVersionNumerically)
{
    // The flags stand in the order 4.2, 5.0, 6.0, 7.0 and 8.0, matching the array filled in the
    // loop. "10.0" must set all five, though compared as text it would sort before "4.2".
    struct Case {
        const char* version;
        bool flags[5];
    } cases[] = {
        {"4.1", {false, false, false, false, false}}, {"4.3", {true, false, false, false, false}},
        {"5.0", {true, true, false, false, false}},   {"7.1.2", {true, true, true, true, false}},
        {"8.0", {true, true, true, true, true}},       {"10.0", {true, true, true, true, true}},
    };
    for (const Case& c : cases) {
        SetOSVersionFlags(c.version);
        bool actual[5] = {gIOS42OrLater, gIOS50OrLater, gIOS60OrLater, gIOS70OrLater, gIOS80OrLater};
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(c.flags[i], actual[i]) << c.version << " flag " << i;
    }
    // Each part is compared as a number: 10 is above 9, and 01 equals 1. When one version runs out
    // of parts first, as 7.0 does against 7.0.1, it is the lower one.
    EXPECT_GT(CompareVersionsNumerically("4.10", "4.9"), 0);
    EXPECT_EQ(0, CompareVersionsNumerically("7.01", "7.1"));
    EXPECT_LT(CompareVersionsNumerically("7.0", "7.0.1"), 0);
}

TEST(ShellStartupTest, RegistrationRecordsTheModulesAndResolvesExportedEntryPoints)
{
    // Set to true first, so that the false read afterwards proves that registration writes the
    // field.
    gShellState.enableGyroscope = true;
    RegisterManagedModules();
    EXPECT_FALSE(gShellState.enableGyroscope);
    EXPECT_TRUE(IsScriptingAheadOfTimeMode());

    const std::vector<const char*>& modules = GetRegisteredManagedModules();
    ASSERT_EQ(10u, modules.size());
    EXPECT_STREQ("OrvelEngine", modules[8]);
    EXPECT_STREQ("mscorlib", modules[9]);

    const std::vector<RegisteredPluginEntryPoint>& entryPoints = GetRegisteredPluginEntryPoints();
    ASSERT_EQ(26u, entryPoints.size());
    EXPECT_STREQ("IsIPodMusicPlaying", entryPoints.front().name);
    EXPECT_STREQ("isAchievementUnlocked", entryPoints.back().name);
    for (const RegisteredPluginEntryPoint& entry : entryPoints) {
        // Names that the executable does not export are still recorded, with a null function.
        // Defining another of the 26 names as an exported symbol in this executable would
        // therefore break the null check.
        if (std::strcmp(entry.name, "startAnalytics") == 0)
            EXPECT_EQ(reinterpret_cast<void*>(&startAnalytics), entry.function);
        else
            EXPECT_EQ(nullptr, entry.function) << entry.name;
    }
}

// The hook takes a va_list, so this variadic wrapper builds one from ordinary arguments.
int CallConsoleHook(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    int result = ConsoleToNSLog(5, format, args);
    va_end(args);
    return result;
}

TEST(ShellStartupTest, ConsoleCopyGoesToTheSystemLogAndLetsStandardOutputHaveItToo)
{
    testing::internal::CaptureStderr();
    int passOn = CallConsoleHook("frame %d of %s\n", 3, "five");
    std::string logged = testing::internal::GetCapturedStderr();
    // A result of 1 tells the caller to go on and print the text to standard output as well.
    EXPECT_EQ(1, passOn);
    EXPECT_EQ("frame 3 of five\n", logged);
}
}
