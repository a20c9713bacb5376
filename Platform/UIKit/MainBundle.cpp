// The property list is read from the bundle at first use.
#include "Platform/UIKit/MainBundle.h"

#include "Runtime/Core/Files/DeviceFolders.h"
#include "Platform/UIKit/PropertyListText.h"
#include "Runtime/Core/Files/File.h"

#include <sys/stat.h>

// Loads the property list into s_Info when it is first asked for and answers key lookups from that
// one dictionary. Resource paths are checked against the file system at each call instead.
const char* const kInfoPropertyListFileName = "Info.conf";

namespace {
PropertyListValue* s_Info = nullptr;

std::string BundleFile(const std::string& fileName)
{
    return Device::GetBundlePath() + "/" + fileName;
}

bool IsRegularFile(const std::string& path)
{
    struct stat status;
    return stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode);
}
}

const PropertyListValue& MainBundle::infoDictionary()
{
    if (s_Info == nullptr)
        ReloadInfoDictionary();
    return *s_Info;
}

void MainBundle::ReloadInfoDictionary()
{
    std::string path = BundleFile(kInfoPropertyListFileName);
    EngineString text;
    // A missing file and a failed read both end as empty text, which parses to an empty
    // dictionary, so infoDictionary has an object to return.
    if (!IsRegularFile(path) || !ReadTextFile(text, path))
        text.clear();
    PropertyListValue* info = new PropertyListValue(ParsePropertyListText(text, kInfoPropertyListFileName));
    // A reference taken earlier from infoDictionary ends here and must not be kept across a
    // reload.
    delete s_Info;
    s_Info = info;
}

const PropertyListValue& MainBundle::objectForInfoDictionaryKey(const std::string& key)
{
    return infoDictionary().objectForKey(key);
}

std::string MainBundle::pathForResource(const std::string& name, const std::string& type)
{
    if (name.empty() || name.find('/') != std::string::npos)
        return std::string();
    // With an empty type the dot is left out too: "a" and "png" give "a.png", "a" alone gives "a".
    std::string path = BundleFile(type.empty() ? name : name + "." + type);
    return IsRegularFile(path) ? path : std::string();
}
