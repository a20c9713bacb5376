// The temporary render-texture pool: exact-match reuse with reset sampler settings, discarding
// on request, aging out, sizes taken from the current camera, bad requests, and releases of
// textures the pool did not hand out.
#include "Runtime/Objects/InstanceIDMap.h"
#include "Runtime/TestSupport/LogCapture.h"
#include "Runtime/Textures/RenderTexturePool.h"
#include "Runtime/Textures/tests/TextureTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace {
// The camera query is a plain function without a context argument, so its state has to live at
// file level. SetUp clears it, which keeps one test's camera out of the next.
bool s_HasCamera = false;

bool CameraPixelRect(Rectf& rect)
{
    if (!s_HasCamera)
        return false;
    rect = Rectf(0.0f, 0.0f, 640.0f, 480.0f);
    return true;
}

class RenderTexturePoolTest : public TextureFixture {
protected:
    void SetUp() override
    {
        TextureFixture::SetUp();
        // What the pool's requests need from the device: render textures, a size limit above those
        // used here, and ARGB32, the format that the default one resolves to.
        Caps().hasRenderToTexture = true;
        Caps().maxRenderTextureSize = 2048;
        Caps().supportsRenderTextureFormat[kRTFormatARGB32] = true;
        RenderTargetWindowQueries queries;
        queries.getCurrentCameraPixelRect = CameraPixelRect;
        SetRenderTargetWindowQueries(queries);
        s_HasCamera = false;
    }
    void TearDown() override
    {
        // Destroys the pool's textures before the base fixture is torn down.
        m_Pool.ReleaseAll();
        SetRenderTargetWindowQueries(RenderTargetWindowQueries());
        TextureFixture::TearDown();
    }
    // Fixes depth, format and colour space, so tests vary just the size, the flags and the sample
    // count.
    RenderTexture* Get(int width, int height, uint32_t flags = 0, int antiAliasing = 1)
    {
        return m_Pool.GetTemporary(width, height, kDepthFormat24, kRTFormatDefault, flags, kRTReadWriteDefault,
                                   antiAliasing);
    }
    // Looks the object up by ID because a pointer to a destroyed texture must not be used. Callers
    // take the ID while the texture is alive.
    static bool Exists(int32_t instanceID) { return InstanceIDMap::Lookup(instanceID) != nullptr; }

    RenderTexturePool m_Pool;
};

TEST_F(RenderTexturePoolTest, NewTemporariesAreNamedHiddenAndInUse)
{
    RenderTexture* first = Get(64, 32);
    // The same request while the first texture is still in use must give a second one; sharing is
    // for released textures.
    RenderTexture* second = Get(64, 32);
    ASSERT_NE(nullptr, first);
    ASSERT_NE(first, second);
    EXPECT_STREQ("TempBuffer 1", first->GetName());
    EXPECT_STREQ("TempBuffer 2", second->GetName());
    EXPECT_EQ(int(kDontSaveHideFlag), first->GetHideFlags());
    EXPECT_EQ(64, first->GetWidth());
    EXPECT_EQ(32, first->GetHeight());
    EXPECT_EQ(kRTFormatARGB32, first->GetColorFormat());
    EXPECT_FALSE(first->IsCreated()) << "made on the device only when first used";
    EXPECT_EQ(2, m_Pool.GetInUseCount());
}

TEST_F(RenderTexturePoolTest, AReleasedTextureIsReusedForAnExactMatch)
{
    RenderTexture* texture = Get(64, 64);
    ASSERT_TRUE(texture->Create());
    // Changes settings that are no part of the match, to show below that reuse puts them back.
    texture->SetWrapMode(kTexWrapRepeat);
    texture->SetFilterMode(kTexFilterNearest);
    m_Pool.ReleaseTemporary(texture);
    m_Pool.UpdateFrame(kTempBufferMaxAge);

    // Three near misses, each different in one property: height, pool depth flag and sample count.
    // They make new textures that stay in use and leave the released one free.
    EXPECT_NE(texture, Get(64, 32));
    EXPECT_NE(texture, Get(64, 64, kTempBufferPoolDepth));
    EXPECT_NE(texture, Get(64, 64, 0, 2));
    EXPECT_EQ(0, m_Device->CountCalls("DiscardContents"));
    ASSERT_EQ(texture, Get(64, 64));
    EXPECT_EQ(kTexWrapClamp, texture->GetWrapMode());
    EXPECT_EQ(kTexFilterBilinear, texture->GetFilterMode());
    EXPECT_EQ(0, texture->GetAnisoLevel());
    EXPECT_EQ(0, m_Device->CountCalls("DiscardContents"));
    // The free texture has been handed out and the three near misses were not released, so nothing
    // is left over.
    EXPECT_EQ(0, m_Pool.GetFreeCount());

    m_Pool.ReleaseTemporary(texture);
    // The texture was created on the device above, so it has colour and depth surfaces to discard.
    // The same request without the flag discarded nothing.
    ASSERT_EQ(texture, Get(64, 64, kTempBufferDiscardContents));
    EXPECT_TRUE(texture->GetDiscardHint());
    EXPECT_EQ(2, m_Device->CountCalls("DiscardContents")) << "colour and depth";
}

