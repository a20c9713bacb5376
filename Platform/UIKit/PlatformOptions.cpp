// Parsing of the stand-in platform's switches; the engine's own command line is separate.
#include "Platform/UIKit/PlatformOptions.h"

#include "Platform/Device/DeviceProfile.h"
#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Core/Strings/FormatString.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace {
// Turns the argument list into a PlatformOptions in one pass, with small parsers that return false
// and leave the option at its default when a value does not fit. Problems go through
// ReportOptionProblem, which a null list sends to the log, so both public overloads share
// ParseSwitches. Parsing goes on after a problem. A separate table answers IsPlatformSwitch
// without parsing any value.
bool ParseUnsigned(const char* text, unsigned& value)
{
    // The first character must be a digit because strtoul itself skips leading spaces and accepts
    // a sign, so "-1" would wrap to a huge number.
    if (text == nullptr || *text < '0' || *text > '9')
        return false;
    errno = 0;
    char* end = nullptr;
    unsigned long parsed = std::strtoul(text, &end, 10);
    // An unsigned long may be wider than 32 bits, hence the explicit limit: 4294967295 passes,
    // 4294967296 does not. Trailing text, as in "12x", is refused as well.
    if (errno != 0 || *end != '\0' || parsed > 0xFFFFFFFFul)
        return false;
    value = static_cast<unsigned>(parsed);
    return true;
}

// Leaves the event unset when it returns false, so the caller must drop the item.
bool ParseEventName(const std::string& name, PlatformLifeCycleEvent& event)
{
    static const struct {
        const char* name;
        PlatformLifeCycleEvent event;
    } kEvents[] = {{"resign", kLifeCycleResign},
                   {"active", kLifeCycleActive},
                   {"background", kLifeCycleBackground},
                   {"foreground", kLifeCycleForeground},
                   {"memorywarning", kLifeCycleMemoryWarning},
                   {"terminate", kLifeCycleTerminate},
                   {"screenconnect", kLifeCycleScreenConnect},
                   {"screendisconnect", kLifeCycleScreenDisconnect},
                   {"portrait", kLifeCycleRotatePortrait},
                   {"upsidedown", kLifeCycleRotatePortraitUpsideDown},
                   {"landscapeleft", kLifeCycleRotateLandscapeLeft},
                   {"landscaperight", kLifeCycleRotateLandscapeRight}};
    for (const auto& entry : kEvents) {
        if (name == entry.name) {
            event = entry.event;
            return true;
        }
    }
    return false;
}

// Where the reports of values the parser leaves at their defaults go: a list, else the central log.
void ReportOptionProblem(const std::string& problem, std::vector<std::string>* problems)
{
    if (problems != nullptr)
        problems->push_back(problem);
    else
        ErrorString((problem + "; ignored").c_str());
}

// Adds the valid items in list order, without sorting them by frame; a bad item is reported and
// the rest are still read. A second -lifecycle switch adds to the events of the first.
void ParseLifeCycle(const char* list, std::vector<ScheduledLifeCycleEvent>& events, std::vector<std::string>* problems)
{
    std::string text(list);
    size_t start = 0;
    while (start <= text.size()) {
        size_t comma = text.find(',', start);
        std::string item = text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        // After the last item, start moves past the text's size, which ends the loop. In
        // "resign@10,active@12" (19 characters) the comma at 9 sets start to 10, and the missing
        // second comma sets it to 20.
        start = comma == std::string::npos ? text.size() + 1 : comma + 1;
        if (item.empty())
            continue;
        size_t at = item.find('@');
        ScheduledLifeCycleEvent scheduled;
        // The test for '@' must come first, since the later operands use its position. "resign@"
        // fails in ParseUnsigned, which gets an empty text.
        if (at == std::string::npos || !ParseEventName(item.substr(0, at), scheduled.event) ||
            !ParseUnsigned(item.c_str() + at + 1, scheduled.frame)) {
            ReportOptionProblem(FormatString("-lifecycle: \"%s\" is not event@frame with a known event", item.c_str()),
                                problems);
            continue;
        }
        events.push_back(scheduled);
    }
}

