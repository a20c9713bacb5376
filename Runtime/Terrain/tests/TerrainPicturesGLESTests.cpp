// A hilly 513 x 513 terrain with two splat layers drawn by the render manager's camera pass on the
// OpenGL ES 2.0 and 3.0 devices on Mesa, with the project's terrain shaders (each device runs the
// shaders' programs for its API, and both match the same pictures): from four camera poses that
// see only ground no pixel keeps the clear colour (no cracks between patches of different
// levels); grass and flowers change the ground near the camera; a mesh tree bends over in the
// wind; and each picture matches its reviewed golden picture within the lit scene's tolerance.
#include "Runtime/Camera/Light.h"
#include "Runtime/Core/Math/Rotations.h"
#include "Runtime/Objects/ForceZones.h"
#include "Runtime/GfxDevice/GLES/DataBufferGLES30.h"
#include "Runtime/GfxDevice/GLES/GfxDeviceGLES20.h"
#include "Runtime/GfxDevice/GLES/GfxDeviceGLES30.h"
#include "Runtime/Terrain/TreeImposterAtlas.h"
#include "Runtime/Terrain/TreeStore.h"
#include "Runtime/Textures/RenderTexture.h"
#include "Runtime/Terrain/TreeViewRenderer.h"
#include "Runtime/GfxDevice/GLES/GraphicsCapsProbeGLES20.h"
#include "Runtime/GfxDevice/GLES/GraphicsCapsProbeGLES30.h"
#include "Runtime/GfxDevice/tests/GLESOffscreenTarget.h"
#include "Runtime/Image/TextureFormat.h"
#include "Runtime/Renderers/RenderPathCommon.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/tests/ContentShaderText.h"
#include "Runtime/Textures/BuiltinTextures.h"
#include "Runtime/Textures/ScreenManager.h"
#include "Runtime/Terrain/tests/TerrainDrawingSupport.h"

#include <png.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>

