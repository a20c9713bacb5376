// One terrain whose height map a navigation mesh asset takes heights from.
#pragma once

#include "Runtime/Core/Math/Vector3f.h"
#include "Runtime/Objects/PPtrTransfer.h"

/// Meta flag of "position".
constexpr uint32_t kHeightmapPositionMetaFlags = 0x200000;

struct HeightmapData {
    Vector3f position;        ///< world position of the terrain
    PPtr<Object> terrainData;  ///< the terrain's data object

    static const char* GetTypeString() { return "HeightmapData"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(position, "position", kHeightmapPositionMetaFlags);
        transfer.Transfer(terrainData, "terrainData");
    }
};
