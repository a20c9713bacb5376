// The global manager that describes the build (slot 10): the levels in build order and the data
// file of each, a few build flags and the engine release the data was made with. Main thread only.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "Runtime/Core/Strings/EngineString.h"
#include "Runtime/Objects/ClassIDs.h"
#include "Runtime/Objects/GameManager.h"
#include "Runtime/Transfer/AlignedStringList.h"

class BuildSettings : public GlobalGameManager {
public:
    typedef GlobalGameManager Super;
    enum { kClassID = kBuildSettingsClassID };
    /// The release a build states when its data gives none.
    static const char* const kDefaultVersion;

    explicit BuildSettings(MemoryLabel label);

    int GetClassID() const override { return kClassID; }
    static int GetClassIDStatic() { return kClassID; }
    /// Derives the data file of each level and the numeric release.
    void AwakeAfterLoad(AwakeFromLoadMode mode) override;

    DECLARE_OBJECT_SERIALIZE()

    /// The level's data file; empty outside the list.
    EngineString GetLevelFileName(int index) const;
    /// The first level whose name equals `name` ignoring ASCII case; -1 when none does.
    int GetLevelIndexByName(const EngineString& name) const;
    /// The last path component of the level's stored path without its extension.
    EngineString GetLevelName(int index) const;
    int GetLevelCount() const { return int(levels.size()); }
    uint32_t GetNumericVersion() const { return numericVersion; }

    std::vector<std::string> levels;
    std::vector<std::string> levelFileNames;
    bool enableDynamicBatching = true;
    bool isDebugBuild = true;
    bool usesOnMouseEvents = true;
    std::string m_Version;
    uint32_t numericVersion = 0;
    std::map<int32_t, uint32_t> runtimeClassHashes;

private:
    /// Kept for the layout; not used.
    bool m_ReservedFlags[11] = {};
    std::string m_ReservedString;
};

template <class TransferFunction>
void BuildSettings::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(2);
    // Each level path is followed by alignment to 4.
    TransferAlignedStringList(transfer, levels, "levels");
    static const char* const kReservedFlagNames[11] = {
        "reservedFlag0", "reservedFlag1", "reservedFlag2", "reservedFlag3", "reservedFlag4", "reservedFlag5",
        "reservedFlag6", "reservedFlag7", "reservedFlag8", "reservedFlag9", "reservedFlag10"};
    for (int i = 0; i < 11; ++i)
        transfer.Transfer(m_ReservedFlags[i], kReservedFlagNames[i]);
    transfer.Transfer(enableDynamicBatching, "enableDynamicBatching");
    transfer.Transfer(isDebugBuild, "isDebugBuild");
    transfer.Transfer(usesOnMouseEvents, "usesOnMouseEvents");
    transfer.Align();
    transfer.Transfer(m_Version, "m_Version");
    transfer.Align();
    transfer.Transfer(m_ReservedString, "reservedString");
    transfer.Align();
    transfer.Transfer(runtimeClassHashes, "runtimeClassHashes");
}

/// The manager of slot 10, or the default settings while none is loaded;
/// GetBuildSettingsIfLoaded is null while none is loaded.
BuildSettings& GetBuildSettings();
BuildSettings* GetBuildSettingsIfLoaded();

void RegisterClass_BuildSettings();
