// The forward and vertex-lit render paths over real shaders, materials, mesh renderers, lights and
// a camera on a recording device whose programs carry the name of their pass: which passes draw
// for which objects in which order, the pass filters and sort orders, equal-state sharing, the
// lightmap set-up, and what the paths put back on the device.
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraFrameQueries.h"
#include "Runtime/Camera/CullResults.h"
#include "Runtime/Camera/ForwardLights.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/LightmapSetup.h"
#include "Runtime/GfxDevice/BuiltinShaderParams.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Renderers/BatchRenderer.h"
#include "Runtime/Renderers/ForwardRenderLoop.h"
#include "Runtime/Renderers/VertexLitRenderLoop.h"
#include "Runtime/Renderers/tests/RendererTestSupport.h"
#include "Runtime/Shaders/ShaderKeywords.h"
#include "Runtime/Shaders/ShaderPass.h"
#include "Runtime/Textures/LightmapSettings.h"
#include "Runtime/Textures/BuiltinTextures.h"
#include "Runtime/Textures/Texture2D.h"

#include <map>

using namespace Quelmar;

namespace {

/// A pass of the given light mode whose program is named by `label`.
std::string PassText(const char* lightMode, const char* label)
{
    // The label becomes a GLSL comment on the line after "!!GLES", where CreateGlslProgram of the
    // recording device finds it: PassText("ForwardAdd", "add") gives a source containing "// add".
    // A label must not contain a line break, since the name is read up to the end of that line.
    return std::string("Pass { Tags { \"LightMode\"=\"") + lightMode + "\" } Program \"vp\" { SubProgram { \"!!GLES\n// " +
           label + "\n#ifdef VERTEX\nvoid main() {}\n#endif\n\" } } }\n";
}

std::string ShaderText(const char* name, const std::string& passes, const char* queue = "Geometry")
{
    // The passes stay in the order they are joined, so the first PassText is pass 0. The queue tag
    // decides whether the object sorts with the opaque or the transparent ones.
    return std::string("Shader \"") + name + "\" { SubShader { Tags { \"Queue\"=\"" + queue + "\" }\n" + passes + "} }";
}

/// A draw: the object's name and the label of the pass's program.
typedef std::pair<std::string, std::string> Draw;

class PassRecordingDevice;
// Set by the fixture's SetUp and cleared by its TearDown. It lets a vertex buffer reach the device
// without holding a pointer to it.
PassRecordingDevice* s_Device = nullptr;
// Declared ahead because NotingVBO calls it, while the device class that creates NotingVBO is
// defined further down.
void NoteDrawOnDevice();

/// A vertex buffer that tells the device of each draw.
class NotingVBO : public DrawRecordingVBO {
public:
    // The list belongs to the device and is held by reference, so the device must outlive its
    // buffers.
    explicit NotingVBO(std::vector<RecordedDraw>& draws) : DrawRecordingVBO(draws) {}
    void DrawVBO(const VertexChannelBindings& bindings, size_t firstByte, int indexCount, GfxPrimitiveType topology,
                 int firstVertex, int vertexCount) override
    {
        DrawRecordingVBO::DrawVBO(bindings, firstByte, indexCount, topology, firstVertex, vertexCount);
        // Called during the draw itself, while the world matrix and the pass label are still those
        // of this draw.
        NoteDrawOnDevice();
    }
};

/// Records, for each draw, the game object's name of the renderer drawn and the current pass.
class PassRecordingDevice : public BatchRecordingDevice {
public:
    std::vector<Draw> passes;
    // Label of the programs set last; empty when none of them has one.
    std::string currentLabel;
    // The flags in the order they were set, so the last entry is the state a frame leaves behind.
    std::vector<bool> passFlags;
    int clears = 0;

