// Folders come from the device stand-in on every call, so a changed device root is followed.
#include "Platform/Foundation/NSPathUtilities.h"

#include "Runtime/Core/Files/DeviceFolders.h"

std::vector<std::string> NSSearchPathForDirectoriesInDomains(int directory, int domainMask, bool expandTilde)
{
    std::vector<std::string> folders;
    if ((domainMask & NSUserDomainMask) == 0)
        return folders;
    switch (directory) {
    case NSLibraryDirectory:
        folders.push_back(Device::GetLibraryFolder());
        break;
    case NSDocumentDirectory:
        folders.push_back(Device::GetDocumentsFolder());
        break;
    case NSCachesDirectory:
        folders.push_back(Device::GetCachesFolder());
        break;
    default:
        break;
    }
    return folders;
}
