// The dynamic font texture: requests, packing into blocks, turned glyphs, rebuilds with the
// frame's characters, growth, the size limit and the notifications of a rebuild.
#include <functional>
#include <string>

#include "Runtime/Text/RichText.h"
#include "Runtime/Text/tests/DynamicFontTestSupport.h"

namespace {

// Counts what a texture rebuild calls. onRefresh runs inside the mesh refresh, so a test can make
// a request while a rebuild is still under way. lastFont is only compared, never owned.
struct RebuildCounts {
    int cacheClears = 0;
    int meshRefreshes = 0;
    int scriptCallbacks = 0;
    Font* lastFont = nullptr;
    std::function<void()> onRefresh;
};

// The service callbacks capture nothing and reach the counts here. Being static, the counts
// outlive a test, and InstallRebuildCounters has to run before they are read.
RebuildCounts& Counts()
{
    static RebuildCounts counts;
    return counts;
}

void InstallRebuildCounters()
{
    // Also drops an onRefresh left by an earlier test, which may hold references to locals that
    // are gone.
    Counts() = RebuildCounts();
    FontServices services = GetFontServices();
    services.clearTextMeshCache = [] { ++Counts().cacheClears; };
    services.refreshTextMeshes = [] {
        ++Counts().meshRefreshes;
        if (Counts().onRefresh)
            Counts().onRefresh();
    };
    services.textureRebuilt = [](Font* font) {
        ++Counts().scriptCallbacks;
        Counts().lastFont = font;
    };
    SetFontServices(services);
}

bool Logged(const LogCapture& log, const char* part)
{
    for (const std::string& message : log.GetMessages())
        if (message.find(part) != std::string::npos)
            return true;
    return false;
}

// Compares stored values, without case mapping or offset. A glyph of the font's own size is stored
// with size 0 and isn't found under 16. The pointer leads into the font's list, so read it before
// the next request, which may move or drop entries.
const CharacterInfo* FindEntry(const Font& font, int code, int size = 0, int style = 0)
{
    for (const CharacterInfo& entry : font.GetCharacterRects())
        if (entry.index == uint32_t(code) && entry.size == size && entry.style == style)
            return &entry;
    return nullptr;
}

}  // namespace

TEST_F(DynamicFontTest, ABitmapFontAnswersTrueAndRendersNothing)
{
    Font& font = MakeFont();
    EXPECT_TRUE(Request(font, "abc"));
    EXPECT_TRUE(font.GetCharacterRects().empty());
    EXPECT_EQ(0, m_Device->regionUploads);
}

TEST_F(DynamicFontTest, ADynamicFontWithoutATexture2DRendersNothing)
{
    Font& font = MakeDynamicFont("DejaVuSans.ttf");
    EXPECT_FALSE(Request(font, "abc"));
    EXPECT_TRUE(font.GetCharacterRects().empty());
}

TEST_F(DynamicFontTest, TheAwakeMakesAClearedOneByteTextureInBlocksOfEightTimesTheSize)
{
    Font& font = MakeTexturedFont();
    Texture2D& texture = TextureOf(font);
    EXPECT_EQ(256, texture.GetDataWidth());
    EXPECT_EQ(256, texture.GetDataHeight());
    EXPECT_EQ(kTexFormatAlpha8, texture.GetTextureFormat());
    EXPECT_TRUE(texture.IsUnreloadable());
    EXPECT_EQ(128u, font.GetTexturePacker().GetBlockSize());
    const RegionRecordingGfxDevice::Image& image = m_Device->images[texture.GetTextureID()];
    ASSERT_EQ(size_t(256 * 256), image.pixels.size());
    EXPECT_EQ(std::vector<uint8_t>(256 * 256, 0), image.pixels);
}

