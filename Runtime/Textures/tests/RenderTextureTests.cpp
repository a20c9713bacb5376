// Render textures on the recording device: the setters and their refusals once created, the
// creation checks and size fallback, the surfaces and memory a creation makes, the active
// target with its viewport and resolve, grabbing, and the serialized layout.
#include "Runtime/Objects/TransferFunctions.h"
#include "Runtime/TestSupport/LogCapture.h"
#include "Runtime/Textures/RenderTexture.h"
#include "Runtime/Textures/tests/TextureTestSupport.h"
#include "Runtime/Transfer/MemoryCacheReader.h"
#include "Runtime/Transfer/MemoryCacheWriter.h"

#include <gtest/gtest.h>

#include <string>

namespace {
// The origin is not zero, so a viewport restored from the window cannot be confused with the {0,
// 0, width, height} that an activated render texture sets.
const int kWindowViewport[4] = {10, 20, 640, 480};

// Plays the window's part in the viewport query. It writes exactly four ints, so the caller has to
// pass room for four.
void WindowViewport(int viewport[4])
{
    for (int i = 0; i < 4; ++i)
        viewport[i] = kWindowViewport[i];
}

// Gives each test a device that accepts render textures, plus a window with a known viewport.
// Tests then change single capabilities through Caps(), which affects the creations that come
// after the change.
class RenderTextureTest : public TextureFixture {
protected:
    void SetUp() override
    {
        TextureFixture::SetUp();
        Caps().hasRenderToTexture = true;
        Caps().hasRenderToCubemap = true;
        // Two size tests lean on this limit: 3000 is over it and is refused, while 4096 is over it
        // but is a power of two and shrinks to it.
        Caps().maxRenderTextureSize = 2048;
        Caps().npotRT = 2;
        Caps().supportsRenderTextureFormat[kRTFormatARGB32] = true;
        Caps().supportsRenderTextureFormat[kRTFormatDepth] = true;
        // Without this query there would be no known rectangle to compare with when the active
        // target goes back to the window.
        RenderTargetWindowQueries queries;
        queries.getBackBufferViewport = WindowViewport;
        SetRenderTargetWindowQueries(queries);
    }
    void TearDown() override
    {
        // The active target is cleared while the window queries are still installed, because
        // SetActive(nullptr) takes its viewport from them. The queries are set outside the fixture
        // object, so they are then replaced by an empty set to keep WindowViewport from reaching
        // later tests.
        RenderTexture::SetActive(nullptr);
        SetRenderTargetWindowQueries(RenderTargetWindowQueries());
        TextureFixture::TearDown();
    }
    // Returns a texture that is set up but not created: its surfaces come only with Create,
    // SetActive or GrabPixels. Until then a test may still change antialiasing, formats or depth,
    // which the setters refuse afterwards.
    RenderTexture& MakeTexture(int width, int height, int dimension = kTexDim2D)
    {
        RenderTexture& texture = Make<RenderTexture>();
        texture.Reset();
        texture.SetWidth(width);
        texture.SetHeight(height);
        texture.SetDimension(dimension);
        // Awake runs last because it corrects the fields set above. A cube asked for as 64 x 32
        // leaves here as 64 x 64.
        texture.AwakeAfterLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
        return texture;
    }
    // Copies the four ints into a vector, since EXPECT_EQ on plain arrays would compare addresses
    // rather than contents.
    std::vector<int> Viewport() const
    {
        int viewport[4];
        m_Device->GetViewport(viewport);
        return std::vector<int>(viewport, viewport + 4);
    }
};

TEST_F(RenderTextureTest, AntiAliasingIsCheckedBeforeAndAfterCreation)
{
    RenderTexture& texture = MakeTexture(64, 64);
    // Capturing starts after the texture is made, so the list holds nothing but the messages of
    // the setter calls.
    LogCapture log;
    texture.SetAntiAliasing(3);
    EXPECT_EQ(std::vector<std::string>{"Invalid antiAliasing value (must be 1, 2, 4 or 8)"}, log.GetMessages());
    // The refused 3 leaves the old value of 1 in place; it is not rounded to a neighbouring valid
    // count.
    EXPECT_EQ(1, texture.GetAntiAliasing());
    texture.SetAntiAliasing(2);
    EXPECT_EQ(2, texture.GetAntiAliasing());

    ASSERT_TRUE(texture.Create());
    // The earlier refusal is still in the capture and would spoil the exact comparisons below.
    log.Clear();
    // Setting the value the texture already has is no change, so it passes silently even after
    // creation.
    texture.SetAntiAliasing(2);
    EXPECT_TRUE(log.GetMessages().empty());
    texture.SetAntiAliasing(4);
    EXPECT_EQ(std::vector<std::string>{"Setting anti-aliasing of already created render texture is not supported!"},
              log.GetMessages());
    EXPECT_EQ(2, texture.GetAntiAliasing());
}

TEST_F(RenderTextureTest, SettersRefuseChangesOnceCreated)
{
    RenderTexture& texture = MakeTexture(64, 64);
    ASSERT_TRUE(texture.Create());
    // Lambdas without captures convert to plain function pointers, which lets one table pair each
    // setter call with its exact message.
    struct Case {
        void (*change)(RenderTexture&);
        const char* message;
    };
    const Case cases[] = {
        {[](RenderTexture& t) { t.SetWidth(32); }, "Resizing of render texture that is loaded not supported!"},
        {[](RenderTexture& t) { t.SetHeight(32); }, "Resizing of render texture that is loaded not supported!"},
        {[](RenderTexture& t) { t.SetDepthFormat(kDepthFormat16); },
         "Setting depth of render texture that is loaded not supported!"},
        {[](RenderTexture& t) { t.SetColorFormat(kRTFormatRGB565); },
         "Changing format of render texture that is loaded not supported!"},
        {[](RenderTexture& t) { t.SetSRGBReadWrite(false); },
         "Changing srgb mode of render texture that is loaded not supported!"},
        {[](RenderTexture& t) { t.SetDimension(kTexDimCube); },
         "Setting dimension of already created render texture is not supported!"},
    };
    for (const Case& c : cases) {
        // A new capture for each case means the expected list has exactly one entry: a missing
        // message fails, and so does a second one.
        LogCapture log;
        c.change(texture);
        EXPECT_EQ(std::vector<std::string>{c.message}, log.GetMessages());
    }
    // The refusals must come before any write. Every value read back here differs from the one the
    // table tried to set, such as 64 against 32.
    EXPECT_EQ(64, texture.GetWidth());
    EXPECT_EQ(64, texture.GetHeight());
    EXPECT_EQ(kDepthFormat24, texture.GetDepthFormat());
    EXPECT_EQ(kRTFormatARGB32, texture.GetColorFormat());
    EXPECT_EQ(kTexDim2D, texture.GetDimension());
    LogCapture log;
    // Repeating the current dimension is accepted without a message, unlike the change to a cube
    // in the table.
    texture.SetDimension(kTexDim2D);
    EXPECT_TRUE(log.GetMessages().empty());
}

TEST_F(RenderTextureTest, CreationChecksSizeAndShape)
{
    struct Case {
        int width, height, dimension;
        const char* message;
    };
    // 3000 is not a power of two, so it is refused outright instead of being reduced like the 4096
    // in the next test.
    const Case cases[] = {
        {0, 64, kTexDim2D, "RenderTexture.Create failed: width & height must be larger than 0"},
        {3000, 3000, kTexDim2D, "RenderTexture.Create failed: requested size is too large."},
        {64, 32, kTexDimCube,
         "RenderTexture.Create failed: cube maps must be power of two and width must match height"},
    };
    for (const Case& c : cases) {
        // Made directly and not through MakeTexture, whose awake step would square the 64 x 32
        // cube and so hide the third failure.
        RenderTexture& texture = Make<RenderTexture>();
        texture.SetWidth(c.width);
        texture.SetHeight(c.height);
        texture.SetDimension(c.dimension);
        LogCapture log;
        EXPECT_FALSE(texture.Create());
        EXPECT_EQ(std::vector<std::string>{c.message}, log.GetMessages());
        EXPECT_FALSE(texture.IsCreated());
    }
    // Checked once after all cases: a refused creation must not leave a surface behind on the
    // device.
    EXPECT_EQ(0, m_Device->GetLiveSurfaceCount());
}

TEST_F(RenderTextureTest, PowerOfTwoSizesAboveTheMaximumShrink)
{
    RenderTexture& texture = MakeTexture(4096, 4096);
    ASSERT_TRUE(texture.Create());
    // The reduction is written back into the texture's own size, not only into its surface, so
    // width, surface and texel size agree on 2048.
    EXPECT_EQ(2048, texture.GetWidth());
    EXPECT_EQ(2048, texture.GetHeight());
    EXPECT_EQ(2048, texture.GetColorSurface()->width);
    EXPECT_FLOAT_EQ(1.0f / 2048.0f, texture.GetTexelSizeX());

    // With a limit of 2 the 64 x 64 texture is not shrunk to fit. Creation fails with a message of
    // its own, different from the one for sizes that are too large.
    Caps().maxRenderTextureSize = 2;
    RenderTexture& tiny = MakeTexture(64, 64);
    LogCapture log;
    EXPECT_FALSE(tiny.Create());
    EXPECT_EQ(std::vector<std::string>{"RenderTexture.Create failed: maxRenderTextureSize is too small"},
              log.GetMessages());
}

TEST_F(RenderTextureTest, AwakeForcesSquareCubesAndClampedDepthTextures)
{
    // Awake copies the width to the height, so 64 x 32 becomes 64 x 64 and then passes the cube
    // check that refuses this shape when awake has not run.
    RenderTexture& cube = MakeTexture(64, 32, kTexDimCube);
    EXPECT_EQ(64, cube.GetHeight());
    EXPECT_TRUE(cube.Create());

    RenderTexture& depth = Make<RenderTexture>();
    depth.SetColorFormat(kRTFormatDepth);
    // Repeat is set on purpose to show that awake overrides it: a depth format ends up clamped,
    // with nearest filtering and no anisotropy.
    depth.GetWritableSettings().m_WrapMode = kTexWrapRepeat;
    depth.SetAntiAliasing(8);
    depth.AwakeAfterLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
    EXPECT_EQ(kTexWrapClamp, depth.GetWrapMode());
    EXPECT_EQ(kTexFilterNearest, depth.GetFilterMode());
    EXPECT_EQ(0, depth.GetAnisoLevel());
}

TEST_F(RenderTextureTest, SurfacesFollowTheDeviceCapabilities)
{
    // Multisampled without device resolve: a colour surface without texture plus a resolve
    // surface holding the texture.
    Caps().hasMultisampleRenderToTexture = true;
    // Capabilities are switched on one after another and stay on, so the order of the blocks
    // matters. The textures below keep a sample count of 1 and are not affected by the
    // multisampling set here.
    RenderTexture& msaa = MakeTexture(64, 64);
    msaa.SetAntiAliasing(4);
    ASSERT_TRUE(msaa.Create());
    EXPECT_EQ(0, msaa.GetColorSurface()->textureID);
    EXPECT_EQ(4, msaa.GetColorSurface()->samples);
    // Asserted and not just expected, because the next line reads through the pointer.
    ASSERT_NE(nullptr, msaa.GetResolveSurface());
    EXPECT_EQ(msaa.GetTextureID(), msaa.GetResolveSurface()->textureID);
    // The three are the colour, resolve and depth surfaces of this one texture.
    EXPECT_EQ(3, m_Device->GetLiveSurfaceCount());

    // A native depth texture takes the texture ID on its depth surface.
    Caps().hasNativeDepthTexture = true;
    RenderTexture& depth = Make<RenderTexture>();
    depth.SetColorFormat(kRTFormatDepth);
    depth.AwakeAfterLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
    ASSERT_TRUE(depth.Create());
    EXPECT_EQ(depth.GetTextureID(), depth.GetDepthSurface()->textureID);
    // The colour surface still exists for a depth texture, but it has no texture ID and carries
    // the flag for a surface that is never used.
    EXPECT_EQ(0, depth.GetColorSurface()->textureID);
    EXPECT_EQ(uint32_t(kSurfaceCreateAutoGenMips | kSurfaceCreateNeverUsed), depth.GetColorSurface()->flags);

    // A sampleable depth buffer is bound to the secondary ID.
    Caps().hasDepthStencilTexture = true;
    RenderTexture& sampled = MakeTexture(32, 32);
    ASSERT_TRUE(sampled.Create());
    EXPECT_TRUE(sampled.IsDepthSampleable());
    // The primary ID stays with the colour, so a texture with a sampleable depth buffer owns two
    // IDs.
    EXPECT_EQ(sampled.GetSecondaryTextureID(), sampled.GetDepthSurface()->textureID);

    Caps().supportsRenderTextureFormat[kRTFormatRGB565] = false;
    RenderTexture& unsupported = MakeTexture(32, 32);
    // The format can still be changed here because nothing has been created. Support is checked in
    // Create, which is where the refusal is logged.
    unsupported.SetColorFormat(kRTFormatRGB565);
    LogCapture log;
    EXPECT_FALSE(unsupported.Create());
    EXPECT_EQ(std::vector<std::string>{"RenderTexture.Create failed: format unsupported."}, log.GetMessages());
}

TEST_F(RenderTextureTest, DeviceMemoryTotalRisesOnCreateAndFallsOnRelease)
{
    RenderTexture& texture = MakeTexture(64, 32);
    // The device total is compared with a starting value, so the test does not depend on what else
    // is counted in it.
    const int64_t before = m_Device->GetFrameStats().renderTextureBytes;
    ASSERT_TRUE(texture.Create());
    // Four colour and four depth bytes per pixel.
    EXPECT_EQ(64 * 32 * 8, texture.GetRecordedMemory());
    // 64 x 32 is 2048 pixels, which at 8 bytes each makes 16384. Texture and device must report
    // the same amount, or the release below could not bring the total back to its start.
    EXPECT_EQ(before + 64 * 32 * 8, m_Device->GetFrameStats().renderTextureBytes);
    texture.Release();
    EXPECT_EQ(before, m_Device->GetFrameStats().renderTextureBytes);
    EXPECT_EQ(0, texture.GetRecordedMemory());
    EXPECT_EQ(0, m_Device->GetLiveSurfaceCount());
    // Released textures may be created again.
    EXPECT_TRUE(texture.Create());
}

TEST_F(RenderTextureTest, SetActiveCreatesOnDemandAndSetsTheViewport)
{
    RenderTexture& texture = MakeTexture(128, 64);
    // No Create call comes first: activating the texture makes its surfaces and then sets the
    // viewport to its full size.
    EXPECT_TRUE(RenderTexture::SetActive(&texture));
    EXPECT_TRUE(texture.IsCreated());
    EXPECT_EQ(&texture, RenderTexture::GetActive());
    EXPECT_EQ(texture.GetColorSurface(), m_Device->GetActiveRenderColorSurface(0));
    // The extra parentheses keep the preprocessor from splitting the braced list into several
    // macro arguments.
    EXPECT_EQ((std::vector<int>{0, 0, 128, 64}), Viewport());

    // A marker viewport that no target would set. If it survives, the call after it left the
    // viewport alone.
    m_Device->SetViewport(1, 2, 3, 4);
    // Activating the texture that is already active returns false and changes nothing, the
    // viewport included.
    EXPECT_FALSE(RenderTexture::SetActive(&texture));
    EXPECT_EQ((std::vector<int>{1, 2, 3, 4}), Viewport());

    // On the second pass the window is already the target. Unlike a repeated texture, it still
    // returns true and sets the window viewport again.
    for (int i = 0; i < 2; ++i) {
        m_Device->SetViewport(1, 2, 3, 4);
        EXPECT_TRUE(RenderTexture::SetActive(nullptr));
        EXPECT_EQ(nullptr, RenderTexture::GetActive());
        EXPECT_EQ((std::vector<int>(kWindowViewport, kWindowViewport + 4)), Viewport());
    }

    m_Device->SetViewport(1, 2, 3, 4);
    // The flag holds back just the viewport. The switch itself takes place, as the return value of
    // true shows.
    EXPECT_TRUE(RenderTexture::SetActive(&texture, 0, 0, kRTActiveKeepViewport));
    EXPECT_EQ((std::vector<int>{1, 2, 3, 4}), Viewport());
}

TEST_F(RenderTextureTest, LeavingAMultisampledTargetResolvesIt)
{
    Caps().hasMultisampleRenderToTexture = true;
    RenderTexture& msaa = MakeTexture(64, 64);
    // Set before SetActive creates the texture, as the sample count is fixed from then on.
    msaa.SetAntiAliasing(2);
    RenderTexture& other = MakeTexture(64, 64);
    ASSERT_TRUE(RenderTexture::SetActive(&msaa));
    // Entering a multisampled target must not resolve it. The one resolve comes when another
    // target replaces it, and the single-sampled one adds none.
    EXPECT_EQ(0, m_Device->CountCalls("ResolveColorSurface"));
    ASSERT_TRUE(RenderTexture::SetActive(&other));
    EXPECT_EQ(1, m_Device->CountCalls("ResolveColorSurface"));
}

TEST_F(RenderTextureTest, ReleasingTheActiveTextureClearsIt)
{
    RenderTexture& texture = MakeTexture(64, 64);
    ASSERT_TRUE(RenderTexture::SetActive(&texture));
    LogCapture log;
    // The active target is held in two places, by RenderTexture and by the device. Both must be
    // cleared, or one would still point at a texture whose surfaces are gone.
    texture.ReleaseAndClearActive();
    EXPECT_EQ(std::vector<std::string>{"Releasing render texture that is set to be RenderTexture.active!"},
              log.GetMessages());
    EXPECT_EQ(nullptr, RenderTexture::GetActive());
    EXPECT_EQ(nullptr, m_Device->GetActiveRenderTexture());
    EXPECT_FALSE(texture.IsCreated());
}

TEST_F(RenderTextureTest, ReleaseAllReleasesEveryListedTexture)
{
    // The list may already hold textures from elsewhere, so the counts below are relative to this
    // one.
    const int listed = RenderTexture::GetListedCount();
    RenderTexture& a = MakeTexture(16, 16);
    RenderTexture& b = MakeTexture(16, 16);
    EXPECT_EQ(listed + 2, RenderTexture::GetListedCount());
    ASSERT_TRUE(a.Create());
    // This creates the second texture and also makes it active, so ReleaseAll meets both an idle
    // and an active texture.
    ASSERT_TRUE(RenderTexture::SetActive(&b));
    RenderTexture::ReleaseAll();
    EXPECT_FALSE(a.IsCreated());
    EXPECT_FALSE(b.IsCreated());
    EXPECT_EQ(nullptr, RenderTexture::GetActive());
    // Being listed depends on the object existing, not on it being created: after ReleaseAll both
    // are still listed, and only destruction takes one off. The fixture must then drop its pointer
    // to the destroyed texture.
    DestroySingleObject(&a);
    Forget(&a);
    EXPECT_EQ(listed + 1, RenderTexture::GetListedCount());
}

TEST_F(RenderTextureTest, GrabPixelsClipsTheRectangleToTheTexture)
{
    RenderTexture& texture = MakeTexture(64, 64);
    // In x the rectangle runs from -10 to 90 and is cut to 0 ... 64. In y it runs from 5 to 35,
    // which fits, so those values pass unchanged. The texture is created on the way.
    texture.GrabPixels(-10, 5, 100, 30);
    EXPECT_TRUE(texture.IsCreated());
    EXPECT_EQ("GrabIntoRenderTexture(0, 5, 64, 30)", m_Device->GetCalls().back());
}

TEST_F(RenderTextureTest, SerializedLayoutRoundTrips)
{
    // The source is never created, so the setters below still accept changes. Samples, depth and
    // colour format get values other than those a new texture has, so a copy that skipped a field
    // would show it.
    RenderTexture& source = MakeTexture(128, 32);
    source.SetAntiAliasing(4);
    source.SetDepthFormat(kDepthFormat16);
    source.SetColorFormat(kRTFormatRGB565);
    source.GetWritableSettings().m_FilterMode = kTexFilterTrilinear;

    dynamic_array<uint8_t> bytes;
    {
        MemoryCacheWriter sink(bytes);
        BinaryWriteTransfer writer(kTransferNoFlags);
        writer.SetCacheWriter(sink);
        source.TransferWrite(writer);
        // Ends the cached writing before the bytes are counted or read. The four parts add up to 4
        // + 20 + 4 + 16 = 44 bytes.
        writer.GetCachedWriter().FinishWriting();
    }
    // Name (4), five ints, three bools aligned to 4, then the sampler settings.
    EXPECT_EQ(4u + 5 * 4 + 4 + 16, bytes.size());
    RenderTexture& copy = Make<RenderTexture>();
    {
        MemoryCacheReader input(bytes);
        BinaryReadTransfer reader;
        reader.GetCachedReader().Init(input, 0, bytes.size());
        copy.TransferRead(reader);
        reader.GetCachedReader().End();
    }
    // Awake runs after all fields are read, as it would for a loaded object. A 2D texture with a
    // colour format has to come through it with size and filter unchanged.
    copy.AwakeAfterLoad(kDidLoadFromDisk);
    EXPECT_EQ(128, copy.GetWidth());
    EXPECT_EQ(32, copy.GetHeight());
    EXPECT_EQ(4, copy.GetAntiAliasing());
    EXPECT_EQ(kDepthFormat16, copy.GetDepthFormat());
    EXPECT_EQ(kRTFormatRGB565, copy.GetColorFormat());
    EXPECT_EQ(kTexFilterTrilinear, copy.GetFilterMode());
}
}
