// Fixture of the terrain drawing tests: terrains placed in the scene from the formula builder,
// cameras with a 640 x 480 window, a frame clock the test drives, a device that counts the patch
// buffers it makes and what they upload, and the terrain shaders made from texts.
#pragma once

#include <deque>
#include <map>
#include <string>
#include <vector>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CullResults.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Objects/TimeManagerInterface.h"
#include "Runtime/Terrain/SceneTerrain.h"
#include "Runtime/Terrain/TerrainPatchRenderer.h"
#include "Runtime/Terrain/tests/TerrainDataBuilder.h"
#include "Runtime/Terrain/tests/TerrainTestSupport.h"

// One object of these is shared by reference between the fixture, its device and that device's
// buffers, so a test can zero the counts by assigning a fresh UploadCounts to it.
struct UploadCounts {
    int created = 0;
    int vertexUploads = 0;
    int indexUploads = 0;
};

/// A recording buffer that counts its uploads.
class CountingVBO : public DrawRecordingVBO {
public:
    // The draw list and the counts both belong to others and are held by reference, so they have
    // to outlive the buffer.
    CountingVBO(std::vector<RecordedDraw>& draws, UploadCounts& counts) : DrawRecordingVBO(draws), m_Counts(counts) {}
    void UpdateVertexData(const VertexBufferData& data) override
    {
        // Counted before the call is passed on, so the base buffer still records the data as it
        // would without the count.
        ++m_Counts.vertexUploads;
        DrawRecordingVBO::UpdateVertexData(data);
    }
    void UpdateIndexData(const IndexBufferData& data) override
    {
        ++m_Counts.indexUploads;
        DrawRecordingVBO::UpdateIndexData(data);
    }

private:
    UploadCounts& m_Counts;
};

class CountingDevice : public BatchRecordingDevice {
public:
    explicit CountingDevice(UploadCounts& counts) : m_Counts(counts) {}
    // Counts buffers actually made. A patch that takes over a buffer made earlier does not come
    // through here, which lets a test tell reuse from creation.
    VBO* CreateVBO() override
    {
        ++m_Counts.created;
        VBO* vbo = new CountingVBO(draws, m_Counts);
        vbo->LinkInto(m_VBOList);
        return vbo;
    }

private:
    UploadCounts& m_Counts;
};

// Time stands still at 0 while the frame number is whatever the test last wrote to `frame`. Set
// expiry can then be tested by jumping from frame 1000 to 1101 without running the frames between.
class FrameClock : public TimeManagerInterface {
public:
    double GetCurTime() const override { return 0.0; }
    int GetFrameCount() const override { return frame; }
    int frame = 0;
};

/// The terrain shaders' properties and their SplatCount tag (the detail shaders read only _MainTex).
inline std::string TerrainShaderText(const char* name, const char* tags, const char* more = "")
{
    // `tags` lands inside the SubShader, ahead of its Pass; `more` lands after the SubShader's
    // closing brace but still inside the Shader block.
    return std::string("Shader \"") + name +
           "\" { Properties { _MainTex (\"M\", 2D) = \"white\" {} _Control (\"C\", 2D) = \"red\" {} "
           "_Splat0 (\"0\", 2D) = \"white\" {} _Splat1 (\"1\", 2D) = \"white\" {} "
           "_Splat2 (\"2\", 2D) = \"white\" {} _Splat3 (\"3\", 2D) = \"white\" {} "
           "_Normal0 (\"n0\", 2D) = \"bump\" {} } SubShader { " +
           tags +
           " Pass { Program \"vp\" { SubProgram { \"!!GLES\n#ifdef VERTEX\nvoid main() {}\n#endif\n\" } } } } " +
           more + " }";
}

class TerrainDrawingTest : public TerrainTest {
protected:
    void SetUp() override
    {
        // The base goes first because the lines below replace the device it leaves behind.
        TerrainTest::SetUp();
        // The device owns itself from here on: setting another deletes it.
        m_Counting = new CountingDevice(m_Counts);
        SetGfxDevice(m_Counting);
        // The base's pointer has to follow the change of device. Both pointers now name the same
        // object, m_Counting with the type that counts.
        m_Device = m_Counting;
        // The clock is a member of the fixture, so TearDown must uninstall it before the fixture
        // goes away.
        SetTimeManagerInterface(&m_Clock);
        GetRenderManager().SetWindowRect(Rectf(0, 0, 640, 480));
        StartShadersOnce();
        // The hook is virtual and is asked here, not in a constructor, so a derived fixture's
        // override takes effect. When it returns false the three shader pointers stay null.
        if (MakeTerrainShaders())
        {
            m_Diffuse = MakeShader(TerrainShaderText("Diffuse", ""));
            m_FirstPass = MakeShader(
                TerrainShaderText("Hidden/TerrainEngine/Splatmap/Lightmap-FirstPass", "Tags { \"SplatCount\"=\"4\" }"));
            m_AddPass = MakeShader(
                TerrainShaderText("Hidden/TerrainEngine/Splatmap/Lightmap-AddPass", "Tags { \"SplatCount\"=\"4\" }"));
            for (const char* name : {"Hidden/TerrainEngine/Details/BillboardWavingDoublePass",
                                     "Hidden/TerrainEngine/Details/Vertexlit",
                                     "Hidden/TerrainEngine/Details/WavingDoublePass"})
                MakeShader(TerrainShaderText(name, ""));
        }
    }
    void TearDown() override
    {
        // The manager holds the terrains' addresses, so each one is unlisted and loses its
        // renderer sets before the container is cleared and before the base tears down.
        for (SceneTerrain& terrain : m_Terrains)
        {
            Manager().RemoveTerrain(&terrain);
            TerrainManager::DestroyRenderers(terrain);
        }
        m_Terrains.clear();
        SetTimeManagerInterface(nullptr);
        TerrainTest::TearDown();
    }
    /// Whether the fixture makes the terrain shaders.
    virtual bool MakeTerrainShaders() { return true; }