TEST_F(DynamicFontTest, AGlyphIsPackedOnceAndItsPixelsGoWhereItsEntrySays)
{
    Font& font = MakeTexturedFont();
    ASSERT_TRUE(Request(font, "H"));
    const CharacterInfo* h = FindEntry(font, 'H');
    ASSERT_NE(nullptr, h);
    // The first glyph lands at the texture's origin.
    EXPECT_FLOAT_EQ(0.0f, h->uv.x);
    EXPECT_FALSE(h->flipped);

    uint32_t width = 0, rows = 0;
    int32_t pitch = 0;
    Rectf placement;
    float advance = 0.0f;
    // Rendered directly, the glyph gives the bitmap the texture must hold. Its rows lie pitch
    // bytes apart, which need not be the width.
    const uint8_t* pixels = font.RenderGlyphBitmap(width, rows, pitch, placement, advance, 'H', 16, 0);
    ASSERT_NE(nullptr, pixels);
    EXPECT_FLOAT_EQ(float(width) / 256.0f, h->uv.width);
    // The rectangle starts at the glyph's far edge and has a negative height: 12 rows give y =
    // 12/256 and height = -12/256, so it spans the texture rows from 0 up to 12.
    EXPECT_FLOAT_EQ(float(rows) / 256.0f, h->uv.y);
    EXPECT_FLOAT_EQ(-float(rows) / 256.0f, h->uv.height);
    EXPECT_FLOAT_EQ(advance, h->width);
    const RegionRecordingGfxDevice::Image& image = m_Device->images[TextureOf(font).GetTextureID()];
    for (uint32_t y = 0; y < rows; ++y)
        for (uint32_t x = 0; x < width; ++x)
            ASSERT_EQ(pixels[y * uint32_t(pitch) + x], image.pixels[y * 256 + x]) << x << "," << y;
    // The texture's own pixels hold the same.
    EXPECT_EQ(0, memcmp(TextureOf(font).GetRawImageData(), image.pixels.data(), image.pixels.size()));

    const int uploads = m_Device->regionUploads;
    ASSERT_TRUE(Request(font, "HHH"));
    EXPECT_EQ(uploads, m_Device->regionUploads);
    EXPECT_EQ(1u, font.GetCharacterRects().size());
}

TEST_F(DynamicFontTest, HelloWorldPacksEachDistinctCharacterOnceWithoutOverlaps)
{
    Font& font = MakeTexturedFont();
    ASSERT_TRUE(Request(font, "Hello, World"));
    // H e l o , space W r d: nine entries; the space has no pixels.
    EXPECT_EQ(9u, font.GetCharacterRects().size());
    EXPECT_EQ(8, m_Device->regionUploads);
    const auto& rects = font.GetCharacterRects();
    for (size_t a = 0; a < rects.size(); ++a)
        for (size_t b = a + 1; b < rects.size(); ++b)
        {
            const Rectf& p = rects[a].uv;
            const Rectf& q = rects[b].uv;
            // uv.height is negative, so a rectangle reaches from y + height up to y. Two are apart
            // vertically when the upper end of one, p.y, is at or below the lower end of the
            // other, q.y + q.height.
            const bool separate = p.x + p.width <= q.x || q.x + q.width <= p.x || p.y <= q.y + q.height ||
                                  q.y <= p.y + p.height;
            EXPECT_TRUE(separate) << rects[a].index << " and " << rects[b].index;
        }
}

