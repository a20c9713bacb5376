// Tag and layer names: the process-wide tables of tag numbers, layer names and sorting layers
// that the TagManager (the global manager of the project's tags) fills when it is loaded, the
// lookups in both directions and the tag searches over the active game objects. Main thread only.
#pragma once

#include <cstdint>
#include <cstdio>
#include <vector>

#include "Runtime/Core/Strings/EngineString.h"
#include "Runtime/Objects/ClassIDs.h"
#include "Runtime/Objects/GameManager.h"

class Component;
class GameObject;

struct SortingLayerEntry {
    EngineString name;
    uint32_t userID = 0;
    uint32_t uniqueID = 0;
    /// Copied with the entry, never serialized.
    uint8_t locked = 0;

    static const char* GetTypeString() { return "SortingLayerEntry"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(name, "name");
        transfer.Align();
        transfer.Transfer(userID, "userID");
        transfer.Transfer(uniqueID, "uniqueID");
        transfer.Align();
    }
};

class TagManager : public GlobalGameManager {
public:
    typedef GlobalGameManager Super;
    enum { kClassID = kTagManagerClassID };
    enum { kUserTagBase = 20000, kLastWrittenUserTag = 30000, kLayerCount = 32 };

    explicit TagManager(MemoryLabel label);
    ~TagManager() override;

    /// The tag's number, -1 when the name is not registered.
    static int StringToTag(const EngineString& name);
    /// The tag's name; empty when the number is not registered.
    static EngineString TagToString(int tag);
    /// The name of layer 0-31 (possibly empty); other values log an error and give "".
    static EngineString LayerToName(int layer);

    const std::vector<SortingLayerEntry>& GetSortingLayers() const { return m_SortingLayers; }
    int GetDefaultSortingLayerIndex() const { return m_DefaultSortingLayerIndex; }
    /// Replaces the sorting layers by the single "Default" entry.
    void ResetSortingLayers();

    bool IsTexture() const override { return true; }
    int GetClassID() const override { return kClassID; }
    static int GetClassIDStatic() { return kClassID; }

    /// "tags" (the user tags), the 32 layer names, "m_SortingLayers". Reading resets every
    /// table and registers the loaded names.
    DECLARE_OBJECT_SERIALIZE()

private:
    void ApplyLoaded(const std::vector<EngineString>& tags, const EngineString* layers,
                     std::vector<SortingLayerEntry>& sortingLayers);
    static void GetUserTags(std::vector<EngineString>& out);

    std::vector<SortingLayerEntry> m_SortingLayers;
    int32_t m_DefaultSortingLayerIndex;
};

template <class TransferFunction>
void TagManager::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    if constexpr (TransferFunction::kIsRemapPPtrTransfer)
        return;
    std::vector<EngineString> tags;
    EngineString layers[kLayerCount];
    std::vector<SortingLayerEntry> sortingLayers;
    if (!transfer.IsReading())
    {
        GetUserTags(tags);
        for (int i = 0; i < kLayerCount; ++i)
            layers[i] = LayerToName(i);
        sortingLayers = m_SortingLayers;
    }
    transfer.Transfer(tags, "tags", 0x800);
    for (int i = 0; i < kLayerCount; ++i)
    {
        char name[32];
        std::snprintf(name, sizeof(name), i < 8 ? "Builtin Layer %d" : "User Layer %d", i);
        transfer.Transfer(layers[i], name, i < 8 ? 0x10 : 0);
        transfer.Align();
    }
    transfer.Transfer(sortingLayers, "m_SortingLayers");
    if (transfer.IsReading())
        ApplyLoaded(tags, layers, sortingLayers);
}

/// Registers a tag number and name; a name or number already there keeps its first value and logs.
void RegisterDefaultTag(int tag, const EngineString& name);
/// Names a layer; a name already used or a layer already named logs and keeps what was there.
void RegisterDefaultLayer(int layer, const EngineString& name);
/// Empties the tables (and the TagManager's sorting layers) and registers the built-in names.
void RegisterDefaultTagsAndLayers();
/// The sorting value renderers cache: the entry's index minus the default index; 0 for 0 or an unknown ID.
int GetSortingLayerValueFromUniqueID(uint32_t uniqueID);

/// The first game object of the tagged active list with the tag, or null.
GameObject* FindGameObjectWithTag(int tag);
/// Appends every game object of the tagged active list with the tag, in list order.
void FindGameObjectsWithTag(int tag, std::vector<GameObject*>& out);
/// Among the objects tagged "MainCamera", in list order, the first Camera (exactly class 20)
/// that is enabled; null when none is.
Component* FindMainCamera();

/// The manager in its slot, or null while none is loaded.
TagManager* GetTagManagerPtr();

void CreateTagManagerTables();
void DestroyTagManagerTables();
void RegisterClass_TagManager();
/// The class list's entry for class 78: its registration function.
void AddClassHook_TagManager();
