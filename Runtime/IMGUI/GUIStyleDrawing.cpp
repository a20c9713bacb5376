// Drawing a content with a style: the state choice, the nine-sliced background, the placement
// and clipping of image and text, the text cursor, the selection and the composition underline.
#include <algorithm>
#include <cmath>

#include "Runtime/IMGUI/GUIClipRect.h"
#include "Runtime/IMGUI/GUIColor.h"
#include "Runtime/IMGUI/GUIContent.h"
#include "Runtime/IMGUI/GUIServices.h"
#include "Runtime/IMGUI/GUIState.h"
#include "Runtime/IMGUI/GUIStyle.h"
#include "Runtime/Text/Font.h"
#include "Runtime/Text/TextMeshCache.h"
#include "Runtime/Textures/Texture.h"

namespace {

/// The composition underline: its thickness per line height and where it sits in the line.
constexpr float kUnderlineThickness = 0.03f;
constexpr float kUnderlineBaseline = 0.95f;
/// How close a line top may come to the last line before that counts as the last line.
constexpr float kLineTolerance = 0.01f;

float Snap(float value)
{
    return std::floor(value + 0.5f);
}

// Shares of the free space that go before the content on each axis: 0 puts it at the left or top,
// 0.5 in the middle, 1 at the right or bottom.
struct AlignmentFactors {
    float horizontal;
    float vertical;
};

// Reads the alignment as a cell of a 3 by 3 grid counted row by row. Alignment 5 gives column 5 %
// 3 = 2 and row 5 / 3 = 1, so the factors are 1.0 and 0.5: right, middle. Values outside 0 to 8
// fall back to the top left.
AlignmentFactors GetAlignmentFactors(int alignment)
{
    if (alignment < 0 || alignment > 8)
        return {0.0f, 0.0f};
    return {0.5f * float(alignment % 3), 0.5f * float(alignment / 3)};
}

// Prefers the persistent state attached to this GUI state and falls back to the global one, so
// drawing also works with a state that has none attached.
GUIPersistentState& Persistent(const GUIState& state)
{
    return state.persistent != nullptr ? *state.persistent : GetGUIPersistentState();
}

// Draws nothing when no drawing service is installed. The borders go to the service in the order
// left, right, top, bottom.
void DrawTexture(const Rectf& rect, Texture* texture, const ColorRGBA& color, const RectOffset& border)
{
    if (GUIDrawTextureFunction draw = GetGUIServices().drawTexture)
        draw(rect, texture, color, float(border.m_Left), float(border.m_Right), float(border.m_Top),
             float(border.m_Bottom));
}

void DrawRect(const Rectf& rect, ColorRGBA32 color)
{
    if (GUIDrawRectFunction draw = GetGUIServices().drawRect)
        draw(rect, color);
}

/// Scales an image down (never up) to fit the available size; `allowNegative` keeps a negative
/// ratio instead of raising it to 0.
Vector2f ScaleToFit(Vector2f image, float width, float height, bool allowNegative)
{
    // The negated test also catches NaN, and it keeps a zero width from becoming a divisor below.
    if (!(image.x > 0.0f))
        return image;
    // The tighter axis decides, so the proportions stay. A 200 by 100 image in a space of 100 by
    // 80 has the ratios 0.5 and 0.8; 0.5 wins and the result is 100 by 50.
    float scale = std::min(width / image.x, height / image.y);
    // The ratio turns negative when the text has already taken more than the available space. At 0
    // the image gets no width, and CalcContentRects then gives it no rectangle.
    if (scale < 0.0f && !allowNegative)
        scale = 0.0f;
    scale = std::min(scale, 1.0f);
    return Vector2f(std::floor(image.x * scale + 0.5f), std::floor(image.y * scale + 0.5f));
}

} // namespace