// "WxH" or "WxH@S", each a positive number.
bool ParseScreenSize(const char* text, PlatformOptions& options)
{
    if (text == nullptr)
        return false;
    char* end = nullptr;
    // Each strtof leaves end at the character that decides the next step: "1920x1080@2" stops at
    // 'x', then at '@', then at the end, giving 1920, 1080 and 2. Without '@' the scale stays 1.
    float width = std::strtof(text, &end);
    if (end == text || *end != 'x')
        return false;
    const char* heightText = end + 1;
    float height = std::strtof(heightText, &end);
    if (end == heightText)
        return false;
    float scale = 1.0f;
    if (*end == '@') {
        const char* scaleText = end + 1;
        scale = std::strtof(scaleText, &end);
        if (end == scaleText)
            return false;
    }
    // Written as a negated "greater than" so that a NaN, which strtof can read, is refused too; a
    // "<= 0" test would let it through.
    if (*end != '\0' || !(width > 0.0f) || !(height > 0.0f) || !(scale > 0.0f))
        return false;
    // Stored only after the whole text has been accepted, so a malformed value never changes just
    // some of the three.
    options.externalScreenWidth = width;
    options.externalScreenHeight = height;
    options.externalScreenScale = scale;
    return true;
}

void ReportBadValue(const char* name, std::vector<std::string>* problems)
{
    ReportOptionProblem(FormatString("-%s: missing or malformed value", name), problems);
}

// The OpenGL ES versions the player's graphics devices draw with; 0 stands for a GPU without
// OpenGL ES, on which the start-up fails as it would on such a device.
bool IsSupportedGlesVersion(unsigned api)
{
    return api == 0 || api == 2 || api == 3;
}

// Must agree with the branches of ParseSwitches: a new switch needs an entry here and a branch
// there, with the same answer on whether it takes a value.
const struct {
    const char* name;
    bool takesValue;
} kPlatformSwitches[] = {{"-frames", true},  {"-realtime", false},      {"-window", false},   {"-device", true},
                         {"-maxGles", true}, {"-externalScreen", true}, {"-lifecycle", true}};

PlatformOptions ParseSwitches(int argc, const char* const* argv, std::vector<std::string>* problems)
{
    PlatformOptions options;
    // Starts after the program name. The index moves past a value only when that value was used or
    // recognised as one, so in "-frames -window" the frames value is reported and -window still
    // takes effect.
    for (int i = 1; i < argc; ++i) {
        const char* argument = argv[i];
        const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
        if (std::strcmp(argument, "-frames") == 0) {
            if (!ParseUnsigned(value, options.frames))
                ReportBadValue("frames", problems);
            else
                ++i;
        } else if (std::strcmp(argument, "-realtime") == 0) {
            options.realTime = true;
        } else if (std::strcmp(argument, "-window") == 0) {
            options.window = true;
        } else if (std::strcmp(argument, "-device") == 0) {
            // A leading '-' is taken as the next switch, not as a device name, and is left for the
            // next turn of the loop.
            if (value == nullptr || *value == '-') {
                ReportBadValue("device", problems);
            } else if (FindDeviceProfile(value) == nullptr) {
                ReportOptionProblem(FormatString("-device %s: no such device (%s)", value, GetDeviceProfileNames().c_str()),
                                    problems);
                // The unknown name is still this switch's value, so it is skipped even though the
                // device stays at its default.
                ++i;
            } else {
                options.device = argv[++i];
            }
        } else if (std::strcmp(argument, "-maxGles") == 0) {
            unsigned api = 0;
            if (!ParseUnsigned(value, api)) {
                ReportBadValue("maxGles", problems);
            } else if (!IsSupportedGlesVersion(api)) {
                ReportOptionProblem(FormatString("-maxGles %s: the player draws with OpenGL ES 2 or 3; give 2, 3, "
                                                 "or 0 for a GPU without OpenGL ES",
                                                 value),
                                    problems);
                ++i;
            } else {
                // 0 is a real choice here, which is why the option's default is -1.
                options.maxGles = static_cast<int>(api);
                ++i;
            }
        } else if (std::strcmp(argument, "-externalScreen") == 0) {
            if (!ParseScreenSize(value, options))
                ReportBadValue("externalScreen", problems);
            else
                ++i;
        } else if (std::strcmp(argument, "-lifecycle") == 0) {
            // Only a missing argument is a bad value here; whatever follows is taken as the list,
            // and ParseLifeCycle reports its items one by one.
            if (value == nullptr)
                ReportBadValue("lifecycle", problems);
            else
                ParseLifeCycle(argv[++i], options.lifeCycle, problems);
        }
    }
    return options;
}
}

PlatformOptions ParsePlatformOptions(int argc, const char* const* argv)
{
    return ParseSwitches(argc, argv, nullptr);
}

PlatformOptions ParsePlatformOptions(int argc, const char* const* argv, std::vector<std::string>& problems)
{
    return ParseSwitches(argc, argv, &problems);
}

bool IsPlatformSwitch(const char* argument, bool& takesValue)
{
    for (const auto& entry : kPlatformSwitches) {
        if (std::strcmp(argument, entry.name) == 0) {
            // Written only on a match; the caller's variable is otherwise untouched.
            takesValue = entry.takesValue;
            return true;
        }
    }
    return false;
}