namespace {

const int kWidth = 128;
const int kHeight = 96;
/// As the lit scene's golden pictures: the largest channel difference, and the share of pixels
/// that may differ more.
const int kChannelTolerance = 6;
const double kOutlierShare = 0.002;

struct Pose {
    Vector3f position;
    Vector3f euler;
};

/// The parameter is the API: 2 (OpenGL ES 2.0) or 3 (3.0).
class TerrainPicturesGLESTest : public TerrainTest, public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_Session.Start("terraingl", true, GetParam()));
        m_Target.Create(kWidth, kHeight, GLESOffscreenFramebuffer::kDepth24Stencil8);
        ASSERT_TRUE(m_Target.IsComplete());
        TerrainTest::SetUp();
        // The fixture's recording device goes: this one draws.
        if (GetParam() == 3)
        {
            DataBufferPoolGLES30::Get().DeleteAll();
            InitGraphicsCapsGLES30(m_Session.Caps(), GLESTestSession::kMaxTextureSizeForTests);
            SetGfxDevice(new GfxDeviceGLES30());
        }
        else
        {
            InitGraphicsCapsGLES20(m_Session.Caps(), GLESTestSession::kMaxTextureSizeForTests);
            SetGfxDevice(new GfxDeviceGLES20());
        }
        m_Device = nullptr;
        GetGfxDevice()->SetViewport(0, 0, kWidth, kHeight);
        StartShadersOnce();
        InitializeBuiltinTextures();
        InstallForwardAndVertexLitPaths();
        GetRenderManager().SetWindowRect(Rectf(0, 0, kWidth, kHeight));
        GetScreenManager().SetScreenSize(float(kWidth), float(kHeight));
        for (const char* file : {"Diffuse.shader", "TerrainSplat-AddPass.shader", "TerrainSplat-FirstPass.shader",
                                 "TerrainDetail-BillboardWavingGrass.shader", "TerrainDetail-VertexLit.shader",
                                 "TerrainDetail-WavingGrass.shader", "TerrainTree-Atlas.shader",
                                 "TerrainTree-Billboard.shader"})
            MakeShader(ReadContentShader(file));
        m_TreeShader = MakeShader(ReadContentShader("TerrainTree-Lit.shader"));
    }
    void TearDown() override
    {
        Manager().RemoveTerrain(&m_Terrain);
        TerrainManager::DestroyRenderers(m_Terrain);
        CleanupBuiltinTextures();
        SetRenderPathFunctions(RenderPathFunctions());
        TerrainTest::TearDown();
        // The 3.0 device's buffer pool outlives the device; its buffers go with the context.
        DataBufferPoolGLES30::Get().DeleteAll();
        m_Target.Destroy();
        m_Session.Stop();
    }
    TerrainManager& Manager() { return *GetTerrainManagerPtr(); }

    /// A blade or petal shape: opaque colour inside the shape, transparent around it.
    Texture2D& MakeCutoutTexture(ColorRGBA32 color, bool petal)
    {
        Texture2D* texture = NewTexture2DObject();
        m_Objects.push_back(texture->GetInstanceID());
        EXPECT_TRUE(texture->InitTexture(16, 16, kTexFormatRGBA32, kTextureCreateMipMaps, 1, 0));
        uint8_t* pixels = texture->GetRawImageData();
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x)
            {
                const float dx = float(x) - 7.5f, dy = float(y) - (petal ? 11.5f : 0.0f);
                const bool inside = petal ? dx * dx + dy * dy < 16.0f || (std::fabs(dx) < 1.0f && y < 12)
                                          : std::fabs(dx) < 6.0f - float(y) * 0.35f;
                // Cut-away texels keep the colour so that filtering leaves no dark fringe.
                ColorRGBA32 texel = inside ? color : ColorRGBA32(color.r, color.g, color.b, 0);
                std::memcpy(pixels + (y * 16 + x) * 4, &texel, 4);
            }
        texture->RebuildMipMap();
        texture->UpdateImageData();
        return *texture;
    }

    /// The picture against its golden one within the lit scene's tolerance (ORVEL_UPDATE_GOLDEN
    /// rewrites the golden picture), and written beside the session for review. Both APIs match
    /// one golden picture, which the 2.0 run rewrites, unless `ownOn3` gives the 3.0 run a
    /// picture of its own (named with "-GLES3").
    void ExpectMatchesGolden(std::string name, const std::vector<uint8_t>& rgb, bool ownOn3 = false)
    {
        const bool own = ownOn3 && GetParam() == 3;
        if (own)
            name.insert(name.rfind('.'), "-GLES3");
        ASSERT_TRUE(WritePng(m_Session.Root() + "/" + name, rgb));
        const std::string golden = std::string(std::getenv("ORVEL_TEST_SOURCE_DIR")) + "/tests/Golden/" + name;
        const char* update = std::getenv("ORVEL_UPDATE_GOLDEN");
        if (update != nullptr && *update != '\0' && (own || GetParam() == 2))
        {
            ASSERT_TRUE(WritePng(golden, rgb));
        }
        std::vector<uint8_t> expected;
        ASSERT_TRUE(ReadPng(golden, expected)) << golden;
        size_t outliers = 0;
        for (size_t i = 0; i < rgb.size(); i += 3)
        {
            int largest = 0;
            for (int c = 0; c < 3; ++c)
                largest = std::max(largest, std::abs(int(rgb[i + c]) - int(expected[i + c])));
            outliers += largest > kChannelTolerance;
        }
        EXPECT_LE(double(outliers) / double(kWidth * kHeight), kOutlierShare) << name;
    }

    Texture2D& MakeLayerTexture(ColorRGBA32 a, ColorRGBA32 b)
    {
        Texture2D* texture = NewTexture2DObject();
        m_Objects.push_back(texture->GetInstanceID());
        EXPECT_TRUE(texture->InitTexture(8, 8, kTexFormatRGBA32, kTextureCreateMipMaps, 1, 0));
        uint8_t* pixels = texture->GetRawImageData();
        for (int i = 0; i < 64; ++i)
            std::memcpy(pixels + i * 4, ((i % 8) / 2 + i / 16) % 2 == 0 ? &a : &b, 4);
        texture->UpdateImageData();
        return *texture;
    }

    /// Sine hills 512 units wide; grass on the west half blending into rock on the east.
    void PlaceHillyTerrain()
    {
        TerrainData& data = Make<TerrainData>();
        BuildTerrainHeights(data.GetHeightmap(), TerrainShape::kSineHills, 513, Vector3f(1, 60, 1));
        SplatDatabase& splats = data.GetSplatDatabase();
        splats.SetAlphamapResolution(16);
        splats.SetBaseMapResolution(64);
        const ColorRGBA32 grass[2] = {ColorRGBA32(60, 160, 40, 255), ColorRGBA32(90, 190, 60, 255)};
        const ColorRGBA32 rock[2] = {ColorRGBA32(150, 120, 90, 255), ColorRGBA32(110, 90, 70, 255)};
        for (const ColorRGBA32* colors : {grass, rock})
        {
            SplatPrototype layer;
            layer.texture = PPtr<Texture2D>(&MakeLayerTexture(colors[0], colors[1]));
            layer.tileSize = Vector2f(16, 16);
            splats.GetSplatPrototypes().push_back(layer);
        }
        splats.AwakeAfterLoad(kDefaultAwakeFromLoad);
        Texture2D* alpha = splats.GetAlphaTexture(0);
        ASSERT_NE(alpha, nullptr);
        // Format 5 stores A, R, G, B.
        uint8_t* texels = alpha->GetRawImageData();
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x)
            {
                const uint8_t east = uint8_t(std::min(255, std::max(0, (x - 4) * 32)));
                uint8_t* t = texels + (y * 16 + x) * 4;
                t[0] = 0;
                t[1] = uint8_t(255 - east);
                t[2] = east;
                t[3] = 0;
            }
        alpha->UpdateImageData();
        splats.SetBaseMapStale();

        GameObject& gameObject = NewObject();
        m_Terrain.terrainData = PPtr<TerrainData>(&data);
        m_Terrain.gameObject = &gameObject;
        m_Terrain.baseMapDistance = 250.0f;
        m_Terrain.castShadows = false;
        Manager().AddTerrain(&m_Terrain);
    }

    void AddSun()
    {
        GameObject& sun = NewObject();
        sun.QueryComponent<Transform>()->SetLocalEulerAngles(Vector3f(50, 30, 0));
        Light& light = Add<Light>(sun);
        light.SetType(kLightDirectional);
        light.SetColor(ColorRGBA(1, 1, 1, 1));
        light.AwakeAfterLoad(kDefaultAwakeFromLoad);
    }

    /// The camera's game object; the camera clears to magenta.
    GameObject& AddEye()
    {
        GameObject& eye = NewObject();
        Camera& camera = Add<Camera>(eye);
        camera.SetClearFlags(kClearSolidColor);
        camera.SetBackgroundColor(ColorRGBA(1.0f, 0.0f, 1.0f, 1.0f));
        camera.SetNear(0.5f);
        camera.SetFar(1500.0f);
        camera.AwakeAfterLoad(kDefaultAwakeFromLoad);
        return eye;
    }

    /// The picture of the camera's pass, RGB rows top first.
    std::vector<uint8_t> Picture()
    {
        m_Target.Bind();
        GetRenderManager().RenderCameras();
        std::vector<uint8_t> rgba(size_t(kWidth) * kHeight * 4);
        EXPECT_TRUE(GetGfxDevice()->CaptureScreenshot(0, 0, kWidth, kHeight, rgba.data()));
        std::vector<uint8_t> rgb(size_t(kWidth) * kHeight * 3);
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                for (int c = 0; c < 3; ++c)
                    rgb[(size_t(kHeight - 1 - y) * kWidth + x) * 3 + c] = rgba[(size_t(y) * kWidth + x) * 4 + c];
        return rgb;
    }

    static bool WritePng(const std::string& path, const std::vector<uint8_t>& rgb, int width = kWidth,
                         int height = kHeight)
    {
        png_image image;
        std::memset(&image, 0, sizeof(image));
        image.version = PNG_IMAGE_VERSION;
        image.width = unsigned(width);
        image.height = unsigned(height);
        image.format = PNG_FORMAT_RGB;
        return png_image_write_to_file(&image, path.c_str(), 0, rgb.data(), width * 3, nullptr) != 0;
    }
    static bool ReadPng(const std::string& path, std::vector<uint8_t>& rgb)
    {
        png_image image;
        std::memset(&image, 0, sizeof(image));
        image.version = PNG_IMAGE_VERSION;
        if (!png_image_begin_read_from_file(&image, path.c_str()))
            return false;
        image.format = PNG_FORMAT_RGB;
        rgb.resize(PNG_IMAGE_SIZE(image));
        return image.width == unsigned(kWidth) && image.height == unsigned(kHeight) &&
               png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr) != 0;
    }

    /// A tree prototype: two crossed upright quads `width` wide and 6 high, their normals up, drawn in
    /// the colour.
    GameObject& MakeTreePrefab(const ColorRGBA& color, float width = 3.0f)
    {
        const float w = 0.5f * width;
        Mesh* mesh = static_cast<Mesh*>(Object::Produce(Mesh::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        m_Objects.push_back(mesh->GetInstanceID());
        const Vector3f positions[8] = {{-w, 0, 0}, {w, 0, 0}, {-w, 6, 0}, {w, 6, 0},
                                       {0, 0, -w}, {0, 0, w}, {0, 6, -w}, {0, 6, w}};
        const Vector3f normals[8] = {{0, 1, 0}, {0, 1, 0}, {0, 1, 0}, {0, 1, 0},
                                     {0, 1, 0}, {0, 1, 0}, {0, 1, 0}, {0, 1, 0}};
        const Vector2f uvs[8] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}, {0, 0}, {1, 0}, {0, 1}, {1, 1}};
        const uint32_t indices[12] = {0, 1, 2, 2, 1, 3, 4, 5, 6, 6, 5, 7};
        mesh->SetVertices(positions, 8);
        mesh->SetNormals(normals, 8);
        mesh->SetUV(0, uvs, 8);
        mesh->SetSubMeshCount(1);
        EXPECT_TRUE(mesh->SetTriangles(indices, 12, 0));
        GameObject& prefab = NewObject();
        Add<MeshFilter>(prefab).SetSharedMesh(mesh);
        MeshRenderer& renderer = Add<MeshRenderer>(prefab);
        Material* material = MakeMaterial(m_TreeShader);
        material->SetColor(FastPropertyName("_Color"), color);
        renderer.SetMaterialCount(1);
        renderer.SetMaterialRaw(PPtr<Material>(material), 0);
        return prefab;
    }

    GLESTestSession m_Session;
    Shader* m_TreeShader = nullptr;
    GLESOffscreenFramebuffer m_Target;
    SceneTerrain m_Terrain;
};

