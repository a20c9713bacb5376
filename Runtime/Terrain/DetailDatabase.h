// The detail part of a terrain asset: grass and small detail meshes stored as object counts per
// sample of each detail patch, the detail prototypes, the waving-grass settings and the textures
// packed into the detail atlas. The asset's tree lists are written inside this record (between
// the grass settings and the atlas textures) though the tree store owns them. At run time it turns
// each prototype into mesh data, packs the prototype textures into one atlas and generates a
// patch's mesh for one render mode on request, placing every object with a seeded generator and
// sizing and tinting it with gradient noise; a patch mesh holds at most kMaxDetailPatchVertices
// vertices. The atlas may be prepared on the reading thread, which resolves the listed textures
// through the thread-safe lookup and leaves the atlas out of the instance-ID map until
// GenerateTextureAtlas gives it its ID; everything else is main thread only.
#pragma once

#include <cstdint>

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Math/AABB.h"
#include "Runtime/Core/Math/ColorRGBA.h"
#include "Runtime/Core/Math/Rand.h"
#include "Runtime/Core/Math/Rectf.h"
#include "Runtime/Core/Math/Vector2f.h"
#include "Runtime/Core/Math/Vector3f.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/PPtr.h"
#include "Runtime/Terrain/TreeStore.h"
#include "Runtime/Textures/Texture2D.h"
#include "Runtime/Transfer/MathTypeTransfers.h"

class Mesh;
class TerrainData;

/// Render modes of a detail prototype.
enum DetailRenderMode { kDetailBillboard = 0, kDetailVertexLit = 1, kDetailWavingGrass = 2, kDetailRenderModeCount = 3 };
/// The most vertices one patch mesh holds.
constexpr uint32_t kMaxDetailPatchVertices = 50000;

/// A byte array followed by alignment, with the alignment inside its own vector node.
template <class TransferFunction>
void TransferAlignedBytes(TransferFunction& transfer, dynamic_array<uint8_t>& bytes, const char* name)
{
    if constexpr (TransferFunction::kIsTypeTreeTransfer)
    {
        transfer.BeginNode(name, "vector", &bytes, kMetaNone);
        transfer.TransferSTLStyleArray(bytes);
        transfer.Align();
        transfer.EndNode();
    }
    else
    {
        transfer.Transfer(bytes, name);
        transfer.Align();
    }
}

/// The grass of one detail patch.
struct DetailPatch {
    AABB bounds = AABB(Vector3f(0.0f, 0.0f, 0.0f), Vector3f(0.0f, 0.0f, 0.0f));
    dynamic_array<uint8_t> layerIndices{kMemTerrain};
    dynamic_array<uint8_t> numberOfObjects{kMemTerrain};

    static const char* GetTypeString() { return "DetailPatch"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(bounds, "bounds");
        TransferAlignedBytes(transfer, layerIndices, "layerIndices");
        TransferAlignedBytes(transfer, numberOfObjects, "numberOfObjects");
    }
};

struct DetailPrototype {
    PPtr<GameObject> prototype;
    PPtr<Texture2D> prototypeTexture;
    float minWidth = 1.0f;
    float maxWidth = 2.0f;
    float minHeight = 1.0f;
    float maxHeight = 2.0f;
    float noiseSpread = 10.0f;
    float bendFactor = 1.0f;
    ColorRGBA healthyColor = ColorRGBA(67.0f / 255.0f, 249.0f / 255.0f, 42.0f / 255.0f, 1.0f);
    ColorRGBA dryColor = ColorRGBA(205.0f / 255.0f, 188.0f / 255.0f, 26.0f / 255.0f, 1.0f);
    float lightmapFactor = 1.0f;
    int32_t renderMode = 2;
    int32_t usePrototypeMesh = 0;

    // The prototype's mesh as the detail database builds it; never serialized.
    dynamic_array<Vector3f> vertices{kMemTerrain};
    dynamic_array<Vector3f> normals{kMemTerrain};
    dynamic_array<Vector2f> uvs{kMemTerrain};
    dynamic_array<ColorRGBA32> colors{kMemTerrain};
    dynamic_array<uint16_t> triangles{kMemTerrain};

    static const char* GetTypeString() { return "DetailPrototype"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.SetVersion(2);
        transfer.Transfer(prototype, "prototype");
        transfer.Transfer(prototypeTexture, "prototypeTexture");
        transfer.Transfer(minWidth, "minWidth");
        transfer.Transfer(maxWidth, "maxWidth");
        transfer.Transfer(minHeight, "minHeight");
        transfer.Transfer(maxHeight, "maxHeight");
        transfer.Transfer(noiseSpread, "noiseSpread");
        transfer.Transfer(bendFactor, "bendFactor");
        transfer.Transfer(healthyColor, "healthyColor", kMetaValueTypeNode);
        transfer.Transfer(dryColor, "dryColor", kMetaValueTypeNode);
        transfer.Transfer(lightmapFactor, "lightmapFactor");
        transfer.Transfer(renderMode, "renderMode");
        transfer.Transfer(usePrototypeMesh, "usePrototypeMesh");
    }
};

class DetailDatabase {
public:
    DetailDatabase(TerrainData* owner, TreeStore* treeStore) : m_Owner(owner), m_TreeStore(treeStore) {}
    /// Destroys the atlas.
    ~DetailDatabase();
    DetailDatabase(const DetailDatabase&) = delete;
    DetailDatabase& operator=(const DetailDatabase&) = delete;

