// Glyph rendering of dynamic fonts: bitmaps and metrics against FreeType's own answers, sizes,
// synthetic styles, rendering modes, and the embedded face across reloads.
#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string>

#include "Runtime/Objects/TransferUtility.h"
#include "Runtime/Text/tests/DamagedFontFiles.h"
#include "Runtime/Text/tests/FontFaceTestSupport.h"

namespace {

// Renders glyphs of dynamic fonts and checks their bitmaps, placements and advances against a
// FreeType library opened separately on the same font file. One helper gathers what the font hands
// back and another asks FreeType directly, so the expected numbers are computed, not stored. The
// later tests awaken, reload and damage the embedded font data and watch the font's names, its
// face cache and the log. Opening the data is the job of the awakening, so a font filled in code
// draws from it only after that call. Pixels belong to the renderer and last until the next
// render, so results kept across renders are numbers or copied bytes.
struct Glyph {
    const uint8_t* pixels = nullptr;
    uint32_t width = 0;
    uint32_t rows = 0;
    int32_t pitch = 0;
    Rectf placement;
    // No real advance is expected to be negative, so a value still at -1 shows that the render
    // wrote nothing.
    float advance = -1.0f;
};

// Each call starts from a fresh Glyph, so an output the font leaves alone keeps its initial value
// and can be told from one set to zero.
Glyph Render(Font& font, int character, int size = 16, unsigned style = 0)
{
    Glyph glyph;
    glyph.pixels =
        font.RenderGlyphBitmap(glyph.width, glyph.rows, glyph.pitch, glyph.placement, glyph.advance, character, size, style);
    return glyph;
}

/// FreeType's own answer for an unhinted glyph of a file at a pixel size.
struct ReferenceGlyph {
    int width, rows, left, top;
    // In FreeType's 26.6 fixed point, 64 units to a pixel; the other fields are whole pixels.
    long horiAdvance;
};

// Uses a library and face of its own, so neither the font's face cache nor its current size and
// transform can influence the answer.
ReferenceGlyph RenderWithFreeType(const std::string& path, int character, int size)
{
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    ReferenceGlyph out = {};
    EXPECT_EQ(0, FT_Init_FreeType(&library));
    EXPECT_EQ(0, FT_New_Face(library, path.c_str(), 0, &face));
    // The height is in 64ths of a point, and at 72 dpi a point is a pixel: size 16 passes 1024 and
    // gives 16 pixels. A width of 0 means the same as the height.
    FT_Set_Char_Size(face, 0, size * 64, 72, 72);
    EXPECT_EQ(0, FT_Load_Char(face, character, FT_LOAD_NO_HINTING | FT_LOAD_RENDER));
    // Copied before the face goes, because the glyph slot and its bitmap belong to the face.
    out = ReferenceGlyph{int(face->glyph->bitmap.width), int(face->glyph->bitmap.rows), face->glyph->bitmap_left,
                         face->glyph->bitmap_top, face->glyph->metrics.horiAdvance};
    FT_Done_Face(face);
    FT_Done_FreeType(library);
    return out;
}

// Rows lie pitch bytes apart, which can be more than the width, so the padding at a row's end is
// stepped over and not counted. An empty glyph has no rows, and its null pixels are never read.
int CountInked(const Glyph& glyph)
{
    int inked = 0;
    for (uint32_t y = 0; y < glyph.rows; ++y)
        for (uint32_t x = 0; x < glyph.width; ++x)
            inked += glyph.pixels[y * uint32_t(glyph.pitch) + x] != 0;
    return inked;
}

}  // namespace

