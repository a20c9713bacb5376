// The text layout engine.
#include "Runtime/Text/TextLayoutState.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Core/Strings/FormatString.h"
#include "Runtime/Text/Font.h"
#include "Runtime/Text/RichText.h"

namespace {

// Lays text out as one quad per character. Init stores the inputs and the bottom format; Setup
// parses the markup, requests the glyphs and sizes the arrays; Run then walks the text with a pen,
// and GetBounds reads what Run left. Characters that draw nothing get quads without area, so
// character i owns the four vertices from 4 * i, which the triangles and later shifts rely on. A
// line is first written unaligned at the default height, then aligned and moved down once its
// width and tallest character are known. Vertical positions grow downwards.
const char* const kTooManyMaterialsWarning = "Only %d materials are allowed per TextMesh.";

constexpr uint16_t kTabCharacter = 9;
constexpr uint16_t kLineBreakCharacter = 10;
constexpr uint16_t kSpaceCharacter = 32;
constexpr int kVerticesPerQuad = 4;
constexpr int kNoPreviousCharacter = -1;
/// Texts whose vertex count would reach this are cut to kMaxLayoutCharacters.
constexpr int64_t kSixteenBitIndexLimit = 65536;
/// Format flags that mark an opening quad record, and the value they have then.
constexpr int kQuadRecordMask = kFormatImage | kFormatPop;

float Round(float value)
{
    // Halves go up, also below zero: 2.5 gives 3 and -2.5 gives -2.
    return std::floor(value + 0.5f);
}

}  // namespace

TextLayoutState::TextLayoutState()
    : m_Font(nullptr),
      m_BaseSize(0),
      m_WrapWidth(0.0f),
      m_HeightLimit(0.0f),
      m_RichText(false),
      m_PixelCorrection(false),
      m_Style(0),
      m_TabSize(0),
      m_LineSpacingFactor(1.0f),
      m_Scale(1.0f),
      m_Alignment(kTextAlignLeft),
      m_Output(nullptr),
      m_CharacterCount(0),
      m_MaterialCount(1),
      m_NextFormatChange(0),
      m_PreviousCharacter(kNoPreviousCharacter),
      m_LineStart(0),
      m_WordStart(0),
      m_RunStart(0),
      m_RunOpen(false),
      m_CurrentLineHeight(0.0f),
      m_LineWidth(0.0f),
      m_WordWidth(0.0f),
      m_RunStartX(0.0f),
      m_WordStartX(0.0f),
      m_RunWidth(0.0f),
      m_WidestLine(0.0f),
      m_FirstLineShift(0.0f),
      m_FirstLine(true),
      m_DefaultLineHeight(0.0f),
      m_CurrentVertex(0),
      m_FirstVertex(0)
{
}

TextLayoutState::~TextLayoutState()
{
    Destroy();
}

float TextLayoutState::Snap(float value) const
{
    return m_PixelCorrection ? Round(value) : value;
}

void TextLayoutState::Init(const UTF16String& text, Font* font, ColorRGBA32 color, int fontSize, float wrapWidth,
                           float heightLimit, bool richText, unsigned style, float lineSpacing, int alignment,
                           int tabSize, bool pixelCorrection, float scale, dynamic_array<TextVertex>* output)
{
    m_FormatChanges.clear();
    for (IndexList& indices : m_Indices)
        indices.clear();
    m_Formats.clear();
    m_Output = output;
    m_Font = font;
    // A size of 0 asks for the font's own: with 0, a font size of 16 and a scale of 1.5, the base
    // size becomes 24. A null font is accepted here; Setup and Run then return false.
    const int size = fontSize != 0 || font == nullptr ? fontSize : font->GetFontSize();
    m_BaseSize = int(Round(float(size) * scale));
    m_WrapWidth = wrapWidth;
    m_HeightLimit = heightLimit;
    m_RichText = richText;
    m_Style = style;
    m_LineSpacingFactor = lineSpacing;
    m_Alignment = alignment;
    m_TabSize = tabSize;
    m_PixelCorrection = pixelCorrection;
    m_Scale = scale;
    m_Text = text;
    m_CharacterCount = 0;
    m_MaterialCount = 1;
    m_PreviousCharacter = kNoPreviousCharacter;
    m_FirstLine = true;
    m_FirstLineShift = 0.0f;
    m_Pen = Vector3f();

    // This bottom entry is never popped, so the layout always has a current format to read.
    TextFormat format;
    format.style = int(style);
    format.color = color;
    format.size = m_BaseSize;
    format.material = 0;
    m_Formats.push_back(format);
}

