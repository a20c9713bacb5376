// The height part of a terrain asset: a grid of 16-bit samples with its scale and the per-patch
// level-of-detail data (one error and one min/max pair per patch of the quad tree), all authored
// with the asset and read-only at run time. It answers height and normal queries and builds the
// vertices and index strips of a patch. A map whose arrays do not fit its sizes is reported once
// when read and then answers as an empty map. Main thread, except the height queries, which the
// navigation crowd's jobs call too (they only read).
#pragma once

#include <cstdint>

#include "Runtime/Core/Containers/LinkedList.h"
#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Math/AABB.h"
#include "Runtime/Core/Math/Vector3f.h"
#include "Runtime/Objects/PPtr.h"
#include "Runtime/Transfer/TransferFlags.h"

class IPhysics;
class NxHeightField;
class TerrainCollider;
class TerrainData;
class VBO;

/// One terrain's links to the terrains adjoining it, as a patch renderer holds them: the record of
/// the neighbour on each side (null where none) and the terrain data of the record's own terrain.
struct TerrainNeighbourLinks {
    enum Side { kTop = 0, kRight = 1, kBottom = 2, kLeft = 3, kSideCount = 4 };
    /// +z, +x, -z, -x.
    const TerrainNeighbourLinks* sides[kSideCount] = {nullptr, nullptr, nullptr, nullptr};
    PPtr<TerrainData> terrainData;
};

/// Where one channel of patch vertices is written: the first vertex and the bytes between vertices.
struct PatchVertexStream {
    uint8_t* data = nullptr;
    int stride = 0;
};

/// What a patch's vertex and index uploads leave for its draw.
struct PatchMeshRecord {
    int vertexCount = 0;
    int indexCount = 0;
    /// 1: triangle strip.
    int primitiveType = 0;
    /// Relative to the terrain position.
    AABB bounds;
};

/// Vertices along one side of a patch; a patch is 16 x 16 cells.
enum { kPatchVerticesPerSide = 17, kPatchVertexCount = 289, kPatchCellsPerSide = 16 };
/// The full height of a sample: a sample's world height is value x scale.y / 32766.
constexpr float kHeightmapFullHeight = 32766.0f;

class Heightmap {
public:
    explicit Heightmap(TerrainData* owner) : m_Owner(owner) {}
    /// Every linked collider releases its shape (Cleanup) before the height field goes.
    virtual ~Heightmap();
    /// The height map's further virtual operation, taking an int; it does nothing.
    virtual void ReservedOperation(int) {}
    Heightmap(const Heightmap&) = delete;
    Heightmap& operator=(const Heightmap&) = delete;

    static const char* GetTypeString() { return "Heightmap"; }
    /// "m_Heights" (aligned), "m_PrecomputedError", "m_MinMaxPatchHeights",
    /// "m_DefaultPhysicMaterial", "m_Width", "m_Height", "m_Levels", "m_Scale"; a read ends with
    /// the checks of CheckData.
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    /// Whether the heights number width x height and the error and min/max arrays hold an entry
    /// (a pair) for every patch index; otherwise logs one error naming the asset, and the map
    /// answers as empty from then on. Run after every read, and by code that fills the arrays;
    /// `report` false checks without the error.
    bool CheckData(bool report = true);
    bool IsUsable() const { return m_Usable; }

    // Samples: x in 0..width-1, z in 0..height-1; u, v fractions 0..1 of the terrain size.
    /// The world height of a sample above the terrain position, indices clamped into the grid.
    float GetHeight(int x, int z) const;
    /// As GetHeight, an index outside the grid first carried into a linked neighbour there.
    float GetHeightAcrossNeighbours(int x, int z, const TerrainNeighbourLinks* neighbours) const;
    /// Interpolated on the cell's two triangles, split from (ix, iz) to (ix + 1, iz + 1).
    float GetInterpolatedHeight(float u, float v) const;
    /// ((width - 1) x scale.x, scale.y, (height - 1) x scale.z); zero on an unusable map.
    Vector3f GetSize() const;
    /// Unit normal of a 3 x 3 filter over world heights.
    Vector3f CalculateNormal(int x, int z) const;
    Vector3f CalculateNormalAcrossNeighbours(int x, int z, const TerrainNeighbourLinks* neighbours) const;
    /// The four corner normals blended bilinearly, normalized unless zero.
    Vector3f GetInterpolatedNormal(float u, float v) const;

