// Texture atlas packing: the tree placement, the atlas size and rectangles, shrinking of inputs
// larger than the maximum, the choice between block copies and pixel blits, duplicate and null
// slots, inputs without pixels, and the failure when nothing fits.
#include "Runtime/Image/TextureFormat.h"
#include "Runtime/TestSupport/LogCapture.h"
#include "Runtime/Textures/Texture2D.h"
#include "Runtime/Textures/TextureAtlas.h"
#include "Runtime/Textures/tests/TextureTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {
// Packs small sets of textures into one atlas and checks its size, its format, the rectangles and
// some of the copied bytes. Input makes a source whose bytes all have one value, so a single byte
// read from the atlas tells which input landed there. Atlas makes an empty target, and
// PackTextures gives it size and format. Rectangles come back as fractions of the atlas, so the
// tests multiply them by its size to find texels or blocks.
class TextureAtlasTest : public TextureFixture {
protected:
    void SetUp() override
    {
        // The base set-up comes first, because it creates the override that Caps() dereferences. A
        // device limit of 4096 leaves the maximum sizes that the tests pass in force.
        TextureFixture::SetUp();
        Caps().maxTextureSize = 4096;
    }
    Texture2D& Input(int width, int height, int format, uint8_t fill, bool mipmap = false)
    {
        Texture2D& texture = Make<Texture2D>();
        texture.Reset();
        EXPECT_TRUE(texture.InitTexture(width, height, format, mipmap ? kTextureCreateMipMaps : 0, 1, 0));
        // Every level is filled, and in compressed formats every byte of each block, so the value
        // can be found again after a block copy too.
        std::memset(texture.GetRawImageData(), fill, size_t(texture.GetCompleteImageSize()));
        return texture;
    }
    Texture2D& Atlas()
    {
        Texture2D& atlas = Make<Texture2D>();
        atlas.Reset();
        return atlas;
    }
};

void ExpectRect(const Rectf& expected, const Rectf& actual)
{
    EXPECT_FLOAT_EQ(expected.x, actual.x);
    EXPECT_FLOAT_EQ(expected.y, actual.y);
    EXPECT_FLOAT_EQ(expected.width, actual.width);
    EXPECT_FLOAT_EQ(expected.height, actual.height);
}

TEST(AtlasNodeTest, InsertSplitsAlongTheLargerSpareSide)
{
    AtlasNode root;
    root.width = 16.0f;
    root.height = 8.0f;
    // The first input leaves 8 spare columns and no spare rows, so the root splits by width and
    // the second input starts at x = 8. After that both halves are taken, and even 1 x 1 finds no
    // room.
    AtlasNode* a = root.Insert(8, 8, 0, false);
    ASSERT_NE(nullptr, a);
    EXPECT_EQ(0.0f, a->x);
    AtlasNode* b = root.Insert(8, 8, 0, false);
    ASSERT_NE(nullptr, b);
    EXPECT_EQ(8.0f, b->x);
    EXPECT_EQ(nullptr, root.Insert(1, 1, 0, false));

    // Aligned splits start the second child on a multiple of 4.
    AtlasNode aligned;
    aligned.width = aligned.height = 16.0f;
    // A width of 5 would put the next child at 5; aligned, it starts at 8. The 8 columns left
    // still hold the input of 4.
    ASSERT_NE(nullptr, aligned.Insert(5, 16, 0, true));
    AtlasNode* next = aligned.Insert(4, 16, 0, true);
    ASSERT_NE(nullptr, next);
    EXPECT_EQ(8.0f, next->x);
}

TEST_F(TextureAtlasTest, FourEqualInputsFillAQuarterEach)
{
    Texture2D* inputs[4];
    for (int i = 0; i < 4; ++i)
        inputs[i] = &Input(128, 128, kTexFormatARGB32, uint8_t(10 + i));
    Texture2D& atlas = Atlas();
    Rectf rects[4];
    ASSERT_TRUE(PackTextures(atlas, 2048, 4, inputs, rects, 0, false, false));
    EXPECT_EQ(256, atlas.GetDataWidth());
    EXPECT_EQ(256, atlas.GetDataHeight());
    EXPECT_EQ(kTexFormatARGB32, atlas.GetTextureFormat());
    for (int i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(0.5f, rects[i].width);
        EXPECT_FLOAT_EQ(0.5f, rects[i].height);
        // Each input covers 128 x 128 texels, so adding 64 to its corner samples its middle, away
        // from any border.
        const int x = int(rects[i].x * 256) + 64, y = int(rects[i].y * 256) + 64;
        EXPECT_EQ(10 + i, atlas.GetRawImageData()[(y * 256 + x) * 4]) << "input " << i;
        // Equal sizes alone would also pass if two inputs shared a quarter, so each pair of
        // rectangles must differ.
        for (int j = 0; j < i; ++j)
            EXPECT_FALSE(rects[i] == rects[j]);
    }
}