TEST_P(TerrainPicturesGLESTest, AHillyTerrainFromFourPosesHasNoCracksAndMatchesItsGoldenPictures)
{
    PlaceHillyTerrain();
    AddSun();
    GameObject& eye = AddEye();

    // Every pose sees ground only: straight down, and three slanted views between the hills.
    const Pose poses[4] = {{Vector3f(256, 160, 256), Vector3f(90, 0, 0)},
                           {Vector3f(120, 110, 120), Vector3f(60, 45, 0)},
                           {Vector3f(400, 90, 330), Vector3f(50, 200, 0)},
                           {Vector3f(256, 70, 40), Vector3f(42, 0, 0)}};
    for (int p = 0; p < 4; ++p)
    {
        eye.QueryComponent<Transform>()->SetLocalPosition(poses[p].position);
        eye.QueryComponent<Transform>()->SetLocalEulerAngles(poses[p].euler);
        const std::vector<uint8_t> rgb = Picture();
        size_t clear = 0;
        for (size_t i = 0; i < rgb.size(); i += 3)
            clear += rgb[i] == 255 && rgb[i + 1] == 0 && rgb[i + 2] == 255;
        EXPECT_EQ(clear, 0u) << "pose " << p << ": pixels of the clear colour between patches";
        ExpectMatchesGolden("Terrain-" + std::to_string(p) + ".png", rgb);
    }
}

