// Character lookups: case mapping and the start offset, the ASCII and sorted tables, size and
// style overrides, widths, line spacing and the script query.
#include "Runtime/Text/FontStyle.h"
#include "Runtime/Text/tests/FontTestSupport.h"

namespace {

const char* const kOverridesOfBitmapFontError = "Font size and style overrides are only supported for dynamic fonts.";

// Bitmap fonts get their whole table through SetCharacterRects, while dynamic fonts start with
// none and take entries one at a time through AddCharacterEntry. The two kinds differ in how they
// treat overrides and entries of width 0.
class FontCharacterTableTest : public FontTest {
protected:
    // Entry indexes are table indexes, after case mapping and offset, not character codes: with an
    // offset of 32, Entry(1, 5.0f) is the character of code 33. The rectangles go in last, when
    // the mapping, the offset and the size 16 are set.
    Font& BitmapFont(std::vector<CharacterInfo> entries, int convertCase = kConvertCaseNone, int offset = 0)
    {
        Font& font = MakeFont();
        font.SetConvertCase(convertCase);
        font.SetAsciiStartOffset(offset);
        font.SetFontSize(16);
        font.SetCharacterRects(entries);
        return font;
    }
    // The convert-case value makes the font dynamic; the table stays empty until a test adds
    // entries.
    Font& DynamicFont()
    {
        Font& font = MakeFont();
        font.SetConvertCase(kConvertCaseDynamicFont);
        font.SetFontSize(16);
        return font;
    }
};

}  // namespace

TEST_F(FontCharacterTableTest, CharacterIndexesMapTheCaseOfAsciiLettersOnly)
{
    struct Case {
        int convertCase;
        int offset;
        int code;
        int index;
    };
    // The case is mapped before the offset is taken off: 'b' is 98, becomes 66 and ends as 34 with
    // an offset of 32. In the other order 98 - 32 = 66 would be no lower-case letter and stay 66.
    // The characters '{', '@' and '[' stand right next to the letter ranges and check their ends.
    const Case cases[] = {
        {kConvertCaseNone, 0, 'a', 'a'},      {kConvertCaseUpper, 0, 'a', 'A'},   {kConvertCaseUpper, 0, 'z', 'Z'},
        {kConvertCaseUpper, 0, 'A', 'A'},     {kConvertCaseUpper, 0, '{', '{'},   {kConvertCaseLower, 0, 'Q', 'q'},
        {kConvertCaseLower, 0, '@', '@'},     {kConvertCaseLower, 0, '[', '['},   {kConvertCaseUpper, 0, 0xE9, 0xE9},
        {kConvertCaseUpper, 0, 0x161, 0x161}, {kConvertCaseLower, 0, 0x141, 0x141}, {kConvertCaseNone, 32, 32, 0},
        {kConvertCaseNone, 32, 31, -1},       {kConvertCaseUpper, 32, 'b', 'B' - 32}};
    for (const Case& c : cases)
    {
        // No entries are needed, as the index comes from the mapping and the offset, whether or
        // not the table has the character.
        Font& font = BitmapFont({}, c.convertCase, c.offset);
        EXPECT_EQ(c.index, font.GetCharacterIndex(c.code)) << c.convertCase << " " << c.code;
    }
}

TEST_F(FontCharacterTableTest, AnUpperCaseFontAnswersLowerCaseLettersAndNothingElse)
{
    Font& font = BitmapFont({Entry('A', 6.0f), Entry('a', 2.0f)}, kConvertCaseUpper);
    EXPECT_TRUE(font.HasCharacterInTexture('a', 0, 0));
    EXPECT_FLOAT_EQ(6.0f, font.GetCharacterWidth('a', 0, 0));
    // Codes outside the ASCII letters are not cut to their low byte.
    EXPECT_FALSE(font.HasCharacterInTexture(0x161, 0, 0));
    EXPECT_FALSE(font.HasCharacterInTexture(0xE9, 0, 0));
    EXPECT_FLOAT_EQ(0.0f, font.GetCharacterWidth(0x141, 0, 0));
}

TEST_F(FontCharacterTableTest, TheStartOffsetShiftsCodesIntoTheTables)
{
    Font& font = BitmapFont({Entry(0, 4.0f), Entry(1, 5.0f)}, kConvertCaseNone, 32);
    EXPECT_TRUE(font.HasCharacterInTexture(32, 0, 0));
    EXPECT_FLOAT_EQ(5.0f, font.GetCharacterWidth(33, 0, 0));
    // Code 31 is index -1: above 255 as unsigned, so the sorted table is searched and lacks it.
    EXPECT_FALSE(font.HasCharacterInTexture(31, 0, 0));
    // Set to values other than the defaults, so the checks below tell a cleared output from one
    // left alone.
    Rectf vert(1, 1, 1, 1), uv(1, 1, 1, 1);
    bool flipped = true;
    font.GetCharacterRenderInfo(31, 0, 0, vert, uv, flipped);
    EXPECT_EQ(Rectf(), vert);
    EXPECT_EQ(Rectf(), uv);
    EXPECT_FALSE(flipped);
}

