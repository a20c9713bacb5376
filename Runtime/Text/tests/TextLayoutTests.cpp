// The text layout engine: lines, wrap, tabs, alignment, kerning, limits and rich text, on a
// bitmap font of known widths, and the character requests of a dynamic font.
#include <memory>
#include <string>

#include "Runtime/Text/TextLayoutState.h"
#include "Runtime/Text/tests/DynamicFontTestSupport.h"

namespace {

constexpr float kNoHeightLimit = 1.0e6f;

// A wrap width of 0 means no wrapping, and a font size of 0 the font's own size; the dynamic font
// tests find their glyphs at 16 that way.
struct LayoutOptions {
    float wrapWidth = 0.0f;
    float heightLimit = kNoHeightLimit;
    int alignment = kTextAlignLeft;
    int tabSize = 4;
    bool richText = false;
    bool pixelCorrection = false;
    float scale = 1.0f;
    int fontSize = 0;
    bool requireFit = false;
};

// Lays the text out in its constructor. The state writes through a pointer to this object's own
// vertices, so a Layout must stay where it was built: a copy's state would still point at the
// first one's vertices.
struct Layout {
    TextLayoutState state;
    dynamic_array<TextVertex> vertices;
    bool fitted = false;

    Layout(Font& font, const char* utf8, const LayoutOptions& options = LayoutOptions())
    {
        UTF16String text(utf8);
        state.Init(text, &font, ColorRGBA32(0xFF, 0xFF, 0xFF, 0xFF), options.fontSize, options.wrapWidth,
                   options.heightLimit, options.richText, 0, 1.0f, options.alignment, options.tabSize,
                   options.pixelCorrection, options.scale, &vertices);
        fitted = state.Generate(options.requireFit);
    }
    Vector2f Cursor(int i) const { return state.GetCursorPositions()[size_t(i)]; }
    /// The first vertex of a character: its quad's top left.
    const TextVertex& Corner(int i) const { return vertices[size_t(4 * i)]; }
};

class TextLayoutTest : public FontTest {};

std::vector<int> LineStarts(const Layout& layout)
{
    return std::vector<int>(layout.state.GetLineStarts().begin(), layout.state.GetLineStarts().end());
}

}  // namespace

TEST_F(TextLayoutTest, AnEmptyTextLaysOutOneLineBreak)
{
    Font& font = MakeBitmapFont();
    Layout layout(font, "");
    EXPECT_TRUE(layout.fitted);
    // A line break gets four vertices like a glyph but no indices, so it takes part in the layout
    // and draws nothing.
    ASSERT_EQ(4u, layout.state.GetVertexCount());
    for (int k = 0; k < 4; ++k)
    {
        EXPECT_FLOAT_EQ(0.0f, layout.vertices[size_t(k)].position.x);
        EXPECT_FLOAT_EQ(0.0f, layout.vertices[size_t(k)].position.y);
    }
    EXPECT_EQ(std::vector<int>{0}, LineStarts(layout));
    EXPECT_FLOAT_EQ(kBitmapLineHeight, layout.state.GetLineHeights()[0]);
    EXPECT_FLOAT_EQ(kBitmapLineHeight, layout.state.GetBounds().height);
    EXPECT_TRUE(layout.state.GetIndices(0).empty());
}