    // Patches: patch (x, y) of a level, level 0 the finest, level L the root.
    /// Base(level) + x + y x 2^(L - level), with Base(l) the patches of all finer levels.
    int GetPatchIndex(int x, int y, int level) const;
    /// The patch's precomputed error; 0 for an index outside the array.
    float GetPatchError(int x, int y, int level) const;
    /// Bounds relative to the terrain position; a zero box for an index outside the array.
    AABB GetPatchBounds(int x, int y, int level) const;
    /// Vertex 17 j + i (j along x, i along z) gets its position, normal and texture coordinate.
    void FillPatchVertices(PatchVertexStream positions, PatchVertexStream normals, PatchVertexStream uvs, int x,
                           int y, int level, const TerrainNeighbourLinks* neighbours) const;
    /// Uploads the patch's 289 interleaved vertices (position, normal, uv; the second uv channel
    /// shares the first) and records their count and the patch bounds.
    void UpdatePatchMesh(VBO& vbo, PatchMeshRecord& record, int x, int y, int level,
                         const TerrainNeighbourLinks* neighbours) const;
    /// Uploads the shared strip of the stitch mask and records its count and the strip kind.
    void UpdatePatchIndices(VBO& vbo, PatchMeshRecord& record, int stitchMask) const;

    // Physics: the height field of the samples, rows along x and columns along z, every sample
    // carrying the default physic material's low 7 bits for both its triangles and the
    // tessellation bit (cells split as GetInterpolatedHeight splits them).
    /// Built first when there is none; null without a physics module or on an unusable map.
    NxHeightField* GetPhysicsHeightField();
    /// Builds the field from the current samples, or reloads the existing one in place (shapes on
    /// it stay valid), then makes every linked collider create its shape again. Nothing without a
    /// physics module.
    void UpdatePhysics();
    void ReleasePhysicsHeightField();
    /// The physics kit went away and took its fields with it: the field is forgotten, not released.
    void ForgetPhysicsHeightField() { m_PhysicsHeightField = nullptr; }
    /// The default physic material's index in the physics scene; 0 when it does not resolve.
    int GetPhysicMaterialIndex() const;
    /// The terrain colliders whose shapes use the field; each links and unlinks itself.
    List<TerrainCollider>& GetColliders() { return m_Colliders; }

    // Authoring access (the asset builders); CheckData after changing the arrays.
    int GetWidth() const { return m_Width; }
    /// Samples along z.
    int GetHeight() const { return m_Height; }
    int GetLevels() const { return m_Levels; }
    const Vector3f& GetScale() const { return m_Scale; }
    void SetResolution(int width, int height, int levels, const Vector3f& scale);
    dynamic_array<int16_t>& GetHeights() { return m_Heights; }
    const dynamic_array<int16_t>& GetHeights() const { return m_Heights; }
    dynamic_array<float>& GetPrecomputedError() { return m_PrecomputedError; }
    dynamic_array<float>& GetMinMaxPatchHeights() { return m_MinMaxPatchHeights; }
    PPtr<Object> GetDefaultPhysicMaterial() const { return m_DefaultPhysicMaterial; }
    void SetDefaultPhysicMaterial(PPtr<Object> material) { m_DefaultPhysicMaterial = material; }

    /// Base(level) of a tree of `levels` levels: the sum of 4^(levels - i) for i below level.
    static int64_t PatchIndexBase(int levels, int level);

private:
    int SampleIndex(int x, int z) const;
    /// Fills the field from the samples: a new one, or the existing one reloaded.
    void BuildPhysicsHeightField(IPhysics& physics);

    TerrainData* m_Owner;
    dynamic_array<int16_t> m_Heights{kMemTerrain};
    dynamic_array<float> m_PrecomputedError{kMemTerrain};
    dynamic_array<float> m_MinMaxPatchHeights{kMemTerrain};
    /// A PhysicMaterial; resolved by the terrain collider.
    PPtr<Object> m_DefaultPhysicMaterial;
    int32_t m_Width = 0;
    int32_t m_Height = 0;
    int32_t m_Levels = 0;
    Vector3f m_Scale = Vector3f(1.0f, 1.0f, 1.0f);
    bool m_Usable = true;
    List<TerrainCollider> m_Colliders;
    /// Owned.
    NxHeightField* m_PhysicsHeightField = nullptr;
};

template <class TransferFunction>
void Heightmap::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(m_Heights, "m_Heights");
    transfer.Align();
    transfer.Transfer(m_PrecomputedError, "m_PrecomputedError");
    transfer.Transfer(m_MinMaxPatchHeights, "m_MinMaxPatchHeights");
    transfer.TransferWithTypeString(m_DefaultPhysicMaterial, "m_DefaultPhysicMaterial", "PPtr<PhysicMaterial>");
    transfer.Transfer(m_Width, "m_Width");
    transfer.Transfer(m_Height, "m_Height");
    transfer.Transfer(m_Levels, "m_Levels");
    transfer.Transfer(m_Scale, "m_Scale");
    // A read that already ran past the object's data has reported the damage.
    if constexpr (TransferFunction::kIsReading)
        CheckData(!transfer.GetCachedReader().IsOutOfBounds());
}
