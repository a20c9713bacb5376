// Dynamic fonts' faces and glyphs: the class callbacks that start and stop the rasteriser, the
// embedded face, and the rendering of one character into an 8-bit coverage bitmap.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Core/Strings/FormatString.h"
#include "Runtime/Objects/ObjectDescription.h"
#include "Runtime/Text/Font.h"
#include "Runtime/Text/FontFaceSearch.h"
#include "Runtime/Text/FontServices.h"
#include "Runtime/Text/FontStyle.h"
#include "Runtime/Text/FreeTypeLibrary.h"
#include "Runtime/Text/SystemFontLookup.h"
#include "Runtime/Text/SystemFontMap.h"

namespace {

// Loads a font's embedded data into its face cache and draws single characters from whichever face
// the search finds. Rendering runs from the face through its transform and size to the glyph slot,
// and from there to an 8-bit bitmap and its metrics. Faces keep their transform and size between
// calls, and the slot and conversion bitmap are reused, so a returned bitmap has to be consumed
// before another glyph is drawn.
const char* const kLoadFromMemoryError = "Failed to load font from memory";
const char* const kUnknownRenderingModeError = "Unknown font rendering mode.";
/// The family of embedded data that names none.
const char* const kUnreadableFamilyName = "Unreadeable font name.";

enum FontRenderingMode {
    kRenderingModeSmooth = 0,
    kRenderingModeHinted = 1,
    kRenderingModeHintedMonochrome = 2,
    kRenderingModeOsDefault = 3
};

constexpr FT_Fixed kFixedOne = 0x10000;
// Matrix entries are 16.16 fixed point: 0x14000 / 0x10000 widens by 1.25, and 0x4000 / 0x10000
// shifts a point sideways by 0.25 of its height above the baseline.
constexpr FT_Fixed kSyntheticBoldStretch = 0x14000;
constexpr FT_Fixed kSyntheticItalicShear = 0x4000;
constexpr FT_UInt kDotsPerInch = 72;
constexpr float kSubpixelsPerPixel = 64.0f;
// FreeType load flags carry the render mode in bits 16 to 19, which this shift and mask take out
// again.
constexpr int kRenderModeShift = 16;
constexpr int kRenderModeMask = 0xF;
constexpr int kConversionAlignment = 4;
constexpr int kFullGrayLevels = 256;

FT_Int32 RenderingModeToLoadFlags(int mode)
{
    switch (mode)
    {
        case kRenderingModeSmooth:
        case kRenderingModeOsDefault:
            return FT_LOAD_NO_HINTING;
        case kRenderingModeHinted:
            return FT_LOAD_DEFAULT;
        // The mono target also sets the render mode bits, so the glyph is drawn with 1-bit pixels
        // that CoverageBitmap then widens to bytes.
        case kRenderingModeHintedMonochrome:
            return FT_LOAD_TARGET_MONO;
        default:
            ErrorString(kUnknownRenderingModeError);
            return FT_LOAD_NO_HINTING;
    }
}

/// Gives a face without a family name the placeholder; the face owns the copy and frees it.
void NameUnnamedFace(FT_Face face)
{
    if (face->family_name != nullptr)
        return;
    const size_t length = std::strlen(kUnreadableFamilyName) + 1;
    // The copy comes from the face's own allocator because FreeType releases the name through that
    // allocator when the face is destroyed.
    void* copy = face->memory->alloc(face->memory, long(length));
    if (copy == nullptr)
        return;
    std::memcpy(copy, kUnreadableFamilyName, length);
    face->family_name = static_cast<FT_String*>(copy);
}

/// The slot's bitmap as 8-bit coverage: unchanged when it is gray already, else converted into
/// the shared conversion bitmap and spread to 0..255. Null when the conversion fails.
const FT_Bitmap* CoverageBitmap(FT_GlyphSlot slot)
{
    if (slot->bitmap.pixel_mode == FT_PIXEL_MODE_GRAY)
        return &slot->bitmap;
    FT_Bitmap* converted = GetGlyphConversionBitmap();
    if (converted == nullptr)
        return nullptr;
    if (FT_Bitmap_Convert(GetFreeTypeLibrary(), &slot->bitmap, converted, kConversionAlignment) != 0)
        return nullptr;
    // One-bit pixels convert to the values 0 and 1 with num_grays 2, so the scale is 1 / 1 and a
    // set pixel becomes 255. Requiring more than one level keeps the division below from dividing
    // by zero.
    if (converted->num_grays != kFullGrayLevels && converted->num_grays > 1)
    {
        const float scale = 1.0f / float(converted->num_grays - 1);
        // The pitch is negative when the rows are stored bottom up; its absolute value is the byte
        // length of a row, padding included.
        const size_t count = size_t(converted->rows) * size_t(std::abs(converted->pitch));
        // The row padding is scaled too; what FreeType left there may exceed the gray levels.
        for (size_t i = 0; i < count; ++i)
            converted->buffer[i] =
                static_cast<unsigned char>(std::min(float(converted->buffer[i]) * scale * 255.0f, 255.0f));
    }
    return converted;
}

}  // namespace

