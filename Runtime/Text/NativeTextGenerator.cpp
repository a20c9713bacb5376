// The scripts' text generator: the size search over layouts and the placement of the result.
#include "Runtime/Text/NativeTextGenerator.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Text/Font.h"
#include "Runtime/Text/TextLayoutState.h"
#include "Runtime/Text/UTF16String.h"

namespace {

constexpr float kUnboundedLimit = FLT_MAX;
constexpr int kVerticesPerCharacter = 4;
constexpr float kGeneratorLineSpacing = 1.0f;
constexpr int kGeneratorTabSize = 4;
const char* const kZeroSizeFitWarning =
    "The text generator cannot fit a font whose size is 0; the text is laid out without fitting.";

// Takes just the column of the anchor; its row matters later, for the vertical offset. A value not
// listed here is aligned left.
int AlignmentOfAnchor(int anchor)
{
    switch (anchor)
    {
        case kTextAnchorUpperCenter:
        case kTextAnchorMiddleCenter:
        case kTextAnchorLowerCenter:
            return kTextAlignCenter;
        case kTextAnchorUpperRight:
        case kTextAnchorMiddleRight:
        case kTextAnchorLowerRight:
            return kTextAlignRight;
        default:
            return kTextAlignLeft;
    }
}

bool IsFitMode(int mode)
{
    return mode == kTextGeneratorShrink || mode == kTextGeneratorGrow || mode == kTextGeneratorBestFit;
}

}  // namespace

NativeTextGenerator::NativeTextGenerator()
    : m_Vertices(kMemDynamicArray), m_Characters(kMemDynamicArray), m_Lines(kMemDynamicArray), m_RectExtents(0.0f, 0.0f)
{
}

void NativeTextGenerator::ResizeOutput(int lineCount, int characterCount)
{
    m_Lines.resize_uninitialized(size_t(std::max(lineCount, 0)));
    m_Characters.resize_uninitialized(size_t(std::max(characterCount, 0)));
}