TEST_F(FontFaceTest, GlyphsRenderAtTheRequestedSizesWithFreeTypesMetrics)
{
    Font& font = MakeDynamicFont("DejaVuSans.ttf");
    // An ascent other than zero makes its part in the placement visible: a bitmap top of 12 has to
    // come out as 9.
    font.SetAscent(3.0f);
    // Besides a plain capital, these are a letter that goes below the baseline, an accented one
    // and a Cyrillic one.
    for (int character : {int('A'), int('g'), 0x00E9, 0x0416})
    {
        uint32_t lastRows = 0;
        // The sizes have to ascend, since each bitmap must have more rows than the one before it.
        for (int size : {8, 12, 16, 32, 64})
        {
            SCOPED_TRACE(testing::Message() << "character " << character << " size " << size);
            Glyph glyph = Render(font, character, size);
            ReferenceGlyph expected = RenderWithFreeType(DejaVuPath("DejaVuSans.ttf"), character, size);
            ASSERT_NE(nullptr, glyph.pixels);
            EXPECT_EQ(uint32_t(expected.width), glyph.width);
            EXPECT_EQ(uint32_t(expected.rows), glyph.rows);
            EXPECT_GE(glyph.pitch, int32_t(glyph.width));
            EXPECT_FLOAT_EQ(float(expected.left), glyph.placement.x);
            EXPECT_FLOAT_EQ(float(expected.top) - 3.0f, glyph.placement.y);
            EXPECT_FLOAT_EQ(float(glyph.width), glyph.placement.width);
            // Negative because y points up and the placement starts at the glyph's top edge.
            EXPECT_FLOAT_EQ(-float(glyph.rows), glyph.placement.height);
            // The advance is rounded to the nearest whole pixel: 700 units are 10.94 pixels and
            // give 11.
            EXPECT_FLOAT_EQ(float(std::floor(expected.horiAdvance / 64.0 + 0.5)), glyph.advance);
            EXPECT_GT(CountInked(glyph), 0);
            EXPECT_GT(glyph.rows, lastRows);
            lastRows = glyph.rows;
        }
    }
}

TEST_F(FontFaceTest, SizeZeroRendersAtTheFontsSize)
{
    Font& font = MakeDynamicFont("DejaVuSans.ttf");
    // Set after the awakening and different from the 16 used there, so size 0 has to follow the
    // font's present size.
    font.SetFontSize(24);
    Glyph atZero = Render(font, 'W', 0);
    Glyph atSize = Render(font, 'W', 24);
    EXPECT_EQ(atSize.width, atZero.width);
    EXPECT_EQ(atSize.rows, atZero.rows);
    EXPECT_FLOAT_EQ(atSize.advance, atZero.advance);
}

TEST_F(FontFaceTest, ASpaceGivesNoPixelsButItsAdvance)
{
    Font& font = MakeDynamicFont("DejaVuSans.ttf");
    Glyph space = Render(font, ' ', 16);
    // Null pixels alone do not mean a missing glyph: a space has none either, but its advance is
    // written.
    EXPECT_EQ(nullptr, space.pixels);
    EXPECT_EQ(0u, space.rows);
    EXPECT_EQ(0u, space.width);
    ReferenceGlyph expected = RenderWithFreeType(DejaVuPath("DejaVuSans.ttf"), ' ', 16);
    EXPECT_FLOAT_EQ(float(std::floor(expected.horiAdvance / 64.0 + 0.5)), space.advance);
    EXPECT_GT(space.advance, 0.0f);
}

TEST_F(FontFaceTest, ACharacterNoFaceHasGivesNullAndLeavesTheOutputs)
{
    Font& font = MakeDynamicFont("DejaVuSans.ttf");
    // The fixture's system font folder is empty, so no fallback face can supply the character.
    Glyph glyph = Render(font, 0xE000, 16);
    EXPECT_EQ(nullptr, glyph.pixels);
    EXPECT_FLOAT_EQ(-1.0f, glyph.advance);
}

