// The queries over the device and Foundation stand-ins; the clock is the device's absolute time.
#include "Classes/Orvel/OSQueries.h"

#include "Classes/OSVersionFlags.h"
#include "Platform/Device/DeviceClock.h"
#include "Runtime/Core/Files/DeviceFolders.h"
#include "Runtime/Core/Threads/DeviceHardware.h"
#include "Platform/Device/DeviceSettings.h"
#include "Platform/Foundation/NSPathUtilities.h"
#include "Platform/Foundation/NSUserDefaults.h"
#include "Platform/UIKit/UIDevice.h"
#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Core/Strings/FormatString.h"
#include "Runtime/Player/PlayerSettings.h"

#include <atomic>
#include <cerrno>
#include <cstring>
#include <sys/xattr.h>
#include <unistd.h>

namespace {
// Answers platform questions by reading the device, the user defaults or the player settings, with
// a fixed fallback where nothing usable is found. The start time, the clock factor, the bundle
// path and the system language are kept after the first query; the rest is read anew on each call.
// The language goes from the preferred-languages entry through the two-letter table to a number.
// Reachability is split so that the flags can be judged apart from the device query.
const int kUnknownLanguage = 40;
// User attributes are the ones a program may set on Linux; the name after the prefix is the
// system's.
const char kExcludeFromBackupAttribute[] = "user.com.apple.MobileBackup";

// Pairs a two-letter code with the number answered for it. Codes may share a number, as "he" and
// "iw" do with 17.
struct LanguageCode {
    const char* code;
    int language;
};

// The first matching row wins.
const LanguageCode kLanguageCodes[] = {
    {"af", 0},  {"ar", 1},  {"eu", 2},  {"be", 3},  {"bg", 4},  {"ca", 5},  {"zh", 6},  {"cs", 7},  {"da", 8},
    {"nl", 9},  {"en", 10}, {"et", 11}, {"fo", 12}, {"fi", 13}, {"fr", 14}, {"de", 15}, {"el", 16}, {"he", 17},
    {"iw", 17}, {"hu", 18}, {"is", 19}, {"id", 20}, {"in", 20}, {"it", 21}, {"ja", 22}, {"ko", 23}, {"lv", 24},
    {"lt", 25}, {"no", 26}, {"nb", 26}, {"pl", 27}, {"pt", 28}, {"ro", 29}, {"ru", 30}, {"hr", 31}, {"sr", 31},
    {"sk", 32}, {"sl", 33}, {"es", 34}, {"sv", 35}, {"th", 36}, {"tr", 37}, {"uk", 38}, {"vi", 39},
};
}

double GetTimeSinceStartup()
{
    // The clock is read before the start is fixed, so the first call compares a value with itself
    // and answers exactly 0.
    uint64_t now = Device::GetAbsoluteTime();
    static const uint64_t s_Start = now;
    // Seconds per tick: numer / denom gives nanoseconds and 1e-9 scales them. With 125 / 3,
    // 24,000,000 ticks make 1 second.
    static const double s_Factor = [] {
        Device::Timebase timebase = Device::GetTimebase();
        return timebase.numer * 1e-9 / timebase.denom;
    }();
    // A thread may read the clock just before another thread fixes a later start. The unsigned
    // difference would then wrap to a huge number, so the comparison comes first.
    return now > s_Start ? static_cast<double>(now - s_Start) * s_Factor : 0.0;
}

void GetSearchPath(EngineString& path, int directory)
{
    std::vector<std::string> folders = NSSearchPathForDirectoriesInDomains(directory, NSUserDomainMask, true);
    // The output is overwritten in both cases, so no earlier content of the caller's string is
    // left when there is no folder.
    path = folders.empty() ? EngineString() : folders.front();
}

EngineString GetDocumentsPath()
{
    EngineString path;
    GetSearchPath(path, NSDocumentDirectory);
    return path;
}

EngineString GetLibraryPath()
{
    EngineString path;
    GetSearchPath(path, NSLibraryDirectory);
    return path;
}

EngineString GetCachesPath()
{
    EngineString path;
    GetSearchPath(path, NSCachesDirectory);
    return path;
}

EngineString GetAppBundlePath()
{
    static const EngineString s_BundlePath = Device::GetBundlePath();
    return s_BundlePath;
}

