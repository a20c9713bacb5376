#include "Runtime/Core/Files/DeviceFolders.h"

#include <cstdlib>
#include <mutex>
#include <unistd.h>

namespace Device {
namespace {
std::mutex s_Lock;
std::string s_BundleOverride;
std::string s_RootOverride;

std::string ExecutableFolder()
{
    char buffer[4096];
    ssize_t length = readlink("/proc/self/exe", buffer, sizeof(buffer) - 1);
    if (length <= 0)
        return ".";
    std::string path(buffer, static_cast<size_t>(length));
    size_t slash = path.rfind('/');
    return slash == std::string::npos || slash == 0 ? std::string("/") : path.substr(0, slash);
}

std::string EnvOr(const char* name, const std::string& fallback)
{
    const char* value = std::getenv(name);
    return value && *value ? std::string(value) : fallback;
}

// The engine joins file names to these folders as to absolute paths: a relative folder given in
// the environment is taken from the process's working folder.
std::string FromWorkingFolder(const std::string& path)
{
    if (path.empty() || path[0] == '/')
        return path;
    char buffer[4096];
    if (getcwd(buffer, sizeof(buffer)) == nullptr)
        return path;
    std::string folder(buffer);
    return path == "." ? folder : folder + (folder.back() == '/' ? "" : "/") + path;
}
}

std::string GetBundlePath()
{
    std::lock_guard<std::mutex> guard(s_Lock);
    if (!s_BundleOverride.empty())
        return s_BundleOverride;
    return FromWorkingFolder(EnvOr("ORVEL_BUNDLE_PATH", ExecutableFolder()));
}

std::string GetDeviceRoot()
{
    std::lock_guard<std::mutex> guard(s_Lock);
    if (!s_RootOverride.empty())
        return s_RootOverride;
    return FromWorkingFolder(EnvOr("ORVEL_DEVICE_ROOT", EnvOr("HOME", "/tmp") + "/.orvel-device"));
}

std::string GetDocumentsFolder() { return GetDeviceRoot() + "/Documents"; }
std::string GetLibraryFolder() { return GetDeviceRoot() + "/Library"; }
std::string GetCachesFolder() { return GetLibraryFolder() + "/Caches"; }
std::string GetPreferencesFolder() { return GetLibraryFolder() + "/Preferences"; }

std::string GetSystemFontsFolder()
{
    const char* path = std::getenv("ORVEL_SYSTEM_FONTS_PATH");
    if (path != nullptr && *path != '\0')
        return path;
    return GetDeviceRoot() + "/System/Library/Fonts/Cache";
}

void SetBundlePath(const std::string& path)
{
    std::lock_guard<std::mutex> guard(s_Lock);
    s_BundleOverride = path;
}

void SetDeviceRoot(const std::string& path)
{
    std::lock_guard<std::mutex> guard(s_Lock);
    s_RootOverride = path;
}

}
