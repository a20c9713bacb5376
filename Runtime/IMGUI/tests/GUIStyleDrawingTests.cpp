// Drawing with a style: rounding, culling, the state choice, the disabled look, content placement
// and clipping, the cursor and selection rectangles, and the clip matrix every draw goes through.
#include "Runtime/IMGUI/tests/GUIStyleTestSupport.h"

#include <cmath>

namespace {

// Checks what a style draws by reading the log of draw records that the fixture's services fill in
// place of real drawing. Each test sets fields of a style, changes the shared GUI state where
// needed, draws, and then picks records out by kind. The log keeps growing across draws, so a test
// that draws again and wants only the new records clears it first. The clip matrix tests at the
// end need no fixture and work on the matrix alone.
const GUIDrawRecord* FirstOf(GUIDrawRecord::Kind kind)
{
    for (const GUIDrawRecord& record : GUIDrawLog())
        if (record.kind == kind)
            return &record;
    // Null tells the caller that nothing of the kind was drawn. A pointer found above points into
    // the log's vector, so it holds only until the next draw or clear.
    return nullptr;
}

int CountOf(GUIDrawRecord::Kind kind)
{
    int count = 0;
    for (const GUIDrawRecord& record : GUIDrawLog())
        count += record.kind == kind ? 1 : 0;
    return count;
}

Vector2f ApplyClipMatrix(const Matrix4x4f& m, float x, float y)
{
    // Treats the point as (x, y, 0, 1): the z column is left out and column 3 adds the
    // translation. Only the two rows that give u and v are computed.
    return Vector2f(m.Get(0, 0) * x + m.Get(0, 1) * y + m.Get(0, 3), m.Get(1, 0) * x + m.Get(1, 1) * y + m.Get(1, 3));
}

// Holds one texture per style state. They have the same size, so a test tells the states apart by
// the texture pointer alone.
class GUIStyleDrawingTest : public GUIStyleTest {
protected:
    void SetUp() override
    {
        // The base set-up has to come first: MakeTexture relies on the object and class set-up
        // done there.
        GUIStyleTest::SetUp();
        m_Normal = &MakeTexture(8, 8);
        m_Hover = &MakeTexture(8, 8);
        m_Focused = &MakeTexture(8, 8);
        m_Active = &MakeTexture(8, 8);
        m_OnNormal = &MakeTexture(8, 8);
    }
    // Draws once with empty text and returns the texture of the first texture record, or null if
    // there was no background. The GUI state is not reset, so what a test sets in it, such as the
    // enabled flag, acts on the following calls too.
    Texture* DrawnBackground(const GUIStyle& style, bool hover, bool active, bool on, bool focus)
    {
        GUIDrawLog().clear();
        style.Draw(State(), Rectf(0, 0, 50, 20), Content(""), hover, active, on, focus);
        const GUIDrawRecord* background = FirstOf(GUIDrawRecord::kTexture);
        return background != nullptr ? background->texture : nullptr;
    }
    Texture2D* m_Normal;
    Texture2D* m_Hover;
    Texture2D* m_Focused;
    Texture2D* m_Active;
    Texture2D* m_OnNormal;
};

} // namespace

TEST_F(GUIStyleDrawingTest, DrawRoundsTheEdgesAndTheSelectionDrawRoundsTheValues)
{
    GUIStyle style;
    style.m_States[GUIStyle::kNormal].m_Background = m_Normal->GetInstanceID();
    const Rectf position(10.4f, 20.6f, 100.2f, 30.2f);
    style.Draw(State(), position, Content(""), false, false, false, false);
    ASSERT_EQ(1, CountOf(GUIDrawRecord::kTexture));
    EXPECT_EQ(Rectf(10, 21, 101, 30), FirstOf(GUIDrawRecord::kTexture)->rect);

    GUIDrawLog().clear();
    style.DrawWithTextSelection(State(), position, Content(""), false, false, false, false, false, 0, 0,
                                ColorRGBA(1, 1, 1, 1), ColorRGBA(0, 0, 1, 1));
    ASSERT_EQ(1, CountOf(GUIDrawRecord::kTexture));
    EXPECT_EQ(Rectf(10, 21, 100, 30), FirstOf(GUIDrawRecord::kTexture)->rect);
}

