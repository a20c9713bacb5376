// Camera targets on the OpenGL ES 2.0 device: a camera of another display, a camera drawing into
// one face of a cube map, and one whose target texture has no surfaces yet each clear the pixels
// of their own target; a grab pass drawn while a camera renders copies that camera's pixels.
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraFrameQueries.h"
#include "Runtime/Camera/CullResults.h"
#include "Runtime/GfxDevice/tests/GLES20DeviceFixture.h"
#include "Runtime/Renderers/tests/RendererTestSupport.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/GlobalPropertySheet.h"
#include "Runtime/Shaders/PropertySheet.h"
#include "Runtime/Shaders/ShaderPass.h"
#include "Runtime/Shaders/ShaderSystem.h"
#include "Runtime/Shaders/SheetTextureEntry.h"
#include "Runtime/Textures/RenderTexture.h"
#include "Runtime/Textures/RenderTexturePool.h"

namespace {
// Each test drives a real camera through cull and render and judges it by pixels read back from
// the device. The fixture installs the device, a window rectangle and a render function that
// replaces a full render path; by default that function only clears, so each colour read back
// comes from a known clear. Results from the plain callback functions reach the test bodies
// through function-local statics, which have to be emptied before a run. Tests first paint the
// target a contrasting colour, render, then make the target to be checked active before reading
// it.
const std::vector<int> kBlack = {0, 0, 0, 255};
const std::vector<int> kRed = {255, 0, 0, 255};
const std::vector<int> kGreen = {0, 255, 0, 255};
const std::vector<int> kBlue = {0, 0, 255, 255};

// Shared between RecordDisplay, which is installed as a plain function and has no fixture to write
// to, and the test body. It outlives a test, so SetUp empties it.
std::vector<uint32_t>& Displays()
{
    static std::vector<uint32_t> displays;
    return displays;
}
bool RecordDisplay(uint32_t display)
{
    Displays().push_back(display);
    return true;
}
/// Clears the camera as a render path does.
void ClearOnly(Camera& camera, const CullResults&, int)
{
    camera.Clear(false);
}

class CameraTargetGLESTest : public GLES20DeviceTest, public RendererWorld {
protected:
    void SetUp() override
    {
        // A fatal failure in the base SetUp only returns from that function, so it is checked
        // here. Returning early leaves m_Installed false, and TearDown then undoes only the base
        // part.
        GLES20DeviceTest::SetUp();
        if (HasFatalFailure())
            return;
        Start();
        m_Installed = true;
        SetGfxDevice(m_Device.get());
        GetRenderManager().SetWindowRect(Rectf(0, 0, kWidth, kHeight));
        SetCameraRenderFunction(ClearOnly);
        Displays().clear();
    }
    void TearDown() override
    {
        if (m_Installed)
        {
            SetCameraRenderFunction(nullptr);
            SetCameraFrameQueries(CameraFrameQueries());
            // Deactivated before the loop below destroys the textures, so that no destroyed
            // texture is still the active target.
            RenderTexture::SetActive(nullptr);
            for (RenderTexture* texture : m_Textures)
                DestroySingleObject(texture);
            Stop();
            // Gives up the fixture's ownership without destroying the device, so the base TearDown
            // no longer holds it.
            m_Device.release();
            SetGfxDevice(nullptr);
        }
        GLES20DeviceTest::TearDown();
    }
    // Returns a texture with its description set but without calling Create(): the cube test does
    // that itself, while another test relies on it being absent. The fixture keeps the pointer and
    // destroys the texture in TearDown.
    RenderTexture& NewTexture(int width, int height, int dimension)
    {
        RenderTexture* texture = static_cast<RenderTexture*>(
            Object::Produce(RenderTexture::kClassID, 0, kMemTexture, kCreateObjectDefault));
        texture->Reset();
        texture->SetWidth(width);
        texture->SetHeight(height);
        texture->SetDimension(dimension);
        texture->SetDepthFormat(kDepthFormat16);
        texture->AwakeAfterLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
        m_Textures.push_back(texture);
        return *texture;
    }
    Camera& NewSolidCamera(const ColorRGBA& background)
    {
        GameObject& gameObject = NewObject(false);
        Camera& camera = Add<Camera>(gameObject);
        gameObject.Activate();
        camera.SetClearFlags(kClearSolidColor);
        camera.SetBackgroundColor(background);
        return camera;
    }
    static void CullAndRender(Camera& camera)
    {
        CullResults results;
        camera.Cull(results);
        camera.Render(results, kRenderFlagSetRenderTarget);
    }

