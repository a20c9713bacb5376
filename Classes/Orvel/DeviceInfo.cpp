// Device facts from the UIKit and Foundation stand-ins and the host's memory and processor
// queries. The identifier is never derived from hardware: a random UUID per installation.
#include "Classes/Orvel/DeviceInfo.h"

#include "Platform/Device/DeviceProfile.h"
#include "Platform/Foundation/NSUserDefaults.h"
#include "Platform/UIKit/UIDevice.h"
#include "Platform/UIKit/UIScreen.h"
#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Core/Strings/FormatString.h"
#include "Runtime/Core/Strings/StringUtility.h"
#include "Runtime/Core/Utilities/GUID.h"

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <sys/utsname.h>

namespace {
const char kDeviceStoreName[] = "orvel.device";
const char kVendorIdentifierKey[] = "identifierForVendor";

// The strings have flags of their own because an empty one could be a real answer. The numbers use
// a value as the mark of not being read yet: 0 for generation and memory, a negative one for the
// resolution.
struct DeviceInfoCache {
    bool vendorIdentifierSet = false;
    std::string vendorIdentifier;
    bool systemNameSet = false;
    std::string systemName;
    bool systemVersionSet = false;
    std::string systemVersion;
    bool modelSet = false;
    std::string model;
    int generation = 0;
    float dpi = -1.0f;
    int physicalMemoryMB = 0;
};

DeviceInfoCache& Cache()
{
    // Allocated once and not deleted, so the C strings handed out from it stay valid even while
    // static destructors run.
    static DeviceInfoCache* s_Cache = new DeviceInfoCache();
    return *s_Cache;
}

// "8-4-4-4-12" upper-case hexadecimal of the sixteen bytes.
std::string FormatUUID(const GUID& guid)
{
    unsigned char bytes[16];
    for (int word = 0; word < 4; ++word) {
        // Takes each word from its low byte up, whatever the host's byte order: 0x44332211 gives
        // the bytes 11 22 33 44.
        for (int b = 0; b < 4; ++b)
            bytes[word * 4 + b] = static_cast<unsigned char>(guid.data[word] >> (8 * b));
    }
    std::string text;
    for (int i = 0; i < 16; ++i) {
        // Dashes before bytes 4, 6, 8 and 10 land at characters 8, 13, 18 and 23, the places
        // IsUUIDText tests.
        if (i == 4 || i == 6 || i == 8 || i == 10)
            text += '-';
        text += FormatString("%02X", bytes[i]);
    }
    return text;
}

bool IsUUIDText(const std::string& text)
{
    if (text.size() != 36)
        return false;
    for (size_t i = 0; i < text.size(); ++i) {
        bool dash = i == 8 || i == 13 || i == 18 || i == 23;
        // Accepts lower-case digits too, although FormatUUID writes upper-case ones.
        if (dash ? text[i] != '-' : !std::isxdigit(static_cast<unsigned char>(text[i])))
            return false;
    }
    return true;
}

std::string LoadOrCreateVendorIdentifier()
{
    NSUserDefaults store(NSUserDefaults::GetStorePath(kDeviceStoreName));
    PropertyListValue stored = store.valueForKey(kVendorIdentifierKey);
    if (stored.isString() && IsUUIDText(stored.stringValue()))
        return stored.stringValue();
    // A store without the key is the normal first run and gives no warning; a value of another
    // type or shape does, and is replaced.
    if (!stored.isNone())
        WarningString("The device's stored identifier is not a UUID; a new one is made");
    std::string identifier = FormatUUID(GenerateGUID());
    store.setObject(PropertyListValue::String(identifier), kVendorIdentifierKey);
    // Written out at once, so that the next run finds the same identifier even if this one ends
    // early.
    store.synchronize();
    return identifier;
}
}

// Reads the store on the first call only. The pointer belongs to the cache and holds until
// ResetDeviceInfoCachesForTests.
const char* GetVendorIdentifier()
{
    DeviceInfoCache& cache = Cache();
    if (!cache.vendorIdentifierSet) {
        cache.vendorIdentifier = LoadOrCreateVendorIdentifier();
        cache.vendorIdentifierSet = true;
    }
    return cache.vendorIdentifier.c_str();
}

const char* GetDeviceUniqueIdentifier()
{
    return GetVendorIdentifier();
}

const char* GetDeviceSystemName()
{
    DeviceInfoCache& cache = Cache();
    if (!cache.systemNameSet) {
        cache.systemName = UIDevice::currentDevice().systemName();
        cache.systemNameSet = true;
    }
    return cache.systemName.c_str();
}

const char* GetDeviceSystemVersion()
{
    DeviceInfoCache& cache = Cache();
    if (!cache.systemVersionSet) {
        cache.systemVersion = UIDevice::currentDevice().systemVersion();
        cache.systemVersionSet = true;
    }
    return cache.systemVersion.c_str();
}

const char* GetDeviceModel()
{
    DeviceInfoCache& cache = Cache();
    if (!cache.modelSet) {
        cache.model = UIDevice::currentDevice().machine();
        cache.modelSet = true;
    }
    return cache.model.c_str();
}

