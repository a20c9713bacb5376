// Terrain drawing on the tests' recording device: one camera's culling pass (level selection,
// the one-level rule and submission) and the draw of what it queued, for a 2049 x 2049 sine-hill
// map along a camera path, with the patch uploads per frame; the base map recalculated at
// 1024 x 1024 from 4 and 8 layers of 256 x 256 textures; and one detail patch's grass mesh of
// 64 samples with 1 to 16 blades each (up to the vertex limit); and 10000 and 50000 trees: their
// partition's build, and one camera's tree pass (culling, batches, billboards, mesh-tree values)
// along a turning camera path.
#include <benchmark/benchmark.h>

#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Core/Startup/RuntimeInitialize.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Image/TextureFormat.h"
#include "Runtime/Terrain/TreePartition.h"
#include "Runtime/Terrain/TreeStore.h"
#include "Runtime/Terrain/TreeViewRenderer.h"
#include "Runtime/Terrain/tests/TerrainDrawingSupport.h"

namespace {

/// The drawing tests' world, set up outside the test runner.
class BenchmarkWorld : public TerrainDrawingTest {
public:
    // Engine start-up must happen once per process while each benchmark builds its own world, so
    // it sits behind a function-local static. SetUp runs for each object, in place of the test
    // runner.
    BenchmarkWorld()
    {
        static const bool s_Started = []() {
            InitializeMemoryManager();
            RunRuntimeInitializers();
            return true;
        }();
        (void)s_Started;
        SetUp();
    }
    ~BenchmarkWorld() override { TearDown(); }
    // Pure virtual in the test framework's base class, so it has to be defined although nothing
    // here runs it.
    void TestBody() override {}

    using TerrainDrawingTest::m_Counts;
    using TerrainDrawingTest::MakeCamera;
    using TerrainDrawingTest::MakeTerrain;
    using TerrainDrawingTest::Manager;
    using TerrainDrawingTest::PlaceTerrain;
    using TerrainDrawingTest::RenderTerrainFrame;

    // Fills the top level with a byte ramp that wraps at 256 and starts at seed * 31, so the
    // layers differ: seed 1 begins 31, 38, 45.
    Texture2D& LayerTexture(int seed)
    {
        Texture2D* texture = NewTexture2DObject();
        m_Objects.push_back(texture->GetInstanceID());
        texture->InitTexture(256, 256, kTexFormatRGBA32, kTextureCreateMipMaps, 1, 0);
        uint8_t* pixels = texture->GetRawImageData();
        for (int i = 0; i < 256 * 256 * 4; ++i)
            pixels[i] = uint8_t(i * 7 + seed * 31);
        // Comes after the pixels are written, because the smaller levels are computed from the top
        // one.
        texture->RebuildMipMap();
        return *texture;
    }