float TextLayoutState::LineHeightForSize(int size) const
{
    return Snap(m_Font->GetLineSpacing(size) * m_LineSpacingFactor);
}

// A size tag's size is taken as parsed: the parser scaled it already, and scaling it once more
// would measure the default line height (and so the fit of every scaled pass of the text
// generator) at a size no character is drawn in. The characters are requested at the base size,
// the size they are looked up at outside size tags.
bool TextLayoutState::Setup()
{
    if (m_Font == nullptr || m_Output == nullptr)
        return false;
    if (m_RichText)
        ParseRichText(m_Text, m_FormatChanges, m_Scale);

    // The material picks the index list that a quad's triangles go into, so a number out of range
    // is replaced before layout starts. The count is the highest index plus one: a single tag with
    // material 3 gives 4.
    m_MaterialCount = 1;
    for (TextFormatChange& change : m_FormatChanges)
    {
        if ((change.flags & (kFormatMaterial | kFormatImage)) == 0)
            continue;
        if (change.material < 0 || change.material >= kMaxTextMaterials)
        {
            WarningString(FormatString(kTooManyMaterialsWarning, kMaxTextMaterials).c_str());
            change.material = 0;
        }
        m_MaterialCount = std::max(m_MaterialCount, change.material + 1);
    }

    // Only size tags feed the smallest size. At a base of 20 a lone tag of 10 gives 10 and a lone
    // tag of 30 gives 30; without tags the largest size, then the base, replaces the INT_MAX start
    // value.
    float largest = float(m_BaseSize);
    float smallest = float(INT_MAX);
    for (const TextFormatChange& change : m_FormatChanges)
    {
        if ((change.flags & kFormatSize) == 0)
            continue;
        const float size = change.size != 0 ? float(change.size) : float(m_BaseSize);
        largest = std::max(largest, size);
        smallest = std::min(smallest, size);
    }
    const int smallestSize = int(std::min(smallest, largest));

    m_Font->RequestCharactersInTexture(m_Text.GetText(), m_Text.GetLength(), m_BaseSize, m_Style, m_FormatChanges);

    m_DefaultLineHeight = LineHeightForSize(smallestSize);
    m_CurrentLineHeight = m_DefaultLineHeight;
    m_Pen = Vector3f();
    m_CharacterHeights.clear();

    const int length = m_Text.GetLength();
    // Counts one more quad for the closing line break: 16382 characters need 65532 vertices and
    // fit, 16383 reach 65536 and are cut. The 64-bit product cannot overflow for long texts.
    m_CharacterCount = int64_t(kVerticesPerQuad) * length + kVerticesPerQuad >= kSixteenBitIndexLimit
                           ? kMaxLayoutCharacters
                           : length;
    m_CursorPositions.clear();
    m_CharacterWidths.clear();
    m_CursorPositions.resize_initialized(size_t(m_CharacterCount) + 1, Vector2f());
    m_CharacterWidths.resize_initialized(size_t(m_CharacterCount) + 1, 0.0f);
    // Sized once for the whole text, so that Run can store through plain pointers without growing
    // the array. The contents may stay uninitialised because a quad is filled before
    // m_CurrentVertex moves past it.
    m_Output->resize_uninitialized(size_t(kVerticesPerQuad) * size_t(m_CharacterCount + 1));
    m_CurrentVertex = m_FirstVertex = 0;

    m_NextFormatChange = 0;
    m_LineStart = m_WordStart = m_RunStart = 0;
    m_RunOpen = false;
    m_LineWidth = m_WordWidth = m_RunWidth = 0.0f;
    m_RunStartX = m_WordStartX = 0.0f;
    m_WidestLine = 0.0f;
    m_LineStarts.clear();
    m_LineHeights.clear();
    return m_DefaultLineHeight <= m_HeightLimit;
}

