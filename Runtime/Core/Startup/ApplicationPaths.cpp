// Application folders over the device-folder provider.
#include "Runtime/Core/Startup/ApplicationPaths.h"

#include "Runtime/Core/Files/DeviceFolders.h"
#include "Runtime/Core/Files/FileSystem.h"
#include "Runtime/Core/Files/PathUtility.h"

namespace {
// Builds each folder from a device query: the two bundle paths are only joined, while the
// documents and caches paths also pass through EnsureFolder, which creates them on demand and
// turns a failure into an empty string.
EngineString EnsureFolder(const EngineString& base)
{
    if (base.empty())
        return EngineString();
    EngineString folder = JoinPath(base, EngineString());
    return CreateDirectoryRecursive(folder) ? folder : EngineString();
}
}

EngineString GetAppDataPath()
{
    return JoinPath(Device::GetBundlePath(), "Data");
}

EngineString GetStreamingAssetsPath()
{
    return JoinPath(GetAppDataPath(), "Raw");
}

EngineString GetPersistentDataPath()
{
    return EnsureFolder(Device::GetDocumentsFolder());
}

EngineString GetTemporaryCachePath()
{
    return EnsureFolder(Device::GetCachesFolder());
}