int GetDeviceGenerationForModel(const char* model)
{
    // Tested in this order, the first match winning. A split row gives `generation` when the
    // number after the prefix is below `splitAt`, else `generationFrom`.
    struct Row {
        const char* text;
        bool exact;
        int generation;
        int splitAt;
        int generationFrom;
    };
    // The bare "iPhone", "iPad" and "iPod" rows must stay last: they match every model of their
    // family and would hide the rows after them.
    static const Row kRows[] = {
        {"iPhone2,1", true, 3, 0, 0},  {"iPhone3,", false, 8, 0, 0},  {"iPhone4,", false, 11, 0, 0},
        {"iPhone6,", false, 18, 0, 0}, {"iPod1,1", true, 4, 0, 0},    {"iPod2,1", true, 5, 0, 0},
        {"iPod3,1", true, 6, 0, 0},    {"iPod4,1", true, 9, 0, 0},    {"iPod5,", false, 14, 0, 0},
        {"iPad1,1", true, 7, 0, 0},    {"iPhone5,", false, 13, 3, 17}, {"iPad2,", false, 10, 5, 15},
        {"iPad3,", false, 12, 4, 16},  {"iPad4,", false, 19, 4, 20},  {"iPhone", false, 10001, 0, 0},
        {"iPad", false, 10002, 0, 0},  {"iPod", false, 10003, 0, 0},
    };
    if (model == nullptr)
        return 0;
    for (const Row& row : kRows) {
        if (row.exact ? std::strcmp(model, row.text) != 0 : !StartsWith(model, row.text))
            continue;
        // A splitAt of 0 marks a row that is not split, so the number after the prefix is not
        // read.
        if (row.splitAt == 0)
            return row.generation;
        // For "iPhone5,2" the number 2 is below 3 and gives 13; "iPhone5,3" gives 17. Likewise
        // "iPad2,4" gives 10 and "iPad2,5" gives 15.
        return std::atoi(model + std::strlen(row.text)) < row.splitAt ? row.generation : row.generationFrom;
    }
    return 0;
}

int GetDeviceGeneration()
{
    DeviceInfoCache& cache = Cache();
    // A model that matches no row gives 0, which is also the mark for not read, so it is looked up
    // again at each call with the same result.
    if (cache.generation == 0)
        cache.generation = GetDeviceGenerationForModel(GetDeviceModel());
    return cache.generation;
}

float GetDeviceDPIForModel(const char* model, int generation, float screenScale)
{
    // The base values are for a scale of 1: a phone at scale 2 gives 320, an iPad 260, and
    // generation 15 at scale 1 gives 163.
    float dpi = 160.0f;
    if (model != nullptr && StartsWith(model, "iPad"))
        dpi = generation == 15 ? 163.0f : 130.0f;
    return dpi * screenScale;
}

float GetDeviceDPI()
{
    DeviceInfoCache& cache = Cache();
    if (cache.dpi < 0.0f) {
        UIScreen* screen = UIScreen::mainScreen();
        // Without a main screen the scale counts as 1, and that result is cached as well.
        cache.dpi = GetDeviceDPIForModel(GetDeviceModel(), GetDeviceGeneration(), screen != nullptr ? screen->scale() : 1.0f);
    }
    return cache.dpi;
}

void GetTargetResolutionSizeFor(int targetResolution, int generation, int screenWidth, int screenHeight, int& width,
                                int& height)
{
    // Cases 3 and 4 scale the screen by a factor that depends on the generation, 5 to 7 return
    // fixed sizes whatever the screen, and other values keep its size.
    float factor = 1.0f;
    switch (targetResolution) {
    case 3:
        factor = generation == 8 ? 0.6f : generation == 7 ? 0.5f : 0.75f;
        break;
    case 4:
        factor = generation == 8 ? 0.8f : generation == 7 ? 0.75f : 1.0f;
        break;
    case 5:
        width = 320;
        height = 480;
        return;
    case 6:
        width = 640;
        height = 960;
        return;
    case 7:
        width = 768;
        height = 1024;
        return;
    default:
        break;
    }
    // The cast drops fractions. Target 3 on generation 7 halves 768 x 1024 to 384 x 512.
    width = static_cast<int>(static_cast<float>(screenWidth) * factor);
    height = static_cast<int>(static_cast<float>(screenHeight) * factor);
}

EngineString GetOperatingSystemString()
{
    return FormatString("%s %s", GetDeviceSystemName(), GetDeviceSystemVersion());
}

EngineString GetProcessorArchitecture()
{
    struct utsname system;
    // A failed query and an empty machine name are treated alike, so the result is not empty.
    if (uname(&system) != 0 || system.machine[0] == '\0')
        return "UNKNOWN";
    return system.machine;
}

int GetPhysicalMemoryMBFromPageCounts(uint64_t freePages, uint64_t activePages, uint64_t inactivePages,
                                      uint64_t wiredPages, uint64_t pageSize)
{
    // Multiplied in 64 bits, as the byte count can exceed 32; the shift turns bytes into whole
    // megabytes. 262144 pages of 4096 bytes make 1024.
    uint64_t bytes = (freePages + activePages + inactivePages + wiredPages) * pageSize;
    return static_cast<int>(bytes >> 20);
}

int GetPhysicalMemoryMB()
{
    // The simulated phone's memory, not the host's: what depends on it (the video memory the
    // graphics device derives, shadow-map budgets) is then the same on every machine.
    DeviceInfoCache& cache = Cache();
    if (cache.physicalMemoryMB == 0)
        cache.physicalMemoryMB = GetCurrentDeviceProfile().physicalMemoryMB;
    return cache.physicalMemoryMB;
}

void ResetDeviceInfoCachesForTests()
{
    // Replaces the contents in place, so strings returned earlier must not be used afterwards. The
    // stored identifier is untouched and is read again at the next request.
    Cache() = DeviceInfoCache();
}