void Font::InitializeClass()
{
    InitSystemFontLookup();
    StartFontRasterizer();
}

// Shuts down in the reverse order of InitializeClass: the rasteriser first, the system font lookup
// last.
void Font::CleanupClass()
{
    StopFontRasterizer();
    DestroySystemFontMap();
    CleanupSystemFontLookup();
}

void Font::LoadFaceFromMemory()
{
    m_FaceCache.Release();
    // Each load allows one new glyph failure report, since the data may have changed.
    m_ReportedGlyphFailure = false;
    if (m_FontData.empty())
        return;

    const FT_Byte* data = reinterpret_cast<const FT_Byte*>(m_FontData.data());
    const FT_Long size = FT_Long(m_FontData.size());
    FT_Face face = nullptr;
    // FreeType reads from this buffer without copying it, so m_FontData must stay in place and
    // unchanged while faces opened from it are alive.
    const FT_Error error = FT_New_Memory_Face(GetFreeTypeLibrary(), data, size, 0, &face);
    if (error != 0 || face == nullptr)
    {
        ErrorStringObject(FormatString("%s: %s (%s)", kLoadFromMemoryError, DescribeObjectAndFile(*this).c_str(),
                                       FreeTypeErrorText(error).c_str())
                              .c_str(),
                          this);
        return;
    }
    NameUnnamedFace(face);
    const EngineString family = face->family_name;
    // The embedded family goes to the front so that searches try it before the other names; the
    // comparison keeps a repeated load from inserting it again.
    if (m_FontNames.empty() || m_FontNames.front() != family)
        m_FontNames.insert(m_FontNames.begin(), family);

    const int32_t style = StyleBitsFromFreeTypeStyleFlags(face->style_flags);
    m_FaceCache.Store(FaceKey(family, style), face);
    if (style == kStyleDefault)
        return;
    // Data that is bold or italic is opened a second time under the regular key. A request for a
    // style the data lacks falls back to that key, so it still reaches the embedded face. If this
    // second open fails, the styled entry stays usable and nothing is logged.
    FT_Face regular = nullptr;
    if (FT_New_Memory_Face(GetFreeTypeLibrary(), data, size, 0, &regular) == 0 && regular != nullptr)
    {
        NameUnnamedFace(regular);
        m_FaceCache.Store(FaceKey(family, kStyleDefault), regular);
    }
}

void Font::ReportGlyphFailure(FT_Face face, uint32_t character, uint32_t glyphIndex, int size, int error)
{
    if (m_ReportedGlyphFailure)
        return;
    m_ReportedGlyphFailure = true;
    // The name is checked for null because only embedded faces pass through NameUnnamedFace, not
    // those opened from system files.
    ErrorStringObject(FormatString("%s: glyph %u (U+%04X) of the face '%s' can not be drawn at size %d (%s); the face's "
                                   "data is damaged, and its texts miss the characters it can not draw (further "
                                   "glyphs of this font are not reported)",
                                   DescribeObjectAndFile(*this).c_str(), glyphIndex, character,
                                   face->family_name != nullptr ? face->family_name : "", size,
                                   FreeTypeErrorText(error).c_str())
                          .c_str(),
                      this);
}

