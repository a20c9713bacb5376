// The switch list of the shell and the engine, the platform's own from PlatformOptions.
#include "Classes/PlayerArguments.h"

#include "Platform/UIKit/PlatformOptions.h"
#include "Runtime/Core/Strings/StringUtility.h"
#include "Runtime/Player/Screenshot.h"

namespace {
enum SwitchValueCount { kSwitchWithoutValue, kSwitchWithOneValue, kSwitchWithValues };

// The engine's command line compares these names ignoring ASCII case, as it reads them.
const struct {
    const char* name;
    SwitchValueCount values;
} kEngineSwitches[] = {
    {"screenshot", kSwitchWithValues},
    {"touchScript", kSwitchWithOneValue},
    {"drawCapturedFramesOnly", kSwitchWithoutValue},
    {"batchmode", kSwitchWithoutValue},
    {"automated", kSwitchWithoutValue},
    {"fmoddebuglevel", kSwitchWithOneValue},
    {"fmodprofiler", kSwitchWithoutValue},
};

bool IsSwitchValue(const char* argument)
{
    return argument[0] != '-';
}

// How many values the switch takes; false when it is no switch the player reads.
bool FindPlayerSwitch(const char* argument, SwitchValueCount& values)
{
    bool takesValue = false;
    if (IsPlatformSwitch(argument, takesValue)) {
        values = takesValue ? kSwitchWithOneValue : kSwitchWithoutValue;
        return true;
    }
    for (const auto& entry : kEngineSwitches) {
        if (argument[0] == '-' && CompareCaseInsensitive(argument + 1, entry.name) == 0) {
            values = entry.values;
            return true;
        }
    }
    return false;
}
}

std::vector<std::string> FindPlayerArgumentProblems(int argc, const char* const* argv)
{
    std::vector<std::string> problems;
    std::vector<std::string> screenshots;
    for (int i = 1; i < argc; ++i) {
        const char* argument = argv[i];
        SwitchValueCount values = kSwitchWithoutValue;
        if (!FindPlayerSwitch(argument, values)) {
            problems.push_back((IsSwitchValue(argument) ? "unexpected argument \"" : "unknown option \"") +
                               std::string(argument) + "\"");
            // What follows an unknown option is taken as its values, not reported again.
            while (!IsSwitchValue(argument) && i + 1 < argc && IsSwitchValue(argv[i + 1]))
                ++i;
            continue;
        }
        if (values == kSwitchWithoutValue)
            continue;
        // A missing value is reported by the switch's own parser, or left to the engine's default.
        // Only the screenshot schedule takes several values.
        const bool screenshot = values == kSwitchWithValues;
        const int last = screenshot ? argc - 1 : i + 1;
        while (i < last && i + 1 < argc && IsSwitchValue(argv[i + 1])) {
            ++i;
            if (screenshot)
                screenshots.push_back(argv[i]);
        }
    }
    std::vector<std::string> platform;
    ParsePlatformOptions(argc, argv, platform);
    ParseScreenshotSchedule(screenshots, &platform);
    problems.insert(problems.end(), platform.begin(), platform.end());
    return problems;
}