// Forwards the text alone; the control's rectangle is accepted but plays no part.
void GUIStyle::SetMouseTooltip(GUIState& state, const UTF16String& tooltip, const Rectf&)
{
    state.SetMouseTooltip(tooltip);
}

// Derives the four drawing flags of a control from the pointer, the hot control and the keyboard
// control, then hands over to Draw. Tooltips are set after the drawing. The right and bottom edges
// do not count as inside, so two adjoining controls cannot both contain the pointer.
void GUIStyle::DrawForControl(GUIState& state, const Rectf& position, const GUIContent& content, int controlID,
                              bool on) const
{
    const Vector2f pointer = state.currentEvent != nullptr ? state.currentEvent->mousePosition : Vector2f(0, 0);
    const bool inside = position.x <= pointer.x && pointer.x < position.x + position.width && position.y <= pointer.y &&
                        pointer.y < position.y + position.height;
    const bool enabled = state.enabled != 0;
    const int hotControl = Persistent(state).hotControl;
    bool hover = false;
    const bool pointerOver = inside && state.clip.mouseInsideClip != 0;
    if (pointerOver) {
        // The pointer counts as used even while another control is hot, but hover is given just to
        // the hot control itself or, when there is none, to whatever lies under the pointer.
        // Dragging a slider across a button thus leaves the button unlit.
        state.mouseUsed = 1;
        hover = hotControl == controlID || hotControl == 0;
    }
    const bool active = hotControl == controlID && enabled && inside;
    const bool keyboardFocus = state.keyboardControl == controlID && enabled && state.keyboardFocusVisible != 0;
    Draw(state, position, content, hover, active, on, keyboardFocus);

    if (!content.tooltip.IsEmpty()) {
        // A hot control keeps its tooltip while the pointer is dragged off it, although active is
        // false by then.
        if (pointerOver || active || hotControl == controlID)
            SetMouseTooltip(state, content.tooltip, position);
        if (keyboardFocus)
            state.SetKeyboardTooltip(content.tooltip);
    }
}

// Resolves the final rectangle and state, then draws the background before the content. A fixed
// size other than 0 replaces the size of the given rectangle.
void GUIStyle::Draw(GUIState& state, const Rectf& position, const GUIContent& content, bool hover, bool active,
                    bool on, bool keyboardFocus) const
{
    const float width = m_FixedWidth != 0.0f ? m_FixedWidth : position.width;
    const float height = m_FixedHeight != 0.0f ? m_FixedHeight : position.height;
    const float left = Snap(position.x);
    const float top = Snap(position.y);
    // The edges are rounded, not the size, so that adjoining controls meet without a gap. With x
    // 10.4 and width 20.4 the edges become 10 and 31, a width of 21, and a neighbour starting at
    // 30.8 also begins at 31.
    const float right = Snap(position.x + width);
    const float bottom = Snap(position.y + height);
    const Rectf& visible = state.clip.visibleRect;
    // Skips controls scrolled out above or below. There is no such test for the horizontal
    // direction; those controls go on to the clipped drawing.
    if (bottom < visible.y || top > visible.y + visible.height)
        return;
    const Rectf rect(left, top, right - left, bottom - top);
    // BeginWindows and EndWindows clear allowHover while something in front has the pointer. As
    // GetStyleState asks for hover before choosing the active state, clearing it suppresses the
    // pressed look too.
    hover = hover && Persistent(state).allowHover;
    const GUIStyleState& styleState = GetStyleState(state, hover, active, on, keyboardFocus);
    DrawBackground(state, rect, styleState);
    DrawContent(state, rect, content, styleState);
}

