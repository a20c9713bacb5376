/*
 * Draws a text as an RGBA picture with FreeType. RenderTitle tries font sizes from large to small
 * until SetText can place the whole text in a one-byte coverage mask. Grow then widens that mask
 * into the outline, and the two masks together give each pixel its colour and alpha. An empty
 * error after a failed SetText means only that the size was too large; a filled one ends the work.
 */
#include "Tools/ContentGenerator/TitleArt.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>

#include "Tools/ContentGenerator/GlyphCoverage.h"

namespace orvel::content {
namespace {

// Radius of the outline; SetText also derives its margin from it, so both change together.
constexpr int kOutlinePixels = 4;

// Owns both FreeType handles, and releases whatever was opened when RenderTitle returns early. The
// face goes first, because closing the library frees its faces as well. A copy would release them
// twice.
struct FontLibrary {
  FT_Library library = nullptr;
  FT_Face face = nullptr;
  ~FontLibrary() {
    if (face != nullptr) FT_Done_Face(face);
    if (library != nullptr) FT_Done_FreeType(library);
  }
};

// The text's coverage at one pixel size into a width x height mask, centred; false when it does
// not fit (error stays empty then).
bool SetText(FT_Face face, const std::vector<uint32_t>& codes, int pixelSize, int width, int height,
             std::vector<uint8_t>& mask, std::string& error) {
  if (FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixelSize)) != 0) {
    error = "the title font has no size " + std::to_string(pixelSize);
    return false;
  }
  // The first pass only measures. Advances and kerning are in 1/64 pixel, so a sum of 6400 is 100
  // pixels after the shift by 6.
  long advance = 0;
  FT_UInt previous = 0;
  for (uint32_t code : codes) {
    const FT_UInt glyph = FT_Get_Char_Index(face, code);
    // Index 0 means the font lacks the character; a space is let through, as it needs no drawing.
    if (glyph == 0 && code != ' ') {
      error = "the title font has no glyph for U+" + std::to_string(code);
      return false;
    }
    FT_Vector kerning{0, 0};
    if (previous != 0) FT_Get_Kerning(face, previous, glyph, FT_KERNING_DEFAULT, &kerning);
    if (FT_Load_Glyph(face, glyph, FT_LOAD_DEFAULT) != 0) {
      error = "the title font cannot load a glyph";
      return false;
    }
    advance += kerning.x + face->glyph->advance.x;
    previous = glyph;
  }
  const int textWidth = static_cast<int>(advance >> 6);
  const int ascender = static_cast<int>(face->size->metrics.ascender >> 6);
  const int descender = static_cast<int>(-face->size->metrics.descender >> 6);
  const int margin = 2 * kOutlinePixels;
  // The margin of 8 is kept on every side: 4 pixels for the outline and 4 spare for glyphs that
  // reach past their advance. Returning before the mask is assigned keeps it empty, which
  // RenderTitle relies on.
  if (textWidth + 2 * margin > width || ascender + descender + 2 * margin > height) return false;
  mask.assign(static_cast<size_t>(width) * height, 0);
  long penX = static_cast<long>((width - textWidth) / 2) << 6;
  // Rows count downwards: with height 100, ascender 40 and descender 10 the baseline is row 25 +
  // 40 = 65.
  const int baseline = (height - ascender - descender) / 2 + ascender;
  previous = 0;
  // The second pass must repeat the kerning and advances of the first, or the text would no longer
  // match the measured width.
  for (uint32_t code : codes) {
    const FT_UInt glyph = FT_Get_Char_Index(face, code);
    FT_Vector kerning{0, 0};
    if (previous != 0) FT_Get_Kerning(face, previous, glyph, FT_KERNING_DEFAULT, &kerning);
    penX += kerning.x;
    if (FT_Load_Glyph(face, glyph, FT_LOAD_RENDER) != 0) {
      error = "the title font cannot draw a glyph";
      return false;
    }
    const FT_Bitmap& bitmap = face->glyph->bitmap;
    const int left = static_cast<int>(penX >> 6) + face->glyph->bitmap_left;
    const int top = baseline - face->glyph->bitmap_top;
    for (unsigned row = 0; row < bitmap.rows; ++row)
      for (unsigned column = 0; column < bitmap.width; ++column) {
        const int x = left + static_cast<int>(column), y = top + static_cast<int>(row);
        if (x < 0 || y < 0 || x >= width || y >= height) continue;
        uint8_t& m = mask[static_cast<size_t>(y) * width + x];
        // Neighbouring glyph boxes can overlap, so the larger coverage is kept and an empty corner
        // does not erase a drawn edge. Bitmap rows are pitch bytes apart, which can be more than
        // the width.
        m = std::max<uint8_t>(m, bitmap.buffer[row * static_cast<unsigned>(bitmap.pitch) + column]);
      }
    penX += face->glyph->advance.x;
    previous = glyph;
  }
  return true;
}