FT_Face Font::FindFaceDrawing(uint32_t code, unsigned style)
{
    FT_Face face = FindFaceForCharacter(m_FaceCache, m_FontNames, m_FallbackFonts, int32_t(style), code);
    if (face == nullptr)
    {
        Font* builtin = GetBuiltinFont();
        // The second pass keeps this font's names but searches the built-in font's cache and
        // fallback fonts, so system faces it opens are stored in the built-in font's cache.
        if (builtin != nullptr)
            face = FindFaceForCharacter(builtin->m_FaceCache, m_FontNames, builtin->m_FallbackFonts, int32_t(style),
                                        code);
    }
    return face;
}

bool Font::HasGlyphInFaces(int code, unsigned style)
{
    return IsRenderableCharacter(code) && FindFaceDrawing(uint32_t(code), style) != nullptr;
}

// Returns a pointer into FreeType's or the shared conversion bitmap's memory, which the caller
// does not own. The outputs are written only once a bitmap exists. An empty glyph such as a space
// also returns null, but with its advance and zero size filled in, whereas a failure leaves the
// outputs untouched.
const uint8_t* Font::RenderGlyphBitmap(uint32_t& width, uint32_t& rows, int32_t& pitch, Rectf& placement,
                                       float& advance, int character, int size, unsigned style)
{
    if (size == 0)
        size = m_FontSize;
    const uint32_t code = uint32_t(character);
    FT_Face face = FindFaceDrawing(code, style);
    if (face == nullptr)
        return nullptr;

    FT_Matrix transform;
    // A style is synthesised only when the face does not already have it, so a real bold face is
    // not stretched again.
    const bool syntheticBold = (style & kStyleBold) != 0 && (face->style_flags & FT_STYLE_FLAG_BOLD) == 0;
    const bool syntheticItalic = (style & kStyleItalic) != 0 && (face->style_flags & FT_STYLE_FLAG_ITALIC) == 0;
    transform.xx = syntheticBold ? kSyntheticBoldStretch : kFixedOne;
    transform.xy = syntheticItalic ? kSyntheticItalicShear : 0;
    transform.yx = 0;
    transform.yy = kFixedOne;
    // Set for every glyph, even as the identity, because the cached face still holds the transform
    // of the previous request.
    FT_Set_Transform(face, &transform, nullptr);

    // The size is in 1/64 points, and at 72 dots per inch a point is one pixel: size 16 gives
    // 1024, or 16 pixels per em. The width of 0 means the same as the height.
    FT_Error error = FT_Set_Char_Size(face, 0, FT_F26Dot6(float(size) * kSubpixelsPerPixel), kDotsPerInch, kDotsPerInch);
    if (error != 0)
    {
        ReportGlyphFailure(face, code, 0, size, error);
        return nullptr;
    }
    const FT_UInt glyphIndex = FT_Get_Char_Index(face, code);
    if (glyphIndex == 0)
        return nullptr;
    const FT_Int32 loadFlags = RenderingModeToLoadFlags(m_FontRenderingMode);
    error = FT_Load_Glyph(face, glyphIndex, loadFlags);
    FT_GlyphSlot slot = face->glyph;
    // A slot that already holds an embedded bitmap needs no rasterising; outlines are drawn in the
    // mode packed into the load flags.
    if (error == 0 && slot->format != FT_GLYPH_FORMAT_BITMAP)
        error = FT_Render_Glyph(slot, FT_Render_Mode((loadFlags >> kRenderModeShift) & kRenderModeMask));
    if (error != 0)
    {
        ReportGlyphFailure(face, code, glyphIndex, size, error);
        return nullptr;
    }

    const FT_Bitmap* bitmap = CoverageBitmap(slot);
    if (bitmap == nullptr)
        return nullptr;
    width = bitmap->width;
    rows = bitmap->rows;
    pitch = bitmap->pitch;
    // The top edge is measured from the ascent line and the height is negative, so the rectangle
    // extends downwards: a top of 12 with an ascent of 14 gives y = -2.
    placement = Rectf(float(slot->bitmap_left), float(slot->bitmap_top) - m_Ascent, float(bitmap->width),
                      -float(bitmap->rows));
    // The advance is in 1/64 pixels and rounds to the nearest whole pixel, halves up: 650 / 64 =
    // 10.16 gives 10, and 672 / 64 = 10.5 gives 11.
    advance = float(std::floor(double(slot->metrics.horiAdvance) / 64.0 + 0.5));
    return width * rows != 0 ? bitmap->buffer : nullptr;
}