// Offsets are in the order left, right, top, bottom. The overflow moves the left edge from 10 to 9
// and the top from 10 to 7; the width becomes 40 + 1 + 2 = 43 and the height 20 + 3 + 4 = 27. The
// border does not change the rectangle but is passed on with the draw, and the GUI's background
// colour becomes the tint.
TEST_F(GUIStyleDrawingTest, ABackgroundGrowsByTheOverflowAndSlicesByTheBorder)
{
    GUIStyle style;
    style.m_States[GUIStyle::kNormal].m_Background = m_Normal->GetInstanceID();
    style.m_Offsets[GUIStyle::kOverflow] = RectOffset{1, 2, 3, 4};
    style.m_Offsets[GUIStyle::kBorder] = RectOffset{5, 6, 7, 8};
    State().backgroundColor = ColorRGBA(0.5f, 1, 1, 1);
    style.Draw(State(), Rectf(10, 10, 40, 20), Content(""), false, false, false, false);
    const GUIDrawRecord* background = FirstOf(GUIDrawRecord::kTexture);
    ASSERT_NE(nullptr, background);
    EXPECT_EQ(Rectf(9, 7, 43, 27), background->rect);
    EXPECT_EQ(5.0f, background->border[0]);
    EXPECT_EQ(8.0f, background->border[3]);
    EXPECT_EQ(ColorRGBA(0.5f, 1, 1, 1), background->color);
}

TEST_F(GUIStyleDrawingTest, AControlOutsideTheVisibleRowsIsSkipped)
{
    GUIStyle style;
    style.m_States[GUIStyle::kNormal].m_Background = m_Normal->GetInstanceID();
    // The visible rows run from 100 to 150. The first control ends at 80 and the second starts at
    // 151, so both are skipped; the third ends exactly at 100 and is still drawn.
    State().clip.visibleRect = Rectf(0, 100, 640, 50);
    style.Draw(State(), Rectf(0, 60, 50, 20), Content(""), false, false, false, false);
    style.Draw(State(), Rectf(0, 151, 50, 20), Content(""), false, false, false, false);
    EXPECT_TRUE(GUIDrawLog().empty());
    style.Draw(State(), Rectf(0, 80, 50, 20), Content(""), false, false, false, false);
    EXPECT_EQ(1, CountOf(GUIDrawRecord::kTexture)) << "a bottom edge on the visible top still draws";
}

TEST_F(GUIStyleDrawingTest, TheStateFallsBackToStatesThatHaveABackground)
{
    // The same style gains backgrounds step by step, so each expectation depends on the ones
    // assigned above it. Moving an assignment changes which state wins.
    GUIStyle style;
    style.m_States[GUIStyle::kNormal].m_Background = m_Normal->GetInstanceID();
    EXPECT_EQ(m_Normal, DrawnBackground(style, true, false, false, false)) << "hover without background";

    style.m_States[GUIStyle::kHover].m_Background = m_Hover->GetInstanceID();
    EXPECT_EQ(m_Hover, DrawnBackground(style, true, false, false, false));
    EXPECT_EQ(m_Hover, DrawnBackground(style, false, false, false, true)) << "focus falls back to hover";
    style.m_States[GUIStyle::kFocused].m_Background = m_Focused->GetInstanceID();
    EXPECT_EQ(m_Focused, DrawnBackground(style, false, false, false, true));
    style.m_States[GUIStyle::kActive].m_Background = m_Active->GetInstanceID();
    EXPECT_EQ(m_Focused, DrawnBackground(style, false, true, false, true)) << "active counts only when hovered";
    // With the pointer over it, the active state wins over the focused one, though both have a
    // background.
    EXPECT_EQ(m_Active, DrawnBackground(style, true, true, false, true));

    // This flag is in the persistent state, not in the style, so it is set back before the next
    // expectations, which also pass hover.
    GetGUIPersistentState().allowHover = false;
    EXPECT_EQ(m_Normal, DrawnBackground(style, true, false, false, false)) << "hover not allowed";
    GetGUIPersistentState().allowHover = true;

    // The hover background set above is not used here: a control that is on looks among the On
    // states and then goes to Normal.
    EXPECT_EQ(m_Normal, DrawnBackground(style, true, false, true, false)) << "on without OnNormal: Normal";
    style.m_States[GUIStyle::kOnNormal].m_Background = m_OnNormal->GetInstanceID();
    EXPECT_EQ(m_OnNormal, DrawnBackground(style, true, false, true, false));

    // From here on hover, active and focus are all passed as true and have no effect; only the on
    // flag still chooses between the two looks.
    State().enabled = 0;
    EXPECT_EQ(m_Normal, DrawnBackground(style, true, true, false, true)) << "disabled: Normal";
    EXPECT_EQ(m_OnNormal, DrawnBackground(style, true, true, true, true)) << "disabled and on: OnNormal";
}