bool TextLayoutState::Run()
{
    if (m_Font == nullptr || m_Output == nullptr)
        return false;
    // Runs one step past the last character, where a line break is assumed, so that the last line
    // is aligned and recorded like the others.
    for (int i = 0; i <= m_CharacterCount; ++i)
    {
        // May move i forward over tags: in "<b>A" it goes from 0 to 3, and the same pass then lays
        // out the A.
        ApplyFormatChanges(i);
        m_CursorPositions[size_t(i)] = Vector2f(m_Pen.x, m_Pen.y);
        const uint16_t character = i == m_CharacterCount ? kLineBreakCharacter : m_Text[i];
        if (character == kTabCharacter)
            AddTab(i);
        else if (character == kSpaceCharacter)
            AddSpace(i);
        else if (character == kLineBreakCharacter)
        {
            // The break fails when no further line fits, which only matters while text remains; at
            // the closing break the layout is complete.
            if (!AddLineBreak(i))
                return i == m_CharacterCount;
        }
        else if (!AddCharacter(i, character))
            return false;
    }
    return true;
}

bool TextLayoutState::Generate(bool requireFit)
{
    // Setup has to stand first: with the operands swapped it would be skipped whenever no fit is
    // required, and Run would work on unprepared arrays.
    if (!Setup() && requireFit)
        return false;
    return Run();
}

Rectf TextLayoutState::GetBounds() const
{
    // The pen includes the shift of the first line, which is not part of the height: a default
    // line of 20 shifted by 5 leaves the pen at 25 and gives 20.
    const float height = m_Pen.y - m_FirstLineShift;
    const float widest = m_WidestLine;
    switch (m_Alignment)
    {
        case kTextAlignLeft:
            return Rectf(0.0f, 0.0f, Snap(widest), height);
        case kTextAlignCenter:
            if (m_PixelCorrection)
                return Rectf(-std::floor(widest * 0.5f + 0.5f), 0.0f, std::floor(widest + 0.5f), height);
            return Rectf(-(widest * 0.5f), 0.0f, widest, height);
        case kTextAlignRight:
        {
            const float snapped = Snap(widest);
            return Rectf(-snapped, 0.0f, std::fabs(snapped), height);
        }
        default:
            return Rectf(0.0f, 0.0f, 0.0f, height);
    }
}

void TextLayoutState::Destroy()
{
    m_FormatChanges.clear();
    m_Formats.clear();
    for (IndexList& indices : m_Indices)
        indices.clear();
    m_CursorPositions.clear();
    m_CharacterWidths.clear();
    m_CharacterHeights.clear();
    m_LineStarts.clear();
    m_LineHeights.clear();
    m_Text = UTF16String();
}

// Makes index list 0 write into the caller's memory, which has to stay valid while the list is
// used. An empty range is ignored.
void TextLayoutState::UseIndexBuffer(uint16_t* begin, uint16_t* end)
{
    if (begin == nullptr || end <= begin)
        return;
    m_Indices[0].assign_external(begin, end);
    m_Indices[0].resize_uninitialized(0);
}

void TextLayoutState::SetCharacterHeight(int index, float height)
{
    if (index < 0)
        return;
    // Growing fills skipped entries with the new height as well: with two entries, index 4 and
    // height 30, entries 2 to 4 all become 30.
    if (m_CharacterHeights.size() <= size_t(index))
        m_CharacterHeights.resize_initialized(size_t(index) + 1, height);
    m_CharacterHeights[size_t(index)] = height;
}

float TextLayoutState::CharacterHeight(int index) const
{
    if (index < 0 || size_t(index) >= m_CharacterHeights.size())
        return m_CurrentLineHeight;
    return m_CharacterHeights[size_t(index)];
}

