#pragma once
// The mode pictures: the world map art (an SVG map of the countries' paths) drawn small, with the
// places each mode's picture features in the highlight colours.
#include <map>
#include <string>
#include <vector>

#include "Tools/ContentGenerator/GameTables.h"
#include "Tools/ContentGenerator/GeneratorSettings.h"
#include "Tools/ContentGenerator/Raster.h"

namespace orvel::content {

constexpr int kPictureWidth = 256;

struct SvgMap {
  double width = 0;
  double height = 0;
  std::map<std::string, std::vector<PixelRing>> paths;  // upper-case code -> rings, map units
};

// Reads the viewBox and every <path d="..." id="..."> (move-to and relative line-to commands,
// "m" and "z"). False with the reason when the text has no viewBox or a path does not parse.
bool ParseSvgMap(const std::string& text, SvgMap& out, std::string& error);

// "Pictures/<picture name>.png" for each mode, by the game tables' picture names and the
// settings' ModePictureHighlights.<mode> (codes, or @ and a continent code for all its countries;
// the first in the highlight colour, the others in the second). Gaps go to errors.
void AddModePictures(const SvgMap& map, const GameTables& tables, const GeneratorSettings& settings,
                     const std::map<std::string, std::string>& continentOfCode,
                     std::map<std::string, std::string>& files, std::vector<std::string>& errors);

}  // namespace orvel::content