TEST_F(TextureAtlasTest, SidesAboveTheMaximumAreHalvedAndBlitted)
{
    Texture2D& wide = Input(4096, 16, kTexFormatDXT1, 0);
    Texture2D* inputs[] = {&wide};
    Texture2D& atlas = Atlas();
    Rectf rect;
    // The width is halved twice, 4096 to 2048 to 1024. The height of 16 is below the maximum and
    // stays, which gives the rectangle's height of 16 / 1024.
    ASSERT_TRUE(PackTextures(atlas, 1024, 1, inputs, &rect, 0, false, false));
    EXPECT_EQ(kTexFormatARGB32, atlas.GetTextureFormat()) << "a shrunk input is never block-copied";
    // The atlas grows from 128 x 128 (the root of the area) until the 1024-wide input fits.
    EXPECT_EQ(1024, atlas.GetDataWidth());
    EXPECT_EQ(1024, atlas.GetDataHeight());
    ExpectRect(Rectf(0, 0, 1, 16.0f / 1024.0f), rect);
}

TEST_F(TextureAtlasTest, DuplicatesPackOnceAndNullSlotsGetAnEmptyRect)
{
    Texture2D& a = Input(64, 64, kTexFormatARGB32, 1);
    Texture2D& b = Input(64, 64, kTexFormatARGB32, 2);
    Texture2D* inputs[] = {&a, nullptr, &b, &a};
    Texture2D& atlas = Atlas();
    Rectf rects[4];
    ASSERT_TRUE(PackTextures(atlas, 2048, 4, inputs, rects, 0, false, false));
    // Two 64 x 64 inputs fit side by side in 128 x 64. Packing the repeated one again would need a
    // larger atlas.
    EXPECT_EQ(128, atlas.GetDataWidth());
    EXPECT_EQ(64, atlas.GetDataHeight());
    ExpectRect(Rectf(), rects[1]);
    // The rectangles keep the order of the slots: the repeated input gets the one of its first
    // use, and the null slot still has its own entry.
    EXPECT_TRUE(rects[0] == rects[3]);
    EXPECT_FALSE(rects[0] == rects[2]);
}

TEST_F(TextureAtlasTest, TheAtlasFormatFollowsTheInputs)
{
    struct Case {
        int first, second, atlasFormat;
    };
    // DXT5 wins over DXT1 in either order, as its blocks can also hold DXT1 colour. One
    // uncompressed input is enough to turn the whole atlas into ARGB32.
    const Case cases[] = {
        {kTexFormatDXT1, kTexFormatDXT1, kTexFormatDXT1},
        {kTexFormatDXT1, kTexFormatDXT5, kTexFormatDXT5},
        {kTexFormatDXT5, kTexFormatDXT1, kTexFormatDXT5},
        {kTexFormatDXT1, kTexFormatRGBA32, kTexFormatARGB32},
    };
    for (const Case& c : cases) {
        Texture2D* inputs[] = {&Input(16, 16, c.first, 0x11), &Input(16, 16, c.second, 0x22)};
        Texture2D& atlas = Atlas();
        Rectf rects[2];
        ASSERT_TRUE(PackTextures(atlas, 2048, 2, inputs, rects, 0, false, false));
        EXPECT_EQ(c.atlasFormat, atlas.GetTextureFormat()) << c.first << " + " << c.second;
    }
}