TEST_F(FontFaceTest, ADynamicFontHasTheCharactersItsFacesDraw)
{
    Font& font = MakeDynamicFont("DejaVuSans.ttf");
    // 0xE000 (private use) and 0x4E00 (a CJK ideograph) are not in DejaVu Sans; control codes
    // never count, whatever a face maps them to.
    const std::pair<int, bool> cases[] = {{32, true},     {'A', true},   {0xE9, true}, {0xE000, false},
                                          {0x4E00, false}, {9, false},    {10, false},  {0, false}};
    for (const auto& c : cases) {
        EXPECT_EQ(c.second, font.HasCharacter(c.first, 0, 0)) << c.first;
        EXPECT_EQ(c.second, font.HasCharacter(c.first, 0, kStyleBold)) << c.first;
    }
    // The tables are not asked: nothing was requested into the texture.
    EXPECT_FALSE(font.HasCharacterInTexture('A', 0, 0));

    // A font without data of its own, with no system font to fall back on, has nothing.
    Font& bare = MakeDynamicFont("", {"DejaVu Sans"});
    EXPECT_FALSE(bare.HasCharacter('A', 0, 0));
}

TEST_F(FontFaceTest, SyntheticStylesStretchAndShearARegularFaceButKeepItsAdvance)
{
    Font& font = MakeDynamicFont("DejaVuSans.ttf");
    Glyph regular = Render(font, 'H', 32, kStyleDefault);
    Glyph bold = Render(font, 'H', 32, kStyleBold);
    Glyph italic = Render(font, 'H', 32, kStyleItalic);
    ASSERT_NE(nullptr, bold.pixels);
    ASSERT_NE(nullptr, italic.pixels);
    // The tolerance covers edges snapping to whole pixels. A regular width of 20 expects 25 and
    // accepts 23 to 27, so an unstretched bitmap would fail; the large size keeps that gap wider
    // than the tolerance.
    EXPECT_NEAR(regular.width * 1.25, double(bold.width), 2.0);
    // The stretch is horizontal only.
    EXPECT_EQ(regular.rows, bold.rows);
    EXPECT_FLOAT_EQ(regular.advance, bold.advance);
    // A shear of 0.25 widens the bitmap by a quarter of its height.
    EXPECT_NEAR(regular.width + regular.rows * 0.25, double(italic.width), 2.0);
    EXPECT_FLOAT_EQ(regular.advance, italic.advance);

    // A face that is bold already is drawn untransformed.
    Font& boldFont = MakeDynamicFont("DejaVuSans-Bold.ttf");
    Glyph trueBold = Render(boldFont, 'H', 32, kStyleBold);
    ReferenceGlyph expected = RenderWithFreeType(DejaVuPath("DejaVuSans-Bold.ttf"), 'H', 32);
    // A synthetic stretch on top of the bold outline would make this about a quarter wider.
    EXPECT_EQ(uint32_t(expected.width), trueBold.width);
}

TEST_F(FontFaceTest, MonochromeModeGivesOnlyFullAndEmptyPixelsOnAlignedRows)
{
    Font& font = MakeDynamicFont("DejaVuSans.ttf");
    font.SetFontRenderingMode(2);
    std::set<int> values;
    Glyph glyph = Render(font, 'R', 20);
    ASSERT_NE(nullptr, glyph.pixels);
    EXPECT_EQ(0, glyph.pitch % 4);
    // One byte is read per pixel, and the padding after the width is left out of the set.
    for (uint32_t y = 0; y < glyph.rows; ++y)
        for (uint32_t x = 0; x < glyph.width; ++x)
            values.insert(glyph.pixels[y * uint32_t(glyph.pitch) + x]);
    // Equality asks for both values: a bitmap all full or all empty fails too.
    EXPECT_EQ((std::set<int>{0, 255}), values);
}