TEST_P(TerrainPicturesGLESTest, GrassAndFlowersStandOnTheHillsAndMatchTheirGoldenPicture)
{
    PlaceHillyTerrain();
    TerrainData& data = *static_cast<TerrainData*>(m_Terrain.terrainData);
    DetailDatabase& details = data.GetDetailDatabase();
    // 16-unit patches of 2-unit samples: three blades on every sample, a flower on every third.
    const int P = 32, S = 8;
    details.SetPatchLayout(P, S);
    details.GetPatches().resize(size_t(P * P));
    for (DetailPatch& patch : details.GetPatches())
    {
        const uint8_t layers[2] = {0, 1};
        patch.layerIndices.assign(layers, layers + 2);
        patch.numberOfObjects.resize_initialized(size_t(2 * S * S), 3);
        for (int i = 0; i < S * S; ++i)
            patch.numberOfObjects[size_t(S * S + i)] = uint8_t((i / S + i % S) % 3 == 0 ? 1 : 0);
    }
    details.GetDetailPrototypes().resize(2);
    DetailPrototype& grass = details.GetDetailPrototypes()[0];
    grass.prototypeTexture = &MakeCutoutTexture(ColorRGBA32(200, 235, 70, 255), false);
    grass.renderMode = kDetailWavingGrass;
    grass.minWidth = 1.0f, grass.maxWidth = 1.6f, grass.minHeight = 0.8f, grass.maxHeight = 1.5f;
    grass.healthyColor = ColorRGBA(0.9f, 1.0f, 0.6f, 1.0f);
    grass.dryColor = ColorRGBA(0.9f, 0.8f, 0.4f, 1.0f);
    DetailPrototype& flowers = details.GetDetailPrototypes()[1];
    flowers.prototypeTexture = &MakeCutoutTexture(ColorRGBA32(235, 40, 40, 255), true);
    flowers.renderMode = kDetailBillboard;
    flowers.minWidth = 0.8f, flowers.maxWidth = 1.0f, flowers.minHeight = 1.0f, flowers.maxHeight = 1.3f;
    flowers.healthyColor = flowers.dryColor = ColorRGBA(1, 1, 1, 1);
    m_Terrain.detailDistance = 60.0f;
    AddSun();
    GameObject& eye = AddEye();
    const float ground = data.GetHeightmap().GetInterpolatedHeight(200.0f / 512.0f, 180.0f / 512.0f);
    eye.QueryComponent<Transform>()->SetLocalPosition(Vector3f(200, ground + 4.0f, 180));
    eye.QueryComponent<Transform>()->SetLocalEulerAngles(Vector3f(20, 30, 0));

    const std::vector<uint8_t> withDetails = Picture();
    m_Terrain.detailDistance = 0.0f;
    const std::vector<uint8_t> bare = Picture();
    // The details cover a good part of the ground, and the flowers show their red.
    size_t changed = 0, red = 0;
    for (size_t i = 0; i < withDetails.size(); i += 3)
    {
        int largest = 0;
        for (int c = 0; c < 3; ++c)
            largest = std::max(largest, std::abs(int(withDetails[i + c]) - int(bare[i + c])));
        changed += largest > 30;
        red += withDetails[i] > 120 && withDetails[i + 1] < 70 && withDetails[i + 2] < 70;
    }
    EXPECT_GT(changed, size_t(kWidth * kHeight / 10));
    EXPECT_GT(red, 20u);
    ExpectMatchesGolden("TerrainDetails-0.png", withDetails);
}

