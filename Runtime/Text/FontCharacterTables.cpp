// The character tables of a font and the character queries. Entries of character indexes 0-255
// at the default size and style sit in a flat table of 256 slots; all others in a table sorted
// by (index, size, style) and searched by bisection.
#include <algorithm>

#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Text/Font.h"
#include "Runtime/Text/FontServices.h"

namespace {

const char* const kOverridesOfBitmapFontError = "Font size and style overrides are only supported for dynamic fonts.";

/// The first code that is not a control character.
constexpr int kFirstRenderableCode = 32;
/// The bit that separates the ASCII upper-case letters from the lower-case ones.
constexpr int kAsciiCaseBit = 0x20;

bool IsAsciiTableKey(uint32_t index, int size, unsigned style)
{
    return index < uint32_t(kAsciiCharacterTableSize) && size == 0 && style == 0;
}

/// The sorted table's order: index (unsigned), then size (signed), then style (unsigned).
bool CharacterKeyLess(const CharacterInfo& entry, uint32_t index, int size, unsigned style)
{
    if (entry.index != index)
        return entry.index < index;
    if (entry.size != size)
        return entry.size < size;
    return uint32_t(entry.style) < style;
}

bool HasCharacterKey(const CharacterInfo& entry, uint32_t index, int size, unsigned style)
{
    return entry.index == index && entry.size == size && uint32_t(entry.style) == style;
}

}  // namespace

bool IsRenderableCharacter(int code)
{
    return code >= kFirstRenderableCode;
}

// Only the ASCII letters change case: other codes are looked up unchanged. Reducing every code to
// its low byte would draw another character's glyph for codes above 255 (0x141 as 'A').
int Font::GetCharacterIndex(int code) const
{
    if (m_ConvertCase == kConvertCaseLower && code >= 'A' && code <= 'Z')
        code |= kAsciiCaseBit;
    else if (m_ConvertCase == kConvertCaseUpper && code >= 'a' && code <= 'z')
        code &= ~kAsciiCaseBit;
    return code - m_AsciiStartOffset;
}

void Font::NormalizeSizeAndStyle(int& size, unsigned& style) const
{
    if (size == m_FontSize)
        size = 0;
    if (!IsDynamic() && (size != 0 || style != 0))
    {
        ErrorString(kOverridesOfBitmapFontError);
        size = 0;
        style = 0;
    }
}

Font::CharacterTable::iterator Font::LowerBoundInSortedTable(uint32_t index, int size, unsigned style)
{
    return std::lower_bound(m_SortedCharacterTable.begin(), m_SortedCharacterTable.end(), index,
                            [size, style](const CharacterInfo& entry, uint32_t value) {
                                return CharacterKeyLess(entry, value, size, style);
                            });
}

CharacterInfo* Font::FindSortedCharacterEntry(uint32_t index, int size, unsigned style)
{
    auto found = LowerBoundInSortedTable(index, size, style);
    if (found == m_SortedCharacterTable.end() || !HasCharacterKey(*found, index, size, style))
        return nullptr;
    return &*found;
}

CharacterInfo* Font::FindCharacterEntry(int index, int size, unsigned style)
{
    uint32_t key = uint32_t(index);
    if (IsAsciiTableKey(key, size, style))
        return &m_AsciiCharacterTable[key];
    return FindSortedCharacterEntry(key, size, style);
}

// A slot of the ASCII table holds a character when its width is not 0. In a dynamic font a slot
// that an entry filled counts as present even at width 0 (a character no face can draw): counted
// absent, it would be rendered, packed and appended again at every request, so that the cache and
// the texture grow each frame such a text is shown until the texture is rebuilt.
bool Font::HasCharacterInTexture(int code, int size, unsigned style)
{
    NormalizeSizeAndStyle(size, style);
    int index = GetCharacterIndex(code);
    uint32_t key = uint32_t(index);
    if (IsAsciiTableKey(key, size, style))
    {
        CharacterInfo& slot = m_AsciiCharacterTable[key];
        if (slot.width != 0.0f || (IsDynamic() && slot.index != kNoCharacterIndex))
        {
            slot.lastUsedInFrame = GetFontFrameCount();
            return true;
        }
        // An empty slot: the sorted table is searched as well, where the key is normally absent.
    }
    CharacterInfo* found = FindSortedCharacterEntry(key, size, style);
    if (found == nullptr)
        return false;
    found->lastUsedInFrame = GetFontFrameCount();
    return true;
}

