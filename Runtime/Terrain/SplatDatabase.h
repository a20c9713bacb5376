// The splat part of a terrain asset: the texture layers painted on the ground and the alpha
// textures that blend them, with the resolutions of the alpha maps and the base map. Its base map
// and material steps of loading (the hooks below) get their work with the terrain materials.
#pragma once

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Math/Vector2f.h"
#include "Runtime/Objects/AwakeFromLoadMode.h"
#include "Runtime/Objects/PPtr.h"
#include "Runtime/Textures/Texture2D.h"
#include "Runtime/Transfer/MathTypeTransfers.h"

class TerrainData;

/// One ground layer.
struct SplatPrototype {
    PPtr<Texture2D> texture;
    PPtr<Texture2D> normalMap;
    Vector2f tileSize = Vector2f(15.0f, 15.0f);
    Vector2f tileOffset = Vector2f(0.0f, 0.0f);

    static const char* GetTypeString() { return "SplatPrototype"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(texture, "texture");
        transfer.Transfer(normalMap, "normalMap");
        transfer.Transfer(tileSize, "tileSize");
        transfer.Transfer(tileOffset, "tileOffset");
    }
};

class SplatDatabase {
public:
    explicit SplatDatabase(TerrainData* owner) : m_Owner(owner) {}
    SplatDatabase(const SplatDatabase&) = delete;
    SplatDatabase& operator=(const SplatDatabase&) = delete;

    static const char* GetTypeString() { return "SplatDatabase"; }
    /// "m_Splats", "m_AlphaTextures", "m_AlphamapResolution", "m_BaseMapResolution".
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_Splats, "m_Splats");
        transfer.Transfer(m_AlphaTextures, "m_AlphaTextures");
        transfer.Transfer(m_AlphamapResolution, "m_AlphamapResolution");
        transfer.Transfer(m_BaseMapResolution, "m_BaseMapResolution");
    }

    // The loading steps, in the order the asset calls them; they do their work once the base map
    // and the splat materials exist.
    /// On the reading thread: the base map's pixels, without uploading them.
    void RecalculateBaseMap() {}
    /// On the main thread, first of the asset's loading steps.
    void AwakeAfterLoad(AwakeFromLoadMode mode) {}
    /// Uploads the base map the reading thread made.
    void UploadBaseMap() {}
    /// Regenerates and uploads the base map when it is stale.
    void UpdateBaseMapIfStale() {}

    TerrainData& GetOwner() const { return *m_Owner; }
    dynamic_array<SplatPrototype>& GetSplatPrototypes() { return m_Splats; }
    dynamic_array<PPtr<Texture2D>>& GetAlphaTextures() { return m_AlphaTextures; }
    int GetAlphamapResolution() const { return m_AlphamapResolution; }
    int GetBaseMapResolution() const { return m_BaseMapResolution; }
    bool IsBaseMapStale() const { return m_BaseMapStale; }

private:
    TerrainData* m_Owner;
    dynamic_array<SplatPrototype> m_Splats{kMemTerrain};
    dynamic_array<PPtr<Texture2D>> m_AlphaTextures{kMemTerrain};
    int32_t m_AlphamapResolution = 512;
    int32_t m_BaseMapResolution = 512;
    bool m_BaseMapStale = true;
};