TEST_P(TerrainPicturesGLESTest, TwoThousandTreesAreMeshesNearTheCameraAndBillboardsFarAway)
{
    PlaceHillyTerrain();
    TerrainData& data = *static_cast<TerrainData*>(m_Terrain.terrainData);
    TreeStore& store = data.GetTreeStore();
    // Blue trees, and every tenth a narrower red one.
    TreePrototype prototype;
    prototype.prefab = PPtr<GameObject>(&MakeTreePrefab(ColorRGBA(0.15f, 0.25f, 0.9f, 1.0f)));
    store.GetTreePrototypes().push_back(prototype);
    prototype.prefab = PPtr<GameObject>(&MakeTreePrefab(ColorRGBA(0.9f, 0.1f, 0.1f, 1.0f), 1.5f));
    store.GetTreePrototypes().push_back(prototype);
    store.RebuildPrototypes();
    // 2000 trees on a jittered grid in front of the camera, from 10 to 400 units away.
    for (int i = 0; i < 2000; ++i)
    {
        TreeInstance tree;
        const float column = float(i % 40), row = float(i / 40);
        tree.position = Vector3f((56.0f + column * 10.0f + float((i * 7) % 5)) / 512.0f, 0,
                                 (50.0f + row * 8.0f + float((i * 3) % 4)) / 512.0f);
        tree.position.y = data.GetHeightmap().GetInterpolatedHeight(tree.position.x, tree.position.z) /
                          data.GetHeightmap().GetSize().y;
        tree.widthScale = 1.0f + 0.1f * float(i % 3);
        tree.heightScale = 1.0f + 0.1f * float(i % 4);
        tree.color = tree.lightmapColor = ColorRGBA32(255, 255, 255, 255);
        tree.index = i % 10 == 9 ? 1 : 0;
        store.GetInstances().push_back(tree);
    }
    m_Terrain.billboardDistance = 60.0f;
    m_Terrain.crossFadeLength = 10.0f;
    m_Terrain.treeDistance = 450.0f;
    AddSun();
    GameObject& eye = AddEye();
    const float ground = data.GetHeightmap().GetInterpolatedHeight(256.0f / 512.0f, 30.0f / 512.0f);
    eye.QueryComponent<Transform>()->SetLocalPosition(Vector3f(256, ground + 12.0f, 30));
    eye.QueryComponent<Transform>()->SetLocalEulerAngles(Vector3f(4, 0, 0));

    // The trees' blue against the ground: with billboards, with mesh trees only (the tree
    // distance at the billboard distance), and without trees.
    const auto blue = [](const std::vector<uint8_t>& rgb) {
        size_t count = 0;
        for (size_t i = 0; i < rgb.size(); i += 3)
            count += rgb[i + 2] > rgb[i] + 60 && rgb[i + 2] > rgb[i + 1] + 40;
        return count;
    };
    const std::vector<uint8_t> trees = Picture();
    const TreeViewRenderer& renderer = *m_Terrain.renderers.front().treeRenderer;
    EXPECT_FALSE(renderer.GetMeshTrees().empty());
    EXPECT_FALSE(renderer.GetVisibleBatches().empty());

    // The atlas: crown aspects 0.475 and 0.2375 (crowns 1.9 times the radius, 6 high) take 128
    // texels, the blue prototype's strip two thirds of them and the red one's the third after it.
    RenderTexture* atlas = renderer.GetImposter()->GetTexture();
    ASSERT_NE(nullptr, atlas);
    const int W = 128;
    ASSERT_EQ(W, atlas->GetWidth());
    ASSERT_TRUE(RenderTexture::SetActive(atlas) || RenderTexture::GetActive() == atlas);
    std::vector<uint8_t> texels(size_t(W) * 256 * 4);
    ASSERT_TRUE(GetGfxDevice()->CaptureScreenshot(0, 0, W, 256, texels.data()));
    RenderTexture::SetActive(nullptr);
    std::vector<uint8_t> atlasRgb;
    for (size_t i = 0; i < texels.size(); i += 4)
        atlasRgb.insert(atlasRgb.end(), texels.begin() + long(i), texels.begin() + long(i) + 3);
    ASSERT_TRUE(WritePng(m_Session.Root() + "/TreeAtlas.png", atlasRgb, W, 256));
    const std::vector<Rectf>& areas = renderer.GetImposter()->GetAreas();
    ASSERT_EQ(2u, areas.size());
    size_t blueInStrip[2] = {0, 0}, redInStrip[2] = {0, 0};
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < W; ++x)
        {
            const uint8_t* t = &texels[size_t(y * W + x) * 4];
            // Columns at the margin between the strips are left out.
            const float u = (float(x) + 0.5f) / float(W);
            if (std::fabs(u - areas[1].x) < 2.0f / float(W))
                continue;
            const int strip = u < areas[1].x ? 0 : 1;
            blueInStrip[strip] += t[2] > 150 && t[0] < 100;
            redInStrip[strip] += t[0] > 150 && t[2] < 100;
        }
    EXPECT_GT(blueInStrip[0], 1000u);
    EXPECT_EQ(0u, redInStrip[0]);
    EXPECT_GT(redInStrip[1], 500u);
    EXPECT_EQ(0u, blueInStrip[1]);
    m_Terrain.treeDistance = 60.0f;
    const std::vector<uint8_t> meshesOnly = Picture();
    m_Terrain.drawTreesAndDetails = false;
    const std::vector<uint8_t> bare = Picture();
    EXPECT_EQ(0u, blue(bare));
    EXPECT_GT(blue(meshesOnly), size_t(kWidth * kHeight / 50)) << "mesh trees near the camera";
    EXPECT_GT(blue(trees), blue(meshesOnly) + size_t(kWidth * kHeight / 50)) << "billboards beyond them";
    // The 3.0 device cannot render into mip levels (its capabilities say so), so the atlas has
    // none there and the far billboards sample it at full size: their cut-out edges fall a
    // pixel apart from the 2.0 picture's, and the 3.0 run has a golden picture of its own.
    ExpectMatchesGolden("TerrainTrees-0.png", trees, true);
}

