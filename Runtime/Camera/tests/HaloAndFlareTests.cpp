/*
 * Checks halo geometry and drawing, then the brightness and drawing of lens flares. HaloManager
 * turns halos into vertices and draws them for the current camera, while FlareManager keeps a
 * brightness for each flare and registered camera and moves it over time. Drawing is observed
 * through RecordPassSetup, which stands in for the internal shaders and notes their names. That
 * hook, the ray hook and their results are global, so the fixtures reset the hooks in TearDown.
 */
#include "Runtime/Camera/tests/LightTestSupport.h"

#include <cmath>
#include <cstring>
#include <string>

#include "Runtime/Camera/CullResults.h"
#include "Runtime/Camera/Flare.h"
#include "Runtime/Camera/FlareLayer.h"
#include "Runtime/Camera/FlareManager.h"
#include "Runtime/Camera/InternalShaderPass.h"
#include "Runtime/Camera/tests/RecordingDynamicVBO.h"
#include "Runtime/GfxDevice/VertexChannelBindings.h"

namespace {

// The list is a function static shared by all tests here, so HaloTest::TearDown has to empty it.
std::vector<std::string>& SetUpPasses()
{
    static std::vector<std::string> passes;
    return passes;
}

// The bindings are static because the caller uses the returned pointer after this function has
// ended. With this hook installed the drawing code goes on; the tests without it expect no draw.
const VertexChannelBindings* RecordPassSetup(const char* shaderName, int pass)
{
    static const VertexChannelBindings s_Bindings;
    SetUpPasses().push_back(shaderName);
    return &s_Bindings;
}

class HaloTest : public LightTest {
protected:
    void TearDown() override
    {
        // The hook is removed before the base teardown, so no later test draws through it by
        // accident.
        SetInternalShaderPassSetup(nullptr);
        SetUpPasses().clear();
        LightTest::TearDown();
    }

