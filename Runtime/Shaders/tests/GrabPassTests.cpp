// Grab passes against stand-in camera and pool services: named grabs capture once per camera,
// unnamed ones every time, the size follows the render target, the published texture's matrix
// follows the device's projection flip, and everything goes back to the pool after the camera.
#include "PassTestSupport.h"

#include "Runtime/Shaders/GrabPass.h"
#include "Runtime/Shaders/PropertySheet.h"
#include "Runtime/Shaders/tests/ShaderTestSupport.h"
#include "Runtime/Textures/GLTextureSettings.h"
#include "Runtime/Textures/TextureDimension.h"

#include <memory>
#include <vector>

using namespace Quelmar;

namespace {
// One captured rectangle, in the whole pixels the grab pass asked for.
struct Grab {
    int x, y, width, height;
};

// Plays camera and texture pool, and records each request. It owns every texture it hands out
// until the test ends, so a released pointer can still be compared with the list.
class StandInGrabServices : public GrabPassServices {
public:
    bool hasCamera = true;
    bool poolEmpty = false;
    GrabCameraInfo camera;
    std::vector<std::unique_ptr<FakeTexture>> textures;
    std::vector<Texture*> released;
    std::vector<Grab> grabs;
    std::vector<int> colorFormats;

    bool GetCurrentCamera(GrabCameraInfo& info) override
    {
        // The camera data is filled in even when the answer is false, so a grab pass has to go by
        // the return value.
        info = camera;
        return hasCamera;
    }
    Texture* GetTemporaryTexture(int width, int height, int, int colorFormat) override
    {
        if (poolEmpty)
            return nullptr;
        colorFormats.push_back(colorFormat);
        textures.emplace_back(new FakeTexture(kTexDim2D, width, height));
        // Starts with nearest filtering so that a test can see the grab pass change it to
        // bilinear.
        textures.back()->SetFilterMode(kTexFilterNearest);
        return textures.back().get();
    }
    // Only notes the return. The texture is neither destroyed nor handed out again.
    void ReleaseTemporaryTexture(Texture* texture) override { released.push_back(texture); }
    void GrabIntoTexture(Texture*, int x, int y, int width, int height) override { grabs.push_back({x, y, width, height}); }
};

/// Keeps the projection flag as a real device does.
class FlippingDevice : public RecordingGfxDevice {
public:
    void SetInvertProjectionMatrix(bool enable) override { GfxDevice::SetInvertProjectionMatrix(enable); }
};

// Installs the device and the services for each test. Grab textures are remembered between passes
// outside the fixture, so they are reset on both sides of a test.
class GrabPassTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetGfxDevice(new FlippingDevice());
        // Fractions on both sides of one half, so that rounding differs from cutting off: 240.6
        // must become 241 and 320.4 must become 320.
        m_Services.camera.pixelRect = Rectf(0, 0, 320.4f, 240.6f);
        m_Services.camera.grabRect = Rectf(10.4f, 20.6f, 100.2f, 50.2f);
        m_Services.camera.projection.SetIdentity();
        SetGrabPassServices(&m_Services);
        ResetGrabTextures();
    }
    void TearDown() override
    {
        ResetGrabTextures();
        SetGrabPassServices(nullptr);
        SetGfxDevice(nullptr);
    }
    /// A grab pass of the texture name (empty for an unnamed grab).
    PassPtr MakeGrab(const char* textureName)
    {
        ParserGrabPass parsed;
        if (textureName != nullptr)
            parsed.textureName = textureName;
        return PassPtr(Pass::CreateGrabFromParsed(parsed));
    }
    // The order of these members matters. m_Global is initialized from m_GlobalSheet, and the
    // services, declared first, are destroyed last, so the textures outlive the sheet whose
    // entries show them.
    StandInGrabServices m_Services;
    ScopedGlobalPropertySheet m_GlobalSheet;
    PropertySheet* m_Global = m_GlobalSheet.Get();
};