TEST_P(TerrainPicturesGLESTest, AMeshTreeInAStrongWindDrawsItsTopBentOverDownwind)
{
    PlaceHillyTerrain();
    TerrainData& data = *static_cast<TerrainData*>(m_Terrain.terrainData);
    TreeStore& store = data.GetTreeStore();
    TreePrototype prototype;
    prototype.prefab = PPtr<GameObject>(&MakeTreePrefab(ColorRGBA(0.15f, 0.25f, 0.9f, 1.0f)));
    prototype.bendFactor = 3.0f;
    store.GetTreePrototypes().push_back(prototype);
    store.RebuildPrototypes();
    // One tree 12 high, 20 units in front of a camera looking along +z.
    TreeInstance tree;
    tree.position = Vector3f(0.5f, 0, 0.3f);
    const float base = data.GetHeightmap().GetInterpolatedHeight(tree.position.x, tree.position.z);
    tree.position.y = base / data.GetHeightmap().GetSize().y;
    tree.widthScale = 1.0f;
    tree.heightScale = 2.0f;
    tree.color = tree.lightmapColor = ColorRGBA32(255, 255, 255, 255);
    tree.index = 0;
    store.GetInstances().push_back(tree);
    m_Terrain.billboardDistance = 60.0f;
    m_Terrain.treeDistance = 450.0f;
    AddSun();
    GameObject& eye = AddEye();
    eye.QueryComponent<Transform>()->SetLocalPosition(Vector3f(256, base + 6.0f, 0.3f * 512.0f - 20.0f));

    // The mean column of the tree's blue pixels in its top and bottom fifth of rows.
    struct Columns {
        float top, bottom;
    };
    const auto treeColumns = [](const std::vector<uint8_t>& rgb) {
        std::vector<float> rowMean(kHeight, -1.0f);
        int first = -1, last = -1;
        for (int y = 0; y < kHeight; ++y)
        {
            int count = 0, sum = 0;
            for (int x = 0; x < kWidth; ++x)
            {
                const uint8_t* p = &rgb[size_t(y * kWidth + x) * 3];
                if (p[2] > p[0] + 60 && p[2] > p[1] + 40)
                    ++count, sum += x;
            }
            if (count == 0)
                continue;
            rowMean[size_t(y)] = float(sum) / float(count);
            first = first < 0 ? y : first;
            last = y;
        }
        Columns columns = {-1.0f, -1.0f};
        if (last - first < 10)
            return columns;
        const int band = (last - first + 1) / 5;
        const auto mean = [&](int from, int to) {
            float sum = 0.0f;
            int rows = 0;
            for (int y = from; y < to; ++y)
                if (rowMean[size_t(y)] >= 0.0f)
                    sum += rowMean[size_t(y)], ++rows;
            return sum / float(std::max(rows, 1));
        };
        columns.top = mean(first, first + band);
        columns.bottom = mean(last + 1 - band, last + 1);
        return columns;
    };
    const std::vector<uint8_t> still = Picture();
    // A steady wind of strength 2 along +x bends the tree 7 x 3 x 2 = 42 degrees.
    GameObject& zoneObject = NewObject();
    zoneObject.QueryComponent<Transform>()->SetLocalEulerAngles(Vector3f(0, 90, 0));
    const ForceZoneSettings settings = {0, 0.0f, 2.0f, 0.0f, 0.0f, 0.0f};
    ForceZoneNode zone = {nullptr, nullptr, zoneObject.QueryComponent<Transform>(), &settings};
    AddForceZone(zone);
    const std::vector<uint8_t> bent = Picture();
    RemoveForceZone(zone);
    ASSERT_TRUE(WritePng(m_Session.Root() + "/TreeStill.png", still));
    ASSERT_TRUE(WritePng(m_Session.Root() + "/TreeBent.png", bent));

    const Columns upright = treeColumns(still), over = treeColumns(bent);
    ASSERT_GE(upright.top, 0.0f) << "the still tree is in the picture";
    ASSERT_GE(over.top, 0.0f) << "the bent tree is in the picture";
    EXPECT_NEAR(upright.top, upright.bottom, 2.0f) << "without wind the tree stands upright";
    EXPECT_NEAR(upright.bottom, over.bottom, 3.0f) << "the base stays where it stands";
    EXPECT_GT(over.top - upright.top, 15.0f) << "the top leans downwind, to the right";
}

INSTANTIATE_TEST_SUITE_P(Api, TerrainPicturesGLESTest, ::testing::Values(2, 3),
                         [](const ::testing::TestParamInfo<int>& info) { return "GLES" + std::to_string(info.param); });

}  // namespace