TEST_F(TextLayoutTest, GlyphQuadsSitAtThePenWithTheirTrianglesAndUVs)
{
    Font& font = MakeBitmapFont();
    Layout layout(font, "ab");
    ASSERT_EQ(12u, layout.state.GetVertexCount());
    // y grows downwards: the quad's top is 8 above the pen.
    EXPECT_FLOAT_EQ(1.0f, layout.Corner(0).position.x);
    EXPECT_FLOAT_EQ(-8.0f, layout.Corner(0).position.y);
    EXPECT_FLOAT_EQ(2.0f, layout.vertices[2].position.y);
    EXPECT_FLOAT_EQ(6.0f, layout.Corner(1).position.x);
    EXPECT_FLOAT_EQ(5.0f, layout.Cursor(1).x);
    // Texture v runs against the layout's y: the top left corner takes 0.5 + 0.0625 = 0.5625 and
    // the bottom right corner 0.5.
    const Rectf uv(0.25f, 0.5f, 0.125f, 0.0625f);
    EXPECT_FLOAT_EQ(uv.x, layout.vertices[0].uv.x);
    EXPECT_FLOAT_EQ(uv.y + uv.height, layout.vertices[0].uv.y);
    EXPECT_FLOAT_EQ(uv.x + uv.width, layout.vertices[2].uv.x);
    EXPECT_FLOAT_EQ(uv.y, layout.vertices[2].uv.y);
    // Two triangles for each quad, over corners 1 2 0 and 2 3 0; the second quad adds 4. Vertices
    // 8 to 11, those of the closing line break, are not used.
    const uint16_t expected[] = {1, 2, 0, 2, 3, 0, 5, 6, 4, 6, 7, 4};
    const TextLayoutState::IndexList& indices = layout.state.GetIndices(0);
    ASSERT_EQ(12u, indices.size());
    for (size_t k = 0; k < 12; ++k)
        EXPECT_EQ(expected[k], indices[k]);
    EXPECT_FLOAT_EQ(11.0f, layout.state.GetBounds().width);
}

TEST_F(TextLayoutTest, AFlippedGlyphSwapsTheCornersOfItsTexture)
{
    Font& font = MakeFont();
    font.SetFontSize(10);
    font.SetLineSpacing(kBitmapLineHeight);
    CharacterInfo entry = Entry('a', 5.0f);
    entry.flipped = true;
    font.SetCharacterRects({entry});
    Layout layout(font, "a");
    // Corners 0 and 2 trade their texture points as compared with an upright glyph, where corner 0
    // has the left u and the upper v.
    EXPECT_FLOAT_EQ(entry.uv.x + entry.uv.width, layout.vertices[0].uv.x);
    EXPECT_FLOAT_EQ(entry.uv.y, layout.vertices[0].uv.y);
    EXPECT_FLOAT_EQ(entry.uv.x, layout.vertices[2].uv.x);
    EXPECT_FLOAT_EQ(entry.uv.y + entry.uv.height, layout.vertices[2].uv.y);
}

TEST_F(TextLayoutTest, AMissingGlyphIsAnInvisibleQuadWithoutAdvance)
{
    Font& font = MakeBitmapFont();
    Layout layout(font, "qa");
    // The font has no q: its quad collapses to no width and the pen stays at 0, so the a after it
    // starts at 1 as if it were first.
    EXPECT_FLOAT_EQ(0.0f, layout.state.GetCharacterWidths()[0]);
    EXPECT_FLOAT_EQ(layout.vertices[0].position.x, layout.vertices[1].position.x);
    EXPECT_FLOAT_EQ(1.0f, layout.Corner(1).position.x);
}

TEST_F(TextLayoutTest, AWordThatPassesTheWrapWidthMovesToTheNextLine)
{
    Font& font = MakeBitmapFont();
    LayoutOptions options;
    options.wrapWidth = 7.0f;
    Layout layout(font, "a b", options);
    EXPECT_TRUE(layout.fitted);
    // The pen is at 8 after the space, already past 7, yet the space stays on the first line; b
    // would end at 14 and opens the second line at index 2.
    EXPECT_EQ((std::vector<int>{0, 2}), LineStarts(layout));
    EXPECT_FLOAT_EQ(0.0f, layout.Cursor(2).x);
    EXPECT_FLOAT_EQ(kBitmapLineHeight, layout.Cursor(2).y);
    EXPECT_FLOAT_EQ(1.0f, layout.Corner(2).position.x);
    EXPECT_FLOAT_EQ(kBitmapLineHeight - 8.0f, layout.Corner(2).position.y);
    // The widest line counts the trailing space of the first.
    EXPECT_FLOAT_EQ(8.0f, layout.state.GetBounds().width);
    EXPECT_FLOAT_EQ(2.0f * kBitmapLineHeight, layout.state.GetBounds().height);
}

