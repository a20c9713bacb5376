// The navigation mesh asset (class 194): a baked tile set and the terrains whose heights it also
// uses. Loading builds the run-time navigation mesh from the bytes, with the asset's own query
// object and, for height-mesh tiles or listed terrains, its height query. Main thread only.
#pragma once

#include <cstdint>

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Navigation/HeightmapData.h"
#include "Runtime/Objects/NamedObject.h"
#include "Runtime/Transfer/ResourceImage.h"

struct dtNavMesh;
struct dtNavMeshQuery;
class HeightMeshQuery;

enum { kNavMeshClassID = 194 };

/// Search nodes of the asset's own query.
constexpr int kNavMeshAssetQueryNodes = 2048;
/// The height query raises points by the climb height times this.
constexpr float kNavMeshHeightOffsetFactor = 1.05f;

class NavMesh : public NamedObject {
public:
    typedef NamedObject Super;
    enum { kClassID = kNavMeshClassID };

    explicit NavMesh(MemoryLabel label);
    /// Releases the run-time mesh.
    ~NavMesh() override;

    int GetClassID() const override { return kClassID; }
    static int GetClassIDStatic() { return kClassID; }
    /// Builds the run-time mesh.
    void AwakeAfterLoad(AwakeFromLoadMode mode) override;

    /// "m_MeshData" (bytes, aligned), "m_Heightmaps".
    DECLARE_OBJECT_SERIALIZE()

    /// Releases, then builds the run-time mesh, query and height query from the bytes; logs
    /// "Creating NavMesh failed" when the bytes do not load. A manager that used the old mesh
    /// gets the new one.
    void BuildRuntimeMesh();
    /// Clears the manager first when it uses this mesh; then frees the mesh, query and height query.
    void ReleaseRuntimeMesh();

    dtNavMesh* GetRuntimeMesh() const { return m_Mesh; }
    dtNavMeshQuery* GetQuery() const { return m_Query; }
    HeightMeshQuery* GetHeightQuery() const { return m_HeightQuery; }

    const dynamic_array<uint8_t>& GetMeshData() const { return m_MeshData; }
    void SetMeshData(const uint8_t* bytes, size_t size) { m_MeshData.assign(bytes, bytes + size); }
    dynamic_array<HeightmapData>& GetHeightmaps() { return m_Heightmaps; }

private:
    /// Release, then the mesh, query and height query from the bytes.
    void BuildRuntimeObjects();

    dynamic_array<uint8_t> m_MeshData;
    dynamic_array<HeightmapData> m_Heightmaps;
    dtNavMesh* m_Mesh = nullptr;
    dtNavMeshQuery* m_Query = nullptr;
    HeightMeshQuery* m_HeightQuery = nullptr;
};

template <class TransferFunction>
void NavMesh::Transfer(TransferFunction& transfer)
{
    if constexpr (TransferFunction::kIsReading) {
        // A resource mapping armed for this object is meant for its mesh bytes, not its name.
        const ActiveResourceImage mapped = transfer.GetCachedReader().GetActiveResourceImage();
        transfer.SetActiveResourceImage(kResourceImageNotActive);
        Super::Transfer(transfer);
        transfer.SetActiveResourceImage(mapped);
    } else {
        Super::Transfer(transfer);
    }
    transfer.Transfer(m_MeshData, "m_MeshData");
    transfer.Align();
    transfer.Transfer(m_Heightmaps, "m_Heightmaps");
}

void RegisterClass_NavMesh();
