// The markup parser: records of tags, values and colours, quad tags, nesting, and the format
// stack the records drive.
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "Runtime/Text/RichText.h"
#include "Runtime/Text/UTF16String.h"

namespace {

TextFormatChanges Parse(const char* text, float scale = 1.0f)
{
    TextFormatChanges changes;
    ParseRichText(UTF16String(text), changes, scale);
    return changes;
}

// Gives the colour of the opening record. A gtest ASSERT cannot leave a function that returns a
// value, so the count is only expected and an empty list is handled before changes[0] is read.
ColorRGBA32 ColorOf(const char* text)
{
    TextFormatChanges changes = Parse(text);
    EXPECT_EQ(2u, changes.size()) << text;
    return changes.empty() ? ColorRGBA32() : changes[0].color;
}

}  // namespace

TEST(RichText, BoldTagsGiveAnOpeningAndAClosingRecord)
{
    TextFormatChanges changes = Parse("<b>bold</b>");
    ASSERT_EQ(2u, changes.size());
    EXPECT_EQ(0, changes[0].startPosition);
    EXPECT_EQ(3, changes[0].length);
    EXPECT_EQ(kFormatBold, changes[0].flags);
    // The opening tag takes positions 0 to 2 and the word 3 to 6, so the closing tag starts at 7.
    // Its record repeats the opened flag and adds kFormatPop.
    EXPECT_EQ(7, changes[1].startPosition);
    EXPECT_EQ(4, changes[1].length);
    EXPECT_EQ(kFormatBold | kFormatPop, changes[1].flags);
}

TEST(RichText, ColoursComeFromHexDigitsOfEitherCaseOrNames)
{
    struct Case {
        const char* text;
        ColorRGBA32 color;
    };
    // Three or four hex digits are doubled: f00 gives FF 00 00, and a fourth digit 8 an alpha of
    // 88. Without alpha digits alpha is FF. Five digits, a non-hex digit, an unknown name or no
    // value give kDefaultTextColor, and the tag still yields both records.
    const Case cases[] = {
        {"<color=#f00>x</color>", ColorRGBA32(0xFF, 0x00, 0x00, 0xFF)},
        {"<color=#f008>x</color>", ColorRGBA32(0xFF, 0x00, 0x00, 0x88)},
        {"<color=#FF000080>x</color>", ColorRGBA32(0xFF, 0x00, 0x00, 0x80)},
        {"<color=#12aB3c>x</color>", ColorRGBA32(0x12, 0xAB, 0x3C, 0xFF)},
        {"<COLOR=Red>x</color>", ColorRGBA32(0xFF, 0x00, 0x00, 0xFF)},
        {"<color=LightBlue>x</color>", ColorRGBA32(0xAD, 0xD8, 0xE6, 0xFF)},
        {"<color='blue'>x</color>", ColorRGBA32(0x00, 0x00, 0xFF, 0xFF)},
        {"<color=\"navy\">x</color>", ColorRGBA32(0x00, 0x00, 0x80, 0xFF)},
        {"<color=''>x</color>", kDefaultTextColor},
        {"<color=mauve>x</color>", kDefaultTextColor},
        {"<color=#ff00>x</color>", ColorRGBA32(0xFF, 0xFF, 0x00, 0x00)},
        {"<color=#ff00f>x</color>", kDefaultTextColor},
        {"<color=#gg0000>x</color>", kDefaultTextColor},
        {"<color=#>x</color>", kDefaultTextColor},
        {"<color>x</color>", kDefaultTextColor},
    };
    for (const Case& c : cases)
    {
        ColorRGBA32 color = ColorOf(c.text);
        EXPECT_EQ(c.color, color) << c.text << ": " << int(color.r) << " " << int(color.g) << " " << int(color.b)
                                  << " " << int(color.a);
    }
}

TEST(RichText, SizeTagsAreScaledAndMaterialsRead)
{
    struct Case {
        const char* text;
        float scale;
        int size;
    };
    // The value is multiplied by the scale, so 20 at 0.75 gives 15. A word reads as 0, and
    // 2000000000 times 4 exceeds an int, so it is held at INT_MAX.
    const Case cases[] = {{"<size=20>x</size>", 1.0f, 20},   {"<size=20>x</size>", 0.5f, 10},
                          {"<size=20>x</size>", 0.75f, 15},  {"<size=-7>x</size>", 1.0f, -7},
                          {"<size=big>x</size>", 1.0f, 0},   {"<size=2000000000>x</size>", 4.0f, INT_MAX}};
    for (const Case& c : cases)
    {
        TextFormatChanges changes = Parse(c.text, c.scale);
        ASSERT_EQ(2u, changes.size()) << c.text;
        EXPECT_EQ(kFormatSize, changes[0].flags);
        EXPECT_EQ(c.size, changes[0].size) << c.text << " x " << c.scale;
    }
    TextFormatChanges changes = Parse("<material=3>x</material>");
    ASSERT_EQ(2u, changes.size());
    EXPECT_EQ(3, changes[0].material);
    EXPECT_EQ(12, changes[0].length);
}