TEST_F(TextLayoutTest, LinesAreAlignedByTheirWidthWithoutTrailingSpaces)
{
    // Lines are placed about x = 0, not inside the wrap width: centring moves a by 5 / 2 = 2.5 and
    // b by 3, right alignment by their full widths. With pixel correction 2.5 becomes 2. The
    // bounds still count the trailing space: 8 / 2 = 4.
    struct Case {
        int alignment;
        bool pixelCorrection;
        float firstX, secondX, boundsX;
    };
    // "a" is 5 wide, "b" 6; glyph quads start 1 right of the pen.
    const Case cases[] = {
        {kTextAlignLeft, false, 1.0f, 1.0f, 0.0f},
        {kTextAlignCenter, false, 1.0f - 2.5f, 1.0f - 3.0f, -4.0f},
        {kTextAlignCenter, true, 1.0f - 2.0f, 1.0f - 3.0f, -4.0f},
        {kTextAlignRight, false, 1.0f - 5.0f, 1.0f - 6.0f, -8.0f},
    };
    Font& font = MakeBitmapFont();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.alignment * 10 + c.pixelCorrection);
        LayoutOptions options;
        options.wrapWidth = 7.0f;
        options.alignment = c.alignment;
        options.pixelCorrection = c.pixelCorrection;
        Layout layout(font, "a b", options);
        EXPECT_FLOAT_EQ(c.firstX, layout.Corner(0).position.x);
        EXPECT_FLOAT_EQ(c.secondX, layout.Corner(2).position.x);
        EXPECT_FLOAT_EQ(c.boundsX, layout.state.GetBounds().x);
    }
}

TEST_F(TextLayoutTest, AWordLongerThanTheWrapWidthBreaksBeforeTheFirstCharacterThatDoesNotFit)
{
    Font& font = MakeBitmapFont();
    LayoutOptions options;
    options.wrapWidth = 12.0f;
    Layout layout(font, "aaaaa", options);
    // Two a take 10 and a third would end at 15, past 12, so each line holds two and the last one
    // the remaining a.
    EXPECT_EQ((std::vector<int>{0, 2, 4}), LineStarts(layout));
    EXPECT_FLOAT_EQ(1.0f, layout.Corner(2).position.x);
    EXPECT_FLOAT_EQ(kBitmapLineHeight - 8.0f, layout.Corner(2).position.y);
    EXPECT_FLOAT_EQ(6.0f, layout.Corner(3).position.x);
    EXPECT_FLOAT_EQ(2.0f * kBitmapLineHeight, layout.Cursor(4).y);
}

TEST_F(TextLayoutTest, TabsMoveThePenToTheNextStop)
{
    // A pen already on a stop moves a whole step: d ends at 4, so its tab goes to 8, while c ends
    // at 3 and goes to 4.
    struct Case {
        const char* text;
        float wrapWidth;
        Vector2f cursorAfterTab;
    };
    // 'c' is 3 wide, 'd' 4; the tab size is 4.
    const Case cases[] = {
        {"\tb", 0.0f, Vector2f(4.0f, 0.0f)},
        {"c\tb", 0.0f, Vector2f(4.0f, 0.0f)},
        {"d\tb", 0.0f, Vector2f(8.0f, 0.0f)},
        // The stop at 8 lies past the wrap width: a new line starts at the first stop.
        {"d\tc", 7.5f, Vector2f(4.0f, kBitmapLineHeight)},
    };
    Font& font = MakeBitmapFont();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        LayoutOptions options;
        options.wrapWidth = c.wrapWidth;
        Layout layout(font, c.text, options);
        const int after = int(std::string(c.text).find('\t')) + 1;
        EXPECT_FLOAT_EQ(c.cursorAfterTab.x, layout.Cursor(after).x);
        EXPECT_FLOAT_EQ(c.cursorAfterTab.y, layout.Cursor(after).y);
    }
}

TEST_F(TextLayoutTest, ATabSizeOfZeroGivesNoAdvance)
{
    Font& font = MakeBitmapFont();
    LayoutOptions options;
    options.tabSize = 0;
    Layout layout(font, "c\tb", options);
    EXPECT_FLOAT_EQ(3.0f, layout.Cursor(2).x);
}