    TerrainManager& Manager() { return *GetTerrainManagerPtr(); }

    TerrainData& MakeTerrain(int samples, TerrainShape shape = TerrainShape::kSineHills,
                             const Vector3f& scale = Vector3f(1, 60, 1))
    {
        // With the default scale of 1 a map of n samples is n - 1 units wide: 33 samples cover 32
        // units, 129 cover 128.
        TerrainData& data = Make<TerrainData>();
        BuildTerrainHeights(data.GetHeightmap(), shape, samples, scale);
        data.GetSplatDatabase().SetBaseMapResolution(16);
        data.GetSplatDatabase().SetAlphamapResolution(16);
        return data;
    }

    SceneTerrain& PlaceTerrain(TerrainData& data, const Vector3f& position, int layer = 0)
    {
        GameObject& gameObject = NewObject();
        gameObject.SetLayer(layer);
        gameObject.QueryComponent<Transform>()->SetLocalPosition(position);
        m_Terrains.emplace_back();
        SceneTerrain& terrain = m_Terrains.back();
        terrain.terrainData = PPtr<TerrainData>(&data);
        terrain.gameObject = &gameObject;
        // Starts equal to the transform's position, so the first pass does not take the terrain
        // for a moved one.
        terrain.cachedPosition = position;
        Manager().AddTerrain(&terrain);
        return terrain;
    }

    Camera& MakeCamera(const Vector3f& position)
    {
        GameObject& gameObject = NewObject();
        gameObject.QueryComponent<Transform>()->SetLocalPosition(position);
        Camera& camera = Add<Camera>(gameObject);
        camera.SetNear(0.3f);
        // Far enough for a camera 2000 units above the ground to have the terrain inside its
        // range.
        camera.SetFar(5000.0f);
        return camera;
    }

    /// Level -> number of drawn patches.
    static std::map<int, int> DrawnLevels(const TerrainPatchRenderer& renderer)
    {
        // A level without drawn patches has no key, so count(level) tells whether it is drawn; the
        // keys ascend, so begin() is the finest one drawn.
        std::map<int, int> levels;
        for (const QuadTreeNode& node : renderer.GetNodes())
            if (node.state == QuadTreeNode::kDrawn)
                ++levels[node.level];
        return levels;
    }

    /// The level of the drawn patch over each finest patch, row by row (-1 where none).
    static std::vector<int> CoveringLevels(const TerrainPatchRenderer& renderer)
    {
        const int size = 1 << renderer.GetLevels();
        std::vector<int> levels(size_t(size * size), -1);
        for (const QuadTreeNode& node : renderer.GetNodes())
        {
            if (node.state != QuadTreeNode::kDrawn)
                continue;
            // A node's x and y count in nodes of its own level. On an 8 x 8 grid a level 2 node at
            // (1, 0) has span 4 and fills columns 4 to 7 of rows 0 to 3.
            const int span = 1 << node.level;
            for (int y = node.y * span; y < (node.y + 1) * span; ++y)
                for (int x = node.x * span; x < (node.x + 1) * span; ++x)
                    levels[size_t(y * size + x)] = node.level;
        }
        return levels;
    }

    /// Draws what the camera queued and empties its list.
    void DrawQueued(Camera& camera)
    {
        IntermediateRenderers& queued = camera.GetIntermediateRenderers();
        const VertexChannelBindings bindings = PositionNormalUV();
        for (size_t i = 0; i < queued.GetCount(); ++i)
            queued.GetNodes()[i].renderer->Render(0, bindings);
        // Without this a second call would render the same nodes again.
        queued.Clear(0);
    }

    void RenderTerrainFrame(Camera& camera)
    {
        // The mask has every bit set, so no layer is left out.
        Manager().CullTerrains(camera, ~0u);
        DrawQueued(camera);
    }

    UploadCounts m_Counts;
    CountingDevice* m_Counting = nullptr;
    FrameClock m_Clock;
    // A deque keeps references to its elements valid when emplace_back adds more. The manager and
    // the tests hold such references, which a growing vector would break.
    std::deque<SceneTerrain> m_Terrains;
    Shader* m_Diffuse = nullptr;
    Shader* m_FirstPass = nullptr;
    Shader* m_AddPass = nullptr;
};