float TextLayoutState::LargestHeight(int first, int end) const
{
    if (end <= first)
        return CharacterHeight(first);
    float largest = CharacterHeight(first);
    for (int k = first + 1; k < end; ++k)
        largest = std::max(largest, CharacterHeight(k));
    return largest;
}

// Puts all four corners at the pen, so nothing shows, yet the vertex count stays in step with the
// character index. No triangles are added for it.
void TextLayoutState::WriteDegenerateQuad()
{
    TextVertex* quad = m_Output->data() + m_CurrentVertex;
    for (int k = 0; k < kVerticesPerQuad; ++k)
    {
        quad[k].position = m_Pen;
        quad[k].color = Top().color;
        quad[k].uv = Vector2f();
    }
    m_CurrentVertex += kVerticesPerQuad;
}

void TextLayoutState::OffsetCharacters(int first, int count, float dx, float dy)
{
    if (count <= 0 || first < 0)
        return;
    // Only quads already written move; the cursor array holds every index.
    const size_t written = (m_CurrentVertex - m_FirstVertex) / kVerticesPerQuad;
    // With three quads written, a shift of four characters from index 2 moves one quad but four
    // cursor positions.
    const int quads = int(std::min<size_t>(size_t(count), written > size_t(first) ? written - size_t(first) : 0));
    OffsetTextGeometry(dx, dy, m_Output->data() + m_FirstVertex + size_t(first) * kVerticesPerQuad, nullptr, quads);
    OffsetTextGeometry(dx, dy, nullptr, m_CursorPositions.data() + first, count);
}

void TextLayoutState::AddTriangles(int characterIndex, int material)
{
    // Character 2 starts at vertex 8 and gets the triangles 9, 10, 8 and 10, 11, 8. The character
    // limit chosen in Setup is there to keep these numbers within 16 bits.
    const uint16_t base = uint16_t(kVerticesPerQuad * characterIndex);
    IndexList& indices = m_Indices[material];
    const uint16_t order[] = {1, 2, 0, 2, 3, 0};
    for (uint16_t corner : order)
        indices.push_back(uint16_t(base + corner));
}

