// Where a camera's set-up draws: another display, a cube-map face, a target texture that has no
// surfaces yet; the depth textures a device without the depth format cannot have; and the depth
// textures render objects are added to after another pass made them.
#include "Runtime/Camera/CameraFrameQueries.h"
#include "Runtime/Camera/RenderLoop.h"
#include "Runtime/Camera/tests/CameraRenderingTestSupport.h"
#include "Runtime/Shaders/ShaderKeywords.h"

#include <algorithm>
#include <map>

namespace {
/// Logs each render-target change as "<colour>/<depth>@<face>", a surface named by its texture
/// ID ("back" for the back buffer, "-" for none), and keeps the clear colour of each target.
class TargetLogDevice : public RecordingGfxDevice {
public:
    // The recording device binds first, then one entry is logged. It names the first colour
    // surface alone: texture 12 with depth texture 13 on face 3 reads "12/13@3", and a count of 0
    // gives "-" for the colour.
    void SetRenderTargets(int count, RenderSurfaceBase* const* colors, RenderSurfaceBase* depth, int mipLevel,
                          int face) override
    {
        RecordingGfxDevice::SetRenderTargets(count, colors, depth, mipLevel, face);
        RenderSurfaceBase* color = count > 0 ? colors[0] : nullptr;
        targets.push_back(Name(color) + "/" + Name(depth) + "@" + std::to_string(face));
        // Clear is not told a face, so the one bound last is kept here for its key.
        m_Face = face;
    }
    void Clear(uint32_t clearFlags, const float color[4], float depth, int stencil) override
    {
        RecordingGfxDevice::Clear(clearFlags, color, depth, stencil);
        // A clear of depth or stencil alone leaves no entry, so an entry proves that colour was
        // cleared. The channels are cut, not rounded, to bytes, which is exact for the 0 and 1 the
        // tests use; alpha is stored as 255 whatever was passed.
        if ((clearFlags & kGfxClearColor) != 0)
            clears[Name(GetActiveRenderColorSurface(0)) + "@" + std::to_string(m_Face)] =
                ColorRGBA32(uint8_t(color[0] * 255), uint8_t(color[1] * 255), uint8_t(color[2] * 255), 255);
    }
    std::string Name(const RenderSurfaceBase* surface) const
    {
        if (surface == nullptr)
            return "-";
        if (surface->backBuffer)
            return "back";
        return std::to_string(surface->textureID);
    }

