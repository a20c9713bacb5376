// Renders the toolkit tests' glyph sheet: the characters of a text from a TrueType font at one
// pixel size, white with their coverage as alpha, packed in rows on a sheet, plus the glyph
// table the tests read (sheet metrics, then one line per glyph). Built with the tests as
// OrvelUIGlyphSheetTool; run it again after changing the characters:
//   OrvelUIGlyphSheetTool FONT.ttf SIZE CHARACTERS SHEET.png TABLE.txt
#include <ft2build.h>
#include FT_FREETYPE_H
#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace
{
constexpr int kSheetWidth = 128;
constexpr int kSheetHeight = 64;
// Leaves one clear column and row between cells, so that filtered sampling at a glyph's edge does
// not pick up its neighbour.
constexpr int kCellGap = 1;
constexpr int kChannels = 4;

struct Placed
{
    unsigned code;
    // The cell's place and size on the sheet, then where to draw it from the pen and the line's
    // top, then the pen's step; all in whole pixels.
    int x, y, width, height, offsetX, offsetY, advance;
};

int Fail(const char* what)
{
    std::fprintf(stderr, "render_glyph_sheet: %s\n", what);
    return 1;
}
}  // namespace

int main(int argc, char** argv)
{
    if (argc != 6)
        return Fail("usage: FONT SIZE CHARACTERS SHEET.png TABLE.txt");
    // Text that is no number becomes 0 here, which the next check refuses.
    const int size = std::atoi(argv[2]);
    if (size <= 0 || size > kSheetHeight)
        return Fail("the size is out of range");
    FT_Library library;
    FT_Face face;
    if (FT_Init_FreeType(&library) != 0 || FT_New_Face(library, argv[1], 0, &face) != 0)
        return Fail("the font does not load");
    if (FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(size)) != 0)
        return Fail("the size is not available");
    // FreeType gives metrics in 64ths of a pixel, so the shift yields whole pixels: 832 >> 6 is
    // 13.
    const int ascender = static_cast<int>(face->size->metrics.ascender >> 6);

    std::vector<unsigned char> pixels(kSheetWidth * kSheetHeight * kChannels, 0);
    std::vector<Placed> placed;
    int penX = 0, penY = 0, rowHeight = 0;
    for (const char* c = argv[3]; *c != '\0'; ++c)
    {
        // Each byte is one character. Without the cast, a byte above 127 could turn negative and
        // widen to a huge code.
        const unsigned code = static_cast<unsigned char>(*c);
        if (FT_Load_Char(face, code, FT_LOAD_RENDER) != 0)
            return Fail("a character does not render");
        const FT_Bitmap& bitmap = face->glyph->bitmap;
        const int width = static_cast<int>(bitmap.width);
        const int height = static_cast<int>(bitmap.rows);
        // Cells fill a row from the left. At penX 120 a width of 8 still fits, ending at 128,
        // while 9 starts a new row below the tallest cell of this one.
        if (penX + width > kSheetWidth)
        {
            penX = 0;
            penY += rowHeight + kCellGap;
            rowHeight = 0;
        }
        if (penY + height > kSheetHeight)
            return Fail("the characters do not fit the sheet");
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
            {
                // Four bytes a texel, row by row: for the pen at (10, 0), x 2 and y 1 give (128 +
                // 12) * 4 = 560.
                unsigned char* texel = &pixels[((penY + y) * kSheetWidth + penX + x) * kChannels];
                texel[0] = texel[1] = texel[2] = 255;
                texel[3] = bitmap.buffer[y * bitmap.pitch + x];
            }
        // The bitmap's top is measured up from the baseline, the table's offset down from the
        // line's top: ascender 13 and top 10 give 3. A blank character has an empty cell but keeps
        // its advance.
        placed.push_back({code, penX, penY, width, height, face->glyph->bitmap_left,
                          ascender - face->glyph->bitmap_top, static_cast<int>(face->glyph->advance.x >> 6)});
        penX += width + kCellGap;
        if (height > rowHeight)
            rowHeight = height;
    }

    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = kSheetWidth;
    image.height = kSheetHeight;
    image.format = PNG_FORMAT_RGBA;
    // The zero stride means tightly packed rows, as the loop above filled them.
    if (png_image_write_to_file(&image, argv[4], 0, pixels.data(), 0, nullptr) == 0)
        return Fail("the sheet cannot be written");
    FILE* table = std::fopen(argv[5], "w");
    if (table == nullptr)
        return Fail("the table cannot be written");
    std::fprintf(table, "# The tests' glyph sheet, rendered by render_glyph_sheet.cpp from DejaVu Sans at %d pixels.\n"
                        "# sheet width height lineSize baseline\n"
                        "sheet %d %d %d %d\n"
                        "# glyph code cellX cellY cellWidth cellHeight drawOffsetX drawOffsetY advanceX\n",
                 size, kSheetWidth, kSheetHeight, size, ascender);
    for (const Placed& g : placed)
        std::fprintf(table, "glyph %u %d %d %d %d %d %d %d\n", g.code, g.x, g.y, g.width, g.height, g.offsetX,
                     g.offsetY, g.advance);
    std::fclose(table);
    FT_Done_Face(face);
    FT_Done_FreeType(library);
    return 0;
}