bool NativeTextGenerator::Populate(const EngineString& text, Font* font, ColorRGBA32 color, int fontSize,
                                   unsigned fontStyle, bool richText, int mode, int anchor, Vector2f extents,
                                   Vector2f pivot)
{
    // Cleared first, so that each early return leaves the counts at 0 even though the arrays may
    // still hold an older result.
    m_Populated = false;
    if (font == nullptr)
        return false;
    if (IsFitMode(mode) && !font->IsDynamic())
        mode = kTextGeneratorBounded;
    const int alignment = AlignmentOfAnchor(anchor);
    Vector2f limits = extents;
    if (mode == kTextGeneratorUnbounded)
        limits = Vector2f(kUnboundedLimit, kUnboundedLimit);

    const int size = fontSize != 0 ? fontSize : font->GetFontSize();
    if (IsFitMode(mode) && size <= 0)
    {
        // Every scale of the search is relative to the base size: without one there is nothing to search.
        WarningString(kZeroSizeFitWarning);
        mode = kTextGeneratorBounded;
    }
    // The size counts UTF-8 bytes, which are never fewer than the UTF-16 units laid out, so one
    // quad per byte is enough, and one more is added. A single two-byte character reserves 4 x 2 +
    // 4 = 12 vertices.
    const size_t reserved = kVerticesPerCharacter * text.size() + kVerticesPerCharacter;
    m_Vertices.resize_uninitialized(reserved);
    UTF16String utf16(text.c_str());

    TextLayoutState layout;
    int s = size;
    bool firstPass = true;
    bool steppedDown = false;
    // Each pass lays the text out anew at size s. Shrink goes down until a layout fits; grow goes
    // up until one fails and then repeats the size before it; best fit makes one pass and turns
    // into one of the two. With a base of 20 and 22 as the largest size that fits, best fit tries
    // 20, 21, 22, 23 and 22 again. The other modes stop after one pass.
    for (;;)
    {
        // The base size passed to Init stays fixed and only the scale follows the search: s = 15
        // on a base of 20 gives 0.75.
        const float scale = size > 0 ? float(s) / float(size) : 1.0f;
        layout.Init(utf16, font, color, size, limits.x, limits.y, richText, fontStyle, kGeneratorLineSpacing, alignment,
                    kGeneratorTabSize, false, scale, &m_Vertices);
        bool finished = false;
        if (mode == kTextGeneratorShrink)
        {
            if (layout.Generate(true))
                finished = true;
            else
                --s;
        }
        else if (mode == kTextGeneratorGrow)
        {
            const bool ok = layout.Generate(!firstPass);
            // After a step down the pass is final whatever it returns, since that size has fitted
            // before. A first pass that fails ends the search too: the text keeps its base size,
            // as growing cannot help.
            if (steppedDown || (!ok && firstPass))
                finished = true;
            else if (ok && s >= kMaxTextGeneratorFitSize)
                finished = true;  // the cap: keep the largest size tried, which fitted
            else if (ok)
                ++s;
            else
            {
                --s;
                steppedDown = true;
            }
        }
        else if (mode == kTextGeneratorBestFit)
        {
            if (!layout.Generate(true))
            {
                mode = kTextGeneratorShrink;
                --s;
            }
            else if (s >= kMaxTextGeneratorFitSize)
            {
                finished = true;
            }
            else
            {
                mode = kTextGeneratorGrow;
                ++s;
            }
        }
        else
        {
            layout.Generate(false);
            finished = true;
        }
        if (finished)
            break;
        layout.Destroy();
        // The layout writes into m_Vertices, so the next pass gets the full reserved length again.
        m_Vertices.resize_uninitialized(reserved);
        firstPass = false;
        // Size 1 did not fit either; the generator stays unpopulated.
        if (s <= 0)
            return false;
    }

    const float heightLimit = limits.y;
    // When not even one line fits the height, the text is pinned to the top: the remainder by 3
    // drops the anchor's row and keeps its column, as in 7 % 3 = 1.
    if (layout.GetDefaultLineHeight() > heightLimit && anchor >= kTextAnchorMiddleLeft && anchor <= kTextAnchorLowerRight)
        anchor %= 3;

    m_RectExtents = extents;
    const Rectf bounds = layout.GetBounds();
    if (mode == kTextGeneratorUnbounded)
        m_RectExtents = Vector2f(std::floor(bounds.width + 0.5f), std::floor(bounds.height + 0.5f));
    // The text can be taller than its rectangle, by overflow or by the rounding above (a height of
    // 10.4 becomes 10), and the free height must not go negative.
    const float freeHeight = std::max(m_RectExtents.y - bounds.height, 0.0f);
    const Vector3f offset = GetTextAnchorOffset(m_RectExtents, freeHeight, anchor, pivot, false);

    const size_t written = std::min(layout.GetVertexCount(), m_Vertices.size());
    for (size_t i = 0; i < written; ++i)
    {
        Vector3f& position = m_Vertices[i].position;
        position.x += offset.x;
        // The sign turns after the offset is added: y = 10 with an offset of 2 becomes -12. The
        // cursors below follow the same rule.
        position.y = -(position.y + offset.y);
        position.z += offset.z;
    }

    const dynamic_array<int>& lineStarts = layout.GetLineStarts();
    const dynamic_array<float>& lineHeights = layout.GetLineHeights();
    const dynamic_array<Vector2f>& cursors = layout.GetCursorPositions();
    const dynamic_array<float>& widths = layout.GetCharacterWidths();
    // One record more than there are characters, so that a caret can stand after the last one. The
    // records come uninitialised, so the loops below must write each field.
    ResizeOutput(int(lineStarts.size()), layout.GetCharacterCount() + 1);
    for (size_t k = 0; k < m_Characters.size(); ++k)
    {
        const Vector2f cursor = k < cursors.size() ? cursors[k] : Vector2f(0.0f, 0.0f);
        m_Characters[k].cursorPos = Vector2f(cursor.x + offset.x, -(cursor.y + offset.y));
        m_Characters[k].charWidth = k < widths.size() ? widths[k] : 0.0f;
    }
    for (size_t k = 0; k < m_Lines.size(); ++k)
    {
        m_Lines[k].startCharIdx = lineStarts[k];
        // The fraction is cut off: a height of 18.9 is stored as 18.
        m_Lines[k].height = k < lineHeights.size() ? int32_t(lineHeights[k]) : 0;
    }
    // m_Vertices can be longer than what was written, so this count, not the array's size, tells
    // how many vertices are valid.
    m_VertexCount = int(written);
    m_Populated = true;
    // Comes last because the references above point into the layout's own arrays.
    layout.Destroy();
    return true;
}