    static const char* GetTypeString() { return "DetailDatabase"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_Patches, "m_Patches");
        transfer.Transfer(m_DetailPrototypes, "m_DetailPrototypes");
        transfer.Transfer(m_PatchCount, "m_PatchCount");
        transfer.Transfer(m_PatchSamples, "m_PatchSamples");
        transfer.Transfer(m_RandomRotations, "m_RandomRotations");
        transfer.Transfer(m_WavingGrassTint, "WavingGrassTint", kMetaValueTypeNode);
        transfer.Transfer(m_WavingGrassStrength, "m_WavingGrassStrength");
        transfer.Transfer(m_WavingGrassAmount, "m_WavingGrassAmount");
        transfer.Transfer(m_WavingGrassSpeed, "m_WavingGrassSpeed");
        transfer.Transfer(m_TreeStore->GetInstances(), "m_TreeInstances");
        transfer.Transfer(m_TreeStore->GetTreePrototypes(), "m_TreePrototypes");
        transfer.Transfer(m_PreloadTextureAtlasData, "m_PreloadTextureAtlasData");
    }

    // The loading steps, in the order the asset calls them.
    void MarkStale() { m_IsStale = true; }
    /// On the reading thread: when every texture of "m_PreloadTextureAtlasData" resolves, packs
    /// them into a new atlas, without an instance ID and not uploaded (the main thread finishes it).
    void PrepareTextureAtlas();
    void GenerateTextureAtlasIfStale()
    {
        if (m_IsStale)
            GenerateTextureAtlas();
    }
    /// Fills every prototype's mesh data, then packs their textures into the atlas (made first
    /// when missing, or finished when the reading thread prepared it) and moves every
    /// prototype's uvs into its rectangle.
    void GenerateTextureAtlas();
    /// Fills every prototype's mesh data (a prototype that cannot give any keeps none) and
    /// writes the texture of each (null where none).
    void SetupPrototypeMeshes(dynamic_array<Texture2D*>& outTextures);

    /// Whether the patch has no count array at all (one whose counts are all 0 is not empty).
    bool IsPatchEmpty(int x, int y) const;
    /// The vertices and indices the patch's mesh for the mode and density (0..1) takes.
    void CountPatchGeometry(int x, int y, int renderMode, float density, uint32_t& outVertices,
                            uint32_t& outIndices) const;
    /// A new mesh of the patch's objects of the mode (hide flags 13, owned by the caller), or null
    /// when the patch has none. The same patch and density always give the same mesh.
    Mesh* CreatePatchMesh(int x, int y, const Vector3f& terrainSize, int renderMode, float density);

    Texture2D* GetAtlas() const { return m_Atlas; }
    const dynamic_array<Rectf>& GetAtlasRects() const { return m_AtlasRects; }

    TerrainData& GetOwner() const { return *m_Owner; }
    dynamic_array<DetailPatch>& GetPatches() { return m_Patches; }
    dynamic_array<DetailPrototype>& GetDetailPrototypes() { return m_DetailPrototypes; }
    dynamic_array<Vector3f>& GetRandomRotations() { return m_RandomRotations; }
    dynamic_array<PPtr<Texture2D>>& GetPreloadTextureAtlasData() { return m_PreloadTextureAtlasData; }
    int GetPatchCount() const { return m_PatchCount; }
    int GetPatchSamples() const { return m_PatchSamples; }
    void SetPatchLayout(int patchCount, int patchSamples)
    {
        m_PatchCount = patchCount;
        m_PatchSamples = patchSamples;
    }
    const ColorRGBA& GetWavingGrassTint() const { return m_WavingGrassTint; }
    float GetWavingGrassStrength() const { return m_WavingGrassStrength; }
    float GetWavingGrassAmount() const { return m_WavingGrassAmount; }
    float GetWavingGrassSpeed() const { return m_WavingGrassSpeed; }
    bool IsStale() const { return m_IsStale; }
    /// The patch of (x, y), null outside the patch grid or the patch array.
    const DetailPatch* GetPatch(int x, int y) const;

private:
    TerrainData* m_Owner;
    TreeStore* m_TreeStore;
    dynamic_array<DetailPatch> m_Patches{kMemTerrain};
    dynamic_array<DetailPrototype> m_DetailPrototypes{kMemTerrain};
    int32_t m_PatchCount = 0;
    int32_t m_PatchSamples = 8;
    dynamic_array<Vector3f> m_RandomRotations{kMemTerrain};
    ColorRGBA m_WavingGrassTint = ColorRGBA(0.7f, 0.6f, 0.5f, 0.0f);
    float m_WavingGrassStrength = 0.5f;
    float m_WavingGrassAmount = 0.5f;
    float m_WavingGrassSpeed = 0.5f;
    dynamic_array<PPtr<Texture2D>> m_PreloadTextureAtlasData{kMemTerrain};
    bool m_IsStale = true;
    /// Reseeded for every sample of a generated patch.
    Rand m_Random{0};
    /// Owned; hide flags 13. Without an instance ID while the reading thread's atlas waits for the
    /// main thread.
    Texture2D* m_Atlas = nullptr;
    /// One per prototype.
    dynamic_array<Rectf> m_AtlasRects{kMemTerrain};
};