TEST_F(GUIStyleDrawingTest, ADisabledGUIHalvesTheAlphasAndDrawsNoCursorOrSelection)
{
    GUIStyle style;
    style.m_States[GUIStyle::kNormal].m_Background = m_Normal->GetInstanceID();
    style.m_States[GUIStyle::kNormal].m_TextColor = ColorRGBA(1, 1, 1, 1);
    Texture2D& image = MakeTexture(10, 10);
    State().enabled = 0;
    // Focus is true and the range 0 to 2 is not empty, so the missing rectangles come from the
    // disabled state and not from the arguments.
    style.DrawWithTextSelection(State(), Rectf(0, 0, 100, 20), Content("ab", &image), false, false, false, true,
                                false, 0, 2, ColorRGBA(1, 1, 1, 1), ColorRGBA(0, 0, 1, 1));
    EXPECT_EQ(0, CountOf(GUIDrawRecord::kRect)) << "no selection";
    // One record is the background and the other the content image; both must have their alpha of
    // 1 halved.
    ASSERT_EQ(2, CountOf(GUIDrawRecord::kTexture));
    for (const GUIDrawRecord& record : GUIDrawLog())
        if (record.kind == GUIDrawRecord::kTexture) {
            EXPECT_EQ(0.5f, record.color.a);
        }
    // The text colour is baked into the mesh: its cache entry carries the halved alpha.
    EXPECT_EQ(style.GetDrawTextMesh(Rectf(0, 0, 100, 20), Content("ab", &image), ColorRGBA32(255, 255, 255, 128)),
              style.GetMeasureTextMesh(Rectf(0, 0, 100, 20), Content("ab", &image)));
}

// The image is scaled by min(100/32, 20/32) = 0.625 and becomes 20 x 20. The text starts at 20 + 1
// = 21 and, being 14 high, sits (20 - 14) / 2 = 3 below the top. The total width is 20 + 60 = 80:
// the one-pixel gap is not counted.
TEST_F(GUIStyleDrawingTest, AnImageLeftOfTheTextIsScaledToFitAndTheTextFollowsOnePixelAfterIt)
{
    Rectf image, text;
    Vector2f total;
    GUIStyle::CalcContentRects(Rectf(0, 0, 100, 20), Vector2f(32, 32), Vector2f(60, 14), kImageLeft, 0,
                               Vector2f(0, 0), image, text, total);
    EXPECT_EQ(Rectf(0, 0, 20, 20), image);
    EXPECT_EQ(Rectf(21, 3, 60, 14), text);
    EXPECT_EQ(Vector2f(80, 20), total);

    // The output variables still hold the first call's results, so the zeros show that the call
    // overwrites them even when it places nothing.
    GUIStyle::CalcContentRects(Rectf(0, 0, 100, 20), Vector2f(32, 32), Vector2f(60, 14), 42, 0, Vector2f(0, 0),
                               image, text, total);
    EXPECT_EQ(Rectf(), image) << "an unknown image position places nothing";
    EXPECT_EQ(Vector2f(0, 0), total);
}

TEST_F(GUIStyleDrawingTest, ClippedTextThatDoesNotFitNarrowsTheClipAndRestoresIt)
{
    GUIStyle style;
    style.m_TextClipping = 1;
    style.m_Offsets[GUIStyle::kPadding] = RectOffset{2, 2, 2, 2};
    style.m_ContentOffset = Vector2f(1, 0);
    // The padding leaves 8 - 2 - 2 = 4 pixels for a text whose first letter alone is 5 wide. The
    // clip is the padded rectangle (12, 12, 4, 16) moved right by the content offset of 1.
    style.Draw(State(), Rectf(10, 10, 8, 20), Content("abab"), false, false, false, false);
    const GUIDrawRecord* text = FirstOf(GUIDrawRecord::kTextMesh);
    ASSERT_NE(nullptr, text);
    EXPECT_EQ(Rectf(13, 12, 4, 16), text->clip);
    // The record above took the clip in force during the draw; afterwards the full visible
    // rectangle must be back, or later controls would be cut as well.
    EXPECT_EQ(State().clip.visibleRect, GetGUIClipRect());

    GUIDrawLog().clear();
    // The rows 10 to 30 are still visible, so the control is not skipped as a whole. The text
    // clip, 13 to 17 across, lies left of the visible part that starts at 100.
    State().clip.visibleRect = Rectf(100, 0, 100, 100);
    style.Draw(State(), Rectf(10, 10, 8, 20), Content("abab"), false, false, false, false);
    EXPECT_EQ(0, CountOf(GUIDrawRecord::kTextMesh)) << "the clip lies outside the visible part";
}

