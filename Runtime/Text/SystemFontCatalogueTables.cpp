// The catalogue tables, one per system version range. Only the files whose faces are known here
// are listed; a file the running version's table lacks is opened to learn its faces.
#include "Runtime/Text/SystemFontCatalogueTables.h"

namespace {

// Face flags as FreeType reports them.
constexpr int32_t kFlagsSfntHinted = 0x819;
// Adds 0x40, FreeType's kerning flag, to the set above; the vertical set adds 0x20 instead.
constexpr int32_t kFlagsSfntKerningHinted = 0x859;
constexpr int32_t kFlagsSfntVerticalHinted = 0x839;
// The two glyph-name sets carry 0x200 in place of the 0x800 of the hinted ones.
constexpr int32_t kFlagsSfntGlyphNames = 0x219;
constexpr int32_t kFlagsSfntKerningGlyphNames = 0x259;

// These are FreeType's style flags, italic 1 and bold 2, so bold italic is both bits together.
constexpr int32_t kRegular = 0;
constexpr int32_t kItalic = 1;
constexpr int32_t kBold = 2;
constexpr int32_t kBoldItalic = 3;

// The rows that each table begins with. The flags of AppleGothic are a parameter because they
// depend on the table: the one for 4.2 passes the vertical hinted set, the others the glyph-name
// set. The last row has no comma, so the place of use supplies it.
#define ORVEL_COMMON_FACES(appleGothicFlags)                                                    \
    {"Fallback", 0, ".PhoneFallback", "Regular", kRegular, kFlagsSfntHinted},                  \
        {"LastResort", 0, ".LastResort", "Regular", kRegular, kFlagsSfntHinted},               \
        {"AppleGothic", 0, "AppleGothic", "Regular", kRegular, appleGothicFlags}

// Shared by the tables for 7.0 and 8.0; the older ones do not list this file.
#define ORVEL_AL_NILE_FACES                                                                      \
    {"AlNile", 0, "Al Nile", "Regular", kRegular, kFlagsSfntHinted},                            \
        {"AlNile", 1, "Al Nile", "Bold", kBold, kFlagsSfntHinted}

// A file with several faces has one row for each, numbered from 0 in the second column:
// _H_HelveticaNeue runs from 0 to 12 and STHeiti-Light from 0 to 4. Family names can repeat within
// a file, so the number is what tells its rows apart.
const FontCatalogueRecord kTable80[] = {
    ORVEL_COMMON_FACES(kFlagsSfntGlyphNames),
    ORVEL_AL_NILE_FACES,
    {"AppleColorEmoji@2x", 0, "Apple Color Emoji", "Regular", kRegular, kFlagsSfntVerticalHinted},
    {"_H_HelveticaNeue", 0, "Helvetica Neue", "Regular", kRegular, kFlagsSfntKerningHinted},
    {"_H_HelveticaNeue", 1, "Helvetica Neue", "Italic", kItalic, kFlagsSfntKerningHinted},
    {"_H_HelveticaNeue", 2, "Helvetica Neue", "Bold", kBold, kFlagsSfntKerningHinted},
    {"_H_HelveticaNeue", 3, "Helvetica Neue", "Bold Italic", kBoldItalic, kFlagsSfntKerningHinted},
    {"_H_HelveticaNeue", 4, ".Helvetica NeueUI", "Regular", kRegular, kFlagsSfntKerningHinted},
    {"_H_HelveticaNeue", 5, ".Helvetica NeueUI", "Bold", kBold, kFlagsSfntKerningHinted},
    {"_H_HelveticaNeue", 6, ".Helvetica NeueUI", "Italic", kItalic, kFlagsSfntKerningHinted},
    {"_H_HelveticaNeue", 7, ".Helvetica NeueUI", "Bold Italic", kBoldItalic, kFlagsSfntKerningHinted},
    {"_H_HelveticaNeue", 8, ".Helvetica Neue ATV", "Regular", kRegular, kFlagsSfntKerningHinted},
    {"_H_HelveticaNeue", 9, "Helvetica Neue", "Medium", kRegular, kFlagsSfntKerningHinted},
    {"_H_HelveticaNeue", 10, "Helvetica Neue", "Medium Italic", kRegular, kFlagsSfntKerningHinted},
    {"_H_HelveticaNeue", 11, ".Helvetica Neue Interface", "Bold", kBold, kFlagsSfntKerningHinted},
    {"_H_HelveticaNeue", 12, ".Helvetica Neue Interface", "Bold Italic", kBoldItalic, kFlagsSfntKerningHinted},
    {"STHeiti-Light", 0, "Heiti TC", "Light", kRegular, kFlagsSfntVerticalHinted},
    {"STHeiti-Light", 1, "Heiti SC", "Light", kRegular, kFlagsSfntVerticalHinted},
    {"STHeiti-Light", 2, ".Heiti GB18030PUA", "Light", kRegular, kFlagsSfntVerticalHinted},
    {"STHeiti-Light", 3, ".Heiti K", "Light", kRegular, kFlagsSfntVerticalHinted},
    {"STHeiti-Light", 4, ".Heiti J", "Light", kRegular, kFlagsSfntVerticalHinted},
    {"Kohinoor", 0, "Kohinoor Devanagari", "Book", kRegular, kFlagsSfntKerningGlyphNames},
};

// Without the Helvetica Neue, Heiti and Kohinoor rows of the 8.0 table, so those files count as
// unknown for this range.
const FontCatalogueRecord kTable70[] = {
    ORVEL_COMMON_FACES(kFlagsSfntGlyphNames),
    ORVEL_AL_NILE_FACES,
    {"AppleColorEmoji@2x", 0, "Apple Color Emoji", "Regular", kRegular, kFlagsSfntVerticalHinted},
};

const FontCatalogueRecord kTable60[] = {
    ORVEL_COMMON_FACES(kFlagsSfntGlyphNames),
    {"AppleColorEmoji@2x", 0, "Apple Color Emoji", "Regular", kRegular, kFlagsSfntVerticalHinted},
};

// The emoji file is listed without the @2x suffix here and in the 4.2 table; from 6.0 on the name
// has it.
const FontCatalogueRecord kTable50[] = {
    ORVEL_COMMON_FACES(kFlagsSfntGlyphNames),
    {"AppleColorEmoji", 0, "Apple Color Emoji", "Regular", kRegular, kFlagsSfntVerticalHinted},
};

// Differs from the 5.0 table in flags only: AppleGothic has the vertical set here, and the emoji
// face does not.
const FontCatalogueRecord kTable42[] = {
    ORVEL_COMMON_FACES(kFlagsSfntVerticalHinted),
    {"AppleColorEmoji", 0, "Apple Color Emoji", "Regular", kRegular, kFlagsSfntHinted},
};

#undef ORVEL_COMMON_FACES
#undef ORVEL_AL_NILE_FACES

// N is deduced from the array, so the count follows when rows are added or removed. The result
// points into the constant table and stays valid for the whole run.
template <size_t N>
FontCatalogueTable TableOf(const FontCatalogueRecord (&records)[N])
{
    return FontCatalogueTable{records, N};
}

}  // namespace

// Tests the flags from the oldest version up, and the first one missing picks the table, so a
// caller must set the flags of all earlier versions too. With 4.2, 5.0 and 6.0 set but not 7.0,
// the result is kTable60; without the 4.2 flag it is an empty table, whatever else is set.
FontCatalogueTable GetFontCatalogueTable(unsigned flags)
{
    if ((flags & kSystemVersion42OrLater) == 0)
        return FontCatalogueTable{nullptr, 0};
    if ((flags & kSystemVersion50OrLater) == 0)
        return TableOf(kTable42);
    if ((flags & kSystemVersion60OrLater) == 0)
        return TableOf(kTable50);
    if ((flags & kSystemVersion70OrLater) == 0)
        return TableOf(kTable60);
    if ((flags & kSystemVersion80OrLater) == 0)
        return TableOf(kTable70);
    return TableOf(kTable80);
}
