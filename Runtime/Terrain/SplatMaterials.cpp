// Choosing the terrain shaders and filling the pass and base-map materials from the splat layers.
#include "Runtime/Terrain/SplatMaterials.h"

#include "Runtime/Objects/HideFlags.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Terrain/TerrainData.h"
#include "Runtime/Terrain/TerrainShaders.h"

namespace {
// Indexed by a layer's slot within its pass, so layer 6 uses entry 2 of both tables.
const char* const kSplatNames[kSplatLayersPerPass] = {"_Splat0", "_Splat1", "_Splat2", "_Splat3"};
const char* const kNormalNames[kSplatLayersPerPass] = {"_Normal0", "_Normal1", "_Normal2", "_Normal3"};
const char* const kFirstPassShaderName = "Hidden/TerrainEngine/Splatmap/Lightmap-FirstPass";
const char* const kAddPassShaderName = "Hidden/TerrainEngine/Splatmap/Lightmap-AddPass";

// Takes the pointer by reference and nulls it, so the owning slot reads as empty and is made anew
// when next needed.
void DestroyMaterial(Material*& material)
{
    if (material != nullptr)
        DestroySingleObject(material);
    material = nullptr;
}

void CopyTemplate(Material& material, Material& materialTemplate)
{
    // Copies the template's properties over the material's own. Callers therefore set _MainTex,
    // _Control and the layer textures after this call; set before, they could be replaced by the
    // template's values. Keywords are passed on in a separate step.
    material.CopyPropertiesFromMaterial(&materialTemplate);
    material.SetShaderKeywords(materialTemplate.GetShaderKeywords());
}
}  // namespace

SplatMaterialSet::SplatMaterialSet(TerrainData* terrainData) : m_TerrainData(terrainData) {}

void SplatMaterialSet::Clear()
{
    // Shader pointers are just dropped, since this class borrows them. The materials below were
    // created here and are destroyed.
    m_BaseMapShader = nullptr;
    m_FirstPassShader = nullptr;
    m_AddPassShader = nullptr;
    m_Template = PPtr<Material>();
    for (Material*& material : m_PassMaterials)
        DestroyMaterial(material);
    DestroyMaterial(m_BaseMapMaterial);
}

void SplatMaterialSet::ChooseShaders(Material* materialTemplate)
{
    const PPtr<Material> chosen(materialTemplate);
    // The choice is kept until the template changes or Clear runs. A null m_BaseMapShader marks
    // that nothing has been chosen yet, which is how the first call with a null template gets past
    // this test.
    if (chosen == m_Template && m_BaseMapShader != nullptr)
        return;
    if (chosen != m_Template)
    {
        // Existing materials were created with the old template's shaders, so they must go too.
        // Clear also resets m_Template, which is why the new one is stored after it.
        Clear();
        m_Template = chosen;
    }
    if (materialTemplate != nullptr && static_cast<Shader*>(materialTemplate->GetShaderReference()) != nullptr)
    {
        m_FirstPassShader = materialTemplate->GetShader();
        // Either dependency may come back null; the steps below fill whatever is still missing.
        m_AddPassShader = m_FirstPassShader->GetDependency("AddPassShader");
        m_BaseMapShader = m_FirstPassShader->GetDependency("BaseMapShader");
    }
    if (m_BaseMapShader == nullptr)
        m_BaseMapShader = FindTerrainFallbackShader();
    if (m_FirstPassShader == nullptr)
        m_FirstPassShader = FindTerrainShader(kFirstPassShaderName);
    if (m_AddPassShader == nullptr)
        m_AddPassShader = FindTerrainShader(kAddPassShaderName);
    // If a named lookup fails, the fallback shader takes the place of the missing pass and the
    // problem is reported. A base map that uses the fallback is not reported by itself.
    if (m_FirstPassShader == nullptr || m_AddPassShader == nullptr)
    {
        if (m_FirstPassShader == nullptr)
            m_FirstPassShader = FindTerrainFallbackShader();
        if (m_AddPassShader == nullptr)
            m_AddPassShader = FindTerrainFallbackShader();
        ReportMissingTerrainShaders(static_cast<TerrainData*>(m_TerrainData));
    }
}