    std::vector<std::string> targets;
    std::map<std::string, ColorRGBA32> clears;

private:
    int m_Face = 0;
};

std::vector<uint32_t>& Displays()
{
    // Shared by a plain function and the tests, so it outlives a single test; the fixture's SetUp
    // empties it.
    static std::vector<uint32_t> displays;
    return displays;
}
bool RecordDisplay(uint32_t display)
{
    Displays().push_back(display);
    return true;
}
bool SoftParticlesOn()
{
    return true;
}
/// Clears the camera as a render path does.
void ClearOnly(Camera& camera, const CullResults&, int)
{
    camera.Clear(false);
}

class CameraTargetTest : public CameraRenderingTest {
protected:
    // Device() casts to this type without a check, so the two must change together.
    RecordingGfxDevice* MakeDevice() override { return new TargetLogDevice(); }
    void SetUp() override
    {
        CameraRenderingTest::SetUp();
        Displays().clear();
        SetCameraRenderFunction(ClearOnly);
        Caps().hasRenderToCubemap = true;
        Caps().supportsRenderTextureFormat[kRTFormatDepth] = true;
    }
    void TearDown() override
    {
        // The render function, the queries and the keyword are reached through global functions,
        // so they would carry over into the next test if left as they are.
        SetCameraRenderFunction(nullptr);
        SetCameraFrameQueries(CameraFrameQueries());
        ActiveShaderKeywords().Disable(kKeywordSoftParticlesOn);
        // Textures go before the base tear-down, while what the base set up is still in place.
        for (RenderTexture* texture : m_Textures)
            DestroySingleObject(texture);
        CameraRenderingTest::TearDown();
    }
    TargetLogDevice& Device() { return *static_cast<TargetLogDevice*>(m_Device); }
    /// A render texture that is not created yet.
    RenderTexture& NewTexture(int width, int height, int dimension = kTexDim2D)
    {
        RenderTexture* texture = static_cast<RenderTexture*>(
            Object::Produce(RenderTexture::kClassID, 0, kMemTexture, kCreateObjectDefault));
        texture->Reset();
        texture->SetWidth(width);
        texture->SetHeight(height);
        texture->SetDimension(dimension);
        texture->SetDepthFormat(kDepthFormat16);
        // Size, dimension and depth format are set before the awake call, so it finds the finished
        // description. The surfaces do not exist after it: a test either calls Create or lets the
        // camera make them.
        texture->AwakeAfterLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
        m_Textures.push_back(texture);
        return *texture;
    }
    Camera& NewSolidCamera(const char* name, const ColorRGBA& background)
    {
        Camera& camera = NewCamera(name);
        camera.SetClearFlags(kClearSolidColor);
        camera.SetBackgroundColor(background);
        return camera;
    }
    static void CullAndRender(Camera& camera)
    {
        // Render works on what Cull wrote into the same results, so the order is fixed. The flag
        // asks the camera to bind its own target, which the tests then look for in the log.
        CullResults results;
        camera.Cull(results);
        camera.Render(results, kRenderFlagSetRenderTarget);
    }
    std::string Id(const RenderTexture& texture) const { return std::to_string(texture.GetTextureID()); }
    std::vector<int> Viewport() const
    {
        int viewport[4];
        m_Device->GetViewport(viewport);
        return std::vector<int>(viewport, viewport + 4);
    }
    /// The screenshot's first pixel as r, g, b.
    std::vector<int> ScreenPixel() const
    {
        // Four bytes are read and the alpha is dropped. EXPECT is used because gtest's ASSERT
        // macros cannot stand in a function that returns a value.
        uint8_t pixel[4] = {};
        EXPECT_TRUE(m_Device->CaptureScreenshot(0, 0, 1, 1, pixel));
        return {pixel[0], pixel[1], pixel[2]};
    }

    std::vector<RenderTexture*> m_Textures;
};
}

TEST_F(CameraTargetTest, OnlyACameraOfAnotherDisplayHasTheDeviceDrawToIt)
{
    CameraFrameQueries queries;
    queries.drawToDisplay = RecordDisplay;
    SetCameraFrameQueries(queries);
    Camera& main = NewSolidCamera("Main", ColorRGBA(0, 0, 1, 1));
    Camera& second = NewSolidCamera("Second", ColorRGBA(1, 0, 0, 1));
    second.SetTargetDisplay(1);

    CullAndRender(main);
    EXPECT_TRUE(Displays().empty()) << "display 0 is the device's own";
    EXPECT_EQ(ScreenPixel(), (std::vector<int>{0, 0, 255}));
    CullAndRender(second);
    EXPECT_EQ(Displays(), (std::vector<uint32_t>{1}));
    EXPECT_EQ(ScreenPixel(), (std::vector<int>{255, 0, 0})) << "the second camera cleared its display's back buffer";

    // Without the platform's display lookup (this platform has none) nothing is asked.
    SetCameraFrameQueries(CameraFrameQueries());
    // The list still holds the 1 from the render before, so a size of 1 means that this render
    // added nothing.
    CullAndRender(second);
    EXPECT_EQ(Displays().size(), 1u);
}

TEST_F(CameraTargetTest, ACubeMapTargetGetsTheCameraFaceAndOtherTexturesFaceZero)
{
    RenderTexture& cube = NewTexture(32, 32, kTexDimCube);
    RenderTexture& flat = NewTexture(16, 8);
    Camera& camera = NewSolidCamera("Camera", ColorRGBA(0, 1, 0, 1));
    // The cube passes its face on unchanged, -1 included, while the flat texture gets face 0
    // although the camera is set to 3.
    struct Case {
        RenderTexture* texture;
        int face;
        const char* expected;
    } cases[] = {{&cube, 3, "@3"}, {&cube, -1, "@-1"}, {&flat, 3, "@0"}};
    for (const Case& c : cases)
    {
        camera.SetTargetTexture(c.texture);
        camera.SetTargetCubeFace(c.face);
        Device().targets.clear();
        Device().clears.clear();
        CullAndRender(camera);
        ASSERT_FALSE(Device().targets.empty()) << c.face;
        EXPECT_EQ(Device().targets.front().substr(Device().targets.front().find('@')), c.expected) << c.face;
        EXPECT_EQ(Device().targets.front().substr(0, Id(*c.texture).size()), Id(*c.texture)) << c.face;
        const std::string key = Id(*c.texture) + c.expected;
        // Checked before the lookup below, since operator[] on a map would add a missing key with
        // a default colour.
        ASSERT_EQ(Device().clears.count(key), 1u) << "the camera cleared that face";
        EXPECT_EQ(Device().clears[key].g, 255);
    }
}

