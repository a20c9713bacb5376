// The data-folder rule for file names read from data files.
#include "Runtime/Serialization/DataFolderPath.h"

#include "Runtime/Core/Files/PathUtility.h"

bool IsPathInsideDataFolder(const EngineString& name)
{
    if (name.empty() || IsAbsolutePath(name))
        return false;
    for (const EngineString& part : SplitString(name.c_str(), name.size(), '/'))
        if (part == "..")
            return false;
    return true;
}
