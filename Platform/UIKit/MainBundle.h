// The application bundle as the platform presents it: the application's property list
// ("Info.conf" at the bundle's root in the text form of PropertyListText.h, read once; an
// empty dictionary when the file is missing) and the paths of resources in the bundle.
// Main thread only.
#pragma once

#include "Platform/Foundation/PropertyListValue.h"

#include <string>

extern const char* const kInfoPropertyListFileName;

class MainBundle {
public:
    /// A dictionary.
    static const PropertyListValue& infoDictionary();
    /// The absent value when the key is not there.
    static const PropertyListValue& objectForInfoDictionaryKey(const std::string& key);
    /// The bundle's file "<name>.<type>", or an empty path when there is none.
    static std::string pathForResource(const std::string& name, const std::string& type);
    /// Tests: reads the property list again from the current bundle path.
    static void ReloadInfoDictionary();
};