    void SetShadersThreadable(GpuProgram* const programs[], const GpuProgramParameters* const params[],
                              const uint8_t* const buffers[]) override
    {
        // Cleared first, so that programs without a label do not inherit the name of the previous
        // pass. If several slots hold labelled programs, the last slot wins.
        currentLabel.clear();
        for (int slot = 0; slot < Quelmar::kShaderProgramSlotCount; ++slot)
            if (programs[slot] != nullptr && labels.count(programs[slot]) != 0)
                currentLabel = labels[programs[slot]];
        BatchRecordingDevice::SetShadersThreadable(programs, params, buffers);
    }
    void SetPassFlag(bool flag) override { passFlags.push_back(flag); }
    void Clear(uint32_t flags, const float color[4], float depth, int stencil) override
    {
        ++clears;
        BatchRecordingDevice::Clear(flags, color, depth, stencil);
    }
    /// Notes a draw of the object the world matrix places (objects are told apart by their depth).
    void NoteDraw()
    {
        // The lookup needs the exact float that NewQuad stored, and two quads at one depth would
        // share a name. It also relies on dynamic batching being off, so that the matrix belongs
        // to a single object. A depth nobody registered is noted as "?".
        const float z = GetWorldMatrix().GetPosition().z;
        passes.push_back(Draw(objectsAtDepth.count(z) != 0 ? objectsAtDepth[z] : "?", currentLabel));
    }
    VBO* CreateVBO() override
    {
        // Gives out buffers that report their draws; they share the device's own list of draws and
        // are linked into its buffer list.
        VBO* vbo = new NotingVBO(draws);
        vbo->LinkInto(m_VBOList);
        return vbo;
    }
    std::map<float, std::string> objectsAtDepth;

protected:
    GpuProgram* CreateGlslProgram(const char* source, GpuProgramCreateInfo& output) override
    {
        // Goes straight to ProgramRecordingDevice to create the program. The label is the text
        // after the first "// " up to the line's end; a source without that mark gets no entry and
        // so leaves currentLabel empty.
        GpuProgram* program = ProgramRecordingDevice::CreateGlslProgram(source, output);
        const char* label = std::strstr(source, "// ");
        if (label != nullptr)
            labels[program] = std::string(label + 3, std::strcspn(label + 3, "\n"));
        return program;
    }

private:
    // Keyed by the program's address, which is what SetShadersThreadable receives.
    std::map<const GpuProgram*, std::string> labels;
};

void NoteDrawOnDevice()
{
    s_Device->NoteDraw();
}

// The most pixel lights the camera query reports. The lambda in SetUp captures nothing and reads
// this variable at each call, so a test can change it after SetUp; TearDown puts 4 back for the
// next test.
int s_PixelLights = 4;

class RenderPathTest : public ::testing::Test, public RendererWorld, public ShaderWorld {
protected:
    void SetUp() override
    {
        // The capabilities are overridden before the device is made and restored last in TearDown,
        // after the device is gone. The shaders start after the object world and stop before it.
        m_Caps.reset(new ScopedGraphicsCapsOverride());
        m_Device = new PassRecordingDevice();
        s_Device = m_Device;
        SetGfxDevice(m_Device);
        Start();
        StartShaders();
        // Draw every object by itself, so that each draw reaches its renderer.
        SetDynamicBatchingQuery([] { return false; });
        // Starts from empty queries and fills in just the light count; SetCameraFrameQueries
        // replaces the whole set.
        CameraFrameQueries queries;
        queries.pixelLightCount = [] { return s_PixelLights; };
        SetCameraFrameQueries(queries);
        InstallForwardAndVertexLitPaths();
        GetRenderManager().SetWindowRect(Rectf(0, 0, 64, 64));
        // One mesh shared by all objects of NewQuad, which are told apart by depth and not by
        // mesh.
        m_Quad = &NewQuadStrip(1);
    }
    void TearDown() override
    {
        // The paths, queries and batching function are taken out before the shaders and objects
        // they work on are stopped. s_Device is cleared after the device has been removed, so a
        // draw until then still finds it.
        SetRenderPathFunctions(RenderPathFunctions());
        SetCameraFrameQueries(CameraFrameQueries());
        SetDynamicBatchingQuery(nullptr);
        s_PixelLights = 4;
        StopShaders();
        Stop();
        SetGfxDevice(nullptr);
        s_Device = nullptr;
        m_Caps.reset();
    }

