/*
 * Decodes texts into code points and looks each one up in a font opened through FreeType,
 * collecting those without a glyph. The font handles live only for one call, and findings are
 * appended to the caller's list, which is not cleared first.
 */
#include "Tools/ContentGenerator/GlyphCoverage.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdint>
#include <cstdio>
#include <set>

namespace orvel::content {

std::vector<uint32_t> DecodeUtf8(const std::string& text) {
  std::vector<uint32_t> out;
  for (size_t i = 0; i < text.size();) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    int extra = c < 0x80             ? 0
                : (c & 0xE0) == 0xC0 ? 1
                : (c & 0xF0) == 0xE0 ? 2
                : (c & 0xF8) == 0xF0 ? 3
                                     : -1;
    // A stray continuation byte or a sequence cut off by the end of the text yields one U+FFFD,
    // and decoding resumes at the next byte.
    if (extra < 0 || i + static_cast<size_t>(extra) >= text.size()) {
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    // The mask keeps the lead byte's payload: C3 A9 gives 3, then (3 << 6) | 0x29 = U+00E9.
    uint32_t code = extra == 0 ? c : c & (0x3Fu >> extra);
    for (int k = 1; k <= extra; ++k)
      code = (code << 6) | (static_cast<unsigned char>(text[i + static_cast<size_t>(k)]) & 0x3Fu);
    out.push_back(code);
    i += static_cast<size_t>(extra) + 1;
  }
  return out;
}

bool FindMissingGlyphs(const std::string& fontPath, const std::map<std::string, std::string>& texts,
                       std::vector<std::string>& missing, std::string& error) {
  FT_Library library = nullptr;
  FT_Face face = nullptr;
  if (FT_Init_FreeType(&library) != 0) {
    error = "cannot start the font library";
    return false;
  }
  if (FT_New_Face(library, fontPath.c_str(), 0, &face) != 0) {
    FT_Done_FreeType(library);
    error = "cannot read the font " + fontPath;
    return false;
  }
  std::set<uint32_t> reported;
  for (const auto& [key, text] : texts) {
    for (uint32_t code : DecodeUtf8(text)) {
      // Index 0 means the font has no glyph. The insert comes last, so only missing codes are
      // remembered and each is reported under the first key that has it.
      if (code == ' ' || FT_Get_Char_Index(face, code) != 0 || !reported.insert(code).second)
        continue;
      char line[32];
      std::snprintf(line, sizeof line, "U+%04X", code);
      missing.push_back(std::string(line) + " in " + key);
    }
  }
  FT_Done_Face(face);
  FT_Done_FreeType(library);
  return true;
}

}  // namespace orvel::content
