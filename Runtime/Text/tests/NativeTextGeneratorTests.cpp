// The scripts' text generator: placement by anchor and pivot with y up, the unbounded mode, the
// size searches of the fit modes on a dynamic font, and the inputs that give no output.
#include <cmath>

#include "Runtime/Text/NativeTextGenerator.h"
#include "Runtime/Text/TextLayoutState.h"
#include "Runtime/Text/tests/DynamicFontTestSupport.h"

namespace {

const ColorRGBA32 kWhite(0xFF, 0xFF, 0xFF, 0xFF);
const Vector2f kNoPivot(0.0f, 1.0f);

bool Populate(NativeTextGenerator& generator, Font* font, const char* text, int mode, int anchor, Vector2f extents,
              int fontSize = 0, Vector2f pivot = kNoPivot)
{
    return generator.Populate(text, font, kWhite, fontSize, 0, false, mode, anchor, extents, pivot);
}

class NativeTextGeneratorTest : public FontTest {};

}  // namespace

TEST_F(NativeTextGeneratorTest, WithoutAFontNothingIsPopulated)
{
    NativeTextGenerator generator;
    EXPECT_FALSE(Populate(generator, nullptr, "ab", kTextGeneratorBounded, kTextAnchorUpperLeft, Vector2f(100, 100)));
    EXPECT_FALSE(generator.IsPopulated());
    EXPECT_EQ(0, generator.GetVertexCount());
    EXPECT_EQ(0, generator.GetCharacterCount());
    EXPECT_EQ(0, generator.GetLineCount());
}

TEST_F(NativeTextGeneratorTest, UnboundedTextSetsTheExtentsToItsRoundedSize)
{
    Font& font = MakeBitmapFont();
    NativeTextGenerator generator;
    ASSERT_TRUE(Populate(generator, &font, "ab\na", kTextGeneratorUnbounded, kTextAnchorUpperLeft, Vector2f(3, 3)));
    EXPECT_FLOAT_EQ(11.0f, generator.GetRectExtents().x);
    EXPECT_FLOAT_EQ(2.0f * kBitmapLineHeight, generator.GetRectExtents().y);
    EXPECT_EQ(20, generator.GetVertexCount());
    ASSERT_EQ(5, generator.GetCharacterCount());
    ASSERT_EQ(2, generator.GetLineCount());
    EXPECT_EQ(0, generator.GetLines()[0].startCharIdx);
    EXPECT_EQ(3, generator.GetLines()[1].startCharIdx);
    EXPECT_EQ(int(kBitmapLineHeight), generator.GetLines()[1].height);
    EXPECT_FLOAT_EQ(5.0f, generator.GetCharacters()[1].cursorPos.x);
    EXPECT_FLOAT_EQ(5.0f, generator.GetCharacters()[0].charWidth);
    // y up: the second line's cursor lies one line below the first.
    EXPECT_FLOAT_EQ(generator.GetCharacters()[0].cursorPos.y - kBitmapLineHeight,
                    generator.GetCharacters()[3].cursorPos.y);
}

TEST_F(NativeTextGeneratorTest, AnchorAndPivotPlaceTheBlockWithYFlipped)
{
    Font& font = MakeBitmapFont();
    const Vector2f extents(100.0f, 50.0f);
    const float freeHeight = extents.y - kBitmapLineHeight;
    const struct {
        int anchor;
        Vector2f pivot;
        float cursorX, cursorY;
    } cases[] = {
        {kTextAnchorUpperLeft, Vector2f(0.0f, 1.0f), 0.0f, 0.0f},
        {kTextAnchorLowerRight, Vector2f(0.0f, 1.0f), 100.0f - 5.0f, -freeHeight},
        {kTextAnchorMiddleCenter, Vector2f(0.5f, 0.5f), -2.5f, -(freeHeight * 0.5f - 25.0f)},
    };
    for (const auto& c : cases)
    {
        NativeTextGenerator generator;
        ASSERT_TRUE(Populate(generator, &font, "a", kTextGeneratorBounded, c.anchor, extents, 0, c.pivot));
        const UICharInfo& first = generator.GetCharacters()[0];
        EXPECT_FLOAT_EQ(c.cursorX, first.cursorPos.x) << "anchor " << c.anchor;
        EXPECT_FLOAT_EQ(c.cursorY, first.cursorPos.y) << "anchor " << c.anchor;
        // The glyph's top, 8 above the pen in layout space, is 8 above the cursor.
        EXPECT_FLOAT_EQ(first.cursorPos.y + 8.0f, generator.GetVertices()[0].position.y) << "anchor " << c.anchor;
    }
}

TEST_F(NativeTextGeneratorTest, ALineTallerThanTheExtentsIsPlacedFromTheUpperRowOfTheAnchorsColumn)
{
    // A 12-high line in a 5-high rectangle, with a character or with the caret alone: the
    // middle and lower anchors place it as the upper anchor of their column does, at the top.
    // A laid-out line is at least as high as the default line, so no height is free here and the
    // rows place it alike anyway; the move shows where nothing was laid out (the grow search below).
    Font& font = MakeBitmapFont();
    const Vector2f extents(100.0f, 5.0f);
    for (const char* text : {"", "a"})
    {
        auto cursorOf = [&](int anchor) {
            NativeTextGenerator generator;
            EXPECT_TRUE(Populate(generator, &font, text, kTextGeneratorBounded, anchor, extents));
            return generator.GetCharacters()[0].cursorPos;
        };
        for (int anchor = kTextAnchorMiddleLeft; anchor <= kTextAnchorLowerRight; ++anchor)
        {
            const Vector2f placed = cursorOf(anchor);
            const Vector2f upper = cursorOf(anchor % 3);
            EXPECT_FLOAT_EQ(upper.x, placed.x) << "\"" << text << "\", anchor " << anchor;
            EXPECT_FLOAT_EQ(0.0f, placed.y) << "\"" << text << "\", anchor " << anchor << ": at the top";
        }
    }
}

