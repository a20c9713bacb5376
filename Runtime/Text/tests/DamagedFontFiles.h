// Copies of a real TrueType font (DejaVu Sans of Debian's fonts-dejavu-core) damaged the ways
// that FreeType opens without a word: a wrong glyph count, scrambled or zeroed glyph data, a
// glyph point moved far outside the font, glyph places past the glyph table; and one cut in
// half, which FreeType refuses.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace DamagedFontFiles {

struct Table {
    size_t offset = 0;
    size_t length = 0;
};

inline uint32_t Big(const std::string& font, size_t at, int bytes)
{
    uint32_t value = 0;
    for (int i = 0; i < bytes; ++i)
        value = value << 8 | uint8_t(font[at + size_t(i)]);
    return value;
}

inline void PutBig(std::string& font, size_t at, int bytes, uint32_t value)
{
    for (int i = bytes - 1; i >= 0; --i, value >>= 8)
        font[at + size_t(i)] = char(value & 0xFF);
}

/// The table of the tag from the font's table directory (all zero when it has none).
inline Table FindTable(const std::string& font, const char* tag)
{
    const uint32_t count = Big(font, 4, 2);
    for (uint32_t i = 0; i < count; ++i)
    {
        const size_t record = 12 + 16 * size_t(i);
        if (font.compare(record, 4, tag) == 0)
            return Table{Big(font, record + 8, 4), Big(font, record + 12, 4)};
    }
    return Table();
}

/// Where glyph `glyph`'s entry of the glyph-place table is, and its size.
inline size_t PlaceEntry(const std::string& font, uint32_t glyph, int& bytes)
{
    const bool longPlaces = Big(font, FindTable(font, "head").offset + 50, 2) == 1;
    bytes = longPlaces ? 4 : 2;
    return FindTable(font, "loca").offset + glyph * size_t(bytes);
}

/// The byte range of the glyph's data in the file.
inline Table GlyphData(const std::string& font, uint32_t glyph)
{
    int bytes = 0;
    const size_t entry = PlaceEntry(font, glyph, bytes);
    const uint32_t scale = bytes == 4 ? 1 : 2;
    const uint32_t start = Big(font, entry, bytes) * scale;
    const uint32_t end = Big(font, entry + size_t(bytes), bytes) * scale;
    return Table{FindTable(font, "glyf").offset + start, end - start};
}

struct Damage {
    std::string name;
    std::string bytes;
};

/// The glyph the damages to single glyphs hit ('A' in DejaVu Sans).
const uint32_t kDamagedGlyph = 36;

inline std::vector<Damage> Damages(const std::string& real)
{
    std::vector<Damage> damages;
    const Table maxp = FindTable(real, "maxp");
    const Table glyf = FindTable(real, "glyf");
    for (uint32_t count : {5u, 65535u})
    {
        std::string copy = real;
        PutBig(copy, maxp.offset + 4, 2, count);
        damages.push_back({"maxp counts " + std::to_string(count) + " glyphs", copy});
    }
    {
        // A fixed pseudo-random byte at every seventh byte of the glyph table.
        std::string copy = real;
        uint32_t state = 7;
        for (size_t at = glyf.offset; at < glyf.offset + glyf.length; at += 7)
        {
            state = state * 1103515245u + 12345u;
            copy[at] = char(state >> 24);
        }
        damages.push_back({"glyf scrambled", copy});
    }
    {
        std::string copy = real;
        copy.replace(glyf.offset, glyf.length, glyf.length, '\0');
        damages.push_back({"glyf zeroed", copy});
    }
    {
        std::string copy = real;
        const Table glyph = GlyphData(real, kDamagedGlyph);
        copy.replace(glyph.offset, glyph.length, glyph.length, '\0');
        damages.push_back({"one glyph zeroed", copy});
    }
    {
        // The damaged glyph keeps its header; what follows it is scrambled.
        std::string copy = real;
        const Table glyph = GlyphData(real, kDamagedGlyph);
        for (size_t at = glyph.offset + 10; at < glyph.offset + glyph.length; ++at)
            copy[at] = char(copy[at] ^ 0x5A);
        damages.push_back({"one glyph's outline scrambled", copy});
    }
    {
        // The last coordinates of the damaged glyph move one of its points far below the font.
        std::string copy = real;
        const Table glyph = GlyphData(real, kDamagedGlyph);
        for (size_t at = glyph.offset + glyph.length - 4; at < glyph.offset + glyph.length; ++at)
            copy[at] = char(copy[at] ^ 0x40);
        damages.push_back({"one glyph's point moved away", copy});
    }
    {
        // Every place from the damaged glyph on points far past the glyph table.
        std::string copy = real;
        int bytes = 0;
        const uint32_t glyphs = Big(real, maxp.offset + 4, 2);
        for (uint32_t glyph = kDamagedGlyph + 1; glyph <= glyphs; ++glyph)
        {
            const size_t entry = PlaceEntry(real, glyph, bytes);
            PutBig(copy, entry, bytes, bytes == 4 ? 0x7FFFFFF0u : 0xFFF0u);
        }
        damages.push_back({"glyph places past the end", copy});
    }
    damages.push_back({"cut in half", real.substr(0, real.size() / 2)});
    return damages;
}

}  // namespace DamagedFontFiles
