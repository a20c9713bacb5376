#pragma once
// The pictures' drawing: polygons filled with 4 x 4 samples a pixel, and PNG encoding.
#include <cstdint>
#include <string>
#include <vector>

namespace orvel::content {

struct PixelPoint {
  double x = 0;
  double y = 0;
};
// A closed ring (its last point repeats its first), in pixels, y down.
using PixelRing = std::vector<PixelPoint>;

// An 8-bit RGB colour.
struct Colour {
  uint8_t r, g, b;
};

// Coverage (0-255) of each pixel by the rings under the even-odd rule, rows top first.
std::vector<uint8_t> FillCoverage(const std::vector<PixelRing>& rings, int width, int height);

// An 8-bit RGBA PNG of rows top first. Empty on failure.
std::string EncodePng(int width, int height, const std::vector<uint8_t>& rgba);

}  // namespace orvel::content