TEST_F(FontCharacterTableTest, BitmapFontsAnswerOverridesAtTheirOwnSizeWithAnError)
{
    Font& font = BitmapFont({Entry('A', 6.0f)});
    LogCapture log;
    // The size 12 isn't the font's 16: the error is logged, yet the lookup goes on with the entry
    // the font has.
    EXPECT_TRUE(font.HasCharacterInTexture('A', 12, 0));
    ASSERT_EQ(1u, log.Count());
    EXPECT_EQ(kOverridesOfBitmapFontError, log.GetMessages()[0]);
    EXPECT_FLOAT_EQ(6.0f, font.GetCharacterWidth('A', 0, kStyleBold));
    EXPECT_EQ(2u, log.Count());
    EXPECT_TRUE(font.HasCharacterInTexture('A', 16, 0));
    EXPECT_EQ(2u, log.Count());

    // The script query logs once for each of its three lookups.
    ScriptingCharacterInfo info;
    EXPECT_TRUE(font.GetCharacterInfoForScript('A', info, 12, 0));
    EXPECT_EQ(5u, log.Count());
}

TEST_F(FontCharacterTableTest, DynamicFontsKeepOneEntryPerSizeAndStyle)
{
    Font& font = DynamicFont();
    LogCapture log;
    // Size 16 is the font's own and equals 0 in a lookup. The bold entry shows the reverse: added
    // with 0, it is found with 16.
    font.AddCharacterEntry(Rectf(), Rectf(0, 0, 8, -8), 9.0f, 'A', false, 16, 0);
    font.AddCharacterEntry(Rectf(), Rectf(0, 0, 16, -16), 18.0f, 'A', false, 32, 0);
    font.AddCharacterEntry(Rectf(), Rectf(0, 0, 8, -8), 10.0f, 'A', true, 0, kStyleBold);
    EXPECT_EQ(0u, log.Count());

    EXPECT_FLOAT_EQ(9.0f, font.GetCharacterWidth('A', 0, 0));
    EXPECT_FLOAT_EQ(9.0f, font.GetCharacterWidth('A', 16, 0));
    EXPECT_FLOAT_EQ(18.0f, font.GetCharacterWidth('A', 32, 0));
    EXPECT_FLOAT_EQ(10.0f, font.GetCharacterWidth('A', 16, kStyleBold));
    EXPECT_FALSE(font.HasCharacterInTexture('A', 24, 0));
    EXPECT_FALSE(font.HasCharacterInTexture('A', 0, kStyleItalic));

    // A second entry of one key in the sorted table leaves the first in place.
    font.AddCharacterEntry(Rectf(), Rectf(), 99.0f, 'A', false, 32, 0);
    EXPECT_FLOAT_EQ(18.0f, font.GetCharacterWidth('A', 32, 0));
    // The second 'A' of size 32 is still appended to the rectangles, so there are four of them for
    // three keys.
    EXPECT_EQ(4u, font.GetCharacterRects().size());
}

// Dynamic fonts answer from their faces (FontGlyphRenderingTests).
TEST_F(FontCharacterTableTest, BitmapFontsHaveTheCharactersOfTheirTables)
{
    Font& bitmap = BitmapFont({Entry('A', 6.0f), Entry('C', 0.0f)});
    EXPECT_TRUE(bitmap.HasCharacter('A', 0, 0));
    EXPECT_FALSE(bitmap.HasCharacter('B', 0, 0));
    // A slot of width 0 holds no character in a bitmap font.
    EXPECT_FALSE(bitmap.HasCharacter('C', 0, 0));
    ScriptingCharacterInfo info;
    EXPECT_FALSE(bitmap.GetCharacterInfoForScript('C', info, 0, 0));
}

// A dynamic font's entry of a character no face draws has width 0: it is found again, so that it
// is not rendered and appended at every request.
TEST_F(FontCharacterTableTest, ADynamicFontsEntryOfWidthZeroIsFound)
{
    Font& font = DynamicFont();
    EXPECT_FALSE(font.HasCharacterInTexture(0x85, 0, 0));
    font.AddCharacterEntry(Rectf(), Rectf(), 0.0f, 0x85, false, 0, 0);
    EXPECT_TRUE(font.HasCharacterInTexture(0x85, 0, 0));
    EXPECT_EQ(1u, font.GetCharacterRects().size());
}

TEST_F(FontCharacterTableTest, RebuildingGivesUnindexedEntriesTheirPositionAndTheLastDuplicateWins)
{
    // Here the later entry of 65 takes the slot, unlike a repeated key in the sorted table, where
    // the first one stays. The two without an index get 0 and 1, their places in the list.
    Font& font = BitmapFont({Entry(kNoCharacterIndex, 1.0f), Entry(kNoCharacterIndex, 2.0f), Entry(65, 3.0f),
                             Entry(65, 4.0f)});
    EXPECT_EQ(0u, font.GetCharacterRects()[0].index);
    EXPECT_EQ(1u, font.GetCharacterRects()[1].index);
    EXPECT_FLOAT_EQ(2.0f, font.GetCharacterWidth(1, 0, 0));
    EXPECT_FLOAT_EQ(4.0f, font.GetCharacterWidth(65, 0, 0));
}

