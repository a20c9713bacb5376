// Render textures on the OpenGL ES 2.0 device over Mesa: what is drawn into an active render
// texture stays there while the back buffer keeps its own contents, and a grab copies the back
// buffer into the texture.
#include "Runtime/GfxDevice/tests/GLES20DeviceFixture.h"
#include "Runtime/Textures/RenderTexture.h"
#include "Runtime/Textures/tests/TextureTestSupport.h"

#include <gtest/gtest.h>

namespace {
// Reports a window of 16 x 8 at the origin, so the texture code has a back buffer viewport without
// a real window.
void FixtureWindow(int viewport[4])
{
    viewport[0] = viewport[1] = 0;
    viewport[2] = 16;
    viewport[3] = 8;
}

class RenderTextureGLES20Test : public GLES20DeviceTest {
protected:
    void SetUp() override
    {
        GLES20DeviceTest::SetUp();
        // A failed assertion in the base SetUp returns from that function alone, so without this
        // check the code below would go on with a device that may not exist.
        if (HasFatalFailure())
            return;
        EnsureTextureTestClasses();
        // The texture code reaches the device through the process-wide slot.
        SetGfxDevice(m_Device.release());
        RenderTargetWindowQueries queries;
        queries.getBackBufferViewport = FixtureWindow;
        SetRenderTargetWindowQueries(queries);
    }
    void TearDown() override
    {
        // No texture may be active when it is destroyed, and the textures are destroyed while the
        // device is still in its slot. The slot is emptied after that, before the base class tears
        // down.
        RenderTexture::SetActive(nullptr);
        for (RenderTexture* texture : m_Textures)
            DestroySingleObject(texture);
        SetRenderTargetWindowQueries(RenderTargetWindowQueries());
        SetGfxDevice(nullptr);
        GLES20DeviceTest::TearDown();
    }
    GfxDevice& Device() { return *GetGfxDevice(); }
    RenderTexture& MakeTexture()
    {
        RenderTexture* texture =
            static_cast<RenderTexture*>(Object::Produce(RenderTexture::kClassID, 0, kMemTexture, kCreateObjectDefault));
        texture->Reset();
        texture->SetWidth(kWidth);
        texture->SetHeight(kHeight);
        texture->SetDepthFormat(kDepthFormat16);
        // Runs after the size and depth format are set, so that it sees the final values. The
        // device side is made later, by Create or by the first SetActive.
        texture->AwakeAfterLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
        m_Textures.push_back(texture);
        return *texture;
    }
    // Stands in for drawing: it fills whichever target is active at the time.
    void Clear(float r, float g, float b)
    {
        const float color[4] = {r, g, b, 1.0f};
        Device().Clear(kGfxClearColor | kGfxClearDepth, color, 1.0f, 0);
    }
    // Reads from the active target. The pixel starts as zeros with alpha 0, so a failed capture
    // can match neither of the opaque colours below.
    std::vector<int> Pixel(int x, int y)
    {
        uint8_t pixel[4] = {0, 0, 0, 0};
        EXPECT_TRUE(Device().CaptureScreenshot(x, y, 1, 1, pixel));
        return {pixel[0], pixel[1], pixel[2], pixel[3]};
    }

    std::vector<RenderTexture*> m_Textures;
};

const std::vector<int> kRed = {255, 0, 0, 255};
const std::vector<int> kBlue = {0, 0, 255, 255};

TEST_P(RenderTextureGLES20Test, AnActiveRenderTextureKeepsWhatIsDrawnIntoIt)
{
    ASSERT_TRUE(RenderTexture::IsEnabled());
    Clear(1, 0, 0);
    RenderTexture& texture = MakeTexture();
    // Create was not called, so activating the texture has to make it on the device.
    ASSERT_TRUE(RenderTexture::SetActive(&texture));
    ASSERT_TRUE(texture.IsCreated());
    Clear(0, 0, 1);
    EXPECT_EQ(kBlue, Pixel(3, 3));

    // Goes back and forth once. Red here shows that the blue clear missed the back buffer, and
    // blue afterwards shows that the texture kept its pixels while inactive.
    ASSERT_TRUE(RenderTexture::SetActive(nullptr));
    EXPECT_EQ(kRed, Pixel(3, 3));
    ASSERT_TRUE(RenderTexture::SetActive(&texture));
    EXPECT_EQ(kBlue, Pixel(3, 3));
}

TEST_P(RenderTextureGLES20Test, GrabbingCopiesTheBackBuffer)
{
    Clear(1, 0, 0);
    RenderTexture& texture = MakeTexture();
    ASSERT_TRUE(texture.Create());
    // Read after Create, so that the difference covers the grab alone.
    const int changes = Device().GetFrameStats().counters.renderTargetChanges;
    texture.GrabPixels(0, 0, kWidth, kHeight);
    EXPECT_EQ(changes + 1, Device().GetFrameStats().counters.renderTargetChanges) << "the grab is counted";
    // Both targets should be red by now, so the texture must be active for this read to say
    // anything about the copy.
    ASSERT_TRUE(RenderTexture::SetActive(&texture));
    EXPECT_EQ(kRed, Pixel(5, 2));
}

INSTANTIATE_TEST_SUITE_P(Api, RenderTextureGLES20Test, ::testing::Values(2));
}
