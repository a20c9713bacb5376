// The materials one patch renderer draws a terrain with: one pass material per group of four
// splat layers (the first pass, then additive passes) and one base-map material for distant
// patches. The shaders follow the terrain's material template when it has one, else the terrain
// shaders by name, else "Diffuse". Main thread only.
#pragma once

#include "Runtime/Objects/PPtr.h"

class Material;
class Shader;
class TerrainData;

/// Pass b draws layers 4b .. 4b + 3.
enum { kSplatPassMaterialCount = 32, kSplatLayersPerPass = 4 };

class SplatMaterialSet {
public:
    explicit SplatMaterialSet(TerrainData* terrainData);
    ~SplatMaterialSet() { Clear(); }
    SplatMaterialSet(const SplatMaterialSet&) = delete;
    SplatMaterialSet& operator=(const SplatMaterialSet&) = delete;

    /// The pass materials refilled from the layers, and how many of them draw.
    Material** GetSplatMaterials(Material* materialTemplate, int& outCount);
    Material* GetBaseMapMaterial(Material* materialTemplate);
    /// Forgets the shaders and the template and destroys every material.
    void Clear();

private:
    void ChooseShaders(Material* materialTemplate);
    void SetLayer(Material& material, int slot, int layer) const;

    PPtr<TerrainData> m_TerrainData;
    Shader* m_BaseMapShader = nullptr;
    Shader* m_FirstPassShader = nullptr;
    Shader* m_AddPassShader = nullptr;
    Material* m_PassMaterials[kSplatPassMaterialCount] = {};
    Material* m_BaseMapMaterial = nullptr;
    PPtr<Material> m_Template;
};
