// Measuring with a style: content sizes, heights, minimum and maximum widths, the wrap width an
// image takes off, and the fonts a style falls back on; the checked state, offset and skin
// accessors.
#include "Runtime/IMGUI/tests/GUIStyleTestSupport.h"

#include <string>

namespace {
const ColorRGBA32 kWhite(255, 255, 255, 255);

/// The cache entry a GUI text of the settings has: equal keys share one entry.
CachedTextMesh* GUITextEntry(const GUIContent& content, Font* font, float wrapWidth)
{
    // The fixed arguments must equal what the style passes for the same text. If one differs, the
    // key differs and the pointer comparisons below fail.
    return GetCachedTextMesh(content.text, font, 0, kTextAlignFollowAnchor, wrapWidth, 16.0f, 1.0f, true, true,
                             kWhite, 0, 0);
}
}

TEST_F(GUIStyleTest, ContentSizesFollowTheTable)
{
    GUIStyle style;
    EXPECT_EQ(Vector2f(0, kBitmapLineHeight), style.CalcSize(Content(""))) << "an empty content is one line high";

    const Vector2f text = style.CalcSize(Content("ab"));
    EXPECT_EQ(11.0f, text.x);
    style.m_Offsets[GUIStyle::kPadding] = RectOffset{2, 3, 4, 6};
    style.m_FixedWidth = 100;
    // The fixed width replaces the measured 11 and takes no padding, while the height is 12 plus
    // the vertical padding 4 + 6.
    EXPECT_EQ(Vector2f(100, text.y + 10), style.CalcSize(Content("ab"))) << "fixed width, measured height + padding";
    style.m_FixedHeight = 7;
    EXPECT_EQ(Vector2f(100, 7), style.CalcSize(Content("ab")));

    // A new style, so the padding and the fixed sizes set above do not enter the image sizes.
    GUIStyle images;
    Texture2D& image = MakeTexture(40, 30);
    // The width is 40 + 11, without the pixel of space that drawing leaves between image and text;
    // the height is the larger of 30 and 12.
    EXPECT_EQ(Vector2f(51, 30), images.CalcSize(Content("ab", &image))) << "image left: widths add";
    images.m_ImagePosition = kImageAbove;
    // Stacked, the width is the larger of 40 and 11 and the heights add up to 30 + 12.
    EXPECT_EQ(Vector2f(40, 30 + text.y), images.CalcSize(Content("ab", &image)));
    images.m_ImagePosition = kImageOnly;
    EXPECT_EQ(Vector2f(40, 30), images.CalcSize(Content("ab", &image)));
    images.m_ImagePosition = kTextOnly;
    EXPECT_EQ(text, images.CalcSize(Content("ab", &image)));
}

TEST_F(GUIStyleTest, AnImageOnlyStyleThatWrapsHasNoTextMeshAndMeasuresTheImage)
{
    GUIStyle style;
    style.m_ImagePosition = kImageOnly;
    style.m_WordWrap = true;
    style.m_Offsets[GUIStyle::kPadding] = RectOffset{0, 0, 1, 2};
    Texture2D& image = MakeTexture(40, 30);
    EXPECT_EQ(nullptr, style.GetMeasureTextMesh(Rectf(0, 0, 100, 100), Content("ab", &image)));
    // The height is the image's 30 plus the padding 1 + 2. A missing mesh must not stop the
    // measuring; below, the fixed height replaces the whole sum.
    EXPECT_EQ(33.0f, style.CalcHeight(Content("ab", &image), 100));
    style.m_FixedHeight = 9;
    EXPECT_EQ(9.0f, style.CalcHeight(Content("ab", &image), 100));
}