// A dynamic font asks the faces its glyphs would be rendered from: answering true for every
// renderable code would tell scripts that a character shows which lays out as nothing.
bool Font::HasCharacter(int code, int size, unsigned style)
{
    if (IsDynamic())
        return HasGlyphInFaces(code, style);
    return HasCharacterInTexture(code, size, style);
}

void Font::GetCharacterRenderInfo(int code, int size, unsigned style, Rectf& vert, Rectf& uv, bool& flipped)
{
    NormalizeSizeAndStyle(size, style);
    const CharacterInfo* entry = FindCharacterEntry(GetCharacterIndex(code), size, style);
    if (entry == nullptr)
    {
        vert = Rectf();
        uv = Rectf();
        flipped = false;
        return;
    }
    vert = entry->vert;
    uv = entry->uv;
    flipped = entry->flipped;
}

float Font::GetCharacterWidth(int code, int size, unsigned style)
{
    NormalizeSizeAndStyle(size, style);
    const CharacterInfo* entry = FindCharacterEntry(GetCharacterIndex(code), size, style);
    return entry != nullptr ? m_Kerning * entry->width : 0.0f;
}

float Font::GetLineSpacing(int size) const
{
    if (size != 0 && m_FontSize != 0)
        return m_LineSpacing * float(size) / float(m_FontSize);
    return m_LineSpacing;
}

float Font::GetSizeForLineHeight(float lineHeight) const
{
    return float(m_FontSize) * lineHeight / m_LineSpacing;
}

bool Font::GetCharacterInfoForScript(int code, ScriptingCharacterInfo& info, int size, unsigned style)
{
    if (!HasCharacterInTexture(code, size, style))
        return false;
    info.index = code;
    info.size = size;
    info.style = int32_t(style);
    GetCharacterRenderInfo(code, size, style, info.vert, info.uv, info.flipped);
    info.width = GetCharacterWidth(code, size, style);
    return true;
}

void Font::RebuildCharacterTables()
{
    m_AsciiCharacterTable.assign(kAsciiCharacterTableSize, CharacterInfo());
    m_SortedCharacterTable.clear();
    for (size_t i = 0; i < m_CharacterRects.size(); ++i)
    {
        CharacterInfo& entry = m_CharacterRects[i];
        if (entry.index == kNoCharacterIndex)
            entry.index = uint32_t(i);
        AddToCharacterTables(entry);
    }
}

void Font::AddToCharacterTables(const CharacterInfo& entry)
{
    if (IsAsciiTableKey(entry.index, entry.size, uint32_t(entry.style)))
    {
        m_AsciiCharacterTable[entry.index] = entry;
        return;
    }
    uint32_t style = uint32_t(entry.style);
    int size = entry.size;
    auto position = LowerBoundInSortedTable(entry.index, size, style);
    if (position != m_SortedCharacterTable.end() && HasCharacterKey(*position, entry.index, size, style))
        return;
    m_SortedCharacterTable.insert(position, entry);
}

void Font::AddCharacterEntry(const Rectf& uv, const Rectf& vert, float advance, int code, bool flipped, int size,
                             unsigned style)
{
    CharacterInfo entry;
    entry.index = uint32_t(code - m_AsciiStartOffset);
    entry.uv = uv;
    entry.vert = vert;
    entry.width = advance;
    entry.size = size == m_FontSize ? 0 : size;
    entry.style = int32_t(style);
    entry.lastUsedInFrame = GetFontFrameCount();
    entry.flipped = flipped;
    m_CharacterRects.push_back(entry);
    AddToCharacterTables(entry);
}
