// The tree part of a terrain asset: the serialized tree prototypes (a prefab and a bend factor
// each) and placed instances, and one run-time prototype per tree prototype with what the tree
// renderer draws it with: the prefab's mesh, private copies of its materials with their colour
// and alpha-cutoff values, the materials that draw it into the billboard atlas, and its
// dimensions. It also repairs the instance list when the asset is checked. Main thread only.
#pragma once

#include <vector>

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Math/AABB.h"
#include "Runtime/Core/Math/ColorRGBA.h"
#include "Runtime/Core/Math/Vector3f.h"
#include "Runtime/Meshes/Mesh.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/PPtr.h"
#include "Runtime/Transfer/MathTypeTransfers.h"

class Material;
class TerrainData;

/// One placed tree.
struct TreeInstance {
    /// Fractions (0..1) of the terrain size on each axis.
    Vector3f position = Vector3f(0.0f, 0.0f, 0.0f);
    float widthScale = 0.0f;
    float heightScale = 0.0f;
    ColorRGBA32 color;
    ColorRGBA32 lightmapColor;
    /// Into the tree prototypes; instances whose index is out of range are skipped wherever read.
    int32_t index = 0;
    /// The squared horizontal distance from the camera the tree renderer last computed; not
    /// serialized.
    float cameraDistanceSq = 0.0f;

    static const char* GetTypeString() { return "TreeInstance"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(position, "position");
        transfer.Transfer(widthScale, "widthScale");
        transfer.Transfer(heightScale, "heightScale");
        transfer.Transfer(color, "color");
        transfer.Transfer(lightmapColor, "lightmapColor");
        transfer.Transfer(index, "index");
    }
};

struct TreePrototype {
    PPtr<GameObject> prefab;
    float bendFactor = 1.0f;

    static const char* GetTypeString() { return "TreePrototype"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(prefab, "prefab");
        transfer.Transfer(bendFactor, "bendFactor");
    }
};

/// What the tree renderer draws one prototype with. Owns its material copies.
struct TreeRuntimePrototype {
    TreeRuntimePrototype() = default;
    /// Destroys the atlas materials, then the materials.
    ~TreeRuntimePrototype();
    TreeRuntimePrototype(const TreeRuntimePrototype&) = delete;
    TreeRuntimePrototype& operator=(const TreeRuntimePrototype&) = delete;

    /// Fills the record from the prototype's prefab; what is missing is logged and stays empty.
    void InitFromPrefab(const TreePrototype& source, float bendFactor, TerrainData& owner);
    /// The per-material entries of material i; false when the material's shader has no
    /// "BillboardShader" dependency. An index outside the materials changes nothing (true).
    bool InitMaterial(int index, Material& material);

    PPtr<GameObject> prefab;
    PPtr<Mesh> mesh;
    /// 0.5 / the material's "_Cutoff"; 1 without one.
    std::vector<float> halfOverCutoff;
    /// Hide flags 13.
    std::vector<Material*> materials;
    /// "_Color"; white without one.
    std::vector<ColorRGBA> baseColors;
    /// Copies drawn with the shader's "BillboardShader" dependency into the imposter atlas.
    std::vector<Material*> atlasMaterials;
    float boxHeight = 1.0f;
    float topHeight = 1.0f;
    float crownWidth = 1.0f;
    float crownAspect = 1.0f;
    AABB bounds;
    float bendFactor = 0.0f;
};

class TreeStore {
public:
    explicit TreeStore(TerrainData* owner) : m_Owner(owner) {}
    ~TreeStore();
    TreeStore(const TreeStore&) = delete;
    TreeStore& operator=(const TreeStore&) = delete;

    /// Rebuilds every run-time prototype from the tree prototypes, then tells the asset's users
    /// (flag 8).
    void RebuildPrototypes();
    /// Clamps every instance position into 0..1 and removes the instances whose prototype index is
    /// out of range, logging one error per distinct removed index in ascending order.
    void RepairInstances();

    TerrainData& GetOwner() const { return *m_Owner; }
    dynamic_array<TreePrototype>& GetTreePrototypes() { return m_TreePrototypes; }
    const dynamic_array<TreePrototype>& GetTreePrototypes() const { return m_TreePrototypes; }
    dynamic_array<TreeInstance>& GetInstances() { return m_Instances; }
    const dynamic_array<TreeInstance>& GetInstances() const { return m_Instances; }
    const std::vector<TreeRuntimePrototype*>& GetPrototypes() const { return m_Prototypes; }
    /// The instance's prototype record, or null when its index is out of range.
    const TreeRuntimePrototype* GetPrototypeOf(const TreeInstance& instance) const;

private:
    void DestroyPrototypes();

    TerrainData* m_Owner;
    dynamic_array<TreePrototype> m_TreePrototypes{kMemTerrain};
    dynamic_array<TreeInstance> m_Instances{kMemTerrain};
    std::vector<TreeRuntimePrototype*> m_Prototypes;
};