TEST_F(FontCharacterTableTest, AZeroWidthEntryIsPresentAndStampedWithTheFrame)
{
    Font& font = DynamicFont();
    TestFrameCount() = 7;
    font.AddCharacterEntry(Rectf(), Rectf(), 0.0f, 0x7F, false, 0, 0);
    EXPECT_EQ(7, font.GetCharacterRects()[0].lastUsedInFrame);
    TestFrameCount() = 9;
    EXPECT_TRUE(font.HasCharacterInTexture(0x7F, 0, 0));
    // The frame is stamped on the table entry, not on the rectangle it was made from.
    EXPECT_EQ(7, font.GetCharacterRects()[0].lastUsedInFrame);
    EXPECT_FLOAT_EQ(0.0f, font.GetCharacterWidth(0x7F, 0, 0));
    EXPECT_EQ(1u, font.GetCharacterRects().size());
}

TEST_F(FontCharacterTableTest, RenderInfoCopiesTheEntry)
{
    CharacterInfo flippedEntry = Entry('F', 3.0f);
    flippedEntry.flipped = true;
    Font& font = BitmapFont({flippedEntry});
    Rectf vert, uv;
    bool flipped = false;
    font.GetCharacterRenderInfo('F', 0, 0, vert, uv, flipped);
    EXPECT_EQ(flippedEntry.vert, vert);
    EXPECT_EQ(flippedEntry.uv, uv);
    EXPECT_TRUE(flipped);
    // A default ASCII slot answers with empty rectangles.
    font.GetCharacterRenderInfo('G', 0, 0, vert, uv, flipped);
    // The outputs still held the values of 'F', so an empty slot has to overwrite them.
    EXPECT_EQ(Rectf(), vert);
    EXPECT_FALSE(flipped);
}

TEST_F(FontCharacterTableTest, TheKerningFactorScalesReturnedWidthsOnly)
{
    Font& font = BitmapFont({Entry('A', 6.0f)});
    font.SetKerning(0.5f);
    // The factor is applied when the width is read: 6 x 0.5 = 3, with 6 left in the rectangle.
    EXPECT_FLOAT_EQ(3.0f, font.GetCharacterWidth('A', 0, 0));
    EXPECT_FLOAT_EQ(6.0f, font.GetCharacterRects()[0].width);
}

TEST_F(FontCharacterTableTest, LineSpacingScalesWithTheSize)
{
    struct Case {
        int fontSize;
        int size;
        float spacing;
    };
    // The spacing is 15 x size / font size, so 24 at a font size of 12 gives 30 and 6 gives 7.5. A
    // size of 0 means the font's own. A font size of 0 offers no ratio, and the spacing stays at
    // 15.
    const Case cases[] = {{12, 0, 15.0f}, {12, 12, 15.0f}, {12, 24, 30.0f}, {12, 6, 7.5f}, {0, 24, 15.0f}, {0, 0, 15.0f}};
    for (const Case& c : cases)
    {
        Font& font = MakeFont();
        font.SetFontSize(c.fontSize);
        font.SetLineSpacing(15.0f);
        EXPECT_FLOAT_EQ(c.spacing, font.GetLineSpacing(c.size)) << c.fontSize << " " << c.size;
    }
    Font& font = MakeFont();
    font.SetFontSize(12);
    font.SetLineSpacing(15.0f);
    // The inverse: a line of 30 is twice the spacing of 15, so the size is twice 12.
    EXPECT_FLOAT_EQ(24.0f, font.GetSizeForLineHeight(30.0f));
}

TEST_F(FontCharacterTableTest, TheScriptQueryReturnsTheCodeNotTheIndex)
{
    Font& font = BitmapFont({Entry(1, 5.0f)}, kConvertCaseNone, 32);
    font.SetKerning(2.0f);
    ScriptingCharacterInfo info;
    // Code 33 less 32 finds the entry of index 1, but the caller gets 33 back. The width has the
    // kerning factor in it, 5 x 2 = 10, and the size is the 0 that was asked for, not 16.
    EXPECT_TRUE(font.GetCharacterInfoForScript(33, info, 0, 0));
    EXPECT_EQ(33, info.index);
    EXPECT_FLOAT_EQ(10.0f, info.width);
    EXPECT_EQ(Rectf(1.0f, -2.0f, 8.0f, -10.0f), info.vert);
    EXPECT_EQ(0, info.size);

    // A failed query must not write to the struct: 42 is set here and -1 is the index it starts
    // with.
    ScriptingCharacterInfo untouched;
    untouched.width = 42.0f;
    EXPECT_FALSE(font.GetCharacterInfoForScript(34, untouched, 0, 0));
    EXPECT_FLOAT_EQ(42.0f, untouched.width);
    EXPECT_EQ(-1, untouched.index);
}
