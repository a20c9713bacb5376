// The splat part of a terrain asset: the texture layers painted on the ground and the alpha
// textures that blend them (four layers' weights per texture, in R, G, B and A), with the
// resolutions of the alpha maps and the base map. It makes missing alpha textures and the base
// map, one texture blending every layer that distant patches are drawn with. Main thread, except
// RecalculateBaseMap(false), which the reading thread runs before the asset is visible: the base
// map it makes stays out of the instance-ID map until UploadBaseMap, and the textures it reads are
// resolved through the thread-safe lookup.
#pragma once

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Math/ColorRGBA.h"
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
    /// Destroys the base map.
    ~SplatDatabase();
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

    // The loading steps, in the order the asset calls them.
    /// The base map's pixels from the layers and their weights; uploads only when asked (the
    /// reading thread never asks).
    void RecalculateBaseMap(bool upload);
    /// Unless the reading thread prepared the asset: makes the alpha textures the layers need and
    /// marks the base map stale.
    void AwakeAfterLoad(AwakeFromLoadMode mode);
    /// Gives the base map the reading thread made its instance ID and uploads it.
    void UploadBaseMap();
    /// Regenerates and uploads the base map when it is stale; whether it did.
    bool UpdateBaseMapIfStale();
    void SetBaseMapStale() { m_BaseMapStale = true; }

    /// The weights of every layer, one byte per layer per alpha-map texel: byte n (y R + x) + l is
    /// layer l at (x, y) for n layers and resolution R (which a mismatched texture 0 overrides).
    void GetAlphamaps(dynamic_array<uint8_t>& out, int& resolution);
    /// Alpha texture k resolved (on either thread), or null (also beyond the list).
    Texture2D* GetAlphaTexture(int index) const;
    /// The base map, registered or still waiting for its ID on the reading thread's load.
    Texture2D* GetBaseMap() const;

    TerrainData& GetOwner() const { return *m_Owner; }
    dynamic_array<SplatPrototype>& GetSplatPrototypes() { return m_Splats; }
    dynamic_array<PPtr<Texture2D>>& GetAlphaTextures() { return m_AlphaTextures; }
    int GetAlphamapResolution() const { return m_AlphamapResolution; }
    int GetBaseMapResolution() const { return m_BaseMapResolution; }
    bool IsBaseMapStale() const { return m_BaseMapStale; }

    /// Layers beyond this are not drawn nor blended into the base map.
    enum { kMaxSplatLayers = 128 };
    void SetAlphamapResolution(int resolution) { m_AlphamapResolution = resolution; }
    void SetBaseMapResolution(int resolution) { m_BaseMapResolution = resolution; }

private:
    Texture2D* CreateAlphaTexture(const ColorRGBA& color);

    TerrainData* m_Owner;
    /// Made at run time, owned. Held by reference once registered (a script may destroy it); the
    /// one the reading thread makes waits here, without an instance ID, until UploadBaseMap.
    PPtr<Texture2D> m_BaseMap;
    Texture2D* m_UnregisteredBaseMap = nullptr;
    dynamic_array<SplatPrototype> m_Splats{kMemTerrain};
    dynamic_array<PPtr<Texture2D>> m_AlphaTextures{kMemTerrain};
    /// The alpha textures the load made for missing ones: owned, as the base map is.
    dynamic_array<PPtr<Texture2D>> m_MadeAlphaTextures{kMemTerrain};
    int32_t m_AlphamapResolution = 512;
    int32_t m_BaseMapResolution = 512;
    bool m_BaseMapStale = true;
};