// Walks the layers in order and switches material each time a new group of four begins. With 6
// layers, pass 0 takes layers 0 to 3, pass 1 takes layers 4 and 5, and outCount ends at 2. The
// returned array belongs to this object, and entries at or past outCount are not to be drawn.
Material** SplatMaterialSet::GetSplatMaterials(Material* materialTemplate, int& outCount)
{
    ChooseShaders(materialTemplate);
    outCount = 0;
    TerrainData* terrain = m_TerrainData;
    if (terrain == nullptr)
        return m_PassMaterials;
    SplatDatabase& splats = terrain->GetSplatDatabase();
    const int layerCount = int(splats.GetSplatPrototypes().size());
    // Layers past the last pass slot are not drawn.
    const int passLayers = std::min(std::max(layerCount, 1), kSplatPassMaterialCount * kSplatLayersPerPass);
    int previousPass = -1;
    Material* material = nullptr;
    for (int i = 0; i < passLayers; ++i)
    {
        const int pass = i / kSplatLayersPerPass;
        if (pass != previousPass)
        {
            previousPass = pass;
            Material*& slot = m_PassMaterials[pass];
            if (slot == nullptr)
            {
                Shader* shader = pass == 0 ? m_FirstPassShader : m_AddPassShader;
                // Leaving here keeps the passes already counted, so the caller draws what could be
                // made.
                if (shader == nullptr)
                    break;
                slot = Material::CreateMaterial(shader, kHideAndDontSaveHideFlags);
                if (slot == nullptr)
                    break;
                // Later passes blend over earlier ones, so each is queued later by its pass
                // number. This happens at creation alone; repeated on each refill, the offset
                // would keep adding up.
                slot->SetCustomRenderQueue(slot->GetActualRenderQueue() + pass);
            }
            material = slot;
            if (materialTemplate != nullptr)
                CopyTemplate(*material, *materialTemplate);
            // Gives the blended base map to shaders that draw with a single texture, such as a
            // fallback that knows nothing of splat layers.
            if (material->HasProperty(FastPropertyName("_MainTex")))
                material->SetTexture(FastPropertyName("_MainTex"), splats.GetBaseMap());
            outCount = pass + 1;
            // A shader that doesn't declare four splats per pass can't take control and layer
            // textures. Its material has been counted by now, so it is still drawn, but no further
            // passes follow.
            if (material->GetTag("SplatCount", false, EngineString()) != "4")
                break;
            // Alpha texture number and pass number are the same, as both cover layers 4b to 4b +
            // 3.
            material->SetTexture(FastPropertyName("_Control"),
                                 layerCount > 0 ? splats.GetAlphaTexture(pass) : nullptr);
        }
        SetLayer(*material, i % kSplatLayersPerPass, i);
    }
    return m_PassMaterials;
}

void SplatMaterialSet::SetLayer(Material& material, int slot, int layer) const
{
    TerrainData* terrain = m_TerrainData;
    SplatDatabase& splats = terrain->GetSplatDatabase();
    const dynamic_array<SplatPrototype>& prototypes = splats.GetSplatPrototypes();
    const FastPropertyName splatName(kSplatNames[slot]);
    const FastPropertyName normalName(kNormalNames[slot]);
    const bool hasSplat = material.HasProperty(splatName);
    const bool hasNormal = material.HasProperty(normalName);
    // Reached when the terrain has no layers. The materials are reused between calls, so textures
    // set for a layer that has since been removed must be cleared.
    if (layer >= int(prototypes.size()))
    {
        if (hasSplat)
            material.SetTexture(splatName, nullptr);
        if (hasNormal)
            material.SetTexture(normalName, nullptr);
        return;
    }
    const SplatPrototype& prototype = prototypes[size_t(layer)];
    if (hasSplat)
    {
        const Vector3f size = terrain->GetHeightmap().GetSize();
        const float tilesX = size.x / prototype.tileSize.x;
        const float tilesY = size.z / prototype.tileSize.y;
        material.SetTexture(splatName, static_cast<Texture2D*>(prototype.texture));
        // The scale is the number of tiles across the terrain and the offset is in tiles. For a
        // size of 2000, a tile of 10 and a tile offset of 5, they are 200 and 200 * 5 / 2000 =
        // 0.5. RecalculateBaseMap uses the same formulas, which keeps near patches and the base
        // map aligned.
        material.SetTextureScale(splatName, Vector2f(tilesX, tilesY));
        material.SetTextureOffset(splatName, Vector2f(tilesX * prototype.tileOffset.x / size.x,
                                                      tilesY * prototype.tileOffset.y / size.z));
    }
    if (hasNormal)
        material.SetTexture(normalName, static_cast<Texture2D*>(prototype.normalMap));
}

Material* SplatMaterialSet::GetBaseMapMaterial(Material* materialTemplate)
{
    ChooseShaders(materialTemplate);
    TerrainData* terrain = m_TerrainData;
    Texture2D* baseMap = terrain != nullptr ? terrain->GetSplatDatabase().GetBaseMap() : nullptr;
    const FastPropertyName mainTex("_MainTex");
    // A material whose _MainTex resolves to null, as after the base map was destroyed or before it
    // existed, is rebuilt with the current map.
    if (m_BaseMapMaterial == nullptr || m_BaseMapMaterial->GetTexture(mainTex) == nullptr)
    {
        DestroyMaterial(m_BaseMapMaterial);
        if (m_BaseMapShader == nullptr)
            return nullptr;
        m_BaseMapMaterial = Material::CreateMaterial(m_BaseMapShader, kHideAndDontSaveHideFlags);
        if (m_BaseMapMaterial == nullptr)
            return nullptr;
        m_BaseMapMaterial->SetTexture(mainTex, baseMap);
    }
    if (materialTemplate != nullptr)
    {
        CopyTemplate(*m_BaseMapMaterial, *materialTemplate);
        // The copy above may have replaced _MainTex with the template's texture, so the base map
        // is put back.
        m_BaseMapMaterial->SetTexture(mainTex, baseMap);
    }
    return m_BaseMapMaterial;
}
