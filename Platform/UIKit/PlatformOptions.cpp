// Parsing of the stand-in platform's switches; the engine's own command line is separate.
#include "Platform/UIKit/PlatformOptions.h"

#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Core/Strings/FormatString.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace {
bool ParseUnsigned(const char* text, unsigned& value)
{
    if (text == nullptr || *text < '0' || *text > '9')
        return false;
    errno = 0;
    char* end = nullptr;
    unsigned long parsed = std::strtoul(text, &end, 10);
    if (errno != 0 || *end != '\0' || parsed > 0xFFFFFFFFul)
        return false;
    value = static_cast<unsigned>(parsed);
    return true;
}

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

void ParseLifeCycle(const char* list, std::vector<ScheduledLifeCycleEvent>& events)
{
    std::string text(list);
    size_t start = 0;
    while (start <= text.size()) {
        size_t comma = text.find(',', start);
        std::string item = text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        start = comma == std::string::npos ? text.size() + 1 : comma + 1;
        if (item.empty())
            continue;
        size_t at = item.find('@');
        ScheduledLifeCycleEvent scheduled;
        if (at == std::string::npos || !ParseEventName(item.substr(0, at), scheduled.event) ||
            !ParseUnsigned(item.c_str() + at + 1, scheduled.frame)) {
            ErrorString(FormatString("-lifecycle: ignoring \"%s\" (expected event@frame)", item.c_str()).c_str());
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
    if (*end != '\0' || !(width > 0.0f) || !(height > 0.0f) || !(scale > 0.0f))
        return false;
    options.externalScreenWidth = width;
    options.externalScreenHeight = height;
    options.externalScreenScale = scale;
    return true;
}

void ReportBadValue(const char* name)
{
    ErrorString(FormatString("-%s: missing or malformed value, ignored", name).c_str());
}
}

PlatformOptions ParsePlatformOptions(int argc, const char* const* argv)
{
    PlatformOptions options;
    for (int i = 1; i < argc; ++i) {
        const char* argument = argv[i];
        const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
        if (std::strcmp(argument, "-frames") == 0) {
            if (!ParseUnsigned(value, options.frames))
                ReportBadValue("frames");
            else
                ++i;
        } else if (std::strcmp(argument, "-realtime") == 0) {
            options.realTime = true;
        } else if (std::strcmp(argument, "-window") == 0) {
            options.window = true;
        } else if (std::strcmp(argument, "-device") == 0) {
            if (value == nullptr || *value == '-')
                ReportBadValue("device");
            else
                options.device = argv[++i];
        } else if (std::strcmp(argument, "-maxGles") == 0) {
            unsigned api = 0;
            if (!ParseUnsigned(value, api) || api > 3) {
                ReportBadValue("maxGles");
            } else {
                options.maxGles = static_cast<int>(api);
                ++i;
            }
        } else if (std::strcmp(argument, "-externalScreen") == 0) {
            if (!ParseScreenSize(value, options))
                ReportBadValue("externalScreen");
            else
                ++i;
        } else if (std::strcmp(argument, "-lifecycle") == 0) {
            if (value == nullptr)
                ReportBadValue("lifecycle");
            else
                ParseLifeCycle(argv[++i], options.lifeCycle);
        }
    }
    return options;
}