TEST_F(CameraTargetTest, ATargetTextureWithoutSurfacesIsCreatedAndDrawnAtItsOwnSize)
{
    RenderTexture& texture = NewTexture(64, 32);
    Camera& camera = NewSolidCamera("Camera", ColorRGBA(1, 1, 0, 1));
    // The right half: x is 0.5 * 64 = 32, the width 32 and the height the full 32.
    camera.SetNormalizedViewportRect(Rectf(0.5f, 0, 0.5f, 1));
    camera.SetTargetTexture(&texture);
    ASSERT_FALSE(texture.IsCreated());
    // Drops the calls of the set-up, so the searches below see those of the render alone.
    m_Device->ClearCalls();

    CullAndRender(camera);
    EXPECT_TRUE(texture.IsCreated());
    const std::vector<std::string>& calls = m_Device->GetCalls();
    const auto created = std::find_if(calls.begin(), calls.end(), [](const std::string& call) {
        return call.rfind("CreateRenderColorSurface", 0) == 0;
    });
    const auto bound = std::find_if(calls.begin(), calls.end(),
                                    [](const std::string& call) { return call.rfind("SetRenderTargets", 0) == 0; });
    ASSERT_NE(created, calls.end());
    EXPECT_LT(created - calls.begin(), bound - calls.begin()) << "created before it is made the target";
    EXPECT_EQ(Viewport(), (std::vector<int>{32, 0, 32, 32})) << "the right half of the texture, not of the window";
    ASSERT_EQ(Device().clears.count(Id(texture) + "@0"), 1u);
    EXPECT_EQ(Device().clears[Id(texture) + "@0"].r, 255);
}

TEST_F(CameraTargetTest, DepthTexturesNeedTheDepthFormat)
{
    CameraFrameQueries queries;
    queries.softParticles = SoftParticlesOn;
    SetCameraFrameQueries(queries);
    Camera& camera = NewCamera("Camera");
    camera.SetDepthTextureMode(kDepthTexDepthBit);
    // Supported comes first, so the keyword is on when the second turn begins; the camera has to
    // switch it off and not merely leave it alone.
    for (bool supported : {true, false})
    {
        Caps().supportsRenderTextureFormat[kRTFormatDepth] = supported;
        CullAndRender(camera);
        EXPECT_EQ(ActiveShaderKeywords().IsEnabled(kKeywordSoftParticlesOn), supported)
            << "soft particles read the depth texture only when it can be made";
    }
}

