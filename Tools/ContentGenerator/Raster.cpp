/*
 * Samples polygons row by row into one coverage byte a pixel, and packs finished RGBA pixels into
 * a PNG in memory through libpng. The two functions share no state; the caller mixes its colours
 * by the coverage in between.
 */
#include "Tools/ContentGenerator/Raster.h"

#include <png.h>

#include <algorithm>
#include <cmath>

namespace orvel::content {
namespace {

constexpr int kSamplesPerAxis = 4;

}  // namespace

std::vector<uint8_t> FillCoverage(const std::vector<PixelRing>& rings, int width, int height) {
  std::vector<int> hits(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
  const int columns = width * kSamplesPerAxis, rows = height * kSamplesPerAxis;
  std::vector<double> crossings;
  for (int sy = 0; sy < rows; ++sy) {
    const double y = (sy + 0.5) / kSamplesPerAxis;
    crossings.clear();
    for (const PixelRing& ring : rings) {
      for (size_t i = 0; i + 1 < ring.size(); ++i) {
        const PixelPoint& a = ring[i];
        const PixelPoint& b = ring[i + 1];
        // The half-open test counts a vertex lying on the sample row once, and skips level edges,
        // which would divide by zero.
        if ((a.y <= y) != (b.y <= y))
          crossings.push_back(a.x + (y - a.y) / (b.y - a.y) * (b.x - a.x));
      }
    }
    std::sort(crossings.begin(), crossings.end());
    for (size_t i = 0; i + 1 < crossings.size(); i += 2) {
      // Sample sx has its centre at (sx + 0.5) / 4, so a span from 1.0 to 2.0 takes samples 4 to
      // 7, all of pixel 1.
      int from = std::max(0, static_cast<int>(std::ceil(crossings[i] * kSamplesPerAxis - 0.5)));
      int to = std::min(columns - 1,
                        static_cast<int>(std::floor(crossings[i + 1] * kSamplesPerAxis - 0.5)));
      for (int sx = from; sx <= to; ++sx)
        ++hits[static_cast<size_t>((sy / kSamplesPerAxis) * width + sx / kSamplesPerAxis)];
    }
  }
  const int full = kSamplesPerAxis * kSamplesPerAxis;
  std::vector<uint8_t> coverage(hits.size());
  // Rounds to nearest: 8 hits of 16 give (2040 + 8) / 16 = 128.
  for (size_t i = 0; i < hits.size(); ++i)
    coverage[i] = static_cast<uint8_t>((hits[i] * 255 + full / 2) / full);
  return coverage;
}

std::string EncodePng(int width, int height, const std::vector<uint8_t>& rgba) {
  if (width <= 0 || height <= 0 ||
      rgba.size() != static_cast<size_t>(width) * static_cast<size_t>(height) * 4)
    return {};
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(width);
  image.height = static_cast<png_uint_32>(height);
  image.format = PNG_FORMAT_RGBA;
  png_alloc_size_t size = 0;
  // With no buffer the call only reports the size needed; the second call writes.
  if (!png_image_write_to_memory(&image, nullptr, &size, 0, rgba.data(), 0, nullptr)) return {};
  std::string out(size, '\0');
  if (!png_image_write_to_memory(&image, out.data(), &size, 0, rgba.data(), 0, nullptr)) return {};
  out.resize(size);
  return out;
}

}  // namespace orvel::content