// Picks the look by rising priority: hover, then keyboard focus, then active, each later match
// replacing the earlier one. A state without a background does not take part, so a style that
// defines just a normal background keeps that state's text colour in every situation.
const GUIStyleState& GUIStyle::GetStyleState(const GUIState& state, bool hover, bool active, bool on,
                                             bool keyboardFocus) const
{
    // The "on" states must follow kOnNormal in the same order as the plain ones follow kNormal,
    // because both sets are reached with the same offsets.
    const int base = on ? kOnNormal : kNormal;
    const GUIStyleState& hoverState = m_States[base + kHover];
    const GUIStyleState& focusedState = m_States[base + kFocused];
    const GUIStyleState& activeState = m_States[base + kActive];
    const GUIStyleState* candidate = nullptr;
    if (hover && hoverState.GetBackground() != nullptr)
        candidate = &hoverState;
    // A focused control without a focused background borrows the hover look, even when the pointer
    // is elsewhere.
    if (keyboardFocus) {
        if (focusedState.GetBackground() != nullptr)
            candidate = &focusedState;
        else if (hoverState.GetBackground() != nullptr)
            candidate = &hoverState;
    }
    if (active && hover && activeState.GetBackground() != nullptr)
        candidate = &activeState;

    // Used when the GUI is disabled or no candidate was found. An "on" control whose style has no
    // such background drops back to the plain normal state.
    const GUIStyleState& fallback =
        on && m_States[kOnNormal].GetBackground() != nullptr ? m_States[kOnNormal] : m_States[kNormal];
    if (state.enabled == 0 || candidate == nullptr || candidate->GetBackground() == nullptr)
        return fallback;
    return *candidate;
}

void GUIStyle::DrawBackground(const GUIState& state, const Rectf& rect, const GUIStyleState& styleState) const
{
    // Set before the background test, so the visible rectangle is the clip even for a style
    // without a background. DrawContent relies on this when it returns early.
    SetGUIClipRect(state.clip.visibleRect);
    Texture* background = styleState.GetBackground();
    if (background == nullptr)
        return;
    const ColorRGBA color =
        ApplyGUIEnabled(MultiplyGUIColor(state.color, state.backgroundColor), state.enabled != 0);
    const RectOffset& overflow = m_Offsets[kOverflow];
    // Overflow enlarges the painted background alone. DrawContent receives the rectangle without
    // it, so the content does not move when the overflow changes.
    const Rectf grown(rect.x - overflow.m_Left, rect.y - overflow.m_Top, rect.width + overflow.GetHorizontal(),
                      rect.height + overflow.GetVertical());
    DrawTexture(grown, background, color, m_Offsets[kBorder]);
}

// Works in two passes: the first fits the image and finds the size of the whole block, the second
// places the parts inside the aligned block. An unknown image position leaves both rectangles and
// the total empty. Text is not resized here; the image gives way to it.
void GUIStyle::CalcContentRects(const Rectf& padded, Vector2f image, Vector2f text, int imagePosition,
                                int alignment, const Vector2f& contentOffset, Rectf& imageRect, Rectf& textRect,
                                Vector2f& total)
{
    imageRect = textRect = Rectf();
    total = Vector2f(0.0f, 0.0f);
    switch (imagePosition) {
        case kImageLeft:
            if (image.x > 0.0f)
                image = ScaleToFit(image, padded.width - text.x, padded.height, false);
            total = Vector2f(image.x + text.x, std::max(image.y, text.y));
            break;
        case kImageAbove:
            if (image.x > 0.0f)
                image = ScaleToFit(image, padded.width, padded.height - text.y, false);
            total = Vector2f(std::max(image.x, text.x), image.y + text.y);
            break;
        case kImageOnly:
            if (image.x > 0.0f)
                image = ScaleToFit(image, padded.width, padded.height, true);
            total = image;
            break;
        case kTextOnly: total = text; break;
        default: return;
    }
    const AlignmentFactors factors = GetAlignmentFactors(alignment);
    // The free space may be negative. A block of 120 in a width of 100 starts at -10 when centred
    // and sticks out on both sides; aligned left it sticks out on the right alone.
    const float left = Snap(padded.x + factors.horizontal * (padded.width - total.x) + contentOffset.x);
    const float top = Snap(padded.y + factors.vertical * (padded.height - total.y) + contentOffset.y);
    switch (imagePosition) {
        case kImageLeft:
            if (image.x > 0.0f)
                imageRect = Rectf(left, top + (total.y - image.y) / 2.0f, image.x, image.y);
            if (text.x > 0.0f) {
                // One pixel separates image and text. In the example above, centred in a padded
                // area at 0, the block starts at 15, the image covers 15 to 35 and the text starts
                // at 36.
                const float textLeft = image.x > 0.0f ? left + image.x + 1.0f : left;
                textRect = Rectf(textLeft, top + (total.y - text.y) / 2.0f, text.x, text.y);
            }
            break;
        case kImageAbove:
            if (image.x > 0.0f)
                imageRect = Rectf(Snap(left + (total.x - image.x) / 2.0f), top, image.x, image.y);
            if (text.x > 0.0f)
                textRect = Rectf(Snap(left + (total.x - text.x) / 2.0f), top + image.y, text.x, text.y);
            break;
        case kImageOnly:
            if (image.x > 0.0f)
                imageRect = Rectf(Snap(left + (total.x - image.x) / 2.0f), top, image.x, image.y);
            break;
        case kTextOnly:
            if (text.x > 0.0f)
                textRect = Rectf(left, top, text.x, text.y);
            break;
        default: break;
    }
}

