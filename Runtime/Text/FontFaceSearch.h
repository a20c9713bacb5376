// The search for a face that draws a character for a font: its family names (whole, then with
// " Bold" and " Italic" turned into style bits), the default fallback names, each tried in the
// font's cache, its fallback fonts' caches and the system fonts. Main thread only.
#pragma once

#include <cstdint>

#include "Runtime/Text/Font.h"

/// A face with a glyph for the character, or null.
FT_Face FindFaceForCharacter(FaceCache& cache, const Font::FontNames& names, const Font::FallbackFonts& fallbackFonts,
                             int32_t style, uint32_t character);
/// A face of the key, or of the key's family in the regular style, that has the character.
FT_Face FindFaceWithGlyph(FaceCache& cache, const FaceKey& key, const Font::FallbackFonts& fallbackFonts,
                          uint32_t character);
/// The face of the key in the cache, then in the fallback fonts' caches, then opened from the
/// system fonts into the cache (an entry stays empty when the file fails to open).
FT_Face FindFace(FaceCache& cache, const FaceKey& key, const Font::FallbackFonts& fallbackFonts);