TEST_F(GUIStyleDrawingTest, ACursorAndATwoLineSelectionAreDrawnAsRectangles)
{
    GUIStyle style;
    style.m_WordWrap = true;
    const GUIContent content = Content("aa bb aa");
    const Rectf rect(0, 0, 30, 40);
    // Equal indexes ask for a cursor and not a selection: a bar one pixel wide after the first
    // 'a', so at x = 5.
    style.DrawWithTextSelection(State(), rect, content, false, false, false, true, false, 1, 1,
                                ColorRGBA(1, 0, 0, 1), ColorRGBA(0, 0, 1, 1));
    ASSERT_EQ(1, CountOf(GUIDrawRecord::kRect));
    EXPECT_EQ(Rectf(5, 0, 1, kBitmapLineHeight), FirstOf(GUIDrawRecord::kRect)->rect);
    EXPECT_EQ(ColorRGBA32(255, 0, 0, 255), FirstOf(GUIDrawRecord::kRect)->packed);

    GUIDrawLog().clear();
    // The expected rectangles are built from the style's own cursor positions, so the test need
    // not know where the text wraps, only that index 7 is on a lower line than index 1.
    const Vector2f a = style.GetCursorPixelPosition(rect, content, 1);
    const Vector2f b = style.GetCursorPixelPosition(rect, content, 7);
    ASSERT_LT(a.y, b.y) << "the text wraps";
    // The range is given backwards, 7 before 1, and must still be drawn from the earlier position
    // to the later one.
    style.DrawWithTextSelection(State(), rect, content, false, false, false, true, false, 7, 1,
                                ColorRGBA(1, 0, 0, 1), ColorRGBA(0, 0, 1, 1));
    std::vector<Rectf> rects;
    for (const GUIDrawRecord& record : GUIDrawLog())
        if (record.kind == GUIDrawRecord::kRect)
            rects.push_back(record.rect);
    // The first rectangle runs from the start to the right edge, the second covers the full width
    // between the two lines, and the third runs from the left edge to the end. If the lines follow
    // each other directly the second has no height, but it is still drawn.
    ASSERT_EQ(3u, rects.size());
    EXPECT_EQ(Rectf(a.x, a.y, 30 - a.x, kBitmapLineHeight), rects[0]);
    EXPECT_EQ(Rectf(0, a.y + kBitmapLineHeight, 30, b.y - a.y - kBitmapLineHeight), rects[1]);
    EXPECT_EQ(Rectf(0, b.y, b.x + 1, kBitmapLineHeight), rects[2]);
}

TEST_F(GUIStyleDrawingTest, DrawingForAControlUsesTheMouseAndRecordsTheTooltip)
{
    GUIStyle style;
    GUIContent content = Content("ab");
    content.tooltip = UTF16String("tip");
    State().currentEvent->mousePosition = Vector2f(5, 5);
    style.DrawForControl(State(), Rectf(0, 0, 10, 10), content, 3, false);
    EXPECT_EQ(1, State().mouseUsed);
    ASSERT_NE(nullptr, State().mouseTooltip);
    EXPECT_EQ(3, State().mouseTooltip->GetLength());

    // A new GUI state drops the used mark and the tooltip of the first draw. The visible rectangle
    // goes with the old state and has to be set again.
    CleanupGUIState();
    InitGUIState();
    State().clip.visibleRect = Rectf(0, 0, 640, 480);
    State().currentEvent->mousePosition = Vector2f(50, 5);
    style.DrawForControl(State(), Rectf(0, 0, 10, 10), content, 3, false);
    EXPECT_EQ(0, State().mouseUsed) << "the pointer is elsewhere";
}

TEST(GUIClipRect, TheMatrixMapsTheRectangleOntoTheOpaqueInside)
{
    const Matrix4x4f m = MakeGUIClipTextureMatrix(Rectf(100, 50, 200, 100));
    EXPECT_EQ(Vector2f(0.0625f, 0.0625f), ApplyClipMatrix(m, 100, 50));
    EXPECT_EQ(Vector2f(0.9375f, 0.9375f), ApplyClipMatrix(m, 300, 150));
    // The 200 units of width map onto 0.875, so one unit is 0.004375. The point one unit left of
    // the rectangle gets 0.0625 - 0.004375 = 0.058125, which must fall in the first texel.
    EXPECT_LT(ApplyClipMatrix(m, 99, 50).x * kGUIClipTextureSize, 1.0f) << "left of it: the frame";
}

TEST(GUIClipRect, AnEmptyClipSendsEveryPointToTheFrameWithoutNaN)
{
    // One rectangle has no width and the other a negative height, so each axis is tried as the
    // empty one. Points inside, on and far from the rectangle must all end up in the frame.
    for (const Rectf& rect : {Rectf(0, 0, 0, 100), Rectf(10, 10, 100, -5)}) {
        const Matrix4x4f m = MakeGUIClipTextureMatrix(rect);
        for (const Vector2f& p : {Vector2f(0, 0), Vector2f(10, 10), Vector2f(-50, 300)}) {
            const Vector2f uv = ApplyClipMatrix(m, p.x, p.y);
            // This check is needed besides the next one: a NaN in one coordinate would go
            // unnoticed there if the other coordinate is in the frame.
            ASSERT_FALSE(std::isnan(uv.x) || std::isnan(uv.y));
            EXPECT_TRUE(uv.x * kGUIClipTextureSize < 1.0f || uv.y * kGUIClipTextureSize < 1.0f);
        }
    }
}