    Camera& NewCamera(int path = kRenderPathForward)
    {
        // Created inactive, as in NewQuad and NewLight, so that the component is fully set up by
        // the time Activate brings it to life.
        GameObject& gameObject = NewObject(false);
        gameObject.SetName("Camera");
        Camera& camera = Add<Camera>(gameObject);
        camera.SetRenderingPath(path);
        gameObject.Activate();
        return camera;
    }
    /// A quad in front of the camera, at distance z (which names its draws).
    MeshRenderer& NewQuad(const char* name, Material* material, float z = 5.0f)
    {
        GameObject& gameObject = NewObject(false);
        gameObject.SetName(name);
        // The quad spans 0 to 1 in x and y, so the offset of -0.5 centres it on the view axis. The
        // depth is also the key under which the device finds the name, so quads of one test need
        // different z values.
        gameObject.QueryComponent<Transform>()->SetPosition(Vector3f(-0.5f, -0.5f, z));
        m_Device->objectsAtDepth[z] = name;
        Add<MeshFilter>(gameObject).SetSharedMesh(m_Quad);
        MeshRenderer& renderer = Add<MeshRenderer>(gameObject);
        // The slot must exist before a material can be put into it.
        renderer.SetMaterialCount(1);
        renderer.SetMaterialRaw(PPtr<Material>(material->GetInstanceID()), 0);
        gameObject.Activate();
        return renderer;
    }
    Light& NewLight(int type, const Vector3f& position, int renderMode = kLightRenderModeAuto)
    {
        GameObject& gameObject = NewObject(false);
        gameObject.SetName("Light");
        gameObject.QueryComponent<Transform>()->SetPosition(position);
        Light& light = Add<Light>(gameObject);
        light.SetType(type);
        // Far enough to reach the quads these tests place, which lie at depths 4 to 9.
        light.SetRange(20.0f);
        light.SetRenderMode(renderMode);
        gameObject.Activate();
        return light;
    }
    Material* NewMaterial(const std::string& shaderText)
    {
        return MakeMaterial(MakeShader(shaderText));
    }
    std::vector<Draw> RenderFrame()
    {
        // The records are emptied first, so the result and the counters describe this frame alone.
        m_Device->passes.clear();
        m_Device->passFlags.clear();
        m_Device->clears = 0;
        // Objects made since the last frame have to enter the scene before the cameras cull it, or
        // they would not be drawn.
        ProcessPendingSceneUpdates();
        GetRenderManager().RenderCameras();
        return m_Device->passes;
    }