    bool m_Installed = false;
    std::vector<RenderTexture*> m_Textures;
};

TEST_P(CameraTargetGLESTest, ACameraOfAnotherDisplayClearsTheBackBufferTheDeviceWasToldToUse)
{
    CameraFrameQueries queries;
    queries.drawToDisplay = RecordDisplay;
    SetCameraFrameQueries(queries);
    Camera& camera = NewSolidCamera(ColorRGBA(0, 0, 1, 1));
    camera.SetTargetDisplay(1);
    ClearTo(0, 0, 0);
    CullAndRender(camera);
    // Comparing the whole list checks both the index and that the callback ran exactly once.
    EXPECT_EQ(Displays(), (std::vector<uint32_t>{1}));
    RenderTexture::SetActive(nullptr);
    EXPECT_EQ(PixelAt(0, 0), kBlue);
    EXPECT_EQ(PixelAt(kWidth - 1, kHeight - 1), kBlue);
}

TEST_P(CameraTargetGLESTest, ACubeMapCameraClearsOnlyItsFace)
{
    if (!GetGraphicsCaps().hasRenderToCubemap)
        GTEST_SKIP() << "no cube-map render targets here";
    RenderTexture& cube = NewTexture(8, 8, kTexDimCube);
    ASSERT_TRUE(cube.Create());
    // Every face starts black, so a green pixel later can only come from the camera, and a stray
    // clear of another face would show.
    for (int face = 0; face < 6; ++face)
    {
        RenderTexture::SetActive(&cube, 0, face);
        ClearTo(0, 0, 0);
    }
    Camera& camera = NewSolidCamera(ColorRGBA(0, 1, 0, 1));
    camera.SetTargetTexture(&cube);
    camera.SetTargetCubeFace(2);
    CullAndRender(camera);
    for (int face = 0; face < 6; ++face)
    {
        RenderTexture::SetActive(&cube, 0, face);
        EXPECT_EQ(PixelAt(4, 4), face == 2 ? kGreen : kBlack) << face;
    }
}

TEST_P(CameraTargetGLESTest, ATargetTextureWithoutSurfacesIsCreatedAndClearedAtItsOwnSize)
{
    RenderTexture& texture = NewTexture(8, 4, kTexDim2D);
    Camera& camera = NewSolidCamera(ColorRGBA(1, 0, 0, 1));
    // On the 8x4 texture this covers x 4 to 7 and y 0 to 3, so the probes at (5, 1) and (7, 3)
    // both fall inside it.
    camera.SetNormalizedViewportRect(Rectf(0.5f, 0, 0.5f, 1));
    camera.SetTargetTexture(&texture);
    ClearTo(0, 0, 0);
    CullAndRender(camera);
    // Nothing in this test calls Create(), so the surfaces must have been made during the camera's
    // render.
    ASSERT_TRUE(texture.IsCreated());
    RenderTexture::SetActive(&texture);
    EXPECT_EQ(PixelAt(5, 1), kRed) << "the right half of the texture";
    EXPECT_EQ(PixelAt(7, 3), kRed);
    RenderTexture::SetActive(nullptr);
    EXPECT_EQ(PixelAt(12, 4), kBlack) << "the back buffer is untouched";
}

/// What a grab pass drawn between the clear and the end of a camera's render left: the texture it
/// published and that texture's pixels.
struct GrabSeen {
    RenderTexture* texture = nullptr;
    int width = 0, height = 0;
    std::vector<int> left, right;
};
GrabSeen& Seen()
{
    static GrabSeen seen;
    return seen;
}
void ClearThenGrab(Camera& camera, const CullResults&, int)
{
    camera.Clear(false);
    Quelmar::ParserGrabPass parsed;
    Quelmar::Pass* grab = Quelmar::Pass::CreateGrabFromParsed(parsed);
    grab->ApplyPass(0, nullptr, nullptr);
    grab->Release();
    const SheetTextureEntry* entry = GetGlobalProperties()->GetTextureEntry(FastPropertyName("_GrabTexture"));
    GrabSeen& seen = Seen();
    // Null when nothing was published under the name or when the texture is not a render texture.
    // The sizes then stay 0 and the pixels empty, and the test stops at its first assertion.
    seen.texture = entry != nullptr ? dynamic_cast<RenderTexture*>(entry->GetTexture()) : nullptr;
    if (seen.texture == nullptr)
        return;
    seen.width = seen.texture->GetWidth();
    seen.height = seen.texture->GetHeight();
    // Reading the grab's pixels needs it as the active target; the previous one is put back so the
    // rest of the camera's render finds its own target again.
    RenderTexture* previous = RenderTexture::GetActive();
    RenderTexture::SetActive(seen.texture);
    seen.left = ReadDevicePixel(*GetGfxDevice(), 0, 0);
    seen.right = ReadDevicePixel(*GetGfxDevice(), seen.width - 1, seen.height - 1);
    RenderTexture::SetActive(previous);
}

TEST_P(CameraTargetGLESTest, AGrabPassCopiesWhatTheCameraDrewAndTheCameraGivesItBack)
{
    InitQuelmarGlobals();
    SetCameraRenderFunction(ClearThenGrab);
    Seen() = GrabSeen();
    Camera& camera = NewSolidCamera(ColorRGBA(0, 1, 0, 1));
    camera.SetNormalizedViewportRect(Rectf(0.5f, 0, 0.5f, 1));
    // The camera clears only the right half to green, so the left half stays red. A grab taken
    // from the window's origin instead of the viewport's would show red at its first pixel.
    ClearTo(1, 0, 0);
    CullAndRender(camera);
    ASSERT_NE(nullptr, Seen().texture) << "the grab published a texture of the pool";
    EXPECT_EQ(int(kWidth) / 2, Seen().width) << "the camera's viewport";
    EXPECT_EQ(int(kHeight), Seen().height);
    EXPECT_EQ(kGreen, Seen().left) << "what the camera drew, not what lay beside it";
    EXPECT_EQ(kGreen, Seen().right);
    EXPECT_EQ(0, GetRenderTexturePool().GetInUseCount()) << "the grab texture went back after the camera";
    CleanupQuelmarGlobals();
}

// Runs each TEST_P above once, with the parameter 2.
INSTANTIATE_TEST_SUITE_P(Api, CameraTargetGLESTest, ::testing::Values(2));
}  // namespace