TEST(RichText, QuadTagsCloseThemselves)
{
    TextFormatChanges changes = Parse("a<quad material=1 size=32 x=0.5 y=0 width=0.5 height=0.5>b");
    ASSERT_EQ(2u, changes.size());
    // Refers into changes, so it may be read only until changes is assigned the next parse below.
    const TextFormatChange& quad = changes[0];
    EXPECT_EQ(1, quad.startPosition);
    EXPECT_EQ(56, quad.length);
    EXPECT_EQ(kFormatImage | kFormatSize | kFormatMaterial, quad.flags);
    EXPECT_EQ(1, quad.material);
    EXPECT_EQ(32, quad.size);
    EXPECT_FLOAT_EQ(0.5f, quad.quadX);
    EXPECT_FLOAT_EQ(0.0f, quad.quadY);
    EXPECT_FLOAT_EQ(0.5f, quad.quadWidth);
    EXPECT_FLOAT_EQ(0.5f, quad.quadHeight);
    EXPECT_EQ(quad.flags | kFormatPop, changes[1].flags);
    // The closing record has no length and sits at the quad's start, so the 56 characters of the
    // tag are counted once.
    EXPECT_EQ(0, changes[1].length);
    EXPECT_EQ(1, changes[1].startPosition);

    // A field without a number keeps its default; a colour attribute sets the colour flag.
    changes = Parse("<quad width=wide color=red>");
    ASSERT_EQ(2u, changes.size());
    EXPECT_FLOAT_EQ(1.0f, changes[0].quadWidth);
    EXPECT_EQ(kFormatImage | kFormatColor, changes[0].flags);
    EXPECT_EQ(ColorRGBA32(0xFF, 0x00, 0x00, 0xFF), changes[0].color);
}

TEST(RichText, ImproperMarkupLeavesPlainText)
{
    // One misplaced tag discards the records of the whole text: the seventh text holds a proper
    // bold pair before the stray closing tag and still gives none.
    const char* const texts[] = {"<b><i>x</b></i>", "<b>x", "x</i>", "</quad>", "<x>1</x>",
                                 "<width=3>", "<b>x</b></b>", "<color=red>x</b>"};
    for (const char* text : texts)
        EXPECT_TRUE(Parse(text).empty()) << text;
}

TEST(RichText, UnrecognisedTagsAreOrdinaryText)
{
    // The number is the count of records. A stray bracket does not stop the search, so a bold pair
    // after it still gives 2; a quad gives 2 because it closes itself.
    const std::pair<const char*, size_t> cases[] = {
        {"a <b", 0},         {"<b", 0},           {"<", 0},           {"<bold>x</bold>", 0},
        {"<b >x</b>", 0},    {"</b=1>", 0},       {"<<b>x</b>", 2},   {"<i>a<b>b</b></i>", 4},
        {"x < y <b>z</b>", 2}, {"<B>x</B>", 2},   {"<quad>", 2},      {"<quad >", 2}};
    for (const auto& c : cases)
        EXPECT_EQ(c.second, Parse(c.first).size()) << c.first;
}

TEST(RichText, ATagCutOffAtTheEndStaysInsideTheText)
{
    const char* text = "ab<quad size=3";
    TextFormatChanges changes = Parse(text);
    ASSERT_EQ(2u, changes.size());
    EXPECT_EQ(2, changes[0].startPosition);
    // Start 2 plus length 12 is 14, the size of the text, so skipping the tag by its length does
    // not pass the end.
    EXPECT_EQ(int(std::string(text).size()), changes[0].startPosition + changes[0].length);
    EXPECT_EQ(3, changes[0].size);
}

TEST(RichText, ValuesAreReadToTheClosingBracket)
{
    UTF16String text("<x=a b>");
    // Position 2 is the equals sign, where reading has to start. Without the flag the value runs
    // to the bracket at 6, spaces included; with it, it stops at the space at 4. At position 1
    // nothing is read and the position stays.
    int position = 2;
    EXPECT_EQ("a b", ReadRichTextValue(text, position, false));
    EXPECT_EQ(6, position);
    position = 2;
    EXPECT_EQ("a", ReadRichTextValue(text, position, true));
    EXPECT_EQ(4, position);
    position = 1;
    EXPECT_EQ("", ReadRichTextValue(text, position, false));
    EXPECT_EQ(1, position);

    // Units above 0xFF keep their low 8 bits.
    const uint16_t units[] = {'=', 0x141, '>'};
    UTF16String wide(units, 3);
    position = 0;
    EXPECT_EQ("\x41", ReadRichTextValue(wide, position, false));
}

TEST(RichText, FormatChangesPushAndPopTheFormatStack)
{
    TextFormatStack formats;
    TextFormat base;
    base.color = ColorRGBA32(1, 2, 3, 4);
    formats.push_back(base);

    TextFormatChanges changes = Parse("<b><color=red><size=30><material=2>x</material></size></color></b>");
    ASSERT_EQ(8u, changes.size());
    for (size_t i = 0; i < 4; ++i)
        ApplyFormatChange(formats, changes[i]);
    // Each opening record pushes a copy of the top format with one property changed, so four of
    // them on the base make five levels, and the top one holds bold, red, 30 and 2 together.
    ASSERT_EQ(5u, formats.size());
    EXPECT_EQ(1, formats.back().style);
    EXPECT_EQ(ColorRGBA32(0xFF, 0, 0, 0xFF), formats.back().color);
    EXPECT_EQ(30, formats.back().size);
    EXPECT_EQ(2, formats.back().material);
    // Lower levels keep their values: index 1 is the bold level, pushed before the size tag.
    EXPECT_EQ(0, formats[1].size);

    for (size_t i = 4; i < 8; ++i)
        ApplyFormatChange(formats, changes[i]);
    ASSERT_EQ(1u, formats.size());
    EXPECT_EQ(base.color, formats.back().color);

    // The bottom format stays when more records close than opened.
    ApplyFormatChange(formats, changes[7]);
    EXPECT_EQ(1u, formats.size());

    TextFormatChanges italic = Parse("<i>x</i>");
    ApplyFormatChange(formats, italic[0]);
    EXPECT_EQ(kFormatItalic, formats.back().style);
}