TEST_F(FontFaceTest, AnUnknownRenderingModeLogsOncePerGlyphAndRendersUnhinted)
{
    Font& font = MakeDynamicFont("DejaVuSans.ttf");
    Glyph smooth = Render(font, 'a', 16);
    // The pixels are valid until the next render.
    const std::vector<uint8_t> smoothPixels(smooth.pixels, smooth.pixels + smooth.rows * uint32_t(smooth.pitch));
    font.SetFontRenderingMode(7);
    // Starts after the smooth render, so the two messages counted below come from 'a' and 'b'
    // alone.
    LogCapture log;
    Glyph first = Render(font, 'a', 16);
    EXPECT_EQ(smooth.width, first.width);
    EXPECT_EQ(smooth.rows, first.rows);
    EXPECT_TRUE(std::equal(smoothPixels.begin(), smoothPixels.end(), first.pixels));
    Render(font, 'b', 16);
    ASSERT_EQ(2u, log.Count());
    EXPECT_EQ("Unknown font rendering mode.", log.GetMessages()[0]);
}

TEST_F(FontFaceTest, TheEmbeddedFamilyGoesBeforeTheFontsNames)
{
    Font& font = MakeDynamicFont("DejaVuSans.ttf", {"Arial"});
    ASSERT_EQ(2u, font.GetFontNames().size());
    EXPECT_EQ("DejaVu Sans", font.GetFontNames()[0]);
    EXPECT_EQ("Arial", font.GetFontNames()[1]);
    EXPECT_NE(nullptr, font.GetFaceCache().Find(FaceKey("DejaVu Sans", kStyleDefault)));

    // Awaking again keeps one name and one face.
    font.AwakeAfterLoad(kDidLoadFromFileAwakeFromLoad);
    EXPECT_EQ(2u, font.GetFontNames().size());
    EXPECT_EQ(1u, font.GetFaceCache().GetEntryCount());
}

TEST_F(FontFaceTest, EmbeddedBoldDataAlsoAnswersForTheRegularStyle)
{
    Font& font = MakeDynamicFont("DejaVuSans-Bold.ttf", {"Arial"});
    EXPECT_EQ(2u, font.GetFaceCache().GetEntryCount());
    // Find gives a pointer to the cached face: null means no entry, while an entry could still
    // hold a null face, so both levels are checked.
    const FT_Face* bold = font.GetFaceCache().Find(FaceKey("DejaVu Sans", kStyleBold));
    const FT_Face* regular = font.GetFaceCache().Find(FaceKey("DejaVu Sans", kStyleDefault));
    ASSERT_NE(nullptr, bold);
    ASSERT_NE(nullptr, regular);
    EXPECT_NE(nullptr, *bold);
    EXPECT_NE(nullptr, *regular);
    EXPECT_NE(*bold, *regular);
}

TEST_F(FontFaceTest, DataFreeTypeRefusesIsLoggedAndTheFontFallsBackOnSystemFonts)
{
    // The folder has to hold the file before the render below, which is what looks for a fallback.
    AddSystemFont("DejaVuSans.ttf");
    std::vector<char> noise(4096);
    // A fixed seed gives the same bytes on each run. The unsigned arithmetic wraps, and the top
    // byte is taken because the low bits of such a generator repeat after short periods.
    uint32_t state = 12345;
    for (char& byte : noise)
    {
        state = state * 1103515245u + 12345u;
        byte = char(state >> 24);
    }
    Font& font = MakeFont();
    font.SetConvertCase(kConvertCaseDynamicFont);
    font.SetFontNames({"DejaVu Sans"});
    font.SetFontData(noise);
    LogCapture log;
    font.AwakeAfterLoad(kDidLoadFromFileAwakeFromLoad);
    ASSERT_EQ(1u, log.Count());
    EXPECT_EQ("Failed to load font from memory: a Font without a name (unknown file format)", log.GetMessages()[0]);
    ASSERT_EQ(1u, font.GetFontNames().size());
    // The refused data leaves no entry behind; the system face is opened only by the first render,
    // which brings the count to one.
    EXPECT_TRUE(font.GetFaceCache().IsEmpty());

    Glyph glyph = Render(font, 'A', 16);
    EXPECT_NE(nullptr, glyph.pixels);
    EXPECT_EQ(1u, font.GetFaceCache().GetEntryCount());
}