TEST_F(TextLayoutTest, TheHeightLimitStopsAtTheLineThatDoesNotFit)
{
    Font& font = MakeBitmapFont();
    LayoutOptions tooLow;
    tooLow.heightLimit = 10.0f;
    tooLow.requireFit = true;
    // With the fit required, a single line that is too high fails and leaves no vertices at all.
    // Otherwise the same text keeps its glyph and its closing line break, 8 vertices.
    Layout required(font, "a", tooLow);
    EXPECT_FALSE(required.fitted);
    EXPECT_EQ(0u, required.state.GetVertexCount());
    tooLow.requireFit = false;
    Layout unrequired(font, "a", tooLow);
    EXPECT_TRUE(unrequired.fitted);  // only the closing line break did not fit
    EXPECT_EQ(8u, unrequired.state.GetVertexCount());

    LayoutOptions twoLines;
    twoLines.heightLimit = 30.0f;
    Layout cut(font, "a\na\na", twoLines);
    EXPECT_FALSE(cut.fitted);
    // Four characters, a and a line break twice; the third a and the closing break are left out.
    EXPECT_EQ(16u, cut.state.GetVertexCount());
    EXPECT_EQ((std::vector<int>{0, 2}), LineStarts(cut));

    // A wrapped word that does not fit leaves its quads out.
    LayoutOptions wrapped;
    wrapped.wrapWidth = 7.0f;
    wrapped.heightLimit = 20.0f;
    Layout dropped(font, "a bb", wrapped);
    EXPECT_FALSE(dropped.fitted);
    EXPECT_EQ(8u, dropped.state.GetVertexCount());
}

TEST_F(TextLayoutTest, ALongTextIsCutForSixteenBitIndices)
{
    Font& font = MakeBitmapFont();
    // At four vertices each, 20000 characters would need 80000, more than the 65536 that 16-bit
    // indices can reach, so the text is cut to kMaxLayoutCharacters.
    Layout layout(font, std::string(20000, 'a').c_str());
    EXPECT_EQ(kMaxLayoutCharacters, layout.state.GetCharacterCount());
    // The closing line break comes on top of the cut text. It has vertices but no indices, so the
    // largest index belongs to the last character kept.
    EXPECT_EQ(size_t(4 * (kMaxLayoutCharacters + 1)), layout.state.GetVertexCount());
    const TextLayoutState::IndexList& indices = layout.state.GetIndices(0);
    ASSERT_EQ(size_t(6 * kMaxLayoutCharacters), indices.size());
    EXPECT_EQ(4 * (kMaxLayoutCharacters - 1) + 3, *std::max_element(indices.begin(), indices.end()));
}

TEST_F(TextLayoutTest, KerningPairsMoveTheSecondCharacter)
{
    struct Case {
        std::vector<KerningValue> table;
        const char* text;
        float secondX;
    };
    // The lookup relies on the pairs being sorted, ab before zz. The amount moves the pen before
    // the second character: a is 5 wide and a quad starts 1 to the right, so b starts at 1 + 5 + 2
    // = 8.
    const KerningValue ab{{'a', 'b'}, 2.0f};
    const KerningValue zz{{'z', 'z'}, 1.0f};
    const Case cases[] = {
        {{ab}, "ab", 1.0f + 5.0f + 2.0f},
        {{ab}, "ba", 1.0f + 6.0f},
        // Kerning reaches across a space: the previous glyph stays 'a'.
        {{ab}, "a b", 1.0f + 5.0f + 3.0f + 2.0f},
        // An unsorted table (bad data) only misses pairs.
        {{zz, ab}, "ab", 1.0f + 5.0f},
    };
    Font& font = MakeBitmapFont();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        font.SetKerningValues(c.table);
        Layout layout(font, c.text);
        EXPECT_FLOAT_EQ(c.secondX, layout.Corner(int(std::string(c.text).size()) - 1).position.x);
    }
}

