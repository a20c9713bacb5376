// Splat maps and terrain materials: the base map against the fixed-point rule worked out per
// pixel, its neutral values (no layers, a missing layer), the pass materials of five layers, a
// template without four-layer passes, the fallback shader, the loading-thread split of the base
// map's work, and bad splat data that must stay in bounds.
#include <algorithm>
#include <cstring>

#include "Runtime/Image/TextureFormat.h"
#include "Runtime/Objects/InstanceIDMap.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Terrain/SplatMaterials.h"
#include "Runtime/Terrain/tests/TerrainDrawingSupport.h"

namespace {

class TerrainSplatTest : public TerrainDrawingTest {
protected:
    /// A w x h RGBA32 texture without mip levels whose texel (x, y) is texel(x, y).
    template <class F>
    Texture2D& MakeTexture(int w, int h, F texel)
    {
        Texture2D* texture = NewTexture2DObject();
        m_Objects.push_back(texture->GetInstanceID());
        EXPECT_TRUE(texture->InitTexture(w, h, kTexFormatRGBA32, 0, 1, 0));
        uint8_t* pixels = texture->GetRawImageData();
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
            {
                const ColorRGBA32 c = texel(x, y);
                uint8_t* p = pixels + (y * w + x) * 4;
                p[0] = c.r;
                p[1] = c.g;
                p[2] = c.b;
                p[3] = c.a;
            }
        return *texture;
    }

    /// A 32 x 32 (world units) terrain with 16 x 16 alpha maps and base map.
    TerrainData& SplatTerrain() { return MakeTerrain(33, TerrainShape::kFlat); }

    void AddLayer(TerrainData& terrain, Texture2D* texture, Vector2f tileSize, Vector2f tileOffset = Vector2f(0, 0))
    {
        SplatPrototype prototype;
        prototype.texture = PPtr<Texture2D>(texture);
        prototype.tileSize = tileSize;
        prototype.tileOffset = tileOffset;
        terrain.GetSplatDatabase().GetSplatPrototypes().push_back(prototype);
    }

    const uint8_t* BaseMapPixels(TerrainData& terrain)
    {
        Texture2D* baseMap = terrain.GetSplatDatabase().GetBaseMap();
        return baseMap != nullptr ? baseMap->GetRawImageData() : nullptr;
    }

    static ColorRGBA32 Rgba(int r, int g, int b, int a = 255)
    {
        return ColorRGBA32{uint8_t(r), uint8_t(g), uint8_t(b), uint8_t(a)};
    }
};

/// The base-map rule for one pixel of one layer, in closed form: where the layer's sampler stands
/// after c steps along the row and r rows.
struct ReferenceLayer {
    const Texture2D* texture;
    float tilesX, tilesY, offsetX, offsetY;
    int mipW, mipH;

