// The settings are read from the environment on every call until a test sets them. This layer
// sits below the central log, so a bad environment value is reported on the standard error.
#include "Platform/Device/DeviceSettings.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

namespace Device {
namespace {
// Guards the four values below. The environment is read outside it, so it covers only what a test
// has set.
std::mutex s_Lock;
// Kept apart from the list itself, because an empty list is a valid setting and can't double as
// "not set"; the flags need the same, as 0 means not reachable.
bool s_LanguagesSet = false;
std::vector<std::string> s_Languages;
bool s_FlagsSet = false;
uint32_t s_Flags = 0;

// Splits at commas and treats the terminating zero as one more comma, so the last item is stored
// too. Spaces are dropped wherever they stand and empty items are skipped: "pt-BR, en,,fr" gives
// three items, and "" gives none. The text must not be null.
std::vector<std::string> SplitList(const char* text)
{
    std::vector<std::string> items;
    std::string item;
    for (const char* c = text;; ++c) {
        if (*c == ',' || *c == '\0') {
            if (!item.empty())
                items.push_back(item);
            item.clear();
            if (*c == '\0')
                break;
        } else if (*c != ' ') {
            item += *c;
        }
    }
    return items;
}

// Names are compared exactly, case included. The variable is read again on each call, so an
// unknown name is reported each time.
uint32_t FlagsFromEnvironment()
{
    const char* name = std::getenv("ORVEL_DEVICE_NETWORK");
    if (name == nullptr || *name == '\0' || std::strcmp(name, "wifi") == 0)
        return kReachabilityReachable;
    if (std::strcmp(name, "cellular") == 0)
        return kReachabilityReachable | kReachabilityIsCarrierNetwork;
    if (std::strcmp(name, "none") == 0)
        return 0;
    std::fprintf(stderr, "ORVEL_DEVICE_NETWORK: unknown network \"%s\" (wifi, cellular or none); using wifi\n", name);
    return kReachabilityReachable;
}
}

std::vector<std::string> GetPreferredLanguages()
{
    {
        // The inner scope ends the lock before the environment is read; the list is copied while
        // the lock is still held.
        std::lock_guard<std::mutex> guard(s_Lock);
        if (s_LanguagesSet)
            return s_Languages;
    }
    const char* list = std::getenv("ORVEL_DEVICE_LANGUAGES");
    return list != nullptr ? SplitList(list) : std::vector<std::string>(1, "en");
}

void SetPreferredLanguages(const std::vector<std::string>& languages)
{
    std::lock_guard<std::mutex> guard(s_Lock);
    s_Languages = languages;
    s_LanguagesSet = true;
}

void ResetPreferredLanguages()
{
    // The stored list stays but is no longer consulted.
    std::lock_guard<std::mutex> guard(s_Lock);
    s_LanguagesSet = false;
}

uint32_t GetNetworkReachabilityFlags()
{
    {
        std::lock_guard<std::mutex> guard(s_Lock);
        if (s_FlagsSet)
            return s_Flags;
    }
    return FlagsFromEnvironment();
}

void SetNetworkReachabilityFlags(uint32_t flags)
{
    std::lock_guard<std::mutex> guard(s_Lock);
    s_Flags = flags;
    s_FlagsSet = true;
}

void ResetNetworkReachabilityFlags()
{
    std::lock_guard<std::mutex> guard(s_Lock);
    s_FlagsSet = false;
}

}
