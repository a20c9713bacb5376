// A few representative devices: one of each screen shape and GPU generation.
#include "Platform/Device/DeviceProfile.h"

#include <cctype>
#include <cstdlib>
#include <cstring>

namespace {
const DeviceProfile kProfiles[] = {
    {"iphone5s", "iPhone6,1", "iPhone", "8.0", 320.0f, 568.0f, 2.0f, 3, 1024, 2},
    {"iphone4", "iPhone3,1", "iPhone", "6.1", 320.0f, 480.0f, 2.0f, 2, 512, 2},
    {"iphone5", "iPhone5,2", "iPhone", "7.1", 320.0f, 568.0f, 2.0f, 2, 1024, 2},
    {"iphone6", "iPhone7,2", "iPhone", "8.1", 375.0f, 667.0f, 2.0f, 3, 1024, 2},
    {"ipad2", "iPad2,1", "iPad", "6.1", 768.0f, 1024.0f, 1.0f, 2, 512, 2},
    {"ipadair", "iPad4,1", "iPad", "8.0", 768.0f, 1024.0f, 2.0f, 3, 1024, 2},
    {"ipod5", "iPod5,1", "iPod touch", "7.0", 320.0f, 568.0f, 2.0f, 2, 512, 2},
};

DeviceProfile s_Current = kProfiles[0];
bool s_CurrentChosen = false;

// The C library hands the executable's initialisers the process arguments. The name is copied
// at once: the program may rearrange its argument array later (test runners remove their own
// switches), so the array is not kept.
const char* s_DeviceArgument = nullptr;

void CaptureProcessArguments(int argc, char** argv, char**)
{
    for (int i = 1; argv != nullptr && i + 1 < argc; ++i) {
        if (argv[i] != nullptr && argv[i + 1] != nullptr && std::strcmp(argv[i], "-device") == 0) {
            s_DeviceArgument = strdup(argv[i + 1]);
            return;
        }
    }
}

// Writable, as the entries the compiler puts in the same section for a unit's own initialisers.
__attribute__((section(".init_array"), used)) void (*s_CaptureProcessArguments)(int, char**, char**) =
    CaptureProcessArguments;

std::string DeviceArgument()
{
    return s_DeviceArgument != nullptr ? std::string(s_DeviceArgument) : std::string();
}

bool SameName(const std::string& a, const char* b)
{
    size_t i = 0;
    for (; i < a.size() && b[i] != '\0'; ++i) {
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    }
    return i == a.size() && b[i] == '\0';
}
}

const DeviceProfile* FindDeviceProfile(const std::string& name)
{
    for (const DeviceProfile& profile : kProfiles) {
        if (SameName(name, profile.name))
            return &profile;
    }
    return nullptr;
}

const DeviceProfile& GetDefaultDeviceProfile()
{
    return kProfiles[0];
}

std::string GetDeviceProfileNames()
{
    std::string names;
    for (const DeviceProfile& profile : kProfiles)
        names += (names.empty() ? "" : ", ") + std::string(profile.name);
    return names;
}

const DeviceProfile* ResolveDeviceProfile(const std::string& requested)
{
    std::string name = requested;
    if (name.empty()) {
        const char* fromEnvironment = std::getenv("ORVEL_DEVICE_PROFILE");
        name = fromEnvironment != nullptr ? fromEnvironment : "";
    }
    return name.empty() ? &GetDefaultDeviceProfile() : FindDeviceProfile(name);
}

const DeviceProfile& GetCurrentDeviceProfile()
{
    if (!s_CurrentChosen) {
        const DeviceProfile* profile = ResolveDeviceProfile(DeviceArgument());
        s_Current = profile != nullptr ? *profile : GetDefaultDeviceProfile();
        s_CurrentChosen = true;
    }
    return s_Current;
}

void SetCurrentDeviceProfile(const DeviceProfile& profile)
{
    s_Current = profile;
    s_CurrentChosen = true;
}