void TextLayoutState::ApplyFormatChanges(int& i)
{
    // Relies on records ordered by position, as it stops at the first one still ahead. Adjacent
    // tags are taken in one call: once "<b>" has moved i to 3, a record starting at 3 is applied
    // too.
    while (m_NextFormatChange < m_FormatChanges.size() && m_FormatChanges[m_NextFormatChange].startPosition <= i)
    {
        const TextFormatChange& change = m_FormatChanges[m_NextFormatChange];
        const int first = i;
        i += std::max(change.length, 0);
        if (i > m_CharacterCount)
        {
            // A tag cut by the character limit: its characters up to the limit stay invisible.
            i = m_CharacterCount;
            for (int k = first; k < i; ++k)
            {
                m_CursorPositions[size_t(k)] = Vector2f(m_Pen.x, m_Pen.y);
                m_CharacterWidths[size_t(k)] = 0.0f;
                WriteDegenerateQuad();
                SetCharacterHeight(k, m_CurrentLineHeight);
            }
            SetCharacterHeight(i, m_CurrentLineHeight);
            ++m_NextFormatChange;
            return;
        }
        for (int k = first; k < i; ++k)
        {
            m_CursorPositions[size_t(k)] = Vector2f(m_Pen.x, m_Pen.y);
            m_CharacterWidths[size_t(k)] = 0.0f;
            WriteDegenerateQuad();
            SetCharacterHeight(k, m_CurrentLineHeight);
        }
        // Comes after the tag's own quads and before the image, which is drawn with the new
        // format's colour, size and material.
        ApplyFormatChange(m_Formats, change);

        if ((change.flags & kQuadRecordMask) == kFormatImage && i > first)
        {
            // The tag's last character becomes the image quad.
            m_CurrentVertex -= kVerticesPerQuad;
            const float fontSize = float(m_Font->GetFontSize());
            const float ascent = m_Font->GetAscent();
            const float size = Top().size != 0 ? float(Top().size) : fontSize;
            // The image is as tall as the ascent at the current size, and its width follows the
            // proportions of the texture area: ascent 16, font size 20 and size 40 give 32; an
            // area 1 wide and 0.5 high then gives a width of 64.
            const float scaled = fontSize != 0.0f ? ascent * size / fontSize : ascent;
            const float width = change.quadHeight != 0.0f ? scaled * change.quadWidth / change.quadHeight : 0.0f;
            const Vector3f& pen = m_Pen;
            TextVertex* quad = m_Output->data() + m_CurrentVertex;
            quad[0].position = Vector3f(pen.x, pen.y + ascent - scaled, pen.z);
            quad[0].uv = Vector2f(change.quadX, change.quadY + change.quadHeight);
            quad[1].position = Vector3f(pen.x + width, pen.y + ascent - scaled, pen.z);
            quad[1].uv = Vector2f(change.quadX + change.quadWidth, change.quadY + change.quadHeight);
            quad[2].position = Vector3f(pen.x + width, pen.y + ascent, pen.z);
            quad[2].uv = Vector2f(change.quadX + change.quadWidth, change.quadY);
            quad[3].position = Vector3f(pen.x, pen.y + ascent, pen.z);
            quad[3].uv = Vector2f(change.quadX, change.quadY);
            for (int k = 0; k < kVerticesPerQuad; ++k)
                quad[k].color = Top().color;
            m_CurrentVertex += kVerticesPerQuad;
            m_Pen.x += Snap(width);
            m_LineWidth = m_Pen.x;
            if (width > m_CurrentLineHeight)
                m_CurrentLineHeight = width;
            AddTriangles(i - 1, Top().material);
        }
        ++m_NextFormatChange;
    }
    // Recorded after all tags at this position, so AddCharacter finds the height of the format the
    // character is drawn in.
    SetCharacterHeight(i, LineHeightForSize(Top().size));
}

// Spaces are held back in m_RunWidth and reach the line width only when a visible character
// follows, so those at a line's end do not count when it is aligned.
void TextLayoutState::AddSpace(int i)
{
    WriteDegenerateQuad();
    const float advance = m_Font->GetCharacterWidth(kSpaceCharacter, Top().size, unsigned(Top().style));
    m_CharacterWidths[size_t(i)] = advance;
    if (!m_RunOpen)
    {
        m_RunOpen = true;
        m_RunStartX = m_Pen.x;
        m_RunStart = i;
    }
    m_RunWidth += advance;
    // The next word may start here; a wrap moves everything from this index on to the next line.
    m_WordStart = i + 1;
    m_WordWidth = 0.0f;
    m_Pen.x += advance;
    m_WordStartX = m_Pen.x;
}

// A tab size of 0 or less has no stops: the tab then has no advance.
void TextLayoutState::AddTab(int i)
{
    if (!m_RunOpen)
    {
        m_RunOpen = true;
        m_RunStartX = m_Pen.x;
        m_RunStart = i;
    }
    m_RunWidth = 0.0f;
    const float tabSize = float(m_TabSize);
    // The next stop lies strictly ahead: at a tab size of 40, a pen at 50 or exactly at 40 goes to
    // 80.
    const float nextStop = m_TabSize > 0 ? tabSize * (std::floor(m_Pen.x / tabSize) + 1.0f) : m_Pen.x;
    if (m_WrapWidth > 0.0f && nextStop > m_WrapWidth)
    {
        WriteDegenerateQuad();
        m_CharacterWidths[size_t(i)] = 0.0f;
        AlignLine(m_LineWidth, m_LineStart, i - m_LineStart);
        m_LineStarts.push_back(m_LineStart);
        m_LineHeights.push_back(m_CurrentLineHeight);
        m_CurrentLineHeight = m_DefaultLineHeight;
        m_Pen.y += m_DefaultLineHeight;
        // The new line begins behind the tab, indented by one tab size instead of at 0.
        m_LineWidth = m_Pen.x = tabSize;
        m_LineStart = m_WordStart = m_RunStart = i + 1;
        m_WidestLine = std::max(m_WidestLine, tabSize);
        return;
    }
    m_CharacterWidths[size_t(i)] = nextStop - m_Pen.x;
    m_Pen.x = m_LineWidth = nextStop;
    WriteDegenerateQuad();
    m_WordStart = i + 1;
    m_WordWidth = 0.0f;
    m_WordStartX = m_Pen.x;
}