// Measures text and image, lets CalcContentRects place them, sets the clip and draws. The text
// colour is packed into the mesh request, because DrawTextMesh passes no colour of its own.
void GUIStyle::DrawContent(const GUIState& state, const Rectf& rect, const GUIContent& content,
                           const GUIStyleState& styleState) const
{
    const bool enabled = state.enabled != 0;
    const ColorRGBA tint = MultiplyGUIColor(state.color, state.contentColor);
    const ColorRGBA imageColor = ApplyGUIEnabled(tint, enabled);
    const ColorRGBA textColor = ApplyGUIEnabled(MultiplyGUIColor(styleState.m_TextColor, tint), enabled);

    CachedTextMesh* mesh = nullptr;
    Vector2f textSize(0.0f, 0.0f);
    if (m_ImagePosition != kImageOnly && !content.text.IsEmpty()) {
        mesh = GetDrawTextMesh(rect, content, PackGUIColor(textColor));
        // Without a mesh the text size stays 0, so the layout treats the content as having no
        // text.
        if (mesh != nullptr)
            textSize = Vector2f(mesh->GetBounds().width, mesh->GetBounds().height);
    }
    Texture* image = PPtr<Texture>(content.image);
    Vector2f imageSize(0.0f, 0.0f);
    if (image != nullptr && m_ImagePosition != kTextOnly)
        imageSize = Vector2f(float(image->GetDataWidth()), float(image->GetDataHeight()));

    const Rectf padded = GetPaddedRect(rect);
    Rectf imageRect, textRect;
    Vector2f total;
    CalcContentRects(padded, imageSize, textSize, m_ImagePosition, m_Alignment, m_ContentOffset, imageRect,
                     textRect, total);

    const Rectf& visible = state.clip.visibleRect;
    bool narrowed = false;
    // The clip is narrowed just for content larger than the padded area. Content that fits is
    // clipped by the visible rectangle, so an offset may carry it beyond the padding.
    if (m_TextClipping != 0 && (total.x > padded.width || total.y > padded.height)) {
        const Vector2f offset = m_ContentOffset + m_ClipOffset;
        const Rectf clip = ClampRectToRect(Rectf(padded.x + offset.x, padded.y + offset.y, padded.width,
                                                 padded.height),
                                           visible);
        // Nothing would show. The visible rectangle set by DrawBackground is still in force, so
        // there is no clip to put back.
        if (clip.width == 0.0f || clip.height == 0.0f)
            return;
        SetGUIClipRect(clip);
        narrowed = true;
    } else {
        SetGUIClipRect(visible);
    }
    // Text goes first, so an image that overlaps it covers it.
    if (textRect.width != 0.0f && mesh != nullptr)
        DrawTextMesh(textRect, *mesh);
    if (imageRect.width != 0.0f)
        DrawTexture(imageRect, image, imageColor, RectOffset());
    if (narrowed)
        SetGUIClipRect(visible);
}

