// The engine release and the file-name rules shared by the serialized file reader and writer.
#include "Runtime/Serialization/SerializedFileFormat.h"

#include "Runtime/Core/Files/PathUtility.h"
#include "Runtime/Transfer/ResourceImage.h"

const char* const kEngineReleaseString = "1.0.0f1";

bool IsCompatibleEngineRelease(const EngineString& release)
{
    const size_t lineBreak = release.find('\n');
    if (lineBreak != EngineString::npos)
        return release.compare(lineBreak + 1, EngineString::npos, "1") == 0;
    return release == kEngineReleaseString;
}

EngineString ResourceImagePath(const EngineString& filePath, int image)
{
    return AppendExtension(filePath, kResourceImageExtensions[image]);
}