// The first line of a dynamic font moves down by the ascent its tallest size adds; without a
// font size or line spacing there is nothing to scale by.
float TextLayoutState::FirstLineShift(float lineHeight) const
{
    const int fontSize = m_Font->GetFontSize();
    if (fontSize == 0 || m_Font->GetLineSpacing(0) == 0.0f)
        return 0.0f;
    // With an ascent of 16, a font size of 20 and a line height that belongs to size 30, the shift
    // is 16 * (30 / 20 - 1) = 8; a smaller size gives a negative shift.
    return Snap(m_Font->GetAscent() * (m_Font->GetSizeForLineHeight(lineHeight) / float(fontSize) - 1.0f));
}

bool TextLayoutState::AddLineBreak(int i)
{
    WriteDegenerateQuad();
    m_CharacterWidths[size_t(i)] = 0.0f;
    AlignLine(m_LineWidth, m_LineStart, i - m_LineStart + 1);

    float height;
    // m_FirstLine is cleared only for dynamic fonts; for others it stays set, and all their lines
    // take the second branch.
    if (m_FirstLine && m_Font->IsDynamic())
    {
        m_FirstLineShift = FirstLineShift(m_CurrentLineHeight);
        OffsetCharacters(m_LineStart, i - m_LineStart + 1, 0.0f, m_FirstLineShift);
        m_FirstLine = false;
        height = m_DefaultLineHeight + m_FirstLineShift;
    }
    else
    {
        // The line was written at the default height, so the excess pushes it down: a tallest
        // height of 30 over a default of 20 moves it by 10.
        if (m_CurrentLineHeight > m_DefaultLineHeight)
            OffsetCharacters(m_LineStart, i - m_LineStart + 1, 0.0f, m_CurrentLineHeight - m_DefaultLineHeight);
        height = m_CurrentLineHeight;
        if (!m_FirstLine && m_CurrentLineHeight == m_DefaultLineHeight)
        {
            height = CharacterHeight(i);
            m_CurrentLineHeight = height;
        }
    }
    m_Pen.y += height;
    m_LineStarts.push_back(m_LineStart);
    m_LineHeights.push_back(height);
    m_CurrentLineHeight = m_DefaultLineHeight;
    m_WidestLine = std::max(m_WidestLine, m_LineWidth);

    // Asks whether one more default line fits: with a limit of 50 and lines of 20, the break after
    // the second line fails, as 40 + 20 exceeds 50.
    if (m_Pen.y + m_DefaultLineHeight - m_FirstLineShift > m_HeightLimit)
        return false;
    // m_WordWidth and m_WordStartX keep old values here; the next space sets them, and so does a
    // wrap that finds the line's first word still running.
    m_Pen.x = m_LineWidth = m_RunWidth = 0.0f;
    m_RunOpen = false;
    m_RunStart = m_WordStart = m_LineStart = i + 1;
    return true;
}