    std::unique_ptr<ScopedGraphicsCapsOverride> m_Caps;
    PassRecordingDevice* m_Device = nullptr;
    Mesh* m_Quad = nullptr;
};

const std::string kBaseAndAdd = ShaderText("Test/BaseAndAdd", PassText("ForwardBase", "base") + PassText("ForwardAdd", "add"));

TEST_F(RenderPathTest, TheBasePassDrawsOnceAndTheAdditivePassOncePerExtraLightAfterEveryBasePass)
{
    NewCamera();
    Material* material = NewMaterial(kBaseAndAdd);
    NewQuad("Far", material, 6.0f);
    NewQuad("Near", material, 4.0f);
    NewLight(kLightPoint, Vector3f(0, 0, 4), kLightRenderModeImportant);
    NewLight(kLightPoint, Vector3f(0, 1, 5), kLightRenderModeImportant);
    // Far is created before Near, so Near coming first is due to the depth sort. Both lights reach
    // both quads and are marked important, which gives 2 base draws and then 2 x 2 additive ones,
    // grouped by object.
    EXPECT_EQ(RenderFrame(), (std::vector<Draw>{{"Near", "base"}, {"Far", "base"}, {"Near", "add"}, {"Near", "add"},
                                                {"Far", "add"}, {"Far", "add"}}));
}

TEST_F(RenderPathTest, WithoutExtraLightsTheAdditivePassIsLeftOutAndALitShaderFallsBackToItsVertexPasses)
{
    NewCamera();
    NewQuad("Lit", NewMaterial(kBaseAndAdd));
    NewQuad("Fallback", NewMaterial(ShaderText("Test/VertexOnly", PassText("Vertex", "vertex") +
                                                                   PassText("VertexLM", "lightmapped"))), 6.0f);
    // With no pixel lights allowed, the automatic light adds no additive pass. The second shader
    // has no forward pass, so its Vertex pass draws instead; VertexLM stays out because the quad
    // has no lightmap.
    s_PixelLights = 0;
    NewLight(kLightPoint, Vector3f(0, 0, 4));
    std::vector<Draw> draws = RenderFrame();
    // The order of the two objects is not what this test is about, so the draws are sorted by name
    // before comparing.
    std::sort(draws.begin(), draws.end());
    EXPECT_EQ(draws, (std::vector<Draw>{{"Fallback", "vertex"}, {"Lit", "base"}}));
}

TEST_F(RenderPathTest, TheTransparentQueueDrawsFarToNearAfterTheOpaqueOne)
{
    NewCamera();
    Material* glass = NewMaterial(ShaderText("Test/Glass", PassText("Always", "glass"), "Transparent"));
    Material* solid = NewMaterial(ShaderText("Test/Solid", PassText("Always", "solid")));
    NewQuad("NearGlass", glass, 4.0f);
    NewQuad("FarGlass", glass, 9.0f);
    // Placed between the two glass quads and created last: it can come first only if the queue
    // counts before distance and creation order.
    NewQuad("Solid", solid, 7.0f);
    EXPECT_EQ(RenderFrame(),
              (std::vector<Draw>{{"Solid", "solid"}, {"FarGlass", "glass"}, {"NearGlass", "glass"}}));
}

TEST_F(RenderPathTest, AVertexLitCameraDrawsTheVertexPassesThatSuitTheLightmapState)
{
    NewCamera(kRenderPathVertexLit);
    NewQuad("Box", NewMaterial(ShaderText("Test/VertexLit", PassText("Always", "always") + PassText("Vertex", "vertex") +
                                                                PassText("VertexLM", "lightmapped"))));
    // Its shader has just ForwardBase and ForwardAdd passes, neither of which suits the vertex-lit
    // path, so it must be missing from the result although it is in view.
    NewQuad("ForwardOnly", NewMaterial(kBaseAndAdd), 6.0f);
    NewLight(kLightPoint, Vector3f(0, 0, 4));
    EXPECT_EQ(RenderFrame(), (std::vector<Draw>{{"Box", "always"}, {"Box", "vertex"}}));
}

/// Counts its calls.
class CountingRenderable : public Renderable {
public:
    void RenderRenderable(const CullResults&) override { ++calls; }
    int calls = 0;
};

TEST_F(RenderPathTest, EachQueueRenderableIsCalledOnceAFrameEvenWithNothingToDraw)
{
    NewCamera();
    CountingRenderable opaque, transparent;
    // The render manager holds pointers to these local objects, so they are removed again before
    // the test ends. One is registered in an early queue and one in a late queue, to cover the
    // opaque and the transparent part of the frame.
    GetRenderManager().AddRenderable(1000, &opaque);
    GetRenderManager().AddRenderable(3000, &transparent);
    RenderFrame();
    NewQuad("Solid", NewMaterial(ShaderText("Test/Solid", PassText("Always", "solid"))));
    RenderFrame();
    GetRenderManager().RemoveRenderable(&opaque);
    GetRenderManager().RemoveRenderable(&transparent);
    // One call from the empty frame and one from the frame with a quad.
    EXPECT_EQ(opaque.calls, 2);
    EXPECT_EQ(transparent.calls, 2);
    EXPECT_GE(m_Device->clears, 1);
    // Checked with ASSERT because back() on an empty vector is undefined. The list holds the
    // second frame's flags alone, as RenderFrame empties it.
    ASSERT_FALSE(m_Device->passFlags.empty());
    EXPECT_FALSE(m_Device->passFlags.back()) << "the sRGB-write flag is put back";
}

TEST(RenderPathFilters, PassesSuitTheObjectAsTheLightModeSays)
{
    struct Case {
        int lightMode;
        bool lightmapped, fallback, additional;
        bool forward, vertexLit;
    };
    // Each row gives a light mode, the object's state and the answer of both paths. ForwardAdd,
    // for example, suits the forward path only with additional lights, and in the fallback Vertex
    // suits an object without a lightmap while VertexLM suits one with it.
    const Case cases[] = {
        {kLightModeAlways, false, false, false, true, true},
        {kLightModeForwardBase, false, false, false, true, false},
        {kLightModeForwardAdd, false, false, false, false, false},
        {kLightModeForwardAdd, false, false, true, true, false},
        {kLightModeVertex, false, false, false, false, true},
        {kLightModeVertex, false, true, false, true, true},
        {kLightModeVertex, true, true, false, false, false},
        {kLightModeVertexLM, true, true, false, true, true},
        {kLightModeVertexLM, false, true, false, false, false},
        {kLightModeVertexLMRGBM, true, true, false, false, false},
        {kLightModeForwardBase, false, true, false, false, false},
        {kLightModePrePassBase, false, false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(GetLightModeName(c.lightMode)) + (c.lightmapped ? " lightmapped" : "") +
                     (c.fallback ? " fallback" : "") + (c.additional ? " additional" : ""));
        EXPECT_EQ(IsForwardPassSuitable(0, 0, c.lightMode, c.lightmapped, c.fallback, c.additional), c.forward);
        if (!c.fallback)
            continue;
        EXPECT_EQ(IsVertexLitPassSuitable(0, 0, c.lightMode, c.lightmapped), c.vertexLit);
    }
    // A pass that needs soft vegetation suits only when the quality level has it.
    EXPECT_FALSE(IsForwardPassSuitable(0, kRenderOptionSoftVegetation, kLightModeAlways, false, false, false));
    // The first argument holds the options available, the second those the pass needs; the pass
    // suits once the needed bit is among the available ones.
    EXPECT_TRUE(IsForwardPassSuitable(kRenderOptionSoftVegetation, kRenderOptionSoftVegetation, kLightModeAlways, false,
                                      false, false));
    EXPECT_FALSE(IsVertexLitPassSuitable(0, kRenderOptionSoftVegetation, kLightModeAlways, false));
}

TEST(RenderPathStates, EqualStatesShareASetUpWithinTheFadeAndScaleTolerances)
{
    ForwardLightsBlock blocks[2];
    // Zeroed so that the two blocks start with equal bytes. They stay separate objects, so a match
    // between a and b has to come from their contents and not from a shared pointer.
    std::memset(blocks, 0, sizeof(blocks));
    ForwardDrawState a;
    a.rendererType = kRendererMesh;
    a.transformType = 0;
    a.invScale = 1.0f;
    a.lodFade = 0.50f;
    a.lightMode = kLightModeForwardBase;
    a.passIndex = 0;
    a.subShaderIndex = 0;
    a.lights = &blocks[0];
    ForwardDrawState b = a;
    // A fade difference of 0.05 still counts as equal and one of 0.10 does not, so the tolerance
    // lies between them.
    b.lodFade = 0.55f;
    b.lights = &blocks[1];
    EXPECT_TRUE(a == b) << "fades 0.50 and 0.55 and equal light blocks";
    b.lodFade = 0.60f;
    EXPECT_FALSE(a == b);
    b.lodFade = 0.5f;
    // The fade is equal again, so the scale alone decides here: a difference of 0.00001 is already
    // too much.
    b.invScale = 1.00001f;
    EXPECT_FALSE(a == b);
    // The scale is put back first, which leaves the light block as the one difference.
    b.invScale = 1.0f;
    blocks[1].sh[4] = 0.25f;
    EXPECT_FALSE(a == b) << "other spherical harmonics";
    EXPECT_FALSE(ForwardDrawState() == ForwardDrawState()) << "states without light blocks never match";
    const ForwardDrawState& self = a;
    EXPECT_TRUE(self == a);
}

class LightmapSetupTest : public RenderPathTest {
protected:
    Texture2D& NewTexture()
    {
        Texture2D* texture =
            static_cast<Texture2D*>(Object::Produce(Texture2D::kClassID, 0, kMemTexture, kCreateObjectDefault));
        m_Objects.push_back(texture->GetInstanceID());
        return *texture;
    }
    // Looks the keyword up by name in the set now active, so it answers for the latest set-up.
    bool On(const char* keyword) { return ActiveShaderKeywords().IsEnabled(GetShaderKeywordIndex(keyword)); }
    const BuiltinShaderParams& Params() { return GetGfxDevice()->GetBuiltinParamValues(); }
};

TEST_F(LightmapSetupTest, KeywordsTexturesAndTheCoordinateMatrixFollowTheLightmap)
{
    LightmapSettings* settings = static_cast<LightmapSettings*>(
        Object::Produce(LightmapSettings::kClassID, 0, kMemRenderer, kCreateObjectDefault));
    m_Objects.push_back(settings->GetInstanceID());
    Texture2D& lightmap = NewTexture();
    Texture2D& indirect = NewTexture();
    std::vector<LightmapData> lightmaps(2);
    // Entry 0 has a lightmap without an indirect one, entry 1 the reverse; the first can be used
    // and the second cannot.
    lightmaps[0].m_Lightmap = PPtr<Texture2D>(lightmap.GetInstanceID());
    lightmaps[1].m_IndirectLightmap = PPtr<Texture2D>(indirect.GetInstanceID());
    settings->SetLightmaps(lightmaps);
    settings->SetLightmapsMode(kDirectionalLightmapsMode);

    // No lightmap (255), one past the list, and an entry with only an indirect lightmap.
    for (int index : {255, 2, 1}) {
        SCOPED_TRACE(index);
        // Directional mode is on here, yet without a usable lightmap both keywords must go to
        // their OFF variants and the function returns false.
        EXPECT_FALSE(SetupLightmaps(settings, index, Vector4f(1, 1, 0, 0), true));
        EXPECT_TRUE(On("LIGHTMAP_OFF"));
        EXPECT_FALSE(On("LIGHTMAP_ON"));
        EXPECT_TRUE(On("DIRLIGHTMAP_OFF"));
        EXPECT_FALSE(On("DIRLIGHTMAP_ON"));
    }

    // The vector holds the scale in x and y and the offset in z and w.
    EXPECT_TRUE(SetupLightmaps(settings, 0, Vector4f(0.5f, 0.25f, 0.1f, 0.2f), true));
    EXPECT_TRUE(On("LIGHTMAP_ON"));
    EXPECT_FALSE(On("LIGHTMAP_OFF"));
    EXPECT_TRUE(On("DIRLIGHTMAP_ON"));
    EXPECT_EQ(Params().GetTextureParam(kShaderTexOrvelLightmap).textureID, lightmap.GetTextureID());
    EXPECT_EQ(Params().GetTextureParam(kShaderTexOrvelLightmapInd).textureID, GetBlackTextureID())
        << "a missing indirect lightmap binds the transparent black texture";
    EXPECT_EQ(Params().GetVectorParam(kShaderVecLightmapST), Vector4f(0.5f, 0.25f, 0.1f, 0.2f));
    // The matrix must do the same as scale and offset: (2, 4) becomes 2 * 0.5 + 0.1 = 1.1 and 4 *
    // 0.25 + 0.2 = 1.2.
    const Vector3f uv = Params().GetMatrixParam(kShaderMatLightmapMatrix).MultiplyPoint3(Vector3f(2, 4, 0));
    EXPECT_FLOAT_EQ(uv.x, 2 * 0.5f + 0.1f);
    EXPECT_FLOAT_EQ(uv.y, 4 * 0.25f + 0.2f);

    // The same entry still counts as a lightmap, so the call succeeds, but the directional keyword
    // must switch back from the ON left by the set-up before.
    settings->SetLightmapsMode(kSingleLightmapsMode);
    EXPECT_TRUE(SetupLightmaps(settings, 0, Vector4f(1, 1, 0, 0), false));
    EXPECT_TRUE(On("DIRLIGHTMAP_OFF"));
    EXPECT_FALSE(On("DIRLIGHTMAP_ON"));
}

// Read by a lambda that captures nothing, so it lives outside the test.
bool s_SoftVegetation = false;

TEST_F(RenderPathTest, APassNeedingSoftVegetationIsAllowedOnlyWhileTheQualityLevelHasIt)
{
    // Pass 0 asks for soft vegetation and pass 1 asks for nothing, so pass 1 is allowed whatever
    // the query answers.
    Material* material = NewMaterial(
        "Shader \"Test/Grass\" { SubShader { Pass { Tags { \"RequireOptions\"=\"SoftVegetation\" } } Pass { } } }");
    CameraFrameQueries queries;
    queries.softVegetation = [] { return s_SoftVegetation; };
    // Replaces the queries SetUp installed, the light count among them; this test draws no frame,
    // and TearDown resets them.
    SetCameraFrameQueries(queries);
    EXPECT_FALSE(IsPassAllowedBySoftVegetation(0, *material));
    EXPECT_TRUE(IsPassAllowedBySoftVegetation(1, *material));
    // Changing the variable is enough, because the query is asked again at each check.
    s_SoftVegetation = true;
    EXPECT_TRUE(IsPassAllowedBySoftVegetation(0, *material));
    EXPECT_FALSE(IsPassAllowedBySoftVegetation(2, *material)) << "no such pass";
    // TearDown does not reset this variable, so the test does it itself.
    s_SoftVegetation = false;
}

}