    /// A 1024-unit terrain with `count` trees of one prototype scattered by a fixed sequence.
    TerrainData& Forest(int count)
    {
        MakeShader(TerrainShaderText("Hidden/TerrainEngine/BillboardTree", ""));
        // 33 samples a side make 32 cells of 32 units, hence 1024 units.
        TerrainData& terrain = MakeTerrain(33, TerrainShape::kFlat, Vector3f(32, 10, 32));
        Mesh& mesh = NewQuadStrip(2);
        MeshRenderer& renderer = NewMeshRenderer(&mesh);
        renderer.SetMaterialCount(1);
        renderer.SetMaterialRaw(PPtr<Material>(MakeMaterial(m_Diffuse)), 0);
        TreePrototype prototype;
        prototype.prefab = PPtr<GameObject>(renderer.GetGameObject());
        TreeStore& store = terrain.GetTreeStore();
        store.GetTreePrototypes().push_back(prototype);
        // The run-time prototype must exist before a TreeViewRenderer is built on this store, or
        // the renderer stays inactive.
        store.RebuildPrototypes();
        uint32_t seed = 12345;
        const auto next = [&seed]() {
            // Unsigned arithmetic wraps modulo 2^32, so each run draws the same numbers. The top
            // 24 bits fit a float exactly and keep the result below 1: the first state, 87628868,
            // gives 342300 / 16777216, about 0.0204.
            seed = seed * 1664525u + 1013904223u;
            return float(seed >> 8) / float(1u << 24);
        };
        for (int i = 0; i < count; ++i)
        {
            TreeInstance tree;
            tree.position = Vector3f(next(), 0, next());
            tree.widthScale = tree.heightScale = 1.0f;
            tree.color = tree.lightmapColor = ColorRGBA32(255, 255, 255, 255);
            store.GetInstances().push_back(tree);
        }
        return terrain;
    }
};

void CullAndSubmitAlongACameraPath(benchmark::State& state)
{
    BenchmarkWorld world;
    world.PlaceTerrain(world.MakeTerrain(2049, TerrainShape::kSineHills, Vector3f(1, 200, 1)), Vector3f(0, 0, 0));
    Camera& camera = world.MakeCamera(Vector3f(100, 120, 100));
    Transform& eye = *camera.GetGameObject()->QueryComponent<Transform>();
    int step = 0;
    int64_t frames = 0;
    int64_t uploads = 0;
    for (auto _ : state)
    {
        // Diagonally across the map and back, 4 units a frame.
        const float t = float(step % 900) * 2.0f;
        // x and z both rise by 2 a step from 100 to 1898, reach 1900 at step 900 and fall to 102
        // at step 1799, so the camera stays over the 2048-unit map.
        const float along = 100.0f + (step / 900 % 2 == 0 ? t : 1800.0f - t);
        eye.SetLocalPosition(Vector3f(along, 120.0f, along));
        // Cleared before each frame, so that the sum below adds just what that frame uploaded.
        world.m_Counts = UploadCounts();
        world.RenderTerrainFrame(camera);
        uploads += world.m_Counts.vertexUploads + world.m_Counts.indexUploads;
        ++frames;
        ++step;
    }
    state.counters["uploads/frame"] = benchmark::Counter(double(uploads) / double(frames));
}
BENCHMARK(CullAndSubmitAlongACameraPath)->Unit(benchmark::kMicrosecond);

void RecalculateBaseMap1024(benchmark::State& state)
{
    BenchmarkWorld world;
    TerrainData& terrain = world.MakeTerrain(513, TerrainShape::kSineHills);
    SplatDatabase& splats = terrain.GetSplatDatabase();
    splats.SetBaseMapResolution(1024);
    splats.SetAlphamapResolution(512);
    for (int i = 0; i < int(state.range(0)); ++i)
    {
        SplatPrototype layer;
        layer.texture = PPtr<Texture2D>(&world.LayerTexture(i));
        layer.tileSize = Vector2f(15, 15);
        splats.GetSplatPrototypes().push_back(layer);
    }
    // Runs once the resolutions and layers are set and before the loop, so its cost stays out of
    // the timing.
    splats.AwakeAfterLoad(kDefaultAwakeFromLoad);
    for (auto _ : state)
        splats.RecalculateBaseMap(false);
}
BENCHMARK(RecalculateBaseMap1024)->Arg(4)->Arg(8)->Unit(benchmark::kMillisecond);

void CreateDetailPatchMesh(benchmark::State& state)
{
    BenchmarkWorld world;
    TerrainData& terrain = world.MakeTerrain(513, TerrainShape::kSineHills);
    DetailDatabase& details = terrain.GetDetailDatabase();
    details.SetPatchLayout(32, 8);
    details.GetPatches().resize(32 * 32);
    for (DetailPatch& patch : details.GetPatches())
    {
        const uint8_t layer = 0;
        patch.layerIndices.assign(&layer, &layer + 1);
        // One entry for each of the 8 x 8 samples; Arg(16) asks for 64 * 16 = 1024 blades in a
        // mesh.
        patch.numberOfObjects.resize_initialized(64, uint8_t(state.range(0)));
    }
    details.GetDetailPrototypes().resize(1);
    details.GetDetailPrototypes()[0].prototypeTexture = PPtr<Texture2D>(&world.LayerTexture(1));
    details.GenerateTextureAtlas();
    const Vector3f size = terrain.GetHeightmap().GetSize();
    int64_t vertices = 0, meshes = 0;
    for (auto _ : state)
    {
        Mesh* mesh = details.CreatePatchMesh(int(meshes % 32), 5, size, kDetailWavingGrass, 1.0f);
        // A null mesh adds no vertices but still counts as a mesh, which lowers the reported
        // average.
        vertices += mesh != nullptr ? mesh->GetVertexCount() : 0;
        ++meshes;
        // Destroyed inside the loop so that meshes do not pile up; the measured time therefore
        // includes the destruction.
        if (mesh != nullptr)
            DestroySingleObject(mesh);
    }
    state.counters["vertices/mesh"] = benchmark::Counter(double(vertices) / double(meshes));
}
BENCHMARK(CreateDetailPatchMesh)->Arg(1)->Arg(16)->Unit(benchmark::kMicrosecond);

void BuildTreePartition(benchmark::State& state)
{
    BenchmarkWorld world;
    TerrainData& terrain = world.Forest(int(state.range(0)));
    const Vector3f size = terrain.GetHeightmap().GetSize();
    for (auto _ : state)
    {
        // The same leaf limit as the tree renderer's. At 500 trees a leaf, 10000 trees need at
        // least 20 leaves and 50000 at least 100. The timing covers the delete as well.
        TreePartitionNode* root = TreePartition::Build(terrain.GetTreeStore(), Vector3f(0, 0, 0), size, 500);
        benchmark::DoNotOptimize(root);
        ORVEL_DELETE(root, kMemTerrain);
    }
}
BENCHMARK(BuildTreePartition)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond);