// The named pass takes textures[0] on its first call and nothing on its second. The unnamed pass
// takes textures[1] and then textures[2], giving the former back, so three grabs and one release
// are expected.
TEST_F(GrabPassTest, ANamedGrabIsCapturedOncePerCameraAndAnUnnamedOneEveryTime)
{
    PassPtr named = MakeGrab("_Refraction");
    PassPtr unnamed = MakeGrab(nullptr);
    // A grab pass returns null from ApplyPass.
    EXPECT_EQ(nullptr, named->ApplyPass(0, nullptr, nullptr));
    named->ApplyPass(0, nullptr, nullptr);
    EXPECT_EQ(1u, m_Services.grabs.size());
    unnamed->ApplyPass(0, nullptr, nullptr);
    unnamed->ApplyPass(0, nullptr, nullptr);
    EXPECT_EQ(3u, m_Services.grabs.size());
    ASSERT_EQ(1u, m_Services.released.size()) << "the previous unnamed grab went back";
    EXPECT_EQ(m_Services.textures[1].get(), m_Services.released[0]);

    const SheetTextureEntry* refraction = m_Global->GetTextureEntry(FastPropertyName("_Refraction"));
    ASSERT_NE(nullptr, refraction);
    EXPECT_EQ(m_Services.textures[0]->GetTextureID(), refraction->GetTextureID());
    const SheetTextureEntry* grab = m_Global->GetTextureEntry(FastPropertyName("_GrabTexture"));
    ASSERT_NE(nullptr, grab);
    EXPECT_EQ(m_Services.textures[2]->GetTextureID(), grab->GetTextureID());
    EXPECT_EQ(kGrabTexGenMode, grab->GetTexGen());
    EXPECT_EQ(kTexFilterBilinear, m_Services.textures[0]->GetFilterMode());

    // Returns the two textures still held, the named one and the latest unnamed one, which brings
    // the releases from 1 to 3. It also forgets that the name was captured.
    ReleaseGrabTextures();
    EXPECT_EQ(3u, m_Services.released.size()) << "the camera's grab textures return to the pool";
    named->ApplyPass(0, nullptr, nullptr);
    EXPECT_EQ(4u, m_Services.grabs.size()) << "the next camera captures again";
}

// The texture size and the grabbed rectangle are separate values: the first comes from the pixel
// rectangle or the render target, the second from the grab rectangle.
TEST_F(GrabPassTest, TheSizeIsTheTargetsOrTheRoundedPixelRectangle)
{
    PassPtr unnamed = MakeGrab(nullptr);
    unnamed->ApplyPass(0, nullptr, nullptr);
    EXPECT_EQ(320, m_Services.textures.back()->GetDataWidth());
    EXPECT_EQ(241, m_Services.textures.back()->GetDataHeight());
    ASSERT_EQ(1u, m_Services.grabs.size());
    EXPECT_EQ(10, m_Services.grabs[0].x);
    EXPECT_EQ(21, m_Services.grabs[0].y);
    // The left edge 10.4 rounds to 10 and the right edge 10.4 + 100.2 = 110.6 to 111, so the width
    // is 101, where rounding 100.2 alone would give 100. Vertically, 20.6 becomes 21 and 70.8
    // becomes 71, a height of 50.
    EXPECT_EQ(111 - 10, m_Services.grabs[0].width) << "the far edge rounded on its own";
    EXPECT_EQ(71 - 21, m_Services.grabs[0].height);
    EXPECT_EQ(kGrabColorFormat, m_Services.colorFormats.back());

    // A target size now replaces the 320 by 241 of the pixel rectangle, and the HDR flag selects
    // the other colour format.
    m_Services.camera.targetWidth = m_Services.camera.targetHeight = 256;
    m_Services.camera.hdr = true;
    unnamed->ApplyPass(0, nullptr, nullptr);
    EXPECT_EQ(256, m_Services.textures.back()->GetDataWidth());
    EXPECT_EQ(256, m_Services.textures.back()->GetDataHeight());
    EXPECT_EQ(kGrabHDRColorFormat, m_Services.colorFormats.back());
}