    /// One halo of size 1 at the view depth, white.
    std::vector<HaloVertex> HaloAtDepth(float z, uint32_t layerBit = 1, uint32_t cullingMask = ~0u)
    {
        // Each call makes a manager of its own instead of using m_Halos, so the result holds the
        // vertices of this one halo.
        HaloManager& halos = *static_cast<HaloManager*>(NewObject(HaloManager::kClassID));
        const int handle = halos.AddHalo();
        halos.UpdateHalo(handle, Vector3f(0, 0, z), ColorRGBA32(255, 255, 255, 255), 1.0f, layerBit);
        // An identity view makes world z equal to view depth. The camera looks along -z, so halos
        // in front have negative z.
        Matrix4x4f view;
        view.SetIdentity();
        std::vector<HaloVertex> vertices;
        halos.BuildVertices(view, cullingMask, vertices);
        return vertices;
    }
};

// With radius 1 the halo is opaque from depth 2 outwards and fades to nothing at depth 1. Depth
// 1.5 gives (1.5 - 1) / (2 - 1) = 0.5, or about 127.5 of 255, hence the range 127 to 129. At
// exactly 1 the vertices are still built with almost no colour, and at 0.9 the halo is left out.
TEST_F(HaloTest, HalosFadeOutBetweenTwoRadiiAndOneRadiusInFront)
{
    struct Case {
        float z;
        size_t vertices;
        int minChannel, maxChannel;
    };
    const Case cases[] = {
        {-3.0f, 21, 255, 255}, {-2.0f, 21, 255, 255}, {-1.5f, 21, 127, 129}, {-1.0f, 21, 0, 1}, {-0.9f, 0, 0, 0},
    };
    for (const Case& c : cases)
    {
        const std::vector<HaloVertex> vertices = HaloAtDepth(c.z);
        ASSERT_EQ(vertices.size(), c.vertices) << c.z;
        // The closest halo has no vertices, and indexing them below would read past the end.
        if (vertices.empty())
            continue;
        EXPECT_GE(vertices[0].color.r, c.minChannel) << c.z;
        EXPECT_LE(vertices[0].color.r, c.maxChannel) << c.z;
        // The centre vertex is pulled a third of the radius towards the camera, while the rim
        // stays at the halo's own depth. Vertex 2 is the left rim point.
        EXPECT_EQ(vertices[0].position, Vector3f(0, 0, c.z + 0.333f));
        EXPECT_EQ(vertices[2].position, Vector3f(-1, 0, c.z));
        EXPECT_EQ(vertices[2].uv, Vector2f(0, 0.5f));
    }
    // Layer bit 8 and a mask of all bits but 8 have nothing in common. Depth 5 is beyond the fade,
    // so the mask alone removes the halo.
    EXPECT_TRUE(HaloAtDepth(-5.0f, 1u << 3, ~(1u << 3)).empty()) << "a layer the camera does not see";
}

TEST_F(HaloTest, OnlyTheFirstHalosThatFitAreDrawnAndHandlesFollowTheLast)
{
    HaloManager& halos = *m_Halos;
    // Depth 10 lies outside the fade zone for radius 1, so the limit is the only thing that can
    // drop a halo. The last five are over it.
    for (int i = 0; i < kMaxHalosPerCamera + 5; ++i)
        halos.UpdateHalo(halos.AddHalo(), Vector3f(0, 0, -10), ColorRGBA32(255, 255, 255, 255), 1.0f, 1);
    Matrix4x4f view;
    view.SetIdentity();
    std::vector<HaloVertex> vertices;
    halos.BuildVertices(view, ~0u, vertices);
    EXPECT_EQ(vertices.size(), size_t(kMaxHalosPerCamera) * kHaloVertexCount);

    // A new handle is one above the handle at the end of the list. Deleting the last halo frees
    // its number again, but deleting handle 1 does not: the next halo gets last + 1.
    const int last = halos.GetHalos().back().handle;
    halos.DeleteHalo(last);
    EXPECT_EQ(halos.AddHalo(), last) << "the highest handle comes back";
    halos.DeleteHalo(1);
    EXPECT_EQ(halos.GetHalos().front().handle, 2) << "the others keep their order";
    EXPECT_EQ(halos.AddHalo(), last + 1);
}

TEST_F(HaloTest, RenderingDrawsOneStripInViewSpaceAndRestoresTheMatrices)
{
    Camera& camera = NewCamera();
    GetRenderManager().SetCurrentCamera(&camera);
    Light& light = NewLight(kLightPoint, Vector3f(0, 0, 20));
    light.SetDrawHalo(true);
    // Awaking the manager registers it as a renderable in the halo queue, which the lookup below
    // confirms.
    m_Halos->AwakeAfterLoad(kDefaultAwakeFromLoad);
    auto queue = GetRenderManager().GetRenderables().find(kHaloRenderQueue);
    ASSERT_NE(queue, GetRenderManager().GetRenderables().end());
    EXPECT_EQ(queue->second, static_cast<Renderable*>(m_Halos));

    // The device is swapped after the halo is set up, and m_Device is updated so that later checks
    // read the new one. vbo is part of that device and must not be used once the device is gone.
    RecordingGfxDeviceWithDynamicVBO* device = new RecordingGfxDeviceWithDynamicVBO();
    SetGfxDevice(device);
    m_Device = device;
    RecordingDynamicVBO& vbo = device->vbo;
    Matrix4x4f view;
    // An arbitrary view matrix, different from the camera's. Finding it unchanged at the end shows
    // that drawing put the device's matrix back.
    view.SetTranslate(Vector3f(1, 2, 3));
    m_Device->SetViewMatrix(view);
    CullResults results;
    m_Halos->RenderRenderable(results);
    EXPECT_TRUE(vbo.drawn.empty()) << "no halo shader: nothing drawn";

    SetInternalShaderPassSetup(RecordPassSetup);
    m_Halos->RenderRenderable(results);
    EXPECT_EQ(SetUpPasses(), std::vector<std::string>{"Hidden/Internal-Halo"});
    ASSERT_EQ(vbo.drawn.size(), 1u) << "one strip from one chunk";
    EXPECT_EQ(vbo.modes.back(), kDrawTriangleStrip);
    EXPECT_EQ(vbo.masks.back(), (1u << kShaderChannelVertex) | (1u << kShaderChannelColor) |
                                    (1u << kShaderChannelTexCoord0));
    EXPECT_EQ(vbo.released.back(), int(kHaloVertexCount));
    HaloVertex centre;
    // The vertex is copied out of the recorded chunk, which avoids relying on the chunk's
    // alignment for a HaloVertex.
    std::memcpy(&centre, vbo.drawn.back().data(), sizeof(centre));
    // The expected centre uses the camera's matrix and not the (1, 2, 3) view on the device. The
    // halo's size is the light range times the halo strength, and a third of it is added along z.
    const Vector3f inView = camera.GetWorldToCameraMatrix().MultiplyPoint3(Vector3f(0, 0, 20));
    EXPECT_EQ(centre.position, inView + Vector3f(0, 0, 0.333f * light.GetRange() * m_Settings->GetHaloStrength()))
        << "view-space vertices";
    EXPECT_EQ(m_Device->GetViewMatrix().GetPosition(), Vector3f(1, 2, 3));

    // A replacement render (a depth texture, a replacement camera) draws no halos.
    // Only whether the results carry a replacement shader is read.
    results.replacementShader = reinterpret_cast<Shader*>(&vbo);
    m_Halos->RenderRenderable(results);
    // The one entry is the strip drawn earlier, so an unchanged count means this call drew
    // nothing.
    EXPECT_EQ(vbo.drawn.size(), 1u);
    // The fake shader pointer must not stay in the results, since it points at the vertex buffer
    // recorder.
    results.replacementShader = nullptr;
    GetRenderManager().SetCurrentCamera(nullptr);
}

// The ray hook is a plain function without a context argument, so its answer and the mask it
// received pass through these globals.
bool s_RayHits = false;
uint32_t s_RayMask = 0;
bool FakeRay(const Vector3f&, const Vector3f&, float, uint32_t layerMask)
{
    s_RayMask = layerMask;
    return s_RayHits;
}

// Inherits the shader hook cleanup from HaloTest. Brightness is tracked for registered cameras, so
// SetUp adds m_Camera before a test updates anything.
class FlareTest : public HaloTest {
protected:
    void SetUp() override
    {
        HaloTest::SetUp();
        m_Camera = &NewCamera();
        m_Flares = &GetFlareManager();
        m_Flares->AddCamera(*m_Camera);
    }
    // The ray hook goes first and the flare manager next, before the base teardown. m_Flares is
    // dangling after DestroyFlareManager.
    void TearDown() override
    {
        SetFlareOcclusionRaycast(nullptr);
        s_RayHits = false;
        DestroyFlareManager();
        HaloTest::TearDown();
    }