void GUIStyle::DrawTextMesh(const Rectf& rect, CachedTextMesh& mesh) const
{
    if (GUIDrawTextMeshFunction draw = GetGUIServices().drawTextMesh)
        draw(GetCurrentFont(), rect, mesh);
}

// The selection and underline are drawn before the content, so the text stays readable on top of
// them. Position and size are rounded separately here, unlike in Draw: x 10.4 and width 20.4 give
// 10 and 20.
void GUIStyle::DrawWithTextSelection(GUIState& state, const Rectf& position, const GUIContent& content, bool hover,
                                     bool active, bool on, bool keyboardFocus, bool composition, int firstIndex,
                                     int lastIndex, const ColorRGBA& cursorColor,
                                     const ColorRGBA& selectionColor) const
{
    const float width = m_FixedWidth != 0.0f ? m_FixedWidth : position.width;
    const float height = m_FixedHeight != 0.0f ? m_FixedHeight : position.height;
    const Rectf rect(Snap(position.x), Snap(position.y), Snap(width), Snap(height));
    const GUIStyleState& styleState = GetStyleState(state, hover, active, on, keyboardFocus);
    DrawBackground(state, rect, styleState);
    if (keyboardFocus) {
        if (composition) {
            DrawTextComposition(state, rect, content, firstIndex, lastIndex, styleState);
            // Passing the same index twice selects the cursor branch, which puts the cursor at the
            // end of the underlined composition.
            DrawCursorAndSelection(state, rect, content, lastIndex, lastIndex, cursorColor, selectionColor);
        } else {
            DrawCursorAndSelection(state, rect, content, firstIndex, lastIndex, cursorColor, selectionColor);
        }
    }
    DrawContent(state, rect, content, styleState);
}

// Sets the clip for cursor, selection or underline and returns the area whose left and right edges
// multi-line marks run to. With text clipping on, the caller has to put the visible rectangle back
// after drawing.
Rectf GUIStyle::BeginTextDecoration(const GUIState& state, const Rectf& rect) const
{
    const Rectf& visible = state.clip.visibleRect;
    SetGUIClipRect(visible);
    Rectf padded = GetPaddedRect(rect);
    if (m_TextClipping != 0) {
        padded = ClampRectToRect(padded, visible);
        const Vector2f offset = m_ContentOffset + m_ClipOffset;
        padded.x += offset.x;
        padded.y += offset.y;
        SetGUIClipRect(padded);
    }
    return padded;
}