TEST_F(TextureAtlasTest, BlocksAreCopiedToTheirPlace)
{
    // A DXT1 input in a DXT5 atlas keeps its colour block behind an opaque alpha block.
    Texture2D& colour = Input(16, 16, kTexFormatDXT1, 0x5A);
    Texture2D& alpha = Input(16, 16, kTexFormatDXT5, 0x33);
    Texture2D* inputs[] = {&colour, &alpha};
    Texture2D& atlas = Atlas();
    Rectf rects[2];
    ASSERT_TRUE(PackTextures(atlas, 2048, 2, inputs, rects, 0, false, false));
    ASSERT_EQ(32, atlas.GetDataWidth());
    const uint8_t* pixels = atlas.GetRawImageData();
    const int blocksAcross = 32 / 4;
    auto block = [&](const Rectf& rect) {
        // The atlas is 32 x 16 texels, or 8 x 4 blocks of 16 bytes. A rectangle at x = 0.5, y = 0
        // starts at texel 16, which is block 4 and byte 64.
        return pixels + (size_t(rect.y * 16 / 4) * blocksAcross + size_t(rect.x * 32 / 4)) * 16;
    };
    const uint8_t* colourBlock = block(rects[0]);
    // A DXT5 block has 8 bytes of alpha followed by 8 of colour, so byte 0 shows the added opaque
    // alpha and byte 8 the first byte copied from the DXT1 input.
    EXPECT_EQ(0xFF, colourBlock[0]);
    EXPECT_EQ(0x5A, colourBlock[8]);
    EXPECT_EQ(0x33, block(rects[1])[0]);
}

TEST_F(TextureAtlasTest, CompressedInputsWithoutPixelsAreReportedAndLeftBlank)
{
    Texture2D& readable = Input(8, 8, kTexFormatDXT1, 0x44);
    Texture2D& unreadable = Make<Texture2D>();
    unreadable.Reset();
    unreadable.SetName("Far Hills");
    ASSERT_TRUE(unreadable.InitTexture(8, 8, kTexFormatDXT1, 0, 1, 77));
    Texture2D* inputs[] = {&readable, &unreadable};
    Texture2D& atlas = Atlas();
    Rectf rects[2];
    // The capture starts after the inputs are made, and the whole list is compared below, so
    // packing must log this one message and nothing else.
    LogCapture log;
    ASSERT_TRUE(PackTextures(atlas, 2048, 2, inputs, rects, 0, false, false));
    EXPECT_EQ(std::vector<std::string>{"Could not read texture data for texture 'Far Hills'. Make sure that Read/Write "
                                       "access is enabled in the texture importer advanced settings"},
              log.GetMessages());
    // An input that cannot be read does not fail the call, nor does it push the atlas out of the
    // compressed format.
    EXPECT_EQ(kTexFormatDXT1, atlas.GetTextureFormat());
}

TEST_F(TextureAtlasTest, PackingFailsWhenNothingFitsAfterShrinking)
{
    // Sides below 5 never shrink, and five 4x4 inputs do not fit into 8x8.
    Texture2D* inputs[5];
    for (Texture2D*& input : inputs)
        input = &Input(4, 4, kTexFormatARGB32, 0);
    Texture2D& atlas = Atlas();
    Rectf rects[5];
    // Five inputs of 16 texels need 80, and 8 x 8 has 64. Since shrinking cannot make them
    // smaller, the call has to give up and return false.
    EXPECT_FALSE(PackTextures(atlas, 8, 5, inputs, rects, 0, false, false));
}

TEST_F(TextureAtlasTest, MaximumSizeIsCutToTheDeviceAndMustBeAPowerOfTwo)
{
    Texture2D& input = Input(512, 512, kTexFormatARGB32, 0);
    Texture2D* inputs[] = {&input};
    Rectf rect;
    Caps().maxTextureSize = 256;
    Texture2D& atlas = Atlas();
    // The requested 2048 is cut to the device's 256, so the 512-wide input is halved once and
    // fills the atlas.
    ASSERT_TRUE(PackTextures(atlas, 2048, 1, inputs, &rect, 0, true, false));
    EXPECT_EQ(256, atlas.GetDataWidth());
    EXPECT_TRUE(atlas.IsUploaded());
    LogCapture log;
    // 200 lies below the device limit and so is not cut; it is refused with one message because it
    // is not a power of two.
    EXPECT_FALSE(PackTextures(Atlas(), 200, 1, inputs, &rect, 0, false, false));
    EXPECT_EQ(1u, log.Count());
}
}
