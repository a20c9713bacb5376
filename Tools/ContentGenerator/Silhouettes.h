#pragma once
// The outline pictures of the outline modes: each place's shape filled in white on a clear
// ground, framed to its main parts, as an 8-bit RGBA PNG.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "Tools/ContentGenerator/GameContent.h"

namespace orvel::content {

constexpr int kSilhouetteSize = 128;

// Coverage (0-255) of each pixel, rows top first, kSilhouetteSize squared.
std::vector<uint8_t> RasteriseSilhouette(const PlaceOutline& outline);

// The PNG file of a coverage image (white, alpha = coverage). Empty on failure.
std::string EncodeSilhouettePng(const std::vector<uint8_t>& coverage);

// "Silhouettes/<shape name>.png" for every outline.
void AddSilhouettes(const GameContent& content, std::map<std::string, std::string>& files);

}  // namespace orvel::content