// Both failures use the same named pass. Neither may capture anything or leave an entry for the
// name in the global sheet.
TEST_F(GrabPassTest, NothingIsCapturedWithoutCameraOrPoolTexture)
{
    PassPtr named = MakeGrab("_Refraction");
    m_Services.hasCamera = false;
    named->ApplyPass(0, nullptr, nullptr);
    m_Services.hasCamera = true;
    m_Services.poolEmpty = true;
    named->ApplyPass(0, nullptr, nullptr);
    EXPECT_TRUE(m_Services.grabs.empty());
    EXPECT_EQ(nullptr, m_Global->GetTextureEntry(FastPropertyName("_Refraction")));
}

// The flip is read at each grab, not once: the same pass publishes the other sign after the device
// flag changes.
TEST_F(GrabPassTest, ThePublishedMatrixFollowsTheDevicesProjectionFlip)
{
    PassPtr unnamed = MakeGrab(nullptr);
    const FastPropertyName grab("_GrabTexture");
    unnamed->ApplyPass(0, nullptr, nullptr);
    EXPECT_EQ(-0.5f, m_Global->GetTextureEntry(grab)->GetMatrix().Get(1, 1));
    GetGfxDevice()->SetInvertProjectionMatrix(true);
    unnamed->ApplyPass(0, nullptr, nullptr);
    EXPECT_EQ(0.5f, m_Global->GetTextureEntry(grab)->GetMatrix().Get(1, 1));
}

TEST_F(GrabPassTest, ThePublishedTextureHasIdentityScaleAndOffset)
{
    const FastPropertyName grab("_GrabTexture");
    FakeTexture earlier(kTexDim2D, 8, 8);
    // Every component differs from the identity placement, so any one left over from the earlier
    // texture would show in the comparison.
    m_Global->SetTextureWithPlacement(grab, &earlier, 3.0f, 2.0f, 0.25f, 0.5f);
    PassPtr unnamed = MakeGrab(nullptr);
    unnamed->ApplyPass(0, nullptr, nullptr);
    const SheetTextureEntry* entry = m_Global->GetTextureEntry(grab);
    ASSERT_NE(nullptr, entry);
    EXPECT_EQ(m_Services.textures.back()->GetTextureID(), entry->GetTextureID());
    EXPECT_EQ(Vector4f(1.0f, 1.0f, 0.0f, 0.0f), entry->GetScaleOffset()) << "the script's placement is not kept";
    EXPECT_FALSE(entry->IsIdentityMatrix()) << "the grab matrix projects onto the screen";
}

// Needs no fixture, because the flip is passed in as an argument instead of being read from the
// device.
TEST(GrabTextureMatrixTest, TheYScaleFollowsTheDeviceFlip)
{
    Matrix4x4f projection;
    projection.SetIdentity();
    EXPECT_EQ(-0.5f, ComputeGrabTextureMatrix(projection, false).Get(1, 1));
    EXPECT_EQ(0.5f, ComputeGrabTextureMatrix(projection, true).Get(1, 1));
    // With an identity projection the matrix maps x from -1..1 to 0..1: 0.5 * -1 + 0.5 is 0 and
    // 0.5 * 1 + 0.5 is 1. The last element stays 1, so w is unchanged.
    const Matrix4x4f m = ComputeGrabTextureMatrix(projection, false);
    EXPECT_EQ(0.5f, m.Get(0, 0));
    EXPECT_EQ(0.5f, m.Get(0, 3));
    EXPECT_EQ(0.5f, m.Get(2, 3));
    EXPECT_EQ(1.0f, m.Get(3, 3));
}
}  // namespace