TEST_F(NativeTextGeneratorTest, FitModesOnABitmapFontLayOutBounded)
{
    Font& font = MakeBitmapFont();
    NativeTextGenerator generator;
    // Far too low for a line: the shrink search would end unpopulated, the bounded layout does not.
    EXPECT_TRUE(Populate(generator, &font, "ab", kTextGeneratorShrink, kTextAnchorUpperLeft, Vector2f(100, 1)));
    EXPECT_TRUE(generator.IsPopulated());
}

class DynamicTextGeneratorTest : public DynamicFontTest {
protected:
    /// The 16-point DejaVu font with a line spacing of 19 at that size.
    Font& MakeGeneratorFont()
    {
        Font& font = MakeTexturedFont();
        font.SetLineSpacing(19.0f);
        return font;
    }
    /// An extent height between the line heights of sizes 20 and 21.
    static float HeightBetween20And21(Font& font) { return (font.GetLineSpacing(20) + font.GetLineSpacing(21)) * 0.5f; }
};

TEST_F(DynamicTextGeneratorTest, BestFitSettlesOnTheLargestSizeThatFits)
{
    Font& font = MakeGeneratorFont();
    ASSERT_NE(int(font.GetLineSpacing(20)), int(font.GetLineSpacing(21)));
    const Vector2f extents(1000.0f, HeightBetween20And21(font));
    for (int start : {20, 30, 12})
    {
        NativeTextGenerator generator;
        ASSERT_TRUE(Populate(generator, &font, "Hello", kTextGeneratorBestFit, kTextAnchorUpperLeft, extents, start))
            << "from " << start;
        ASSERT_EQ(1, generator.GetLineCount());
        EXPECT_EQ(int(font.GetLineSpacing(20)), generator.GetLines()[0].height) << "from " << start;
    }
}

// The grow search takes size 16 (its single line lays out beyond the limit), finds 17 too high and
// steps back to 16, whose layout, now required to fit, lays nothing out: the whole rectangle is
// free, and the lower anchors would put the caret at its bottom. The line's height exceeds the
// rectangle's, so the anchor moves to the upper row of its column and the caret is at the top.
TEST_F(DynamicTextGeneratorTest, AGrowSearchEndingTooHighPlacesTheCaretFromTheUpperRow)
{
    Font& font = MakeGeneratorFont();
    const Vector2f extents(100.0f, 10.0f);
    ASSERT_GT(font.GetLineSpacing(16), extents.y);
    const struct {
        int anchor;
        float x;
    } cases[] = {{kTextAnchorLowerRight, 100.0f}, {kTextAnchorMiddleCenter, 50.0f}, {kTextAnchorLowerLeft, 0.0f}};
    for (const auto& c : cases)
    {
        NativeTextGenerator generator;
        ASSERT_TRUE(Populate(generator, &font, "Hello", kTextGeneratorGrow, c.anchor, extents, 16)) << c.anchor;
        EXPECT_EQ(0, generator.GetVertexCount()) << c.anchor;
        ASSERT_LT(0, generator.GetCharacterCount()) << c.anchor;
        const UICharInfo& caret = generator.GetCharacters()[0];
        EXPECT_FLOAT_EQ(c.x, caret.cursorPos.x) << "anchor " << c.anchor << ": its column";
        EXPECT_FLOAT_EQ(0.0f, caret.cursorPos.y) << "anchor " << c.anchor << ": the top, not " << -extents.y
                                                 << " (lower) or " << -extents.y / 2 << " (middle)";
    }
}

TEST_F(DynamicTextGeneratorTest, ShrinkThatNeverFitsEndsUnpopulated)
{
    Font& font = MakeGeneratorFont();
    NativeTextGenerator generator;
    EXPECT_FALSE(Populate(generator, &font, "Hello", kTextGeneratorShrink, kTextAnchorUpperLeft, Vector2f(1000, 0.5f), 8));
    EXPECT_EQ(0, generator.GetVertexCount());
    EXPECT_EQ(0, generator.GetCharacterCount());
    EXPECT_EQ(0, generator.GetLineCount());
}

TEST_F(DynamicTextGeneratorTest, GrowingIntoAHugeExtentStopsAtTheSizeCap)
{
    Font& font = MakeGeneratorFont();
    NativeTextGenerator generator;
    ASSERT_TRUE(Populate(generator, &font, "l", kTextGeneratorGrow, kTextAnchorUpperLeft, Vector2f(1.0e6f, 1.0e6f), 200));
    EXPECT_EQ(int(font.GetLineSpacing(kMaxTextGeneratorFitSize)), generator.GetLines()[0].height);
}

TEST_F(DynamicTextGeneratorTest, AFitModeWithoutABaseSizeWarnsAndLaysOutBounded)
{
    Font& font = MakeGeneratorFont();
    font.SetFontSize(0);
    NativeTextGenerator generator;
    LogCapture log;
    ASSERT_TRUE(Populate(generator, &font, "Hello", kTextGeneratorGrow, kTextAnchorUpperLeft, Vector2f(1000, 1000)));
    EXPECT_EQ(1u, log.Count());
    for (const UIVertex& vertex : generator.GetVertices())
        if (&vertex - generator.GetVertices().begin() < generator.GetVertexCount()) {
            EXPECT_FALSE(std::isnan(vertex.position.x) || std::isnan(vertex.position.y));
        }
}
