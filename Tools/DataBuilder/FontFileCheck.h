// The bake-time check of a font file: FreeType opens damaged fonts without a word and then draws
// wrong glyphs or none, so the builder reads the tables the glyphs come from and renders every
// glyph once before a font is made from the file.
#pragma once

#include <string>

#include "Runtime/Text/FreeTypeLibrary.h"

/// For TrueType outlines: 'head', 'maxp', 'loca' and 'glyf' agree with each other (as many glyph
/// places as glyphs, each glyph's data inside the glyph table, no glyph whose data was zeroed).
/// Then every glyph loads, lies inside the font's bounding box (give or take an em) and renders
/// at the size in pixels. False with the reason.
bool CheckFontFace(FT_Face face, int size, std::string& reason);