bool TextLayoutState::AddCharacter(int i, uint16_t character)
{
    const int size = Top().size;
    const unsigned style = unsigned(Top().style);
    Rectf vert;
    Rectf uv;
    bool flipped = false;
    m_Font->GetCharacterRenderInfo(character, size, style, vert, uv, flipped);
    const float advance = Snap(m_Font->GetCharacterWidth(character, size, style));
    m_CharacterWidths[size_t(i)] = advance;
    const float vx = Snap(vert.x);
    const float vy = Snap(vert.y);
    const float vw = Snap(vert.width);
    const float vh = Snap(vert.height);

    if (!m_Font->GetKerningValues().empty() && m_PreviousCharacter != kNoPreviousCharacter)
    {
        float kerning = FindKerningPair(m_PreviousCharacter, character);
        // Kerning is stored for the font's own size: -2 at size 20 becomes -4 at a base of 40. If
        // either size is 0 it is used as it is.
        if (kerning != 0.0f && m_BaseSize != 0 && m_Font->GetFontSize() != 0)
            kerning = Snap(kerning * float(m_BaseSize) / float(m_Font->GetFontSize()));
        m_Pen.x += kerning;
    }

    const Vector3f pen = m_Pen;
    TextVertex* quad = m_Output->data() + m_CurrentVertex;
    quad[0].position = Vector3f(pen.x + vx, pen.y - vy, pen.z);
    quad[1].position = Vector3f(pen.x + vx + vw, pen.y - vy, pen.z);
    quad[2].position = Vector3f(pen.x + vx + vw, pen.y - (vy + vh), pen.z);
    quad[3].position = Vector3f(pen.x + vx, pen.y - (vy + vh), pen.z);
    quad[1].uv = Vector2f(uv.x + uv.width, uv.y + uv.height);
    quad[3].uv = Vector2f(uv.x, uv.y);
    if (!flipped)
    {
        quad[0].uv = Vector2f(uv.x, uv.y + uv.height);
        quad[2].uv = Vector2f(uv.x + uv.width, uv.y);
    }
    else
    {
        quad[2].uv = Vector2f(uv.x, uv.y + uv.height);
        quad[0].uv = Vector2f(uv.x + uv.width, uv.y);
    }
    for (int k = 0; k < kVerticesPerQuad; ++k)
        quad[k].color = Top().color;
    m_CurrentVertex += kVerticesPerQuad;
    AddTriangles(i, Top().material);

    m_CurrentLineHeight = std::max(m_CurrentLineHeight, CharacterHeight(i));

    // Tested after the quad is written, since the character may belong to a word that moves down
    // as a whole. At a width of 100 a character ending at 100 stays and one ending at 103 wraps; a
    // width of 0 or less turns wrapping off.
    if (m_WrapWidth > 0.0f && m_Pen.x + advance > m_WrapWidth)
    {
        if (m_WordStart == m_LineStart)
        {
            // One word fills the line: it breaks before this character.
            m_WordStart = i;
            m_WordWidth = 0.0f;
            m_RunStartX = m_WordStartX = m_Pen.x;
            m_RunStart = m_LineStart;
        }
        // Only the characters that stay count, so a tall word that moves down does not stretch the
        // line it leaves.
        const float finished = LargestHeight(m_LineStart, m_WordStart);
        const int lineCount = i - m_LineStart + 1;
        if (m_FirstLine && m_Font->IsDynamic())
        {
            m_FirstLineShift = FirstLineShift(finished);
            OffsetCharacters(m_LineStart, lineCount, 0.0f, m_FirstLineShift);
            m_Pen.y += m_FirstLineShift;
            m_FirstLine = false;
        }
        else if (finished > m_DefaultLineHeight)
        {
            OffsetCharacters(m_LineStart, lineCount, 0.0f, finished - m_DefaultLineHeight);
            m_Pen.y += finished - m_DefaultLineHeight;
        }
        m_CurrentLineHeight = LargestHeight(m_WordStart, i + 1);
        m_LineStarts.push_back(m_LineStart);
        m_LineHeights.push_back(m_CurrentLineHeight);
        // Takes the point where the trailing spaces began as the width and stops before the word,
        // which is aligned later with its new line.
        AlignLine(m_RunStartX, m_LineStart, m_WordStart - m_LineStart);
        m_WidestLine = std::max(m_WidestLine, m_WordStartX);

        m_Pen.y += m_CurrentLineHeight;
        if (m_Pen.y + m_CurrentLineHeight - m_FirstLineShift > m_HeightLimit)
        {
            // Takes back the quads of the word that no longer fits: a word from 10 to i = 12 gives
            // up 12 vertices.
            m_CurrentVertex -= size_t(kVerticesPerQuad) * size_t(i - m_WordStart + 1);
            return false;
        }
        // Moves the word to the start of the new line; with a word start at 80, a pen at 95
        // becomes 15. Both steps need m_WordStartX, so it is cleared after them.
        OffsetCharacters(m_WordStart, i - m_WordStart + 1, -m_WordStartX, m_CurrentLineHeight);
        m_Pen.x -= m_WordStartX;
        m_LineWidth = m_WordWidth;
        m_LineStart = m_RunStart = m_WordStart;
        m_WordStartX = 0.0f;
        m_RunWidth = 0.0f;
    }

    m_WordWidth += advance;
    m_Pen.x += advance;
    // Spaces held back before this character count now: 10 so far, 10 of spaces and an advance of
    // 10 make 30.
    m_LineWidth += advance + m_RunWidth;
    m_RunWidth = 0.0f;
    m_RunOpen = false;
    m_PreviousCharacter = character;
    return true;
}