TEST_F(RenderTexturePoolTest, AnSRGBRequestInGammaSpaceIsReusedToo)
{
    // Gamma space keeps no sRGB flag on the texture, so the match is made on what it keeps.
    RenderTexture* texture =
        m_Pool.GetTemporary(16, 16, kDepthFormatNone, kRTFormatARGB32, 0, kRTReadWriteSRGB, 1);
    ASSERT_NE(nullptr, texture);
    EXPECT_FALSE(texture->GetSRGBReadWrite());
    m_Pool.ReleaseTemporary(texture);
    EXPECT_EQ(texture, m_Pool.GetTemporary(16, 16, kDepthFormatNone, kRTFormatARGB32, 0, kRTReadWriteSRGB, 1));
}

TEST_F(RenderTexturePoolTest, FreeTexturesAgeOut)
{
    RenderTexture* texture = Get(16, 16);
    const int32_t id = texture->GetInstanceID();
    m_Pool.ReleaseTemporary(texture);
    // A free texture outlives exactly kTempBufferMaxAge updates and goes with the next one, so the
    // limit itself still counts as young enough.
    for (int frame = 1; frame <= kTempBufferMaxAge; ++frame) {
        m_Pool.UpdateFrame(kTempBufferMaxAge);
        ASSERT_TRUE(Exists(id)) << "frame " << frame;
    }
    m_Pool.UpdateFrame(kTempBufferMaxAge);
    EXPECT_FALSE(Exists(id));
    EXPECT_EQ(0, m_Pool.GetFreeCount());

    // A level load ages with 0, which takes even this frame's releases.
    RenderTexture* a = Get(16, 16);
    RenderTexture* b = Get(32, 32);
    RenderTexture* kept = Get(8, 8);
    // The IDs are read now, since a and b are dangling pointers after the update.
    const int32_t ids[] = {a->GetInstanceID(), b->GetInstanceID()};
    m_Pool.ReleaseTemporary(a);
    m_Pool.ReleaseTemporary(b);
    m_Pool.UpdateFrame(0);
    EXPECT_FALSE(Exists(ids[0]));
    EXPECT_FALSE(Exists(ids[1]));
    EXPECT_TRUE(Exists(kept->GetInstanceID())) << "textures in use are not aged";
}

TEST_F(RenderTexturePoolTest, ZeroOrNegativeSizesFollowTheCurrentCamera)
{
    // With no camera there is no size to derive, so the request fails.
    EXPECT_EQ(nullptr, Get(-2, -2));
    s_HasCamera = true;
    // A negative size divides the camera's: 640 / 2 = 320 and 480 / 2 = 240.
    RenderTexture* half = Get(-2, -2);
    ASSERT_NE(nullptr, half);
    EXPECT_EQ(320, half->GetWidth());
    EXPECT_EQ(240, half->GetHeight());
    // Width and height are worked out separately. 0 takes the full 640, and -4 gives 480 / 4 =
    // 120.
    RenderTexture* full = Get(0, -4);
    ASSERT_NE(nullptr, full);
    EXPECT_EQ(640, full->GetWidth());
    EXPECT_EQ(120, full->GetHeight());
    // The camera gives 640 x 480, which is not square and so can not be a cube face.
    EXPECT_EQ(nullptr, Get(0, 0, kTempBufferCubemap));
}

TEST_F(RenderTexturePoolTest, BadRequestsGiveNull)
{
    // 3 is not a usable sample count and 16 is too high, while 2 is accepted in the reuse test.
    // The two cube requests fail on unequal sides and on a size that is no power of two.
    EXPECT_EQ(nullptr, Get(64, 64, 0, 3));
    EXPECT_EQ(nullptr, Get(64, 64, 0, 16));
    EXPECT_EQ(nullptr, Get(64, 32, kTempBufferCubemap));
    EXPECT_EQ(nullptr, Get(48, 48, kTempBufferCubemap));
    RenderTexture* cube = Get(64, 64, kTempBufferCubemap);
    ASSERT_NE(nullptr, cube);
    EXPECT_EQ(kTexDimCube, cube->GetDimension());
    // Counts the good cube alone, so the refused requests were turned down without leaving a
    // texture in the pool.
    EXPECT_EQ(1, m_Pool.GetCreatedCount());
}

TEST_F(RenderTexturePoolTest, ReleasingWhatThePoolDidNotHandOutIsReported)
{
    RenderTexture* texture = Get(16, 16);
    m_Pool.ReleaseTemporary(texture);
    LogCapture log;
    // The texture is already free, so this release is reported and must not add it again; a second
    // entry could hand one texture to two users.
    m_Pool.ReleaseTemporary(texture);
    EXPECT_EQ(std::vector<std::string>{"Attempting to release RenderTexture that were not gotten as a temp buffer"},
              log.GetMessages());
    EXPECT_EQ(1, m_Pool.GetFreeCount());
    // Releasing null is allowed and does nothing: the log still holds the one message from above.
    m_Pool.ReleaseTemporary(nullptr);
    EXPECT_EQ(1u, log.Count());
}

TEST_F(RenderTexturePoolTest, ReleaseAllDestroysUsedAndFreeTextures)
{
    RenderTexture* used = Get(16, 16);
    RenderTexture* free = Get(32, 32);
    const int32_t ids[] = {used->GetInstanceID(), free->GetInstanceID()};
    // Leaves one texture in use and one free, so ReleaseAll has to clear both lists. Whoever still
    // holds a temporary is left with a dangling pointer.
    m_Pool.ReleaseTemporary(free);
    m_Pool.ReleaseAll();
    EXPECT_FALSE(Exists(ids[0]));
    EXPECT_FALSE(Exists(ids[1]));
    EXPECT_EQ(0, m_Pool.GetInUseCount());
    EXPECT_EQ(0, m_Pool.GetFreeCount());
}
}