TEST_F(DynamicFontTest, AGlyphWiderThanTallIsStoredTurned)
{
    Font& font = MakeTexturedFont();
    uint32_t width = 0, rows = 0;
    int32_t pitch = 0;
    Rectf placement;
    float advance = 0.0f;
    const uint8_t* source = font.RenderGlyphBitmap(width, rows, pitch, placement, advance, '_', 16, 0);
    ASSERT_NE(nullptr, source);
    ASSERT_GT(width, rows);
    // Copied before the request, which renders glyphs too and may reuse the buffer behind source.
    // The copy packs the rows at width bytes, without the pitch.
    std::vector<uint8_t> glyph;
    for (uint32_t y = 0; y < rows; ++y)
        glyph.insert(glyph.end(), source + y * uint32_t(pitch), source + y * uint32_t(pitch) + width);

    ASSERT_TRUE(Request(font, "_"));
    const CharacterInfo* entry = FindEntry(font, '_');
    ASSERT_NE(nullptr, entry);
    EXPECT_TRUE(entry->flipped);
    EXPECT_FLOAT_EQ(float(rows) / 256.0f, entry->uv.width);
    EXPECT_FLOAT_EQ(-float(width) / 256.0f, entry->uv.height);
    // The slot is rows + spacing wide: the next glyph starts there.
    ASSERT_TRUE(Request(font, "I"));
    EXPECT_FLOAT_EQ(float(rows + 1) / 256.0f, FindEntry(font, 'I')->uv.x);

    const RegionRecordingGfxDevice::Image& image = m_Device->images[TextureOf(font).GetTextureID()];
    // Pixel (x, y) goes to column rows - 1 - y of row width - 1 - x. With a width of 8 and 2 rows,
    // (0, 0) lands in column 1 of row 7 and (7, 1) in column 0 of row 0.
    for (uint32_t y = 0; y < rows; ++y)
        for (uint32_t x = 0; x < width; ++x)
            ASSERT_EQ(glyph[y * width + x], image.pixels[(width - 1 - x) * 256 + (rows - 1 - y)]) << x << "," << y;
}

TEST_F(DynamicFontTest, PaddingWidensTheSlotAndTheEntry)
{
    Font& font = MakeTexturedFont();
    font.SetCharacterPadding(2);
    uint32_t width = 0, rows = 0;
    int32_t pitch = 0;
    Rectf placement;
    float advance = 0.0f;
    ASSERT_NE(nullptr, font.RenderGlyphBitmap(width, rows, pitch, placement, advance, 'H', 16, 0));
    ASSERT_TRUE(Request(font, "HI"));
    const CharacterInfo* h = FindEntry(font, 'H');
    EXPECT_FLOAT_EQ(float(width + 4) / 256.0f, h->uv.width);
    EXPECT_FLOAT_EQ(placement.x - 2.0f, h->vert.x);
    EXPECT_FLOAT_EQ(placement.width + 4.0f, h->vert.width);
    // The placement's height is negative, so taking off 4 makes the box taller: -12 becomes -16.
    EXPECT_FLOAT_EQ(placement.height - 4.0f, h->vert.height);
    // The next slot follows the glyph, one pixel of spacing and the padding of 2 on both sides: a
    // width of 10 puts 'I' at 15/256.
    EXPECT_FLOAT_EQ(float(width + 1 + 4) / 256.0f, FindEntry(font, 'I')->uv.x);
    // The pixels sit inside the padding.
    const RegionRecordingGfxDevice::Image& image = m_Device->images[TextureOf(font).GetTextureID()];
    // Checks the texture's first row, which is padding over the whole width of the slot and keeps
    // the zeros of the clear.
    for (int x = 0; x < int(width) + 4; ++x)
        EXPECT_EQ(0, image.pixels[size_t(x)]);
}

// No face draws anything: the entries are empty, and each is still recorded only once.
TEST_F(DynamicFontTest, ACharacterNoFaceHasIsRecordedOnce)
{
    Font& font = MakeTexturedFont("");
    ASSERT_TRUE(Request(font, "ab"));
    ASSERT_EQ(2u, font.GetCharacterRects().size());
    EXPECT_FLOAT_EQ(0.0f, FindEntry(font, 'a')->width);
    // Later frames have to find the empty entries again; otherwise the list would grow by two a
    // frame, to 8 after the loop.
    for (int frame = 1; frame < 4; ++frame)
    {
        TestFrameCount() = frame;
        ASSERT_TRUE(Request(font, "ab"));
    }
    EXPECT_EQ(2u, font.GetCharacterRects().size());
    EXPECT_EQ(0, m_Device->regionUploads);
}

TEST_F(DynamicFontTest, SizesAndStylesGoToTheirOwnEntriesAndControlCharactersAreSkipped)
{
    Font& font = MakeTexturedFont();
    ASSERT_TRUE(Request(font, "a\n\t"));
    ASSERT_TRUE(Request(font, "a", 24));
    ASSERT_TRUE(Request(font, "a", 16, kStyleBold));
    EXPECT_EQ(3u, font.GetCharacterRects().size());
    EXPECT_NE(nullptr, FindEntry(font, 'a'));  // the font's own size is stored as 0
    EXPECT_NE(nullptr, FindEntry(font, 'a', 24));
    EXPECT_NE(nullptr, FindEntry(font, 'a', 0, kStyleBold));
}