// Equal indices draw a cursor, different ones a selection. The indices may come in either order,
// as for a selection dragged backwards. A disabled GUI shows neither.
void GUIStyle::DrawCursorAndSelection(const GUIState& state, const Rectf& rect, const GUIContent& content, int first,
                                      int last, const ColorRGBA& cursorColor,
                                      const ColorRGBA& selectionColor) const
{
    if (state.enabled == 0)
        return;
    const float lineHeight = GetLineHeight();
    const Rectf padded = BeginTextDecoration(state, rect);
    if (first == last) {
        const ColorRGBA32 color = PackGUIColor(MultiplyGUIColor(cursorColor, state.color));
        Vector2f cursor = GetCursorPixelPosition(rect, content, first) - m_ClipOffset;
        // Behind the last character the cursor can land on the right edge, outside the rectangle.
        // With x 0 and width 100, a cursor at 100 moves to 99 and remains visible.
        if (first == content.text.GetLength() && cursor.x >= rect.x + rect.width)
            cursor.x -= 1.0f;
        DrawRect(Rectf(cursor.x, cursor.y, 1.0f, lineHeight), color);
    } else {
        const ColorRGBA32 color = PackGUIColor(MultiplyGUIColor(selectionColor, state.color));
        const Vector2f a = GetCursorPixelPosition(rect, content, std::min(first, last)) - m_ClipOffset;
        const Vector2f b = GetCursorPixelPosition(rect, content, std::max(first, last)) - m_ClipOffset;
        if (a.y == b.y) {
            DrawRect(Rectf(a.x, a.y, b.x - a.x + 1.0f, lineHeight), color);
        } else {
            // A selection over several lines takes three pieces: the first line to the right edge,
            // the full-width lines between, and the start of the last line. With line height 15,
            // a.y 0 and b.y 30, the middle piece starts at 15 and is 15 high.
            DrawRect(Rectf(a.x, a.y, padded.x + padded.width - a.x, lineHeight), color);
            DrawRect(Rectf(padded.x, a.y + lineHeight, padded.width, b.y - a.y - lineHeight), color);
            // A selection ending at the very start of a line has nothing to mark there; the extra
            // pixel of width would otherwise leave a thin stripe.
            if (b.x != padded.x)
                DrawRect(Rectf(padded.x, b.y, b.x - padded.x + 1.0f, lineHeight), color);
        }
    }
    if (m_TextClipping != 0)
        SetGUIClipRect(state.clip.visibleRect);
}

void GUIStyle::DrawTextComposition(const GUIState& state, const Rectf& rect, const GUIContent& content, int first,
                                   int last, const GUIStyleState& styleState) const
{
    if (state.enabled == 0)
        return;
    const float lineHeight = GetLineHeight();
    const Rectf padded = BeginTextDecoration(state, rect);
    const ColorRGBA32 color =
        PackGUIColor(MultiplyGUIColor(MultiplyGUIColor(styleState.m_TextColor, state.color), state.contentColor));
    const Vector2f a = GetCursorPixelPosition(rect, content, std::min(first, last)) - m_ClipOffset;
    const Vector2f b = GetCursorPixelPosition(rect, content, std::max(first, last)) - m_ClipOffset;
    // At least one pixel, so small fonts keep a visible underline. Line height 20 gives 0.6,
    // raised to 1, and the underline starts at 19 - 1 = 18; line height 40 gives 1.2 and 36.8.
    const float thickness = std::max(1.0f, kUnderlineThickness * lineHeight);
    const float underline = kUnderlineBaseline * lineHeight - thickness;
    float lineTop = a.y;
    float x = a.x;
    // Underlines each line before the last one up to the right edge; the last or sole line follows
    // after the loop. The tolerance keeps a rounding difference in the line tops from adding one
    // more full line.
    while (lineTop < b.y - kLineTolerance) {
        DrawRect(Rectf(x, lineTop + underline, padded.x + padded.width - x + 1.0f, thickness), color);
        lineTop += std::ceil(lineHeight);
        x = padded.x;
    }
    DrawRect(Rectf(x, lineTop + underline, b.x - x + 1.0f, thickness), color);
    if (m_TextClipping != 0)
        SetGUIClipRect(state.clip.visibleRect);
}

// Draws the cursor by itself, under whatever clip is in force; it neither sets nor restores one.
// The position is used without the rounding that DrawWithTextSelection applies.
void GUIStyle::DrawCursor(GUIState& state, const Rectf& position, const GUIContent& content, int index,
                          const ColorRGBA& cursorColor) const
{
    if (state.enabled == 0)
        return;
    const ColorRGBA32 color = PackGUIColor(MultiplyGUIColor(cursorColor, state.color));
    const Vector2f cursor = GetCursorPixelPosition(position, content, index) - m_ClipOffset;
    DrawRect(Rectf(cursor.x, cursor.y, 1.0f, GetLineHeight()), color);
}
