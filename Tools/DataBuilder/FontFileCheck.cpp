// The tables of TrueType outlines read raw through FreeType, then every glyph loaded and rendered.
#include "Tools/DataBuilder/FontFileCheck.h"

#include "Runtime/Core/Strings/FormatString.h"

#include <cstdint>
#include <map>
#include <vector>

#include FT_OUTLINE_H
#include FT_TRUETYPE_TABLES_H
#include FT_TRUETYPE_TAGS_H

namespace {

const uint32_t kHeadMagic = 0x5F0F3CF5;
const size_t kHeadSize = 54;
const size_t kHeadMagicOffset = 12;
const size_t kHeadLocaFormatOffset = 50;
const uint32_t kMaxpVersionShort = 0x00005000;
const uint32_t kMaxpVersionLong = 0x00010000;
const size_t kMaxpShortSize = 6;
const size_t kMaxpLongSize = 32;
const size_t kMaxpGlyphCountOffset = 4;
/// A glyph's header: contour count and bounding box; a simple glyph follows it with the size of
/// its instructions.
const uint32_t kGlyphHeaderSize = 10;
// The 10 bytes of the header and the 2 bytes of the instruction size.
const uint32_t kEmptyGlyphSize = 12;
/// Glyph data may be padded to 4 bytes.
const uint32_t kGlyphPadding = 3;
// FreeType takes character sizes in 1/64 units.
const int kPointsPerPixel = 64;
// At 72 dots per inch a point is one pixel, so the size given to FreeType is a size in pixels.
const FT_UInt kDotsPerInch = 72;

// Font tables are big-endian: the bytes 01 02 give 258. Neither this nor Big32 checks bounds, so
// the callers test the table sizes first.
uint16_t Big16(const uint8_t* bytes)
{
    return uint16_t(bytes[0] << 8 | bytes[1]);
}

uint32_t Big32(const uint8_t* bytes)
{
    // Each byte is widened before the shift, so a high first byte does not shift into the sign bit
    // of an int.
    return uint32_t(bytes[0]) << 24 | uint32_t(bytes[1]) << 16 | uint32_t(bytes[2]) << 8 | uint32_t(bytes[3]);
}

std::string TagName(FT_ULong tag)
{
    return std::string{char(tag >> 24), char(tag >> 16), char(tag >> 8), char(tag)};
}

enum TableState { kTableRead, kTableMissing, kTableUnreadable };

// Loads a whole table in two steps: a null buffer with length 0 only asks for the length, then the
// bytes are read. An error in the first step counts as missing, one in the second as unreadable.
// An empty table counts as read, and the size checks of the caller deal with it.
TableState LoadTable(FT_Face face, FT_ULong tag, std::vector<uint8_t>& bytes, FT_Error& error)
{
    FT_ULong length = 0;
    error = FT_Load_Sfnt_Table(face, tag, 0, nullptr, &length);
    if (error != 0)
        return kTableMissing;
    bytes.resize(length);
    if (length != 0)
        error = FT_Load_Sfnt_Table(face, tag, 0, bytes.data(), &length);
    return error == 0 ? kTableRead : kTableUnreadable;
}

// Checks that the glyph places of 'loca' agree with the other three tables, in an order where each
// test makes the reads after it valid. Returns true without checks for fonts that have neither
// 'loca' nor 'glyf'; having just one of them is an error.
bool CheckTrueTypeTables(FT_Face face, std::string& reason)
{
    // The indices 0 to 3 are used for the tables and states below, so this order must be kept.
    const FT_ULong tags[] = {TTAG_head, TTAG_maxp, TTAG_loca, TTAG_glyf};
    std::vector<uint8_t> tables[4];
    TableState states[4];
    FT_Error errors[4];
    for (int t = 0; t < 4; ++t)
        states[t] = LoadTable(face, tags[t], tables[t], errors[t]);
    // Fonts of other outlines (or none) have neither glyph table.
    if (states[2] == kTableMissing && states[3] == kTableMissing)
        return true;
    for (int t = 0; t < 4; ++t)
    {
        if (states[t] == kTableRead)
            continue;
        reason = states[t] == kTableMissing
                     ? "its '" + TagName(tags[t]) + "' table is missing or lies outside the file"
                     : "its '" + TagName(tags[t]) + "' table can not be read (" + FreeTypeErrorText(errors[t]) + ")";
        return false;
    }
    const std::vector<uint8_t>& head = tables[0];
    const std::vector<uint8_t>& maxp = tables[1];
    const std::vector<uint8_t>& loca = tables[2];
    const std::vector<uint8_t>& glyf = tables[3];

    if (head.size() < kHeadSize || Big32(&head[kHeadMagicOffset]) != kHeadMagic)
    {
        reason = "its 'head' table is damaged";
        return false;
    }
    const int16_t locaFormat = int16_t(Big16(&head[kHeadLocaFormatOffset]));
    if (locaFormat != 0 && locaFormat != 1)
    {
        reason = FormatString("its 'head' table gives the unknown glyph place format %d", locaFormat);
        return false;
    }
    // A table too short for its version field gets version 0, which matches neither known version
    // and is refused.
    const uint32_t maxpVersion = maxp.size() >= kMaxpShortSize ? Big32(&maxp[0]) : 0;
    if ((maxpVersion != kMaxpVersionShort && maxpVersion != kMaxpVersionLong) ||
        (maxpVersion == kMaxpVersionLong && maxp.size() < kMaxpLongSize))
    {
        reason = FormatString("its 'maxp' table is damaged (version 0x%08X, %zu bytes)", maxpVersion, maxp.size());
        return false;
    }
    const uint32_t glyphs = Big16(&maxp[kMaxpGlyphCountOffset]);
    const size_t entry = locaFormat == 1 ? 4 : 2;
    // One place more than there are glyphs, since the last one ends the last glyph. For 3 glyphs
    // in the short format 8 bytes are needed: 8 to 11 are accepted, 12 are refused as a mismatch
    // with the count.
    const size_t needed = (size_t(glyphs) + 1) * entry;
    // The table may be padded to 4 bytes.
    if (glyphs == 0 || loca.size() < needed || loca.size() >= needed + 4)
    {
        // The guard keeps an empty table from wrapping round to a huge count in the message.
        reason = FormatString("its 'maxp' table counts %u glyphs, but its 'loca' table holds places for %zu", glyphs,
                              loca.size() / entry > 0 ? loca.size() / entry - 1 : 0);
        return false;
    }
    // Short places are stored halved, so an entry of 50 means byte 100. Asking for glyph + 1 stays
    // inside the table because of the size check above.
    const auto place = [&](uint32_t glyph) {
        return locaFormat == 1 ? Big32(&loca[glyph * 4]) : uint32_t(Big16(&loca[glyph * 2])) * 2;
    };
    for (uint32_t glyph = 0; glyph < glyphs; ++glyph)
    {
        const uint32_t start = place(glyph);
        const uint32_t end = place(glyph + 1);
        // Tested first, so that the length below can not wrap; together with the next test it also
        // keeps `start` inside the table.
        if (end < start)
        {
            reason = FormatString("glyph %u's data ends before it starts: its 'loca' table is damaged", glyph);
            return false;
        }
        if (end > glyf.size())
        {
            reason = FormatString("glyph %u's data (bytes %u to %u) lies past the end of the 'glyf' table of %zu bytes",
                                  glyph, start, end, glyf.size());
            return false;
        }
        const uint32_t length = end - start;
        // Equal places are valid and mean a glyph without data, such as a space.
        if (length == 0)
            continue;
        if (length < kGlyphHeaderSize)
        {
            reason = FormatString("glyph %u holds %u bytes, fewer than a glyph's header", glyph, length);
            return false;
        }
        // A glyph without contours holds at most its header and its instructions.
        const int16_t contours = int16_t(Big16(&glyf[start]));
        // Only meaningful for a glyph with 0 contours, as other glyphs hold something else at this
        // place. With 5 bytes of instructions such a glyph may hold 12 + 5 + 3 = 20 bytes; 21 are
        // refused. A shorter glyph of 10 or 11 bytes has no size to read.
        const uint32_t instructions = length >= kEmptyGlyphSize ? Big16(&glyf[start + kGlyphHeaderSize]) : 0;
        if (contours == 0 && length > kEmptyGlyphSize + instructions + kGlyphPadding)
        {
            reason = FormatString("glyph %u holds %u bytes, but its header gives it no outline: its data is damaged", glyph,
                                  length);
            return false;
        }
    }
    return true;
}

std::string NameGlyph(FT_UInt glyph, const std::map<FT_UInt, FT_ULong>& characters)
{
    const auto character = characters.find(glyph);
    return character == characters.end() ? FormatString("glyph %u", glyph)
                                          : FormatString("glyph %u (U+%04lX)", glyph, character->second);
}

// Loads each glyph of the face twice, including those no character leads to: unscaled to measure
// it, then at the wanted size to draw it. The first failure ends the check with a reason. The face
// is left at this size, with its glyph slot overwritten.
bool CheckGlyphs(FT_Face face, int size, std::string& reason)
{
    // The first character of each glyph names it in the reasons.
    std::map<FT_UInt, FT_ULong> characters;
    // FreeType reports the end of the character map with glyph 0, which also ends the loop at once
    // for an empty map. emplace keeps the entry already there, so a glyph with several characters
    // is named by the first.
    FT_UInt glyph = 0;
    for (FT_ULong character = FT_Get_First_Char(face, &glyph); glyph != 0;
         character = FT_Get_Next_Char(face, character, &glyph))
        characters.emplace(glyph, character);

    // The width 0 means the same as the height. A size of 20 pixels is passed as 1280.
    FT_Error error = FT_Set_Char_Size(face, 0, FT_F26Dot6(size) * kPointsPerPixel, kDotsPerInch, kDotsPerInch);
    if (error != 0)
    {
        reason = FormatString("it can not be set to %d pixels (%s)", size, FreeTypeErrorText(error).c_str());
        return false;
    }
    // Outlines in font units stay inside the font's box, give or take an em.
    const FT_BBox& box = face->bbox;
    // With 1000 units per em and a box starting at -200, an outline may reach down to -1200.
    const FT_Pos slack = face->units_per_EM;
    for (FT_Long index = 0; index < face->num_glyphs; ++index)
    {
        const FT_UInt current = FT_UInt(index);
        // Without scaling the outline comes in font units, the units of the face's box, so the two
        // can be compared directly.
        error = FT_Load_Glyph(face, current, FT_LOAD_NO_SCALE);
        const FT_GlyphSlot slot = face->glyph;
        if (error == 0 && slot->format == FT_GLYPH_FORMAT_OUTLINE && slot->outline.n_points > 0)
        {
            FT_BBox extent;
            // The control box also covers curve points off the outline, so it can be larger than
            // the visible shape.
            FT_Outline_Get_CBox(&slot->outline, &extent);
            if (extent.xMin < box.xMin - slack || extent.yMin < box.yMin - slack || extent.xMax > box.xMax + slack ||
                extent.yMax > box.yMax + slack)
            {
                reason = FormatString("%s reaches outside the font's bounding box (%ld, %ld to %ld, %ld font units, "
                                      "the box is %ld, %ld to %ld, %ld): its data is damaged",
                                      NameGlyph(current, characters).c_str(), extent.xMin, extent.yMin, extent.xMax,
                                      extent.yMax, box.xMin, box.yMin, box.xMax, box.yMax);
                return false;
            }
        }
        if (error == 0)
            error = FT_Load_Glyph(face, current, FT_LOAD_NO_HINTING);
        // A bitmap glyph is already drawn, so loading it was the whole test.
        if (error == 0 && slot->format != FT_GLYPH_FORMAT_BITMAP)
            error = FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL);
        if (error != 0)
        {
            reason = FormatString("%s can not be drawn (%s)", NameGlyph(current, characters).c_str(),
                                  FreeTypeErrorText(error).c_str());
            return false;
        }
    }
    return true;
}

}  // namespace

// Checks the raw tables first, because their reasons name the damaged table or glyph place, then
// draws the glyphs. Only SFNT fonts have such tables; other formats go straight to the glyphs.
// `reason` is set only when the result is false.
bool CheckFontFace(FT_Face face, int size, std::string& reason)
{
    if (FT_IS_SFNT(face) && !CheckTrueTypeTables(face, reason))
        return false;
    return CheckGlyphs(face, size, reason);
}