TEST_F(DynamicFontTest, MarkupIsNotRequestedAndClosingTagsRestoreTheSize)
{
    Font& font = MakeTexturedFont();
    UTF16String text("<size=30>a</size>b<b>c</b>");
    TextFormatChanges changes;
    ParseRichText(text, changes, 1.0f);
    // One change for each tag: size on, size off, bold on, bold off. If tag characters were
    // requested as well, '<' and '/' would show up among the entries, which must be three.
    ASSERT_EQ(4u, changes.size());
    ASSERT_TRUE(font.RequestCharactersInTexture(text.GetText(), text.GetLength(), 0, 0, changes));
    EXPECT_EQ(3u, font.GetCharacterRects().size());
    EXPECT_NE(nullptr, FindEntry(font, 'a', 30));
    EXPECT_NE(nullptr, FindEntry(font, 'b'));
    EXPECT_NE(nullptr, FindEntry(font, 'c', 0, kStyleBold));
}

TEST_F(DynamicFontTest, AFullTextureKeepsOnlyTheRequestAndTheFramesCharacters)
{
    Font& font = MakeTexturedFont();
    InstallRebuildCounters();
    // The frame decides what survives: x, y and z belong to frame 1, a and b to frame 2, in which
    // the rebuild comes.
    TestFrameCount() = 1;
    ASSERT_TRUE(Request(font, "xyz"));
    TestFrameCount() = 2;
    ASSERT_TRUE(Request(font, "ab"));
    EXPECT_EQ(0, Counts().scriptCallbacks);
    // A glyph of 150 points needs a larger block than 128.
    ASSERT_TRUE(Request(font, "W", 150));
    EXPECT_EQ(1, Counts().cacheClears);
    EXPECT_EQ(1, Counts().meshRefreshes);
    EXPECT_EQ(1, Counts().scriptCallbacks);
    EXPECT_EQ(&font, Counts().lastFont);
    EXPECT_NE(nullptr, FindEntry(font, 'W', 150));
    EXPECT_NE(nullptr, FindEntry(font, 'a'));
    EXPECT_NE(nullptr, FindEntry(font, 'b'));
    EXPECT_EQ(nullptr, FindEntry(font, 'x'));
    EXPECT_EQ(3u, font.GetCharacterRects().size());
}

TEST_F(DynamicFontTest, AGlyphLargerThanABlockGrowsTheTextureUntilItFits)
{
    Font& font = MakeTexturedFont();
    InstallRebuildCounters();
    // Over 128 pixels high: a block of 128 is too small; 4 x 150 rounded up allows 256.
    ASSERT_TRUE(Request(font, "W", 150));
    // The texture starts at 256 x 256, and one step of growth doubles the height first.
    EXPECT_EQ(256u, font.GetTextureWidth());
    EXPECT_EQ(512u, font.GetTextureHeight());
    EXPECT_EQ(256u, font.GetTexturePacker().GetBlockSize());
    EXPECT_EQ(256, TextureOf(font).GetDataWidth());
    EXPECT_EQ(512, TextureOf(font).GetDataHeight());
    EXPECT_EQ(1, Counts().scriptCallbacks);
    ASSERT_NE(nullptr, FindEntry(font, 'W', 150));
    EXPECT_FLOAT_EQ(0.0f, FindEntry(font, 'W', 150)->uv.x);
}

TEST_F(DynamicFontTest, GrowingDoublesTheWidthAndTheHeightInTurn)
{
    Font& font = MakeTexturedFont();
    // From a square the height doubles first, and the next step brings the width level.
    const uint32_t expected[][2] = {{256, 512}, {512, 512}, {512, 1024}, {1024, 1024}};
    for (const auto& size : expected)
    {
        font.GrowTexture(16);
        EXPECT_EQ(size[0], font.GetTextureWidth());
        EXPECT_EQ(size[1], font.GetTextureHeight());
    }
    // The block only widens: 4 x 16 is below the 128 of the rebuild.
    EXPECT_EQ(128u, font.GetTexturePacker().GetBlockSize());
    font.GrowTexture(300);
    EXPECT_EQ(1024u, font.GetTexturePacker().GetBlockSize());
}

