// Level names and data files of the build settings, and their registration in slot 10.
#include "Runtime/Player/BuildSettings.h"

#include "Runtime/Core/Files/PathUtility.h"
#include "Runtime/Core/Memory/MemoryMacros.h"
#include "Runtime/Core/Strings/FormatString.h"
#include "Runtime/Core/Strings/NumericVersion.h"
#include "Runtime/Core/Strings/StringUtility.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/TransferFunctions.h"

// Turns the stored level paths into data file names and answers lookups by index or name. Loading
// fills levels and m_Version, then AwakeAfterLoad derives levelFileNames and numericVersion from
// them, so file names exist only after it has run. Lookups outside the lists give an empty string
// or -1. GetBuildSettings falls back to a default instance while the slot holds no build settings.
const char* const BuildSettings::kDefaultVersion = "1.0.0";

BuildSettings::BuildSettings(MemoryLabel label) : GlobalGameManager(label), m_Version(kDefaultVersion)
{
    // Parsed here too, because GetBuildSettings hands out its defaults without calling
    // AwakeAfterLoad.
    numericVersion = ParseNumericVersion(m_Version.c_str());
}

IMPLEMENT_OBJECT_SERIALIZE(BuildSettings)

void BuildSettings::AwakeAfterLoad(AwakeFromLoadMode mode)
{
    Super::AwakeAfterLoad(mode);
    levelFileNames = levels;
    if (levelFileNames.empty())
    {
        // Both lists get one element so that they stay equally long: a build without levels counts
        // one, with an empty path.
        levelFileNames.push_back("mainData");
        levels.push_back(std::string());
    }
    else
    {
        levelFileNames[0] = "mainData";
        // Numbering starts at the second level: three levels give mainData, level0 and level1.
        for (size_t i = 1; i < levelFileNames.size(); ++i)
            levelFileNames[i] = FormatString("level%d", int(i - 1));
    }
    numericVersion = ParseNumericVersion(m_Version.c_str());
}

EngineString BuildSettings::GetLevelFileName(int index) const
{
    if (index < 0 || index >= int(levelFileNames.size()))
        return EngineString();
    return levelFileNames[size_t(index)];
}

EngineString BuildSettings::GetLevelName(int index) const
{
    if (index < 0 || index >= int(levels.size()))
        return EngineString();
    EngineString name = GetLastPathComponent(levels[size_t(index)]);
    size_t dot = name.rfind('.');
    // Only the last dot counts: "Maps/Boss.v2.scene" gives "Boss.v2".
    return dot == EngineString::npos ? name : name.substr(0, dot);
}

int BuildSettings::GetLevelIndexByName(const EngineString& name) const
{
    for (int i = 0; i < int(levels.size()); ++i)
        if (CompareCaseInsensitive(GetLevelName(i), name) == 0)
            return i;
    return -1;
}

BuildSettings* GetBuildSettingsIfLoaded()
{
    Object* manager = GetManagerPtrFromContext(ManagerContext::kBuildSettings);
    // The static_cast below checks nothing, so the class is tested first.
    if (manager == nullptr || !manager->IsDerivedFrom(BuildSettings::kClassID))
        return nullptr;
    return static_cast<BuildSettings*>(manager);
}

BuildSettings& GetBuildSettings()
{
    if (BuildSettings* loaded = GetBuildSettingsIfLoaded())
        return *loaded;
    // Read before the first data file is loaded or after the managers are gone: the defaults,
    // never registered or destroyed.
    static BuildSettings* s_Defaults = ORVEL_NEW(BuildSettings, kMemBaseObject)(kMemBaseObject);
    return *s_Defaults;
}

void RegisterClass_BuildSettings()
{
    // The parent is registered first, unless another class has already done so.
    if (!Object::IsClassIDRegistered(GlobalGameManager::kClassID))
        RegisterClass_GlobalGameManager();
    Object::RegisterClass(BuildSettings::kClassID, GlobalGameManager::kClassID, "BuildSettings",
                          sizeof(BuildSettings), CreateObjectOfClass<BuildSettings>, false);
}