TEST_F(GUIStyleTest, AWrappingTextClaimsAtMost32PixelsAsItsMinimum)
{
    const GUIContent content = Content(std::string(40, 'a').c_str());
    GUIStyle style;
    float minimum = 0, maximum = 0;
    style.CalcMinMaxWidth(content, minimum, maximum);
    // Forty letters of 5 pixels make 200. Without wrapping the text cannot get narrower, so
    // minimum and maximum are equal.
    EXPECT_EQ(200.0f, minimum);
    EXPECT_EQ(200.0f, maximum);

    style.m_WordWrap = true;
    style.m_Offsets[GUIStyle::kPadding] = RectOffset{2, 3, 0, 0};
    style.CalcMinMaxWidth(content, minimum, maximum);
    // The minimum is min(200, 32) plus the horizontal padding 2 + 3, and the maximum is 200 + 5.
    // The limit of 32 applies before the padding is added.
    EXPECT_EQ(37.0f, minimum);
    EXPECT_EQ(205.0f, maximum);

    style.m_FixedWidth = 60;
    style.CalcMinMaxWidth(content, minimum, maximum);
    // A fixed width sets both values and gets no padding on top.
    EXPECT_EQ(60.0f, minimum);
    EXPECT_EQ(60.0f, maximum);
}

TEST_F(GUIStyleTest, AnImageLeftOfAWrappingTextTakesItsScaledWidthOffTheWrapWidth)
{
    Font* font = TestBuiltinFont();
    struct Case {
        int imageWidth, imageHeight;
        float wrapWidth;
    } cases[] = {
        {40, 40, 160},  // the scale 2 is limited to 1
        {40, 160, 180}, // scaled by 0.5
    };
    // The scale is the smallest of 200 / width, 80 / height and 1. The first image keeps its 40
    // pixels and leaves 200 - 40 = 160; the second shrinks to 20 and leaves 180.
    for (const Case& c : cases) {
        Texture2D& image = MakeTexture(c.imageWidth, c.imageHeight);
        const GUIContent content = Content("a b", &image);
        CachedTextMesh* mesh =
            GUIStyle::GetTextMesh(Rectf(0, 0, 200, 80), content, font, 0, true, true, kWhite, 0, 0, kImageLeft);
        EXPECT_EQ(GUITextEntry(content, font, c.wrapWidth), mesh) << c.imageWidth << "x" << c.imageHeight;
    }
    const GUIContent plain = Content("a b");
    EXPECT_EQ(GUITextEntry(plain, font, 0),
              GUIStyle::GetTextMesh(Rectf(0, 0, 200, 80), plain, font, 0, false, true, kWhite, 0, 0, kImageLeft))
        << "no wrapping: wrap width 0";
}

// Walks the order of choice from the last resort upwards: the built-in font with nothing set, then
// the default font, then the style's own font, which wins even while a default is set.
TEST_F(GUIStyleTest, AStyleDrawsWithItsOwnFontElseTheDefaultElseTheBuiltinOne)
{
    GUIStyle style;
    Font* builtin = TestBuiltinFont();
    EXPECT_EQ(builtin, style.GetCurrentFont());
    Font& other = MakeBitmapFont(4.0f);
    GUIStyle::SetDefaultFont(&other);
    EXPECT_EQ(&other, style.GetCurrentFont());
    Font& own = MakeBitmapFont(5.0f);
    style.m_Font = own.GetInstanceID();
    EXPECT_EQ(&own, style.GetCurrentFont());
    // Setting null does not leave the default empty: asking for it gives the built-in font again.
    GUIStyle::SetDefaultFont(nullptr);
    EXPECT_EQ(builtin, GUIStyle::GetDefaultFont()) << "no font: the built-in one";
    EXPECT_EQ(kBitmapLineHeight, GUIStyle().GetLineHeight());
}

TEST_F(GUIStyleTest, WithoutAnyFontTheBuiltinLookupLogsEachTime)
{
    TestBuiltinFont() = nullptr;
    // The reset follows the removal of the font, so the style's global values start again with no
    // font to be found.
    ResetGUIStyleGlobals();
    LogCapture log;
    GUIStyle style;
    EXPECT_EQ(nullptr, style.GetCurrentFont());
    EXPECT_EQ(nullptr, GUIStyle::GetBuiltinFont());
    // One message comes from each of the two lookups above: a failed lookup is tried and logged
    // again the next time.
    ASSERT_EQ(2u, log.Count());
    EXPECT_EQ("Couldn't load default font or font material!", log.GetMessages()[1]);
    EXPECT_EQ(0.0f, style.GetLineHeight());
}