TEST_F(DynamicFontTest, GrowingPastTheLimitLogsAndClampsTheSize)
{
    struct Case {
        int deviceLimit;
        uint32_t clamp;
    };
    // The limit is the smaller of the device's and 4096: a device of 8192 still stops at 4096, one
    // of 2048 at 2048.
    for (const Case& c : {Case{8192, 4096}, Case{2048, 2048}})
    {
        SCOPED_TRACE(c.deviceLimit);
        m_Caps->Caps().maxTextureSize = c.deviceLimit;
        Font& font = MakeTexturedFont();
        // Puts the font right at its limit, so that a single growth goes past it and the rebuild
        // has to fail.
        font.SetTextureSize(c.clamp, c.clamp);
        font.GrowTexture(16);
        LogCapture log;
        EXPECT_FALSE(font.RebuildDynamicTexture());
        EXPECT_TRUE(Logged(log, "Failed to generate dynamic font texture, because all the needed characters do not "
                                 "fit onto a single texture. Try using less text or a smaller font size."));
        // The failed rebuild takes the size back to the limit and leaves no entries.
        EXPECT_EQ(c.clamp, font.GetTextureWidth());
        EXPECT_EQ(c.clamp, font.GetTextureHeight());
        EXPECT_TRUE(font.GetCharacterRects().empty());
    }
}

TEST_F(DynamicFontTest, ARequestThatCannotFitAtTheLimitFails)
{
    // 256 is the size the texture starts with, so it can't grow, and a glyph of 200 points doesn't
    // fit a block of 128.
    m_Caps->Caps().maxTextureSize = 256;
    Font& font = MakeTexturedFont();
    LogCapture log;
    EXPECT_FALSE(Request(font, "W", 200));
    EXPECT_TRUE(Logged(log, "Failed to generate dynamic font texture"));
    EXPECT_EQ(256u, font.GetTextureWidth());
    EXPECT_EQ(256u, font.GetTextureHeight());
}

TEST_F(DynamicFontTest, ANestedRebuildTellsTheScriptsOnce)
{
    Font& font = MakeTexturedFont();
    InstallRebuildCounters();
    bool nested = false;
    Counts().onRefresh = [&] {
        // A regenerated text mesh asks for a size that does not fit either.
        if (!nested)
        {
            // Set before the request: its rebuild refreshes the meshes and runs this hook again,
            // which must not ask a second time.
            nested = true;
            EXPECT_TRUE(Request(font, "M", 400));
        }
    };
    ASSERT_TRUE(Request(font, "W", 150));
    EXPECT_TRUE(nested);
    // Both rebuilds clear the cache and refresh the meshes, but the scripts hear of the two once.
    EXPECT_EQ(2, Counts().cacheClears);
    EXPECT_EQ(2, Counts().meshRefreshes);
    EXPECT_EQ(1, Counts().scriptCallbacks);
    // A later rebuild tells them again.
    Counts().onRefresh = nullptr;
    // Back to the small texture, so that 'Q' at 400 needs another growing rebuild. The count goes
    // from 1 to 2 over both calls.
    font.SetTextureSize(256, 256);
    ASSERT_TRUE(font.RebuildDynamicTexture());
    ASSERT_TRUE(Request(font, "Q", 400));
    EXPECT_EQ(2, Counts().scriptCallbacks);
}

TEST_F(DynamicFontTest, NewNamesRebuildTheTexture)
{
    Font& font = MakeTexturedFont();
    ASSERT_TRUE(Request(font, "abc"));
    font.SetFontNames({"Other"});
    // The glyphs came from the faces of the old names, so the entries are dropped and text has to
    // be requested again.
    EXPECT_TRUE(font.GetCharacterRects().empty());
}