int GetSystemLanguageForCode(const char* language)
{
    // The tests run left to right: the second character is read only once the first is known not
    // to end the string.
    if (language == nullptr || language[0] == '\0' || language[1] == '\0')
        return kUnknownLanguage;
    for (const LanguageCode& entry : kLanguageCodes) {
        // Two characters are compared, and case counts: "zh-Hans" gives 6, while "EN" matches no
        // row and gives 40.
        if (std::strncmp(language, entry.code, 2) == 0)
            return entry.language;
    }
    return kUnknownLanguage;
}

namespace {
// Lies outside the answers 0 to 40, so it can mark a language that has not been read. The fallback
// 40 is itself kept like a real answer.
const int kLanguageNotRead = -1;
std::atomic<int> s_SystemLanguage{kLanguageNotRead};

int ReadSystemLanguage()
{
    // Held in a local so that the value outlives the use of its entries below.
    PropertyListValue languages = NSUserDefaults::standardUserDefaults().objectForKey(kAppleLanguagesKey);
    const PropertyListValue::Array& entries = languages.arrayValue();
    if (entries.empty() || !entries.front().isString())
        return kUnknownLanguage;
    return GetSystemLanguageForCode(entries.front().stringValue().c_str());
}
}  // namespace

int GetSystemLanguage()
{
    int language = s_SystemLanguage.load();
    if (language == kLanguageNotRead)
    {
        // Threads racing through the first query read the same preferences: the first answer stays.
        int expected = kLanguageNotRead;
        // Several threads may run the read, as no lock is held, but the exchange succeeds only
        // while the marker is still in place.
        s_SystemLanguage.compare_exchange_strong(expected, ReadSystemLanguage());
        // Loaded again so that a thread that lost the race returns the stored answer and not its
        // own.
        language = s_SystemLanguage.load();
    }
    return language;
}

void ForgetSystemLanguageForTests()
{
    s_SystemLanguage.store(kLanguageNotRead);
}

bool ExcludeFromBackup(const char* path)
{
    const unsigned char one = 1;
    // Flags of 0 let setxattr create the attribute or replace it, so marking a file twice
    // succeeds. A null path skips the call, which is why errno is consulted only for a real path.
    if (path != nullptr && setxattr(path, kExcludeFromBackupAttribute, &one, 1, 0) == 0)
        return true;
    ErrorString(FormatString("ExcludeFromBackup: cannot mark %s: %s", path != nullptr ? path : "(null)",
                             path != nullptr ? std::strerror(errno) : "no path").c_str());
    return false;
}

// The order of the tests decides the answer. Reachable with the carrier flag gives the carrier
// network even if a connection is still required; reachable with only the required flag gives not
// reachable; reachable alone gives the local network.
int GetInternetReachabilityForFlags(uint32_t flags)
{
    if ((flags & Device::kReachabilityReachable) == 0)
        return kNotReachable;
    if ((flags & Device::kReachabilityIsCarrierNetwork) != 0)
        return kReachableViaCarrierDataNetwork;
    if ((flags & Device::kReachabilityConnectionRequired) != 0)
        return kNotReachable;
    return kReachableViaLocalAreaNetwork;
}

int GetInternetReachability()
{
    return GetInternetReachabilityForFlags(Device::GetNetworkReachabilityFlags());
}

int GetProcessorCount()
{
    return Device::GetOnlineProcessorCount();
}

bool IsSystemVersionInRange(const char* minVersion, const char* maxVersion)
{
    std::string version = UIDevice::currentDevice().systemVersion();
    // The range is half open: with "7.0" and "8.0", system 7.1 is inside and 8.0 is outside. A
    // null bound is compared as empty text.
    return CompareVersionsNumerically(version, minVersion != nullptr ? minVersion : "") >= 0 &&
           CompareVersionsNumerically(version, maxVersion != nullptr ? maxVersion : "") < 0;
}

bool GetUse32BitDisplayBuffer()
{
    return GetPlayerSettings().use32BitDisplayBuffer;
}

bool GetUse24BitDepthBuffer()
{
    return GetPlayerSettings().use24BitDepthBuffer;
}

bool GetUseOSAutorotation()
{
    return GetPlayerSettings().useOSAutorotation;
}

int GetTargetResolutionSetting()
{
    return GetPlayerSettings().targetResolution;
}