TEST_F(FontFaceTest, DamagedCopiesOfARealFontAreReportedWithTheFontsNameWhereFreeTypeFails)
{
    const std::vector<char> file = ReadFileBytes(DejaVuPath("DejaVuSans.ttf"));
    // Keyed by name so that each case picks its damage with at(), which throws on an unknown name
    // instead of quietly giving empty data.
    std::map<std::string, std::string> damaged;
    for (const DamagedFontFiles::Damage& damage : DamagedFontFiles::Damages(std::string(file.begin(), file.end())))
        damaged[damage.name] = damage.bytes;
    // Returns the font before its awakening, so that each case can start its log capture first.
    // The explicit reference type keeps the lambda from returning a copy.
    const auto make = [&](const std::string& bytes) -> Font& {
        Font& font = MakeFont();
        font.SetName("Face");
        font.SetConvertCase(kConvertCaseDynamicFont);
        font.SetFontNames({"DejaVu Sans"});
        font.SetFontData(std::vector<char>(bytes.begin(), bytes.end()));
        return font;
    };

    // A file FreeType refuses.
    {
        Font& font = make(damaged.at("cut in half"));
        LogCapture log;
        font.AwakeAfterLoad(kDidLoadFromFileAwakeFromLoad);
        ASSERT_EQ(1u, log.Count());
        EXPECT_EQ("Failed to load font from memory: Font 'Face' (unknown file format)", log.GetMessages()[0]);
    }

    // A glyph FreeType can not load: reported once, at its first use, with the font's name.
    Font& font = make(damaged.at("one glyph's outline scrambled"));
    LogCapture log;
    font.AwakeAfterLoad(kDidLoadFromFileAwakeFromLoad);
    EXPECT_EQ(0u, log.Count()) << "the face opens";
    EXPECT_EQ(nullptr, Render(font, 'A').pixels);
    // Fails like the first size but adds no message: the single one expected below names size 16,
    // where the glyph was first used.
    EXPECT_EQ(nullptr, Render(font, 'A', 32).pixels);
    EXPECT_NE(nullptr, Render(font, 'B').pixels) << "the other glyphs still draw";
    ASSERT_EQ(1u, log.Count());
    EXPECT_EQ("Font 'Face': glyph 36 (U+0041) of the face 'DejaVu Sans' can not be drawn at size 16 (invalid outline); "
              "the face's data is damaged, and its texts miss the characters it can not draw (further glyphs of this "
              "font are not reported)",
              log.GetMessages()[0]);
}

TEST_F(FontFaceTest, DataWithoutAFamilyNameRegistersThePlaceholderFamily)
{
    // Renaming the naming table's tag leaves a face FreeType opens without names.
    std::vector<char> data = ReadFileBytes(DejaVuPath("DejaVuSans.ttf"));
    // The table count is a big-endian 16-bit number at bytes 4 and 5. Going through uint8_t keeps
    // a byte above 127 from being sign-extended.
    const uint16_t tables = uint16_t((uint8_t(data[4]) << 8) | uint8_t(data[5]));
    for (uint16_t i = 0; i < tables; ++i)
    {
        // A 12-byte header is followed by 16-byte records that begin with their tag, so record 2
        // starts at 12 + 32 = 44.
        char* tag = data.data() + 12 + 16 * i;
        // Tags have no terminating zero, hence the explicit length.
        if (std::string(tag, 4) == "name")
            tag[0] = 'x';
    }
    Font& font = MakeFont();
    font.SetConvertCase(kConvertCaseDynamicFont);
    font.SetFontNames({"Arial"});
    font.SetFontData(data);
    font.AwakeAfterLoad(kDidLoadFromFileAwakeFromLoad);
    ASSERT_EQ(2u, font.GetFontNames().size());
    EXPECT_EQ("Unreadeable font name.", font.GetFontNames()[0]);
    EXPECT_NE(nullptr, Render(font, 'A', 16).pixels);
}