TEST_F(TextLayoutTest, PixelCorrectionSnapsAdvances)
{
    Font& font = MakeBitmapFont();
    LayoutOptions snapped;
    snapped.pixelCorrection = true;
    // The advance of f is 5.4; with pixel correction it is rounded to 5 before the next character
    // is placed.
    EXPECT_FLOAT_EQ(5.0f, Layout(font, "fa", snapped).Cursor(1).x);
    EXPECT_FLOAT_EQ(5.4f, Layout(font, "fa").Cursor(1).x);
}

TEST_F(TextLayoutTest, CallerStorageHoldsTheFirstMaterialsIndices)
{
    Font& font = MakeBitmapFont();
    uint16_t storage[12] = {};
    TextLayoutState state;
    dynamic_array<TextVertex> vertices;
    state.Init(UTF16String("ab"), &font, ColorRGBA32(0xFF, 0xFF, 0xFF, 0xFF), 0, 0.0f, kNoHeightLimit, false, 0,
               1.0f, kTextAlignLeft, 4, false, 1.0f, &vertices);
    // Comes after Init and before Generate, which writes the indices. The second pointer is the
    // end of the storage, one past its twelfth index; two glyphs at six each fill it exactly.
    state.UseIndexBuffer(storage, storage + 12);
    ASSERT_TRUE(state.Generate(false));
    EXPECT_EQ(storage, state.GetIndices(0).data());
    EXPECT_EQ(12u, state.GetIndices(0).size());
    EXPECT_EQ(0, storage[5]);
    EXPECT_EQ(5, storage[6]);
    state.Destroy();
}

TEST_F(TextLayoutTest, ColourTagsColourTheirCharactersAndMarkupIsInvisible)
{
    Font& font = MakeBitmapFont();
    LayoutOptions options;
    options.richText = true;
    const char* text = "<color=#ff0000ff>a</color>b";
    Layout layout(font, text, options);
    // Positions count the markup: the opening tag is 17 characters, so a is at 17, and the closing
    // tag fills 18 to 25.
    const int a = 17;
    const int b = 26;
    EXPECT_EQ(0xFF, layout.Corner(a).color.r);
    EXPECT_EQ(0x00, layout.Corner(a).color.g);
    EXPECT_EQ(0xFF, layout.Corner(b).color.g);
    EXPECT_FLOAT_EQ(1.0f, layout.Corner(a).position.x);
    EXPECT_FLOAT_EQ(5.0f, layout.Cursor(b).x);
    EXPECT_FLOAT_EQ(1.0f + 5.0f, layout.Corner(b).position.x);
    EXPECT_EQ(12u, layout.state.GetIndices(0).size());
    // The tag's characters are degenerate quads at the pen.
    EXPECT_FLOAT_EQ(layout.vertices[4].position.x, layout.vertices[6].position.x);
}

TEST_F(TextLayoutTest, MaterialTagsChooseTheIndexListAndUnknownMaterialsWarn)
{
    Font& font = MakeBitmapFont();
    LayoutOptions options;
    options.richText = true;
    Layout second(font, "<material=2>a</material>b", options);
    // The count is the highest material used plus one, so list 1 is counted here although no
    // character uses it.
    EXPECT_EQ(3, second.state.GetMaterialCount());
    EXPECT_EQ(6u, second.state.GetIndices(2).size());
    EXPECT_EQ(6u, second.state.GetIndices(0).size());

    // Must exist before the layout, whose constructor logs the warning. With 8 materials the last
    // index is 7, so 9 falls back to material 0; the closing tag does not warn again.
    LogCapture log;
    Layout unknown(font, "<material=9>a</material>", options);
    ASSERT_EQ(1u, log.Count());
    EXPECT_EQ("Only 8 materials are allowed per TextMesh.", log.GetMessages()[0]);
    EXPECT_EQ(1, unknown.state.GetMaterialCount());
    EXPECT_EQ(6u, unknown.state.GetIndices(0).size());
}

