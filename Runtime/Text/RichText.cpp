// Markup tags: name matching, values, colours, quad attributes and the nesting check.
#include "Runtime/Text/RichText.h"

#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "Runtime/Core/Strings/StringUtility.h"

namespace {

// Indexed by RichTextTag, so the order has to follow that enumeration. The names must be in lower
// case, as MatchesName folds the text but not the name.
const char* const kRichTextNames[kRichTextTagCount] = {"b",    "i", "color", "size",  "material",
                                                       "quad", "x", "y",     "width", "height"};

struct NamedColor {
    const char* name;
    ColorRGBA32 color;
};

const NamedColor kNamedColors[] = {
    {"red", ColorRGBA32(0xFF, 0x00, 0x00, 0xFF)},       {"cyan", ColorRGBA32(0x00, 0xFF, 0xFF, 0xFF)},
    {"blue", ColorRGBA32(0x00, 0x00, 0xFF, 0xFF)},      {"darkblue", ColorRGBA32(0x00, 0x00, 0xA0, 0xFF)},
    {"lightblue", ColorRGBA32(0xAD, 0xD8, 0xE6, 0xFF)}, {"purple", ColorRGBA32(0x80, 0x00, 0x80, 0xFF)},
    {"yellow", ColorRGBA32(0xFF, 0xFF, 0x00, 0xFF)},    {"lime", ColorRGBA32(0x00, 0xFF, 0x00, 0xFF)},
    {"fuchsia", ColorRGBA32(0xFF, 0x00, 0xFF, 0xFF)},   {"white", ColorRGBA32(0xFF, 0xFF, 0xFF, 0xFF)},
    {"silver", ColorRGBA32(0xC0, 0xC0, 0xC0, 0xFF)},    {"grey", ColorRGBA32(0x80, 0x80, 0x80, 0xFF)},
    {"black", ColorRGBA32(0x00, 0x00, 0x00, 0xFF)},     {"orange", ColorRGBA32(0xFF, 0xA5, 0x00, 0xFF)},
    {"brown", ColorRGBA32(0xA5, 0x2A, 0x2A, 0xFF)},     {"maroon", ColorRGBA32(0x80, 0x00, 0x00, 0xFF)},
    {"green", ColorRGBA32(0x00, 0x80, 0x00, 0xFF)},     {"olive", ColorRGBA32(0x80, 0x80, 0x00, 0xFF)},
    {"navy", ColorRGBA32(0x00, 0x00, 0x80, 0xFF)},      {"teal", ColorRGBA32(0x00, 0x80, 0x80, 0xFF)},
    {"aqua", ColorRGBA32(0x00, 0xFF, 0xFF, 0xFF)},      {"magenta", ColorRGBA32(0xFF, 0x00, 0xFF, 0xFF)}};

/// The quad attributes stop at spaces; every other value runs to the '>'.
constexpr bool kStopValueAtSpace = true;
/// Hexadecimal digits of the short colour forms (#rgb, #rgba) and the long ones.
constexpr size_t kShortRGBDigits = 3;
constexpr size_t kShortRGBADigits = 4;
constexpr size_t kRGBDigits = 6;
constexpr size_t kRGBADigits = 8;
/// A quoted value: two quotes and at least one character between them.
constexpr size_t kShortestQuotedValue = 3;

uint16_t FoldAsciiUpperCase(uint16_t unit)
{
    return unit >= 'A' && unit <= 'Z' ? uint16_t(unit + ('a' - 'A')) : unit;
}

/// Whether `name` lies at `position` (ASCII case folded) with a character after it.
bool MatchesName(const UTF16String& text, int position, const char* name)
{
    int length = int(std::strlen(name));
    // The comparison also refuses a name that ends exactly at the end of the text, which lets the
    // callers read the character after the name without a bounds check of their own.
    if (position < 0 || position + length >= text.GetLength())
        return false;
    for (int i = 0; i < length; ++i)
    {
        if (FoldAsciiUpperCase(text[position + i]) != uint16_t(name[i]))
            return false;
    }
    return true;
}

bool IsHexDigit(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

/// The format flags an opening tag sets; the standalone quad fields set none.
int FlagsOfTag(int tag)
{
    switch (tag)
    {
    case kRichTextBold: return kFormatBold;
    case kRichTextItalic: return kFormatItalic;
    case kRichTextColor: return kFormatColor;
    case kRichTextSize: return kFormatSize;
    case kRichTextMaterial: return kFormatMaterial;
    case kRichTextQuad: return kFormatImage;
    default: return 0;
    }
}

/// floor(value x scale + 0.5), kept inside the range of int.
int ScaleSize(int value, float scale)
{
    // Halves go up: 15 x 1.5 = 22.5 gives 23, while -22.5 gives -22.
    double scaled = std::floor(double(value) * double(scale) + 0.5);
    // NaN has to be caught before the range tests: it compares false with both limits and would
    // reach the conversion to int, which is undefined for it.
    if (std::isnan(scaled))
        return 0;
    if (scaled <= double(INT_MIN))
        return INT_MIN;
    if (scaled >= double(INT_MAX))
        return INT_MAX;
    return int(scaled);
}

void ReadQuadField(const EngineString& value, float& field)
{
    float number = 0.0f;
    // A value that does not begin with a number leaves the field as it was; what follows a number
    // is ignored, so "12px" reads as 12.
    if (std::sscanf(value.c_str(), "%f", &number) == 1)
        field = number;
}

}  // namespace

// Tries the names in order and lets the character after the name decide: in a tag spelled "bold"
// the name b matches, but the 'o' behind it rules the tag out. The position moves only on a match,
// while closing may be written even when no tag is found.
int MatchRichTextTag(const UTF16String& text, int& position, bool& closing)
{
    int length = text.GetLength();
    if (position < 0 || position + 1 >= length || text[position] != '<')
        return kRichTextNoTag;
    closing = text[position + 1] == '/';
    int nameStart = closing ? position + 2 : position + 1;
    for (int tag = 0; tag < kRichTextTagCount; ++tag)
    {
        const char* name = kRichTextNames[tag];
        if (!MatchesName(text, nameStart, name))
            continue;
        int afterName = nameStart + int(std::strlen(name));
        uint16_t next = text[afterName];
        // A '=' is accepted just after an opening name, and a space just after quad, whose
        // attributes follow it.
        if (next == '>' || (next == '=' && !closing) || (next == ' ' && tag == kRichTextQuad))
        {
            position = afterName;
            return tag;
        }
    }
    return kRichTextNoTag;
}

int MatchRichTextAttribute(const UTF16String& text, int& position)
{
    for (int attribute = 0; attribute < kRichTextTagCount; ++attribute)
    {
        const char* name = kRichTextNames[attribute];
        if (!MatchesName(text, position, name))
            continue;
        int afterName = position + int(std::strlen(name));
        if (text[afterName] == '=')
        {
            position = afterName;
            return attribute;
        }
    }
    // The position is unchanged here, so ParseQuadAttributes can step on by one character and try
    // again.
    return kRichTextNoTag;
}

EngineString ReadRichTextValue(const UTF16String& text, int& position, bool stopAtSpace)
{
    EngineString value;
    int length = text.GetLength();
    if (position < 0 || position >= length || text[position] != '=')
        return value;
    ++position;
    for (; position < length; ++position)
    {
        uint16_t unit = text[position];
        // The ending character is not consumed: ParseRichText counts the '>' as the last character
        // of the tag, and ParseQuadAttributes uses it to stop. Quotes are not looked at here, so a
        // '>' ends a quoted value too.
        if (unit == '>' || (stopAtSpace && unit == ' '))
            break;
        // Units above 0xFF lose their high byte: U+0141 becomes 0x41, the letter A.
        value += char(unit & 0xFF);
    }
    // Both ends must carry the same kind of quote. A value made of two quotes alone is too short
    // and stays as it is.
    if (value.size() >= kShortestQuotedValue && (value.front() == '\'' || value.front() == '"') &&
        value.back() == value.front())
        value = value.substr(1, value.size() - 2);
    return value;
}

// Hexadecimal digits of either case are read; a value with any other character is white.
ColorRGBA32 ParseRichTextColor(const EngineString& value)
{
    if (!value.empty() && value[0] == '#')
    {
        EngineString digits = value.substr(1);
        // The short forms double each digit: "#f80" becomes "ff8800", which is red 255, green 136,
        // blue 0.
        if (digits.size() == kShortRGBDigits || digits.size() == kShortRGBADigits)
        {
            EngineString doubled;
            for (char digit : digits)
                doubled.append(2, digit);
            digits = doubled;
        }
        if (digits.size() != kRGBDigits && digits.size() != kRGBADigits)
            return kDefaultTextColor;
        // One bad digit gives the default colour for the whole value instead of a colour read in
        // part. Letters are folded to lower case on the way, so the conversion below sees a single
        // form.
        for (char& digit : digits)
        {
            if (!IsHexDigit(digit))
                return kDefaultTextColor;
            if (digit >= 'A' && digit <= 'F')
                digit = char(digit + ('a' - 'A'));
        }
        // Alpha starts at 0xFF and six digits are converted to three bytes only, so a colour
        // written without alpha comes out opaque.
        uint8_t bytes[4] = {0xFF, 0xFF, 0xFF, 0xFF};
        HexStringToBytes(digits.c_str(), digits.size() / 2, bytes);
        return ColorRGBA32(bytes[0], bytes[1], bytes[2], bytes[3]);
    }
    for (const NamedColor& named : kNamedColors)
    {
        if (CompareCaseInsensitive(value.c_str(), named.name) == 0)
            return named.color;
    }
    return kDefaultTextColor;
}

void ParseQuadAttributes(const UTF16String& text, int& position, TextFormatChange& change)
{
    int length = text.GetLength();
    // Each round moves the position on, which is what ends the loop: reading a value passes its
    // '=', and anything that is no attribute is stepped over one character at a time. The loop
    // leaves the position on the '>' for ParseRichText to take as the tag's end.
    while (position >= 0 && position < length && text[position] != '>')
    {
        int attribute = MatchRichTextAttribute(text, position);
        switch (attribute)
        {
        case kRichTextColor:
            change.flags |= kFormatColor;
            change.color = ParseRichTextColor(ReadRichTextValue(text, position, kStopValueAtSpace));
            break;
        case kRichTextSize:
            change.flags |= kFormatSize;
            change.size = StringToInt(ReadRichTextValue(text, position, kStopValueAtSpace).c_str());
            break;
        case kRichTextMaterial:
            change.flags |= kFormatMaterial;
            change.material = StringToInt(ReadRichTextValue(text, position, kStopValueAtSpace).c_str());
            break;
        case kRichTextX: ReadQuadField(ReadRichTextValue(text, position, kStopValueAtSpace), change.quadX); break;
        case kRichTextY: ReadQuadField(ReadRichTextValue(text, position, kStopValueAtSpace), change.quadY); break;
        case kRichTextWidth:
            ReadQuadField(ReadRichTextValue(text, position, kStopValueAtSpace), change.quadWidth);
            break;
        case kRichTextHeight:
            ReadQuadField(ReadRichTextValue(text, position, kStopValueAtSpace), change.quadHeight);
            break;
        case kRichTextNoTag: ++position; break;
        default: break;  // b, i and quad read nothing: scanning goes on at the '='.
        }
    }
}

// Keeps the flags of the open records on a stack, and a closing record must equal the top one
// without its pop bit. The sequence b, i, /b, /i fails at /b, because italic is on top; b, i, /i,
// /b passes.
bool AreRichTextTagsBalanced(const TextFormatChanges& changes)
{
    dynamic_array<int> open;
    for (const TextFormatChange& change : changes)
    {
        if (!(change.flags & kFormatPop))
        {
            open.push_back(change.flags);
            continue;
        }
        if (open.empty() || open.back() != (change.flags & ~kFormatPop))
            return false;
        open.pop_back();
    }
    return open.empty();
}

// A tag that runs to the end of the text occupies the characters up to the end: its record never
// reaches past the text.
void ParseRichText(const UTF16String& text, TextFormatChanges& changes, float scale)
{
    int length = text.GetLength();
    int position = 0;
    while (position < length)
    {
        int start = position;
        bool closing = false;
        int tag = MatchRichTextTag(text, position, closing);
        if (tag == kRichTextNoTag)
        {
            // The '<' is ordinary text then, and the scan resumes right behind it, so a tag that
            // starts at the next character is still found.
            position = start + 1;
            continue;
        }

        TextFormatChange change;
        change.startPosition = start;
        change.flags = FlagsOfTag(tag);
        // The names x, y, width and height are attributes of a quad. Standing as tags of their own
        // they yield a record with the pop bit alone, which closes no open record, so the nesting
        // check rejects the text.
        if (closing || tag >= kRichTextX)
            change.flags |= kFormatPop;
        // A closing tag carries no value, so its record keeps the default colour, size and
        // material of a new TextFormatChange.
        if (!closing)
        {
            switch (tag)
            {
            case kRichTextColor: change.color = ParseRichTextColor(ReadRichTextValue(text, position, false)); break;
            case kRichTextSize:
                // The size is stored already scaled: 20 at a scale of 1.5 becomes 30.
                change.size = ScaleSize(StringToInt(ReadRichTextValue(text, position, false).c_str()), scale);
                break;
            case kRichTextMaterial:
                change.material = StringToInt(ReadRichTextValue(text, position, false).c_str());
                break;
            case kRichTextQuad: ParseQuadAttributes(text, position, change); break;
            default: break;
            }
        }
        // Normally the position is on the '>'. In a text that consists of an unfinished quad tag
        // of 12 characters the position is 12, so the end becomes 11 and the record's length 12.
        int end = position < length ? position : length - 1;
        change.length = end - start + 1;
        changes.push_back(change);
        if (tag == kRichTextQuad)
        {
            // A quad encloses no text, so its closing record follows at once. It is copied after
            // the attributes were read, because they may have added colour, size or material flags
            // and the nesting check compares all of them. Its length is 0 since the opening record
            // already covers the tag's characters.
            TextFormatChange selfClosing = change;
            selfClosing.flags |= kFormatPop;
            selfClosing.length = 0;
            changes.push_back(selfClosing);
        }
        position = end + 1;
    }
    // The check covers the whole list, and a failure empties it; this is why the caller has to
    // pass an empty list, as older records would be checked and dropped along with the new ones.
    if (!AreRichTextTagsBalanced(changes))
        changes.clear();
}