TEST_F(FontFaceTest, AReloadReleasesTheFacesOfTheOldData)
{
    // Font data of another family stored under the first font's names: a face kept from the old
    // data would be found by name and read freed memory.
    Font& source = MakeFont();
    source.SetConvertCase(kConvertCaseDynamicFont);
    // The name of the family the other font embeds, over data of the monospaced one. This font is
    // not awoken after getting its data, so the written names do not gain the data's real family.
    source.SetFontNames({"DejaVu Sans"});
    source.SetFontSize(16);
    source.SetFontData(ReadFileBytes(DejaVuPath("DejaVuSansMono.ttf")));
    dynamic_array<uint8_t> bytes;
    WriteObjectToVector(source, bytes);

    Font& font = MakeDynamicFont("DejaVuSans.ttf", {"Arial"});
    const float proportional = Render(font, 'i', 16).advance;
    ReadObjectFromVector(font, bytes);
    EXPECT_TRUE(font.GetFaceCache().IsEmpty());
    // The old faces are gone and the new data is not open until the awakening, so there is nothing
    // to draw with, even though the names are already the new ones.
    Glyph beforeAwake = Render(font, 'i', 16);
    EXPECT_EQ(nullptr, beforeAwake.pixels);

    font.AwakeAfterLoad(kDidLoadFromFileAwakeFromLoad);
    EXPECT_EQ("DejaVu Sans Mono", font.GetFontNames()[0]);
    EXPECT_EQ(1u, font.GetFaceCache().GetEntryCount());
    const float monospaced = Render(font, 'i', 16).advance;
    // Equal advances for a narrow and a wide letter show that the monospaced data is in use.
    EXPECT_FLOAT_EQ(Render(font, 'W', 16).advance, monospaced);
    EXPECT_NE(proportional, monospaced);

    // New data through the setter releases the faces as well.
    font.SetFontData(ReadFileBytes(DejaVuPath("DejaVuSans-Bold.ttf")));
    EXPECT_TRUE(font.GetFaceCache().IsEmpty());
    font.AwakeAfterLoad(kDidLoadFromFileAwakeFromLoad);
    EXPECT_NE(nullptr, Render(font, 'W', 16, kStyleBold).pixels);
}

TEST_F(FontFaceTest, TheLibraryStartsAndStopsOnTheEngineAllocator)
{
    FT_Library library = nullptr;
    ASSERT_EQ(0, StartFreeTypeLibrary(&library, &kFreeTypeMemoryHooks));
    ASSERT_NE(nullptr, library);
    FT_Face face = nullptr;
    EXPECT_EQ(0, FT_New_Face(library, DejaVuPath("DejaVuSans.ttf").c_str(), 0, &face));
    // The face is left open on purpose: stopping has to succeed while the library still holds one.
    EXPECT_EQ(0, StopFreeTypeLibrary(library));
    EXPECT_EQ(0, StopFreeTypeLibrary(nullptr));
    // The rasteriser's shared library is a separate one and outlives the library started and
    // stopped here.
    EXPECT_NE(nullptr, GetFreeTypeLibrary());
}

TEST_F(FontFaceTest, StoppingTheRasterizerReleasesTheFacesFontsStillHold)
{
    Font& font = MakeDynamicFont("DejaVuSans.ttf");
    // Without a face held at this point the check after the stop would prove nothing.
    ASSERT_FALSE(font.GetFaceCache().IsEmpty());
    Font::CleanupClass();
    EXPECT_TRUE(font.GetFaceCache().IsEmpty());
    EXPECT_EQ(nullptr, Render(font, 'A', 16).pixels);
    // The fixture's teardown destroys the fonts and then calls CleanupClass itself, so the
    // rasteriser is started again to keep the calls paired.
    Font::InitializeClass();
}