TEST_F(GUIStyleTest, CursorQueriesAddTheContentAndClipOffsets)
{
    GUIStyle style;
    style.m_Offsets[GUIStyle::kPadding] = RectOffset{2, 0, 3, 0};
    style.m_ContentOffset = Vector2f(10, 0);
    style.m_ClipOffset = Vector2f(0, 20);
    const GUIContent content = Content("ab");
    const Rectf rect(100, 50, 200, 40);
    const Vector2f afterA = style.GetCursorPixelPosition(rect, content, 1);
    // Across, the rectangle's 100, the padding 2, the 'a' 5 and the content offset 10 make 117;
    // down, 50 + 3 + 20 = 73. The way back must take the same offsets off again to reach index 1.
    EXPECT_EQ(Vector2f(100 + 2 + 5 + 10, 50 + 3 + 20), afterA);
    EXPECT_EQ(1, style.GetCursorStringIndex(rect, content, afterA));
    // Image only together with wrapping gives no text mesh. Both queries then return zero, without
    // even adding the rectangle's origin.
    style.m_ImagePosition = kImageOnly;
    style.m_WordWrap = true;
    EXPECT_EQ(Vector2f(0, 0), style.GetCursorPixelPosition(rect, content, 1)) << "no mesh";
    EXPECT_EQ(0, style.GetCursorStringIndex(rect, content, afterA));
}

TEST_F(GUIStyleTest, StateOffsetAndSkinIndexesOutsideTheirTablesAreRefused)
{
    GUIStyle style;
    LogCapture log;
    EXPECT_EQ(&style.m_States[0], style.GetStyleStatePtr(0));
    EXPECT_EQ(&style.m_States[7], style.GetStyleStatePtr(7));
    EXPECT_EQ(&style.m_Offsets[3], style.GetRectOffsetPtr(3));
    EXPECT_EQ(0u, log.Count());
    EXPECT_EQ(nullptr, style.GetStyleStatePtr(8));
    EXPECT_EQ(nullptr, style.GetStyleStatePtr(-1));
    EXPECT_EQ(nullptr, style.GetRectOffsetPtr(4));
    EXPECT_EQ(nullptr, style.GetRectOffsetPtr(-1));
    EXPECT_EQ(nullptr, GetBuiltinSkin(3));
    EXPECT_EQ(nullptr, GetBuiltinSkin(-1));
    // Two refusals come from each table, one past its end and one below zero. The valid lookups
    // before them logged nothing.
    EXPECT_EQ(6u, log.Count()) << "each refusal is logged";
    log.Clear();
    // An index inside the table whose entry is empty returns null as well, but without a message.
    EXPECT_EQ(nullptr, GetBuiltinSkin(1)) << "entries 1 and 2 are never filled";
    EXPECT_EQ(nullptr, GetDefaultSkin()) << "no built-in resources here";
    EXPECT_EQ(0u, log.Count());
}

TEST_F(GUIStyleTest, ACopyKeepsTheNameAndTheClipOffset)
{
    GUIStyle style;
    style.m_Name = "button";
    style.m_ClipOffset = Vector2f(3, 4);
    style.m_States[GUIStyle::kOnActive].m_TextColor = ColorRGBA(1, 0, 0, 1);
    // Covers a string, a vector and an entry inside the state table.
    const GUIStyle copy(style);
    EXPECT_EQ("button", copy.m_Name);
    EXPECT_EQ(Vector2f(3, 4), copy.m_ClipOffset);
    EXPECT_EQ(ColorRGBA(1, 0, 0, 1), copy.m_States[GUIStyle::kOnActive].m_TextColor);
}
