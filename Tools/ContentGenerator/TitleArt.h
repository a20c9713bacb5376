#pragma once
// The game's name as a picture: a text set in a font with FreeType, filled in the title colour
// over a dark outline, centred in a clear image. The menu's title piece shows it.
#include <cstdint>
#include <string>
#include <vector>

#include "Tools/ContentGenerator/Raster.h"

namespace orvel::content {

// The fill and outline colours of the title's glyphs.
constexpr Colour kTitleColour = {255, 206, 48};
constexpr Colour kTitleOutlineColour = {40, 22, 70};

// RGBA pixels (rows top first) of width x height with the text as large as fits, less a margin
// for the outline. False, with the reason, when the font cannot be read or lacks a character.
bool RenderTitle(const std::string& fontPath, const std::string& text, int width, int height,
                 std::vector<uint8_t>& rgba, std::string& error);

}  // namespace orvel::content