TEST(TextAnchorOffset, AnchorsPlaceTheBlockAroundThePivot)
{
    // The offset is the anchor's share of the free space less the pivot's share of the extents. In
    // y the middle anchor gives 0.5 * 40 - 0.5 * 20 = 10; in x both shares are of the width. The
    // out of range anchor 9 is placed as upper left.
    struct Case {
        int anchor;
        float x, y;
    };
    // Extents 10 x 20, free height 40, pivot in the middle.
    const Case cases[] = {{kTextAnchorUpperLeft, -5.0f, -10.0f}, {kTextAnchorMiddleCenter, 0.0f, 10.0f},
                          {kTextAnchorLowerRight, 5.0f, 30.0f},  {kTextAnchorUpperRight, 5.0f, -10.0f},
                          {kTextAnchorLowerLeft, -5.0f, 30.0f},  {9, -5.0f, -10.0f}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.anchor);
        Vector3f offset = GetTextAnchorOffset(Vector2f(10.0f, 20.0f), 40.0f, c.anchor, Vector2f(0.5f, 0.5f), false);
        EXPECT_FLOAT_EQ(c.x, offset.x);
        EXPECT_FLOAT_EQ(c.y, offset.y);
        EXPECT_FLOAT_EQ(0.0f, offset.z);
    }
    // With the last argument true the anchor's share, 2.5, is rounded up to 3, while the pivot's
    // 2.5 is left as it is.
    EXPECT_FLOAT_EQ(3.0f - 2.5f,
                    GetTextAnchorOffset(Vector2f(5.0f, 0.0f), 0.0f, kTextAnchorUpperCenter, Vector2f(0.5f, 1.0f), true).x);
}

// Dynamic fonts: the layout requests its characters and reads them back at the same sizes.
TEST_F(DynamicFontTest, TextOutsideSizeTagsIsRequestedAtTheSizeItIsLookedUpAt)
{
    Font& font = MakeTexturedFont();
    font.SetLineSpacing(20.0f);
    LayoutOptions options;
    options.richText = true;
    Layout layout(font, "<size=40>A</size>b", options);
    // The size tag takes 9 characters, so A is at 9; its closing tag fills 10 to 16 and b follows
    // at 17.
    const int a = 9;
    const int b = 17;
    EXPECT_GT(layout.state.GetCharacterWidths()[size_t(a)], 0.0f);
    EXPECT_GT(layout.state.GetCharacterWidths()[size_t(b)], 0.0f);
    // The b lies behind the closing tag, so it must be requested at the font's size, 16; a request
    // at 40 would put a glyph in the texture that the layout does not look up.
    ASSERT_TRUE(font.HasCharacterInTexture('b', 16, 0));
    EXPECT_FALSE(font.HasCharacterInTexture('b', 40, 0));
}

TEST_F(DynamicFontTest, SizeTagsAreScaledOnceForTheDefaultLineHeight)
{
    Font& font = MakeTexturedFont();
    font.SetLineSpacing(20.0f);
    LayoutOptions options;
    options.richText = true;
    options.scale = 2.0f;
    // Base size 32; the tag's 8 is parsed as 16, the smallest size, whose line is 20.
    Layout layout(font, "<size=8>a</size>b", options);
    EXPECT_FLOAT_EQ(20.0f, layout.state.GetDefaultLineHeight());
}

TEST_F(DynamicFontTest, LaidOutGlyphsUseTheirPackedTextureRectangles)
{
    Font& font = MakeTexturedFont();
    font.SetLineSpacing(20.0f);
    Layout layout(font, "Hi");
    Rectf vert, uv;
    bool flipped = false;
    // Read after the layout, which is what requests H and gets it packed. Corners 3 and 1 are
    // compared, not 0 and 2, which a flipped glyph trades; the value of flipped is not looked at.
    font.GetCharacterRenderInfo('H', 0, 0, vert, uv, flipped);
    EXPECT_FLOAT_EQ(uv.x, layout.vertices[3].uv.x);
    EXPECT_FLOAT_EQ(uv.y, layout.vertices[3].uv.y);
    EXPECT_FLOAT_EQ(uv.x + uv.width, layout.vertices[1].uv.x);
    EXPECT_GT(layout.state.GetCharacterWidths()[0], 0.0f);
    EXPECT_EQ(12u, layout.state.GetIndices(0).size());
}