// The mask grown by a disc of the radius: each pixel the largest coverage within it.
std::vector<uint8_t> Grow(const std::vector<uint8_t>& mask, int width, int height, int radius) {
  // A separate result is needed: growing in place would read pixels already grown and spread them
  // further.
  std::vector<uint8_t> grown(mask.size(), 0);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      uint8_t best = 0;
      for (int dy = -radius; dy <= radius; ++dy)
        for (int dx = -radius; dx <= radius; ++dx) {
          const int sx = x + dx, sy = y + dy;
          // For radius 4 the offset (3, 2) is in, as 13 <= 16, and (3, 3) is out, as 18 > 16.
          if (dx * dx + dy * dy > radius * radius || sx < 0 || sy < 0 || sx >= width || sy >= height) continue;
          best = std::max(best, mask[static_cast<size_t>(sy) * width + sx]);
        }
      grown[static_cast<size_t>(y) * width + x] = best;
    }
  return grown;
}

}  // namespace

bool RenderTitle(const std::string& fontPath, const std::string& text, int width, int height,
                 std::vector<uint8_t>& rgba, std::string& error) {
  // The size loop takes any text in error as a hard failure, so one left by an earlier call must
  // go first.
  error.clear();
  FontLibrary font;
  if (FT_Init_FreeType(&font.library) != 0 || FT_New_Face(font.library, fontPath.c_str(), 0, &font.face) != 0) {
    error = "cannot read the title font " + fontPath;
    return false;
  }
  const std::vector<uint32_t> codes = DecodeUtf8(text);
  std::vector<uint8_t> mask;
  // Counts down by one, so the first size that fits is the largest; 5 is the last one tried.
  int size = height;
  while (size > 4 && !SetText(font.face, codes, size, width, height, mask, error)) {
    if (!error.empty()) return false;
    --size;
  }
  if (mask.empty()) {
    error = "the title \"" + text + "\" does not fit " + std::to_string(width) + " x " + std::to_string(height);
    return false;
  }
  const std::vector<uint8_t> outline = Grow(mask, width, height, kOutlinePixels);
  rgba.assign(static_cast<size_t>(width) * height * 4, 0);
  for (size_t i = 0; i < mask.size(); ++i) {
    const unsigned fill = mask[i], edge = outline[i];
    // The lower half of each glyph is a shade darker: a little depth.
    const bool lower = static_cast<int>(i / static_cast<size_t>(width)) > height / 2 + 4;
    const Colour top = kTitleColour;
    // The split is one row for the whole picture: at height 100, rows from 55 down are darker.
    const Colour face = lower ? Colour{238, 170, 28} : top;
    uint8_t* p = &rgba[i * 4];
    // Fill mixes the face colour over the outline colour: red at fill 128 in the upper part is
    // (255 x 128 + 40 x 127) / 255 = 147.
    p[0] = static_cast<uint8_t>((face.r * fill + kTitleOutlineColour.r * (255 - fill)) / 255);
    p[1] = static_cast<uint8_t>((face.g * fill + kTitleOutlineColour.g * (255 - fill)) / 255);
    p[2] = static_cast<uint8_t>((face.b * fill + kTitleOutlineColour.b * (255 - fill)) / 255);
    // Grow includes the pixel itself, so edge is at least fill, and the alpha reaches 4 pixels
    // beyond the glyphs.
    p[3] = static_cast<uint8_t>(std::max(fill, edge));
  }
  return true;
}

}  // namespace orvel::content