    const uint8_t* Texel(int S, int c, int r, float sizeX, float sizeZ) const
    {
        const int64_t xMask = int64_t(mipW) * 65536 - 1, yMask = int64_t(mipH) * 65536 - 1;
        const int64_t xStep = int64_t(tilesX * float(mipW) / float(S) * 65536.0f);
        const int64_t yStep = int64_t(tilesY * float(mipH) / float(S) * 65536.0f);
        const int64_t xStart = int64_t(float(mipW) * tilesX * (offsetX / sizeX) * 65536.0f);
        const int64_t y0 = yMask & (int64_t(tilesY * (offsetY / sizeZ) * float(mipH) * 65536.0f) + yStep / 2);
        int64_t x = (xStart + xStep / 2) & xMask;
        for (int i = 0; i < c; ++i)
            x = (x + xStep) & xMask;
        int64_t y = y0;
        for (int i = 0; i < r; ++i)
            y = (y + yStep) & yMask;
        return texture->GetRawImageData() + ((y >> 16) * mipW + (x >> 16)) * 4;
    }
};

TEST_F(TerrainSplatTest, TwoLayersBlendByTheFixedPointRule)
{
    TerrainData& terrain = SplatTerrain();
    Texture2D& first = MakeTexture(8, 8, [](int x, int y) { return Rgba(x * 30, y * 30, 100); });
    Texture2D& second = MakeTexture(8, 4, [](int x, int y) { return Rgba(200, x * 20, y * 50); });
    AddLayer(terrain, &first, Vector2f(8, 8));
    AddLayer(terrain, &second, Vector2f(16, 5), Vector2f(2, 3));
    // Weights: layer 0 rises along x, layer 1 takes the rest (the sum stays at 255).
    Texture2D& alpha = MakeTexture(16, 16, [](int x, int) { return Rgba(x * 17, 255 - x * 17, 0, 0); });
    terrain.GetSplatDatabase().GetAlphaTextures().push_back(PPtr<Texture2D>(&alpha));

    terrain.GetSplatDatabase().RecalculateBaseMap(false);
    const uint8_t* pixels = BaseMapPixels(terrain);
    ASSERT_NE(pixels, nullptr);

    const int S = 16;
    const float size = 32.0f;
    // 32 / 8 = 4 tiles: 4 pixels a tile, 8 x 8 texels = 4 a pixel, so level 1; the texture has
    // only level 0. The second: 2 x 6.4 tiles of an 8 x 4 texture.
    const ReferenceLayer layers[2] = {{&first, 4.0f, 4.0f, 0.0f, 0.0f, 8, 8},
                                      {&second, 2.0f, 6.4f, 2.0f, 3.0f, 8, 4}};
    int mismatches = 0;
    for (int r = 0; r < S; ++r)
        for (int c = 0; c < S; ++c)
        {
            int expected[3] = {0, 0, 0};
            for (int l = 0; l < 2; ++l)
            {
                // The alpha map is as large as the base map: pixel (c, r) reads texel (c, r).
                const int w = l == 0 ? c * 17 : 255 - c * 17;
                const uint8_t* t = layers[l].Texel(S, c, r, size, size);
                for (int k = 0; k < 3; ++k)
                    expected[k] += (t[k] * w) >> 8;
            }
            const uint8_t* p = pixels + (r * S + c) * 4;
            if (p[0] != expected[0] || p[1] != expected[1] || p[2] != expected[2] || p[3] != 0)
                ++mismatches;
        }
    EXPECT_EQ(mismatches, 0);
    EXPECT_FALSE(terrain.GetSplatDatabase().IsBaseMapStale());
}

TEST_F(TerrainSplatTest, NoLayersGiveAWhiteBaseMapAndOnePass)
{
    TerrainData& terrain = SplatTerrain();
    terrain.GetSplatDatabase().RecalculateBaseMap(false);
    const uint8_t* pixels = BaseMapPixels(terrain);
    ASSERT_NE(pixels, nullptr);
    int notWhite = 0;
    for (int i = 0; i < 16 * 16 * 4; ++i)
        notWhite += pixels[i] != 255;
    EXPECT_EQ(notWhite, 0);

    SplatMaterialSet set(&terrain);
    int count = 0;
    Material** passes = set.GetSplatMaterials(nullptr, count);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(passes[0]->GetTexture(FastPropertyName("_Control")), nullptr);
}

TEST_F(TerrainSplatTest, AMissingLayerLogsAndAddsWhite)
{
    TerrainData& terrain = SplatTerrain();
    AddLayer(terrain, nullptr, Vector2f(8, 8));
    Texture2D& alpha = MakeTexture(16, 16, [](int x, int) { return Rgba(x * 10, 0, 0, 0); });
    terrain.GetSplatDatabase().GetAlphaTextures().push_back(PPtr<Texture2D>(&alpha));
    LogCapture log;
    terrain.GetSplatDatabase().RecalculateBaseMap(false);
    EXPECT_EQ(log.GetMessages(), std::vector<std::string>{"Terrain splat 0 is null."});
    const uint8_t* pixels = BaseMapPixels(terrain);
    ASSERT_NE(pixels, nullptr);
    for (int c = 0; c < 16; ++c)
    {
        const int expected = (255 * (c * 10)) >> 8;
        EXPECT_EQ(pixels[(5 * 16 + c) * 4 + 0], expected);
        EXPECT_EQ(pixels[(5 * 16 + c) * 4 + 2], expected);
    }
}

TEST_F(TerrainSplatTest, FiveLayersMakeTwoPasses)
{
    TerrainData& terrain = SplatTerrain();
    std::vector<Texture2D*> textures;
    for (int i = 0; i < 5; ++i)
    {
        textures.push_back(&MakeTexture(2, 2, [i](int, int) { return Rgba(i * 40, 0, 0); }));
        AddLayer(terrain, textures.back(), Vector2f(8, 4), Vector2f(2, 1));
    }
    terrain.GetSplatDatabase().AwakeAfterLoad(kDefaultAwakeFromLoad);
    ASSERT_EQ(terrain.GetSplatDatabase().GetAlphaTextures().size(), 2u);
    Texture2D* alpha1 = terrain.GetSplatDatabase().GetAlphaTexture(1);
    ASSERT_NE(alpha1, nullptr);
    EXPECT_EQ(alpha1->GetName(), std::string("SplatAlpha 1"));

    SplatMaterialSet set(&terrain);
    int count = 0;
    Material** passes = set.GetSplatMaterials(nullptr, count);
    ASSERT_EQ(count, 2);
    EXPECT_EQ(passes[0]->GetShader(), m_FirstPass);
    EXPECT_EQ(passes[1]->GetShader(), m_AddPass);
    EXPECT_EQ(passes[1]->GetCustomRenderQueue(), passes[0]->GetCustomRenderQueue() + 1);
    EXPECT_EQ(passes[0]->GetTexture(FastPropertyName("_Control")), terrain.GetSplatDatabase().GetAlphaTexture(0));
    EXPECT_EQ(passes[0]->GetTexture(FastPropertyName("_Splat3")), textures[3]);
    EXPECT_EQ(passes[1]->GetTexture(FastPropertyName("_Control")), alpha1);
    EXPECT_EQ(passes[1]->GetTexture(FastPropertyName("_Splat0")), textures[4]);
    for (const char* untouched : {"_Splat1", "_Splat2", "_Splat3"})
        EXPECT_EQ(passes[1]->GetTexture(FastPropertyName(untouched)), nullptr) << untouched;
    // Tiling over the 32-unit terrain: 4 x 8 tiles, offset tiles x offset / size.
    const MaterialTexEnv& env = passes[1]->GetSavedProperties().m_TexEnvs.at(FastPropertyName("_Splat0"));
    EXPECT_FLOAT_EQ(env.m_Scale.x, 4.0f);
    EXPECT_FLOAT_EQ(env.m_Scale.y, 8.0f);
    EXPECT_FLOAT_EQ(env.m_Offset.x, 4.0f * 2.0f / 32.0f);
    EXPECT_FLOAT_EQ(env.m_Offset.y, 8.0f * 1.0f / 32.0f);
}

TEST_F(TerrainSplatTest, ATemplateWithoutFourLayerPassesGivesOnePass)
{
    TerrainData& terrain = SplatTerrain();
    for (int i = 0; i < 6; ++i)
        AddLayer(terrain, &MakeTexture(2, 2, [](int, int) { return Rgba(1, 2, 3); }), Vector2f(8, 8));
    Shader* plain = MakeShader(TerrainShaderText("Custom/Plain", ""));
    Material* materialTemplate = MakeMaterial(plain);
    SplatMaterialSet set(&terrain);
    int count = 0;
    Material** passes = set.GetSplatMaterials(materialTemplate, count);
    ASSERT_EQ(count, 1);
    EXPECT_EQ(passes[0]->GetShader(), plain);
    EXPECT_EQ(passes[0]->GetTexture(FastPropertyName("_Control")), nullptr);
    EXPECT_EQ(passes[0]->GetTexture(FastPropertyName("_Splat0")), nullptr);
    // Its base-map material falls back to "Diffuse" (the template names no base-map shader).
    EXPECT_EQ(set.GetBaseMapMaterial(materialTemplate)->GetShader(), m_Diffuse);
}

class TerrainSplatWithoutShadersTest : public TerrainSplatTest {
protected:
    bool MakeTerrainShaders() override { return false; }
};

TEST_F(TerrainSplatWithoutShadersTest, MissingShadersReportOnceAndUseDiffuse)
{
    Shader* diffuse = MakeShader(TerrainShaderText("Diffuse", ""));
    TerrainData& terrain = SplatTerrain();
    SplatMaterialSet set(&terrain);
    LogCapture log;
    int count = 0;
    Material** passes = set.GetSplatMaterials(nullptr, count);
    set.GetSplatMaterials(nullptr, count);
    set.GetBaseMapMaterial(nullptr);
    EXPECT_EQ(log.GetMessages(), std::vector<std::string>{"Unable to find shaders used for the terrain engine. Please "
                                                          "include Nature/Terrain/Diffuse shader in Graphics settings."});
    EXPECT_EQ(passes[0]->GetShader(), diffuse);
}

TEST_F(TerrainSplatTest, TheReadingThreadBuildsTheBaseMapAndTheLoadUploadsIt)
{
    TerrainData& terrain = SplatTerrain();
    AddLayer(terrain, &MakeTexture(4, 4, [](int x, int y) { return Rgba(x * 60, y * 60, 9); }), Vector2f(8, 8));
    Texture2D& alpha = MakeTexture(16, 16, [](int, int) { return Rgba(255, 0, 0, 0); });
    terrain.GetSplatDatabase().GetAlphaTextures().push_back(PPtr<Texture2D>(&alpha));

    // The reading thread may not change the instance-ID map, which the main thread reads without
    // a lock: its base map waits outside it, without an ID, until the load on the main thread.
    const size_t mapped = InstanceIDMap::Size();
    terrain.AwakeAfterLoadThreaded();
    Texture2D* baseMap = terrain.GetSplatDatabase().GetBaseMap();
    ASSERT_NE(baseMap, nullptr);
    EXPECT_EQ(baseMap->GetInstanceID(), 0);
    EXPECT_EQ(InstanceIDMap::Size(), mapped);
    EXPECT_FALSE(baseMap->IsUploaded());
    EXPECT_FALSE(terrain.GetSplatDatabase().IsBaseMapStale());
    EXPECT_EQ(baseMap->GetRawImageData()[2], (9 * 255) >> 8);

    terrain.AwakeAfterLoad(kDidLoadFromDisk);
    EXPECT_EQ(terrain.GetSplatDatabase().GetBaseMap(), baseMap);
    EXPECT_NE(baseMap->GetInstanceID(), 0);
    EXPECT_EQ(InstanceIDMap::Lookup(baseMap->GetInstanceID()), baseMap);
    EXPECT_TRUE(baseMap->IsUploaded());
    EXPECT_EQ(baseMap->GetHideFlags(), int(kHideAndDontSaveHideFlags));
    // The loading thread's alpha textures were kept: nothing was made on the main thread.
    EXPECT_EQ(terrain.GetSplatDatabase().GetAlphaTextures().size(), 1u);
}

TEST_F(TerrainSplatTest, ABaseMapDestroyedElsewhereIsMadeAgain)
{
    // A script reaches the base map through the base-map material's texture and may destroy it.
    TerrainData& terrain = SplatTerrain();
    AddLayer(terrain, &MakeTexture(4, 4, [](int, int) { return Rgba(200, 100, 50); }), Vector2f(8, 8));
    Texture2D& alpha = MakeTexture(16, 16, [](int, int) { return Rgba(255, 0, 0, 0); });
    terrain.GetSplatDatabase().GetAlphaTextures().push_back(PPtr<Texture2D>(&alpha));
    terrain.GetSplatDatabase().RecalculateBaseMap(true);
    Texture2D* first = terrain.GetSplatDatabase().GetBaseMap();
    ASSERT_NE(first, nullptr);
    DestroySingleObject(first);
    EXPECT_EQ(terrain.GetSplatDatabase().GetBaseMap(), nullptr);

    terrain.GetSplatDatabase().RecalculateBaseMap(true);
    Texture2D* again = terrain.GetSplatDatabase().GetBaseMap();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(InstanceIDMap::Lookup(again->GetInstanceID()), again);
    EXPECT_TRUE(again->IsUploaded());
}

TEST_F(TerrainSplatTest, BadSplatDataStaysInBounds)
{
    struct Case {
        const char* name;
        int layers;
        int alphaTextures;
        Vector2f tileSize;
    };
    for (const Case& c : {Case{"short alpha list", 9, 1, Vector2f(8, 8)}, Case{"129 layers", 129, 0, Vector2f(8, 8)},
                          Case{"tile size 0", 2, 1, Vector2f(0, 0)}})
    {
        TerrainData& terrain = SplatTerrain();
        Texture2D& layer = MakeTexture(4, 4, [](int x, int) { return Rgba(x, 1, 2); });
        for (int i = 0; i < c.layers; ++i)
            AddLayer(terrain, i % 2 == 0 ? &layer : nullptr, c.tileSize);
        for (int i = 0; i < c.alphaTextures; ++i)
        {
            Texture2D& alpha = MakeTexture(16, 16, [](int, int) { return Rgba(128, 127, 0, 0); });
            terrain.GetSplatDatabase().GetAlphaTextures().push_back(PPtr<Texture2D>(&alpha));
        }
        LogCapture log;
        terrain.GetSplatDatabase().RecalculateBaseMap(false);
        EXPECT_NE(BaseMapPixels(terrain), nullptr) << c.name;
        SplatMaterialSet set(&terrain);
        int count = 0;
        set.GetSplatMaterials(nullptr, count);
        EXPECT_EQ(count, std::min((c.layers + 3) / 4, int(kSplatPassMaterialCount))) << c.name;
        // The load makes the missing alpha textures, up to what the drawn layers need.
        terrain.GetSplatDatabase().AwakeAfterLoad(kDefaultAwakeFromLoad);
        EXPECT_EQ(terrain.GetSplatDatabase().GetAlphaTextures().size(),
                  size_t(std::min(c.layers, int(SplatDatabase::kMaxSplatLayers)) + 3) / 4)
            << c.name;
    }
}

// A damaged file's alpha-map side of 2^20 would ask for terabytes of weights: it makes no alpha
// texture and no weights, and the base map is still made.
TEST_F(TerrainSplatTest, AnAlphaMapResolutionOutOfRangeMakesNoAlphaTexture)
{
    TerrainData& terrain = SplatTerrain();
    Texture2D& layer = MakeTexture(4, 4, [](int x, int) { return Rgba(x, 1, 2); });
    AddLayer(terrain, &layer, Vector2f(8, 8));
    terrain.GetSplatDatabase().SetAlphamapResolution(1 << 20);
    LogCapture log;
    terrain.GetSplatDatabase().AwakeAfterLoad(kDefaultAwakeFromLoad);
    terrain.GetSplatDatabase().RecalculateBaseMap(false);
    EXPECT_EQ(static_cast<Texture2D*>(terrain.GetSplatDatabase().GetAlphaTextures()[0]), nullptr);
    EXPECT_NE(BaseMapPixels(terrain), nullptr);
    const std::vector<std::string> messages = log.GetMessages();
    EXPECT_GE(std::count(messages.begin(), messages.end(), "Terrain alpha map resolution is out of range"), 2);
}

}  // namespace