    int AddFlareAt(const Vector3f& position, float fadeSpeed = 3.0f)
    {
        const int index = m_Flares->AddFlare();
        m_Flares->UpdateFlare(index, nullptr, position, false, 1.0f, ColorRGBA(1, 1, 1, 1), fadeSpeed, 1u, 6u);
        return index;
    }
    // Steps at 30 frames per second and returns the 1-based frame on which the brightness is
    // reached, or -1 after 100 frames. The tolerance absorbs rounding from adding many small
    // steps.
    int FramesUntil(int index, float brightness)
    {
        for (int frame = 1; frame <= 100; ++frame)
        {
            m_Flares->UpdateBrightness(*m_Camera, 1.0f / 30.0f);
            if (std::fabs(m_Flares->GetBrightness(*m_Camera, index) - brightness) < 1e-6f)
                return frame;
        }
        return -1;
    }

    Camera* m_Camera = nullptr;
    FlareManager* m_Flares = nullptr;
};

TEST_F(FlareTest, FlaresFadeInTwiceAsFastAsTheyFadeOut)
{
    const int index = AddFlareAt(Vector3f(0, 0, 10));
    // Speed 3 adds 3 / 30 = 0.1 per frame, so full brightness takes 10 frames. Fading out removes
    // half as much, 0.05, and takes 20.
    EXPECT_EQ(FramesUntil(index, 1.0f), 10);
    // The same entry is moved behind the camera, so it keeps the brightness of 1 it has just
    // reached.
    m_Flares->UpdateFlare(index, nullptr, Vector3f(0, 0, -10), false, 1.0f, ColorRGBA(1, 1, 1, 1), 3.0f, 1u, 6u);
    EXPECT_EQ(FramesUntil(index, 0.0f), 20) << "a light behind the camera is not on screen";
}

TEST_F(FlareTest, OnlyFlaresStrictlyInsideTheViewportAndUnobstructedAppear)
{
    const Vector3f edge = m_Camera->ViewportToWorldPoint(Vector3f(1.0f, 0.5f, 10.0f)) + Vector3f(0.001f, 0, 0);
    // Guards the setup: if rounding put the point back inside the viewport, the check on the
    // outside flare would mean nothing.
    ASSERT_GE(m_Camera->WorldToViewportPoint(edge).x, 1.0f);
    const int outside = AddFlareAt(edge);
    const int inside = AddFlareAt(Vector3f(0, 0, 10));
    m_Flares->UpdateBrightness(*m_Camera, 0.1f);
    EXPECT_EQ(m_Flares->GetBrightness(*m_Camera, outside), 0.0f);
    // One step of 0.1 s at speed 3 gives 0.3. With no ray function set, the flare counts as
    // unobstructed.
    EXPECT_NEAR(m_Flares->GetBrightness(*m_Camera, inside), 0.3f, 1e-6f) << "no physics: nothing occludes";

    SetFlareOcclusionRaycast(FakeRay);
    s_RayHits = true;
    m_Flares->UpdateBrightness(*m_Camera, 0.1f);
    // A hit makes the flare fade out instead of vanishing at once: 0.3 - 0.5 * 3 * 0.1 = 0.15.
    EXPECT_NEAR(m_Flares->GetBrightness(*m_Camera, inside), 0.15f, 1e-6f);
    // The ignored layers are 6, bits 1 and 2, and the ray gets the complement of that mask.
    EXPECT_EQ(s_RayMask, ~6u) << "the ray ignores the ignored layers";
}

TEST_F(FlareTest, ReleasedEntriesAreReusedWithTheirBrightnessReset)
{
    const int first = AddFlareAt(Vector3f(0, 0, 10));
    m_Flares->UpdateBrightness(*m_Camera, 0.1f);
    EXPECT_GT(m_Flares->GetBrightness(*m_Camera, first), 0.0f);
    m_Flares->DeleteFlare(first);
    EXPECT_FALSE(m_Flares->GetEntries()[size_t(first)].used);
    // The freed slot is handed out again before the list grows. Its brightness has to be cleared,
    // or the new flare would start at the 0.3 reached by the old one.
    EXPECT_EQ(m_Flares->AddFlare(), first);
    EXPECT_EQ(m_Flares->GetBrightness(*m_Camera, first), 0.0f);
    EXPECT_EQ(m_Flares->AddFlare(), first + 1);
}

TEST_F(FlareTest, LightsKeepAFlareEntryWhileEnabled)
{
    Flare& flare = *static_cast<Flare*>(NewObject(Flare::kClassID));
    Light& light = NewLight(kLightDirectional);
    light.SetFlare(&flare);
    ASSERT_NE(light.GetFlareHandle(), -1);
    const FlareManager::Entry& entry = m_Flares->GetEntries()[size_t(light.GetFlareHandle())];
    EXPECT_TRUE(entry.infinite);
    // For a directional light the entry is marked infinite and its position field holds the
    // light's direction.
    EXPECT_EQ(entry.position, Vector3f(0, 0, 1));
    EXPECT_EQ(entry.ignoreLayers, 6u);
    EXPECT_EQ(entry.flare, flare.GetInstanceID());
    light.SetColor(ColorRGBA(0.5f, 0.5f, 0.5f, 1));
    // The entry is looked up again after the colour change, which the light passes on to the
    // manager right away.
    EXPECT_EQ(m_Flares->GetEntries()[size_t(light.GetFlareHandle())].color, ColorRGBA(0.5f, 0.5f, 0.5f, 1));
    // The handle is saved first because disabling the light sets it to -1, and the released entry
    // could not be found afterwards.
    const int handle = light.GetFlareHandle();
    light.SetEnabled(false);
    EXPECT_EQ(light.GetFlareHandle(), -1);
    EXPECT_FALSE(m_Flares->GetEntries()[size_t(handle)].used);
}

TEST_F(FlareTest, TextureLayoutsCutTheirCells)
{
    Flare& flare = *static_cast<Flare*>(NewObject(Flare::kClassID));
    struct Case {
        int layout, image;
        FlareTextureCell cell;
    };
    // Rows count from the top while v grows upwards. Layout 5 image 5 fits a four by four grid:
    // column 5 % 4 = 1 gives u from 0.25 to 0.5, and row 5 / 4 = 1 gives v from 0.5 to 0.75.
    // Layout 3 image 3 is the lower right quarter.
    const Case cases[] = {
        {0, 0, {0, 1, 0.5f, 1}},        {0, 4, {0.5f, 1, 0, 0.25f}},       {1, 2, {0, 0.5f, 0, 0.25f}},
        {1, 10, {0.75f, 1, 0, 0.125f}}, {3, 3, {0.5f, 1, 0, 0.5f}},        {5, 5, {0.25f, 0.5f, 0.5f, 0.75f}},
    };
    for (const Case& c : cases)
    {
        flare.SetTextureLayout(c.layout);
        const FlareTextureCell cell = flare.GetTextureCell(c.image);
        EXPECT_FLOAT_EQ(cell.uMin, c.cell.uMin) << c.layout << " " << c.image;
        EXPECT_FLOAT_EQ(cell.uMax, c.cell.uMax) << c.layout << " " << c.image;
        EXPECT_FLOAT_EQ(cell.vLow, c.cell.vLow) << c.layout << " " << c.image;
        EXPECT_FLOAT_EQ(cell.vHigh, c.cell.vHigh) << c.layout << " " << c.image;
    }
}

TEST_F(FlareTest, ACameraDrawsFlaresAfterItsSceneWhileItsFlareLayerIsEnabled)
{
    Flare& flare = *static_cast<Flare*>(NewObject(Flare::kClassID));
    flare.GetElements().resize(1);
    flare.SetUseFog(false);
    Light& light = NewLight(kLightPoint, Vector3f(0, 0, 10));
    light.SetFlare(&flare);
    Camera& camera = NewCamera();
    // A negative brightness means the manager does not know this camera; a registered camera
    // starts at 0. The checks below use that difference to see when the layer adds and removes the
    // camera. Index 0 is the flare of the light above.
    EXPECT_LT(m_Flares->GetBrightness(camera, 0), 0.0f) << "a camera without a flare layer has no brightness";
    GameObject& gameObject = *camera.GetGameObject();
    FlareLayer& layer =
        *static_cast<FlareLayer*>(Object::Produce(FlareLayer::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    layer.Reset();
    // The layer is attached before it is awakened, because waking it registers the camera on the
    // same game object.
    gameObject.AddComponentInternal(&layer);
    layer.AwakeAfterLoad(kDefaultAwakeFromLoad);
    EXPECT_EQ(m_Flares->GetBrightness(camera, 0), 0.0f);

    SetInternalShaderPassSetup(RecordPassSetup);
    CullResults results;
    camera.Cull(results);
    m_Device->ClearCalls();
    camera.Render(results, kRenderFlagSetRenderTarget);
    EXPECT_EQ(SetUpPasses(), std::vector<std::string>{"Hidden/Internal-Flare"}) << "the after-scene step drew the flare";
    EXPECT_GT(m_Flares->GetBrightness(camera, 0), 0.0f);

    layer.SetEnabled(false);
    EXPECT_LT(m_Flares->GetBrightness(camera, 0), 0.0f) << "a disabled layer takes the camera's brightness away";
    GetRenderManager().SetCurrentCamera(nullptr);
}

TEST_F(FlareTest, VisibleFlaresAreDrawnAsOneQuadPerElement)
{
    Flare& flare = *static_cast<Flare*>(NewObject(Flare::kClassID));
    flare.GetElements().resize(2);
    flare.SetUseFog(false);
    Light& light = NewLight(kLightPoint, Vector3f(0, 0, 10));
    light.SetFlare(&flare);
    SetInternalShaderPassSetup(RecordPassSetup);
    GetRenderManager().SetCurrentCamera(m_Camera);
    // RenderFlares takes no camera argument, so the current camera has to be set first.
    // UpdateBrightness is not called beforehand, and the quads are expected all the same.
    m_Flares->RenderFlares();
    EXPECT_EQ(SetUpPasses(), std::vector<std::string>{"Hidden/Internal-Flare"});
    EXPECT_EQ(m_Device->GetImmediatePrimitive(), kPrimitiveQuads);
    // Two elements with four vertices each give 8.
    EXPECT_EQ(m_Device->GetImmediateVertices().size(), 8u);
    GetRenderManager().SetCurrentCamera(nullptr);
}

}  // namespace