void RenderTreesAlongATurningCameraPath(benchmark::State& state)
{
    BenchmarkWorld world;
    // Set before the renderer is constructed, since that constructor creates the atlas. Being
    // declared first, the override also outlives the renderer.
    ScopedGraphicsCapsOverride caps;
    caps.Caps().hasRenderToTexture = true;
    caps.Caps().supportsRenderTextureFormat[kRTFormatARGB32] = true;
    caps.Caps().supportsRenderTextureFormat[kRTFormatDepth] = true;
    TerrainData& terrain = world.Forest(int(state.range(0)));
    TreeViewRenderer renderer(terrain.GetTreeStore(), Vector3f(0, 0, 0), -1);
    Camera& camera = world.MakeCamera(Vector3f(300, 20, 300));
    Transform& eye = *camera.GetGameObject()->QueryComponent<Transform>();
    int step = 0;
    int64_t meshTrees = 0;
    for (auto _ : state)
    {
        // x covers 300..699 and z 300..599, well inside the forest. Together with the 360 headings
        // the path repeats after 3600 frames, the least common multiple of 400, 300 and 360.
        eye.SetLocalPosition(Vector3f(300.0f + float(step % 400), 20, 300.0f + float(step % 300)));
        eye.SetLocalEulerAngles(Vector3f(10, float(step % 360), 0));
        // Meshes reach to 50 + 10 = 60 units, billboards to 500. A circle of radius 60 covers
        // about 1.08 % of the terrain, so roughly 108 mesh trees a frame are to be expected with
        // 10000 trees and 539 with 50000.
        renderer.Render(camera, {}, 50, 500, 10, 0);
        meshTrees += int64_t(renderer.GetMeshTrees().size());
        // Drops what this frame queued on the camera, so that it does not pile up over the
        // iterations.
        camera.GetIntermediateRenderers().Clear(0);
        ++step;
    }
    state.counters["meshTrees/frame"] = benchmark::Counter(double(meshTrees) / double(std::max(step, 1)));
}
BENCHMARK(RenderTreesAlongATurningCameraPath)->Arg(10000)->Arg(50000)->Unit(benchmark::kMicrosecond);

}  // namespace
