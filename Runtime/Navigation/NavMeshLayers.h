// The project's table of the 32 navigation layers (class 126, a global manager): each layer's
// name, the cost multiplier agents copy into their filters, and which of the two may be edited.
// Main thread only.
#pragma once

#include <cstdint>
#include <cstdio>

#include "Runtime/Core/Strings/EngineString.h"
#include "Runtime/Objects/GameManager.h"

enum { kNavMeshLayersClassID = 126 };

constexpr int kNavMeshLayerCount = 32;
constexpr int kNavMeshBuiltinLayerCount = 3;
/// Bits of NavMeshLayerData::editType.
constexpr int kNavLayerNameEditable = 1;
constexpr int kNavLayerCostEditable = 2;
/// Meta flags of the record's nodes: hidden unless editable, and the edit type always.
constexpr uint32_t kNavLayerHiddenMetaFlags = 0x10;
constexpr uint32_t kNavLayerEditTypeMetaFlags = 0x11;
constexpr uint32_t kNavLayerEditableNameArrayMetaFlags = 1;

struct NavMeshLayerData {
    EngineString name;
    float cost = 1.0f;
    int32_t editType = kNavLayerNameEditable | kNavLayerCostEditable;

    static const char* GetTypeString() { return "NavMeshLayerData"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(name, "name", (editType & kNavLayerNameEditable) ? 0u : kNavLayerHiddenMetaFlags);
        if constexpr (TransferFunction::kIsTypeTreeTransfer) {
            if (editType & kNavLayerNameEditable)
                transfer.GetActiveNode()->LastChild().children.front()->metaFlags |= kNavLayerEditableNameArrayMetaFlags;
        }
        transfer.Align();
        transfer.Transfer(cost, "cost", (editType & kNavLayerCostEditable) ? 0u : kNavLayerHiddenMetaFlags);
        transfer.Transfer(editType, "editType", kNavLayerEditTypeMetaFlags);
    }
};

class NavMeshLayers : public GlobalGameManager {
public:
    typedef GlobalGameManager Super;
    enum { kClassID = kNavMeshLayersClassID };

    explicit NavMeshLayers(MemoryLabel label) : GlobalGameManager(label) { Reset(); }

    int GetClassID() const override { return kClassID; }
    static int GetClassIDStatic() { return kClassID; }
    /// The built-in layers' names, costs and edit types; user layers keep their names.
    void Reset() override;

    /// "Built-in Layer 0" .. "Built-in Layer 2", then "User Layer 0" .. "User Layer 28".
    DECLARE_OBJECT_SERIALIZE()

    /// The layer's cost; "Index out of bounds" and 0 outside 0 .. 31.
    float GetLayerCost(int index) const;
    void SetLayerCost(int index, float cost);
    const NavMeshLayerData& GetLayer(int index) const { return m_Layers[index]; }
    NavMeshLayerData& GetLayer(int index) { return m_Layers[index]; }

private:
    NavMeshLayerData m_Layers[kNavMeshLayerCount];
};

template <class TransferFunction>
void NavMeshLayers::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    for (int i = 0; i < kNavMeshLayerCount; ++i) {
        char name[32];
        if (i < kNavMeshBuiltinLayerCount)
            std::snprintf(name, sizeof(name), "Built-in Layer %d", i);
        else
            std::snprintf(name, sizeof(name), "User Layer %d", i - kNavMeshBuiltinLayerCount);
        transfer.Transfer(m_Layers[i], name);
    }
}

/// The project's layers, or null.
NavMeshLayers* GetNavMeshLayersPtr();
/// The layer's cost from the project's layers; 1 for every layer without them.
float GetNavMeshLayerCost(int index);
void RegisterClass_NavMeshLayers();