TEST_F(CameraTargetTest, RenderObjectsAreAddedToTheDepthTexturesTheModeAsksFor)
{
    RenderTexture& target = NewTexture(16, 16);
    RenderTexture& depth = NewTexture(16, 16);
    RenderTexture& normals = NewTexture(16, 16);
    // The expected entries below are built from texture IDs and depth surfaces, so the surfaces
    // must exist first.
    for (RenderTexture* texture : {&target, &depth, &normals})
        texture->Create();
    Camera& camera = NewCamera("Camera");
    camera.SetTargetTexture(&target);
    const std::string targetDepth = Device().Name(target.GetDepthSurface());
    const std::string back = Id(target) + "/" + targetDepth + "@0";
    const std::string depthOwn = Id(depth) + "/" + Device().Name(depth.GetDepthSurface()) + "@0";
    const std::string depthShared = Id(depth) + "/" + targetDepth + "@0";
    const std::string normalsShared = Id(normals) + "/" + targetDepth + "@0";
    RenderObjectQueue objects(kMemTempAlloc);
    objects.push_back(RenderObjectData());
    RenderObjectQueue none(kMemTempAlloc);

    struct Case {
        const char* name;
        bool depthStencilTexture;
        int mode;
        // ownDepth picks the depth texture's own depth surface over the target's; the normals
        // texture uses the target's even when ownDepth is set. leftover drops the depth texture
        // but keeps the normals.
        bool withNormals, ownDepth, leftover;
        RenderObjectQueue* objects;
        // The bindings the call should make, in order. Each texture drawn to is followed by a
        // return to the camera's target, so mode 3 with both textures gives four entries, and an
        // empty queue gives none.
        std::vector<std::string> targets;
    } cases[] = {
        {"both", true, 3, true, true, false, &objects, {depthOwn, back, normalsShared, back}},
        {"depth on the target's depth buffer", true, 1, true, false, false, &objects, {depthShared, back}},
        {"leftovers skip the depth texture", true, 3, true, true, true, &objects, {normalsShared, back}},
        {"no depth-stencil textures", false, 3, true, true, false, &objects, {normalsShared, back}},
        {"depth-normals not asked for", true, 1, true, true, false, &objects, {depthOwn, back}},
        {"no objects", true, 3, true, true, false, &none, {}},
    };
    for (const Case& c : cases)
    {
        Caps().hasDepthStencilTexture = c.depthStencilTexture;
        camera.SetDepthTextureMode(c.mode);
        camera.SetupRender(kRenderFlagSetRenderTarget);
        // SetupRender binds the camera's target itself; that binding must not count as part of the
        // case.
        Device().targets.clear();
        camera.RenderDepthTexturesForObjects(&depth, c.withNormals ? &normals : nullptr, *c.objects, c.ownDepth,
                                             c.leftover, true);
        EXPECT_EQ(Device().targets, c.targets) << c.name;
    }
    Device().targets.clear();
    // The normals texture is there and the mode left by the last case is 3, yet the null depth
    // texture stops both.
    camera.RenderDepthTexturesForObjects(nullptr, &normals, objects, true, false, true);
    EXPECT_TRUE(Device().targets.empty()) << "nothing without a depth texture";
}

namespace {
/// A recording device whose texture-coordinate convention and projection flip a test chooses.
class ConventionDevice : public RecordingGfxDevice {
public:
    void Set(bool openGLCoords, bool inverted)
    {
        m_UsesOpenGLTextureCoords = openGLCoords;
        m_InvertProjectionMatrix = inverted;
    }
};
}

TEST(FlipRectForDeviceTest, OnlyDevicesThatFlipMirrorAgainstTheBackBufferHeight)
{
    ConventionDevice device;
    RenderSurfaceBase backBuffer;
    backBuffer.height = 100;
    backBuffer.backBuffer = true;
    device.SetBackBufferColorSurface(&backBuffer);
    // A flipped rect is measured from the other edge of the back buffer: y becomes 100 - (20 + 40)
    // = 40. It flips without OpenGL coordinates, and with them when the projection is inverted.
    // The last row reaches past the buffer: 100 - (70 + 50) = -20, so y is raised to 0 and the
    // height cut from 50 to 30.
    struct Case {
        bool openGLCoords, inverted;
        RectInt rect, expected;
    } cases[] = {
        {true, false, {10, 20, 30, 40}, {10, 20, 30, 40}},
        {true, true, {10, 20, 30, 40}, {10, 40, 30, 40}},
        {false, false, {10, 20, 30, 40}, {10, 40, 30, 40}},
        {false, false, {0, 70, 10, 50}, {0, 0, 10, 30}},
    };
    for (const Case& c : cases)
    {
        device.Set(c.openGLCoords, c.inverted);
        const RectInt flipped = FlipRectForDevice(&device, c.rect);
        EXPECT_EQ(flipped.x, c.expected.x);
        EXPECT_EQ(flipped.y, c.expected.y) << c.openGLCoords << c.inverted << " y " << c.rect.y;
        EXPECT_EQ(flipped.height, c.expected.height) << c.openGLCoords << c.inverted << " y " << c.rect.y;
        EXPECT_EQ(flipped.width, c.expected.width);
    }
    // Locals are destroyed in reverse order, so backBuffer goes before the device; the pointer is
    // taken back while it is still valid.
    device.SetBackBufferColorSurface(nullptr);
}