// Runs when a line's width is final and makes x = 0 its centre or right edge; left-aligned lines
// stay where they are.
void TextLayoutState::AlignLine(float width, int first, int count)
{
    float dx = 0.0f;
    if (m_Alignment == kTextAlignCenter)
        dx = Snap(-0.5f * width);
    else if (m_Alignment == kTextAlignRight)
        dx = -width;
    else
        return;
    OffsetCharacters(first, count, dx, 0.0f);
}

// The table is sorted by (first, second) as unsigned 16-bit codes; an unsorted table only
// misses pairs.
float TextLayoutState::FindKerningPair(int previous, int current) const
{
    const Font::KerningValues& values = m_Font->GetKerningValues();
    const KerningPair key{uint16_t(previous), uint16_t(current)};
    auto found = std::lower_bound(values.begin(), values.end(), key,
                                  [](const KerningValue& value, const KerningPair& pair) { return value.first < pair; });
    // When the key is absent, lower_bound gives the next larger pair, so equality has to be
    // checked.
    if (found == values.end() || found->first != key)
        return 0.0f;
    return found->second;
}

// Here n counts characters, so 3 moves 12 vertices and 3 cursor positions. Either array may be
// null and is then skipped.
void OffsetTextGeometry(float dx, float dy, TextVertex* vertices, Vector2f* cursorPositions, int n)
{
    if (n <= 0)
        return;
    if (vertices != nullptr)
    {
        for (int k = 0; k < kVerticesPerQuad * n; ++k)
        {
            vertices[k].position.x += dx;
            vertices[k].position.y += dy;
        }
    }
    if (cursorPositions != nullptr)
    {
        for (int k = 0; k < n; ++k)
        {
            cursorPositions[k].x += dx;
            cursorPositions[k].y += dy;
        }
    }
}

Vector3f GetTextAnchorOffset(Vector2f extents, float freeHeight, int anchor, Vector2f pivot, bool snap)
{
    auto maybeSnap = [snap](float value) { return snap ? Round(value) : value; };
    // Anchors count row by row, three to a row: 5 is column 2, row 1. An unknown value is treated
    // as column 0, row 0.
    const bool known = anchor >= kTextAnchorUpperLeft && anchor <= kTextAnchorLowerRight;
    const int column = known ? anchor % 3 : 0;
    const int row = known ? anchor / 3 : 0;
    float x = 0.0f;
    if (column == 1)
        x = maybeSnap(extents.x * 0.5f);
    else if (column == 2)
        x = maybeSnap(extents.x);
    x -= extents.x * pivot.x;
    float y = 0.0f;
    if (row == 1)
        y = maybeSnap(freeHeight * 0.5f);
    else if (row == 2)
        y = maybeSnap(freeHeight);
    // Measured from the top, so a pivot.y of 1 takes off nothing. Extents of 100, a free height of
    // 60, the middle row and a pivot of 0.5 give 30 - 50 = -20.
    y -= extents.y * (1.0f - pivot.y);
    return Vector3f(x, y, 0.0f);
}
